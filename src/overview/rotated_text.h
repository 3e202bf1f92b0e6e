#pragma once
// A text box's text turned by a quarter turn, wrapped to the box and clipped to the
// pixels of its letters.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vb {
class PictureBox;
}

namespace overview {

// The lines of a text wrapped to lineLength pixels: CR LF ends a paragraph, a
// paragraph wider than the line is broken greedily at blanks (blanks at the start of a
// wrapped line are dropped), a word wider than the line stands alone on its line.
// `widths`, when given, gets each line's width as the sum of its words, blanks and
// their kerning (-1 for a paragraph of one word, which is not measured).
QStringList BreakTextLines(const QString& text, const std::function<double(const QString&)>& width,
                           int lineLength, std::vector<double>* widths = nullptr);

// Start corner of a line (the corner of its cell where it begins, on its top side) in
// pixels of a box W x H, for a line w x h at offset d from the side of the first line.
QPointF LineStart(int angle, const QString& align, double w, double d, double W, double H);

// The rectangle a line covers, with the box's own edge on the side of the first line.
QRect LineBounds(int angle, QPointF start, double w, double h, double W, double H);

// Draws `text` (lines separated by CR LF) into the box with the box's font, fore and
// back colour, word-wrapped and turned counter-clockwise by `angle` (a multiple of 90;
// others leave the box untouched), aligned "LEFT", "CENTER" or "RIGHT" along the
// reading direction. The caller clears the box first. Unless the last line is empty,
// the box then shows, and takes the mouse on, only its text pixels (its shape, which
// replaces a window region; none where no pixel is drawn). The letters are drawn
// without antialiasing so that the shape holds whole text pixels.
void DrawRotatedText(vb::PictureBox& box, const QString& text, int angle, const QString& align);

}  // namespace overview
