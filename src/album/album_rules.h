#pragma once
// Pure rules of the album file and its operations: name checks, leaves arithmetic,
// version rule, page backgrounds of a new album, turned-box offsets.

#include <QString>
#include <QStringList>

#include <optional>

namespace album {

struct ProductSpecs;

// Outcome of the album-name checks, in the order they run.
enum class NameCheck {
  Ok,
  Empty,       // CheckName box
  Forbidden,   // Rename1 box: \ / : * ? " < > |, control characters, a leading dot
               // (".", ".." and hidden folders)
  Apostrophe,  // CheckSign box with " ' "
  Percent,     // " % "
  OpenParen,   // " ( "
  CloseParen,  // " ) "
};
NameCheck CheckAlbumName(const QString& name);
// The character a CheckSign box names (' % ( )), or "" for other outcomes.
QString CheckSignChar(NameCheck c);

// Why an album file that was read is refused: the page model or the page cannot hold it.
enum class AlbumFault {
  None,
  NotAnAlbum,               // the root element's name
  PageNumber,               // the page, its NR as written
  TooManyPictures,          // the page, the boxes it holds, the most a page holds
  TooManyTexts,             // the same for text boxes
  TooManyCalendarPictures,  // the same for a calendar's fixed pictures
  TooManyCalendarTexts,     // the same for a calendar's fixed texts
  TooManyPages,             // the pages
  BoxTooLarge,              // the page, the element, its measure, the value, the reach in pages
};
// The fault with the values its message names, in that order.
struct AlbumRefusal {
  AlbumFault fault = AlbumFault::None;
  QStringList values;
  explicit operator bool() const { return fault != AlbumFault::None; }
  bool operator==(const AlbumRefusal&) const = default;
};

// A file name read from an album file (FILE, BACKGROUND) that may be used as a name
// in a folder: not empty, no separator, not "." or "..", no control characters.
bool IsPlainFileName(const QString& name);

// A background stored in the album folder: its name less the extension is a number
// ("01.jpg"); every other name is a library picture.
bool IsAlbumBackground(const QString& name);

// PAGETYPE with its leaves count changed by `deltaLeaves`: "20A4" + 10 gives "30A4".
// Raises error 13 when the code does not start with a number.
QString ChangeLeaves(const QString& pageType, int deltaLeaves);

// Loading refuses a VERSION that is present and empty, or whose first character is
// not a digit or is a digit below 2. An absent VERSION is accepted.
bool VersionRefused(const std::optional<QString>& version);
// Saving rewrites VERSION to "2.9a" when its first character sorts before "2".
bool VersionNeedsUpdate(const QString& version);

// BACKGROUND and PAPERCOLOR of page `nr` of a new album.
struct PageLook {
  QString background;
  QString paperColor;
};
PageLook NewPageLook(const QString& pageType, const ProductSpecs& specs, int nr);

// English month name 1..12 ("January" ...), used for the KAL verso pictures.
QString EnglishMonth(int m);

// Smallest albums, which the empty-page check never shrinks.
bool IsSmallestAlbum(const QString& pageType, const QString& coverType);

// Offsets of a turned box's original top-left corner inside its bounding box.
// Returns nothing for angles outside 0..359 (the attributes stay as they are).
struct Translation {
  QString x, y;
};
std::optional<Translation> ComputeTranslations(double r, const QString& width, const QString& height,
                                               double width2, double height2);

}  // namespace album
