#pragma once
// EXIF orientation of a JPEG file and the transform that shows its picture upright.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace imaging {

// The orientation tag (1 to 8) of the JPEG data's Exif block; 1 when there is none.
int ExifOrientation(const QByteArray& jpeg);

// True for the orientations that turn the picture a quarter (width and height swap).
inline bool SwapsSides(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

// The stored picture turned and mirrored as the orientation says.
QImage ApplyOrientation(const QImage& stored, int orientation);

}  // namespace imaging
