#pragma once
// The editors open on the album's elements, and the one gate of the commands that must
// not meet one. Each editor window (the picture editor, the text editor, the workbook
// import) holds an OpenEditor, bound to the element it writes into, for as long as it
// is open; the commands ask this list instead of looking at windows.

#include <QObject>
#include <QPointer>

#include "album/album_answer.h"
#include "platform/xml_doc.h"

namespace album {

enum class Editor { Picture, Text, Import };

// One open editor: in the list from its making to its end.
class OpenEditor {
 public:
  OpenEditor(Editor kind, vb::XmlNode element, QObject* window);
  ~OpenEditor();
  OpenEditor(const OpenEditor&) = delete;
  OpenEditor& operator=(const OpenEditor&) = delete;

  const Editor kind;
  const vb::XmlNode element;       // none for a picture edited as a file or a background
  const QPointer<QObject> window;  // its window
  // A picture editor left open without a picture (its picture could not be loaded):
  // the picture editor's entry points take it over for their own picture.
  bool vacant = false;
};

// Which commands ask the gate, and which editors stop them.
enum class Gate {
  // The commands that remove, re-make or renumber the album's elements (deleting and
  // turning boxes, page copy, move and clear, styles dropped on a page, the standard
  // styles, the pages dialog, the batch fill): any open editor; "Close the open editor
  // first".
  Elements,
  // The picture editor's entry points (a drop on a box, editing a picture, a new
  // background): the picture editor while it holds a picture, as it takes one picture
  // at a time; it comes to the front. A vacant one is taken over.
  PictureEditor,
};

// True while an editor of `kind` is open.
bool EditorOpen(Editor kind);
// True while an editor that stops the gate's commands is open.
bool EditorOpen(Gate gate);
// Refuses while such an editor is open: CloseEditorFirst for Elements, EditorInUse with
// the editor's window for PictureEditor.
Answer RefuseWhileEditorOpen(Gate gate = Gate::Elements);

}  // namespace album
