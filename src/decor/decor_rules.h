#pragma once
// The rules of the decorations as plain functions: the automatic border of a paper
// colour, border width texts, the size a new background needs, the background
// dialog's thumbnail grid and the border dialog's starting width.

#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

namespace decor {

// Dark paper: the first hex digit of red, green and blue each a decimal digit below 5.
bool IsDarkPaper(const QString& rgb);

// The border a paper colour gives every picture box it reaches: white 1.0 mm on dark
// paper, black 1.0 mm on "FFFFFF", none for any other colour.
struct AutoBorder {
  int32_t color = 0;
  QString width;
  bool operator==(const AutoBorder&) const = default;
};
std::optional<AutoBorder> PaperBorder(const QString& rgb);

// The border dialog's entry for a stored width ("0.5" -> "0.5 mm (thick)"): the number as
// stored, with a point, and the same pieces in every language and locale ("0.5 mm
// (épaisseur du cadre)" in French).
QString BorderWidthText(const QString& storedWidth, const QString& thickness);
// The stored width of a border width text, its first three characters ("1.0 mm (thick)" or
// "1.0" -> "1.0"); "0.0" for the none text.
QString StoredWidth(const QString& widthText, const QString& noneText);

// Whether a picture of w x h pixels (as shown, upright) fills a page of the printed
// size at the print resolution, and the pixels the page needs.
struct BackgroundSize {
  bool accepted = false;
  int neededWidth = 0, neededHeight = 0;
};
BackgroundSize CheckBackgroundSize(int w, int h, int printWidthMM, int printHeightMM, int dpi);

// Columns and rows of the background dialog's thumbnail list for a printed page.
QSize ThumbGrid(int printWidthMM, int printHeightMM);

// Which pages an all-pages routine reaches: every page, the odd ones or the even ones.
enum class Pages { All, Odd, Even };
bool InScope(Pages pages, int page);

// The border dialog's width entry (0 none, 1 "0.5", 2 "1.0", 3 "2.0") for the album's
// stored default: none for an empty value, no entry (-1) for any other value, which only
// a file edited by hand holds.
int BorderWidthEntry(const QString& storedWidth);

}  // namespace decor
