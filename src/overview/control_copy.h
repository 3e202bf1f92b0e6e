#pragma once
// Copies of one box's controls to another slot of the page model: a picture box with
// its shape, image, turned view and its picture-table entry, an empty text box with its
// outline, a filled text box drawn anew. With `move` set the source's controls are
// unloaded afterwards (a move); otherwise the source stays as it was (a copy).
// shiftX (twips of the page frame) moves the outer frame only.

namespace overview {

void picPageCopy(int iFromIndex, int iToIndex, int iShiftX, bool move);
void frmTxtPageCopy(int iFromIndex, int iToIndex, int iShiftX, bool move);
void txtPageCopy(int iFromIndex, int iToIndex, int iShiftX, bool move);

}  // namespace overview
