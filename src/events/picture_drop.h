#pragma once
// Dropping a thumbnail of the picture browser on a picture of the page shown large:
// picture boxes (frmPicPage), turned boxes (picPageRot) and the fixed pictures of
// calendar pages (fpicPage). The drop asks about a picture already placed, prepares the
// image of an empty box and opens the picture editor for it.

#include <QString>

namespace vb {
class Control;
}

namespace events {

// The page of the lowest-numbered picture box whose source is `file` (case-sensitive),
// 0 when none.
int DuplicatePage(const QString& file);

void frmPicPage_DragDrop(int Index, vb::Control* Source);
void picPageRot_DragDrop(int Index, vb::Control* Source);
void fpicPage_DragDrop(int Index, vb::Control* Source);
// The same for all three targets: the yes icon on entering, the no icon on leaving.
void Picture_DragOver(vb::Control* Source, int State);

// Connects the handlers to the page model's arrays.
void WirePictureDrop();

}  // namespace events
