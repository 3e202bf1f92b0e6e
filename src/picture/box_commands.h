#pragma once
// The commands of the picture box's and the fixed picture's pop-up menus that change
// the box itself: empty it, remove it, turn it by any angle, duplicate it, and empty a
// fixed picture of a calendar page. Each works on the element the last press recorded
// (placement::Cur()), changes the page's controls and the album document together and
// marks the album changed; none of them saves.

namespace picture {

// Empties box CurPicIndex: FILE, SOURCE, DPI and JPG become "", the box shows its
// empty outline (turned, when it is turned). The fitted copy stays in the album folder.
void mnuDelFigure_Click();
// Empties fixed picture CurFixPicIndex and gives it back its rectangle of the
// calendar style.
void mnuDelFixedFigure_Click();
// Removes box CurPicIndex from its page; the boxes in front of it move down a slot.
// Refused while the picture editor is open.
void mnuDelPicturebox_Click();
// Asks for an angle and turns box CurPicIndex by it (0 turns it back). Refused while
// the picture editor is open.
void mnuRotFig_Click();
// Adds an empty box shaped like box CurPicIndex (size, border, angle) 50 twips to the
// right of and below it, in front of the page's other controls.
void mnuCopyPictureBox_Click();

}  // namespace picture
