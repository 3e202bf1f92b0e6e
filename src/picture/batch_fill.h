#pragma once
// The batch fill of the main window: every empty picture box of the album, in slot
// order, gets the next picture of a list, fitted by the hidden picture editor.

#include <QString>
#include <QStringList>

namespace picture {

// Fill all: the pictures of the browser's folder that the album does not use yet.
void mnuBatch1_Click();
// Fill selected: the pictures selected in the thumbnail list, used or not.
void mnuBatch2_Click();

// Fills the empty boxes with `names` (file names in `folder`), sorted by the thumbnail
// sort setting. Nothing at all, not even a save, without a name or an empty box; else
// the album is saved once at the end. A run is never held by a message box: at its
// end one message names the pictures that could not be read and the boxes filled
// below the print resolution; a copy that cannot be stored ends the run there.
void FillEmptyBoxes(const QString& folder, QStringList names, const char* procedure);

}  // namespace picture
