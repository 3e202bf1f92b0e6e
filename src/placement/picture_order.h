#pragma once
// The order of a page's picture boxes: a box whose PICTURE element stands later lies
// further in front. Bringing a box to the front or sending it to the back moves its
// element in the album and its controls to the slot of its new place; the boxes
// between move by one slot.

namespace placement {

// Brings the box of slot iPictureIndex to the front of its page's picture boxes.
void Fig2Front(int iPictureIndex);
// Sends it to the back.
void Fig2Back(int iPictureIndex);
// The picture menu's commands on CurPicIndex.
void mnuFig2Front_Click();
void mnuFig2Back_Click();

}  // namespace placement
