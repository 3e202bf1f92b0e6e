#pragma once
// Borders of picture boxes: written into the album document and laid out on the
// boxes' controls.
//
// A box of the page shown large has a frame that holds its border (the frame grown by
// the border's pixels on every side). Every other box, on the overview tab and on the
// pages not shown, keeps its frame: its border is a one-pixel outline over the frame,
// laid out from the shape's Tag when its page is shown large.

#include <QString>

#include <cstdint>

namespace decor {

// Sets (or with the none text takes off) the border of the picture box at `slot`.
void SetBorder(int32_t color, const QString& widthText, int slot);
// Sets (or takes off) the border of every picture box and the album's default border.
void SetAllBorders(int32_t color, const QString& widthText);

}  // namespace decor
