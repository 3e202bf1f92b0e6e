#pragma once
// A text box's text turned by a quarter turn, wrapped to the box and clipped to the
// pixels of its letters.

#include <QString>

namespace vb {
class PictureBox;
}

namespace text {

// angle: a multiple of 90 degrees (others are left alone); align: "LEFT", "CENTER"
// or "RIGHT".
void DrawRotatedText(vb::PictureBox& box, const QString& text, int angle, const QString& align);

}  // namespace text
