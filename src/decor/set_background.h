#pragma once
// Backgrounds from the product's picture library for one page, the odd pages, the
// even pages or every page.
//
// A name counts only when it is a plain file name found in the library the routine
// reads (the user's folder of it or the supplied one); otherwise nothing is written and the pages keep what
// they had. A numbered (user's) background is copied into the album folder; a different file of that name
// there is never replaced: the copy takes a free number, and that name is written into the album.

#include <QString>

namespace decor {

// Every page, the template for pages added later and the album's default.
void SetAllBackgrounds(const QString& name);
// The odd pages and the template, from the backgrounds folder.
void SetAllRectoBackgrounds(const QString& name);
// The even pages and the template, from the versos folder.
void SetAllVersoBackgrounds(const QString& name);
// One page, from that page's library folder.
void SetBackground(const QString& name, int page);

// Copies a numbered library background into the album folder and returns the name it
// has there ("" when the copy failed): its own name, unless a different file of that
// name is there, then "0<n>.jpg" with the first free n.
QString CopyIntoAlbum(const QString& libraryFile, const QString& name);

}  // namespace decor
