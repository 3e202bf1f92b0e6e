#pragma once
// The box that says a picture has too few pixels for its print size.

#include <QString>

// The whole box: the texts "<prefix>1a" to "<prefix>4" of the language file's `section`
// around the print resolution, the box's size in cm, the pixels needed and the pixels
// the picture has ("4000x3000"); `beforeLast` goes before the last text. The pieces
// between the texts and the numbers are the same in every language: a plain blank
// between a number and the text after it, and the sums behind the pixels needed
// ("(21.4x200/2,54 = 1686 and 10.0x200/2,54 = 788; 1 inch = 2,54 cm), "). The
// centimetres come in the user's number format, every other number as plain digits.
QString TooFewPixelsText(const QString& section, const QString& prefix, const QString& dpi,
                         const QString& widthCm, const QString& heightCm, const QString& neededWidth,
                         const QString& neededHeight, const QString& have, const QString& beforeLast);
