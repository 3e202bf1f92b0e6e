#pragma once
// EXIF orientation of a JPEG file and the transform that shows its picture upright, and
// the application segments (before the picture data) that the Exif block and other
// facts about a picture are kept in.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace imaging {

// The body after `id` of the JPEG data's first application segment `marker` (0xE0 to
// 0xEF) that begins with `id`, looked for before the picture data; null when there is
// none, or the data ends or breaks off before one is found.
QByteArray JpegAppSegment(const QByteArray& jpeg, int marker, const QByteArray& id);

// The JPEG data with an application segment `marker` of `id` and `body` put after its
// start marker (and after a JFIF segment there, which comes first); the data as it is
// when it is no JPEG data or the segment would be too long.
QByteArray WithJpegAppSegment(const QByteArray& jpeg, int marker, const QByteArray& id,
                              const QByteArray& body);

// The orientation tag (1 to 8) of the JPEG data's Exif block; 1 when there is none.
int ExifOrientation(const QByteArray& jpeg);

// True for the orientations that turn the picture a quarter (width and height swap).
inline bool SwapsSides(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

// The stored picture turned and mirrored as the orientation says.
QImage ApplyOrientation(const QImage& stored, int orientation);

}  // namespace imaging
