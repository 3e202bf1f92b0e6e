#pragma once
// The information text of a thumbnail and the test of a picture used in the album.

#include <QDateTime>
#include <QString>

#include <vector>

namespace shell {

// The marking colour of a thumbnail whose picture the album uses: RGB(200, 100, 100).
constexpr int kUsedPictureColour = 200 + 100 * 256 + 100 * 65536;

// Four lines joined by CR LF: the file name; "W x H pixels (K kB)"; the position
// line; the modification date and time.
QString ThumbInfoText(const QString& file, int width, int height, qint64 bytes, const QString& textA,
                      int index, const QString& textB, int count, const QDateTime& modified);

// The system's general date: short date, a blank, long time; no time at midnight.
QString GeneralDate(const QDateTime& t);

// Full path of a file in a folder, with one "/" between them.
QString JoinPath(const QString& folder, const QString& file);

// True when the path equals, letter case included, the source part (after the first
// "|") of an entry of the picture-box table, entries 1 to the upper bound.
bool UsedInPicFiles(const std::vector<QString>& picFiles, const QString& path);

}  // namespace shell
