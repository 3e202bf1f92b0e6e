#pragma once
// Paper colours for one page, the odd pages, the even pages or every page. A paper
// colour takes the place of the background picture and borders the picture boxes by
// the paper: white 1.0 mm on dark paper, black 1.0 mm on white paper.

#include <QString>

namespace decor {

// Every page, the template and the album's default; borders every box of the album.
void SetAllPaperColors(const QString& color);
// The odd pages, the template and the album's default; borders every box of the album.
void SetAllRectoPaperColors(const QString& color);
// The even pages; borders every box of the album.
void SetAllVersoPaperColors(const QString& color);
// One page; borders the boxes of that page.
void SetPaperColor(const QString& color, int page);

}  // namespace decor
