#pragma once
// Pieces of the boxes that say a picture has too few pixels for its print size.

#include <QString>

// A number and the text that starts with its unit ("300" and "dpi, ..."), joined with a
// no-break space so that a line never breaks between the two.
QString WithUnit(const QString& number, const QString& unitText);

// The sums behind the pixels needed, in the user's number format throughout:
// "(21.4x200/2.54 = 1686 and 10.0x200/2.54 = 788; 1 inch = 2.54 cm)", where `andWord`
// joins the two sums and the inch's note comes from the language file.
QString PixelsNeededSums(const QString& widthCm, const QString& heightCm, const QString& dpi,
                         const QString& neededWidth, const QString& neededHeight, const QString& andWord);
