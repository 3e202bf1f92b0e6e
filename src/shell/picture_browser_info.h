#pragma once
// The information text of a thumbnail.

#include <QDateTime>
#include <QString>

namespace shell {

// The marking colour of a thumbnail whose picture the album uses: RGB(200, 100, 100).
constexpr int kUsedPictureColour = 200 + 100 * 256 + 100 * 65536;

// Four lines joined by CR LF: the file name; "W x H pixels (K kB)"; the position
// line; the modification date and time.
QString ThumbInfoText(const QString& file, int width, int height, qint64 bytes, const QString& textA,
                      int index, const QString& textB, int count, const QDateTime& modified);

// A file's modification time given in nanoseconds since the epoch, to the millisecond
// below, as QFileInfo::lastModified gives it.
QDateTime ModifiedTime(qint64 ns);

// The system's general date: short date, a blank, long time; no time at midnight.
QString GeneralDate(const QDateTime& t);

// Full path of a file in a folder, with one "/" between them.
QString JoinPath(const QString& folder, const QString& file);

}  // namespace shell
