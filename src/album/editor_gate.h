#pragma once
// The one gate of the commands that remove, re-make or renumber the album's elements
// (deleting and turning boxes, page copy, move and clear, styles dropped on a page, the
// standard styles, the pages dialog). While a window that writes into an element is
// shown (the picture editor, the text editor, the workbook import), such a command is
// refused with a message and changes nothing.

namespace album {

// True while one of those windows is shown; a window only hidden (the picture editor
// after a batch fill) holds nothing.
bool EditorOpen();
// Says "Close the open editor first" and answers true while an editor is open.
bool RefuseWhileEditorOpen();

}  // namespace album
