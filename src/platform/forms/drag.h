#pragma once
// Manual drag and drop inside the program.
//
// A source starts a drag from its press handler (`ctl.Drag(vbBeginDrag)`). While the
// drag lasts, the control under the pointer (windowed or light-weight) gets
// DragOver(source, x, y, state) with vbEnter on entering, vbOver while over and
// vbLeave on leaving, and on release DragDrop(source, x, y). The cursor shows the
// source's DragIcon (a handler may change it); an empty icon shows the default drag
// cursor. A press and release without movement drops on the source itself.

#include <QImage>
#include <QString>

namespace vb {

class Control;

void BeginDrag(Control* source);
// Ends the drag; with drop, the control under the pointer gets DragDrop.
void EndDrag(bool drop);
void CancelDrag();
Control* DragSource();
void DragIconChanged();
// The image the cursor shows now (null for the default drag cursor or no drag).
QImage DragCursorImage();

// Loads a picture file (icons, bitmaps...) from a path; a null image when it fails.
QImage LoadPicture(const QString& path);

}  // namespace vb
