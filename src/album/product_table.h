#pragma once
// The product table: turns a page-type code (20A4, 30A4PR, KAL, CRD1, ...) into the
// product's format, page count, library folders, print size, page-unit size and
// binding margin.

#include <QString>
#include <QStringList>

namespace album {

// The product variables. Written only by the decoding (and PageCount by CountPages,
// album_state.h).
struct ProductSpecs {
  QString AlbumFormat;
  int PageCount = 0;
  bool SingleSided = false;
  QString BGFolder;     // relative to the program folder, trailing "/"
  QString VersoFolder;  // "" for products without backs
  int PrintWidthMM = 0, PrintHeightMM = 0;
  int PageWidthUnits = 0, PageHeightUnits = 0;
  int BindMarginMM = 0, BindMarginUnits = 0;
  // Enabled state of the main window's "change pages" menu item, kept here so the
  // window can read it; only the album formats enable it.
  bool mnuChangePagesEnabled = false;
};

// The one set of product variables of the program.
ProductSpecs& Product();

// Pure decoding: applies the table to `specs` in place. An unknown code leaves the
// product step's values as they were and recomputes the sizes from the format left
// in `specs`. A leaves count that is not a number is reported as
// "modGlobal:SetAlbumSpecs" and leaves PageCount unchanged. True when a row matched.
bool DecodeProduct(const QString& pageType, const QString& coverType, ProductSpecs& specs);

// Caption suffix of a format (" (A4 - 297x210mm)"), "" for an unknown format.
QString CaptionSuffix(const QString& albumFormat);

// True when the code names one of the four album formats (A4, A4P, A5, LUX).
bool IsAlbumCode(const QString& pageType, const QString& albumFormat);

// Decodes PageType and CoverType of the album state into Product() (its
// mnuChangePagesEnabled left alone for a code that matches no row).
void SetAlbumSpecs();

// Sets the main window's caption: AppName - album name + format suffix. The path is
// the album file's full path.
void UpdateCaption(const QString& albumPath);

// The library folder with the backgrounds of a page, relative to the program folder: the
// versos folder for even pages of products that have one, else the backgrounds folder.
QString BGFolderOf(int page);
// Absolute path (trailing "/") of that library as supplied, in the program folder.
QString GetBGPath(int page);
// The user's folder of that library, where the backgrounds the user adds are written
// (made on first use); "" when it cannot be made. It holds only those.
QString GetBGPathForChange(int page);
// The library's folders: the user's (which may not exist) and the supplied one.
QStringList GetBGPaths(int page);
// The library file of a background of the page: the user's when the user's folder holds
// the name, else the supplied one; "" when the name is not a plain file name or neither
// folder holds it.
QString GetBGFile(int page, const QString& name);

}  // namespace album
