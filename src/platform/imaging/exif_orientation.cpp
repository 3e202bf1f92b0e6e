/*
 * Walks JPEG marker segments from the start marker by their length fields to find or insert an
 * application segment, and reads the orientation tag from the TIFF block in the APP1 segment whose
 * body begins "Exif\0\0". ApplyOrientation then turns and mirrors a decoded picture by that tag.
 * Data that is short, broken or of the wrong kind gives a null segment, unchanged data or
 * orientation 1, never an error.
 */
#include "platform/imaging/exif_orientation.h"

#include <QTransform>

#include <cstring>

namespace imaging {

namespace {

uint32_t Read16(const uchar* p, bool le) {
  return le ? (p[0] | p[1] << 8) : (p[0] << 8 | p[1]);
}
uint32_t Read32(const uchar* p, bool le) {
  return le ? (p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24)
            : (uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
}

// Orientation from a TIFF block (the Exif segment after "Exif\0\0").
int TiffOrientation(const uchar* t, size_t n) {
  // Fewer than 8 bytes cannot hold the byte order mark, the 42 and the offset of the first
  // directory.
  if (n < 8) return 1;
  bool le;
  if (t[0] == 'I' && t[1] == 'I')
    le = true;
  else if (t[0] == 'M' && t[1] == 'M')
    le = false;
  else
    return 1;
  if (Read16(t + 2, le) != 42) return 1;
  const uint32_t ifd = Read32(t + 4, le);
  // The directory must start after the 8-byte header and leave room for its 2-byte entry count; n
  // is at least 8 here, so n - 2 cannot wrap.
  if (ifd > n - 2 || ifd < 8) return 1;
  const uint32_t count = Read16(t + ifd, le);
  for (uint32_t i = 0; i < count; ++i) {
    // Each entry is 12 bytes (tag, type, count, value), so its value field starts 8 bytes in.
    const size_t e = ifd + 2 + size_t(i) * 12;
    if (e + 12 > n) break;
    if (Read16(t + e, le) == 0x0112) {
      const uint32_t type = Read16(t + e + 2, le);
      // Type 3 is a 16-bit value and type 4 a 32-bit one; any other type counts as 0 and so gives
      // 1.
      const uint32_t v = type == 3 ? Read16(t + e + 8, le) : type == 4 ? Read32(t + e + 8, le) : 0;
      return v >= 1 && v <= 8 ? int(v) : 1;
    }
  }
  return 1;
}

}  // namespace

QByteArray JpegAppSegment(const QByteArray& jpeg, int marker, const QByteArray& id) {
  const auto* d = reinterpret_cast<const uchar*>(jpeg.constData());
  const size_t n = size_t(jpeg.size());
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return {};
  size_t p = 2;
  while (p + 4 <= n) {
    if (d[p] != 0xFF) return {};
    const uchar m = d[p + 1];
    // Fill bytes of 0xFF before a marker are passed one at a time.
    if (m == 0xFF) {
      ++p;
      continue;
    }
    if (m == 0xDA || m == 0xD9) return {};  // picture data begins: no segment sought before it
    const size_t len = size_t(d[p + 2]) << 8 | d[p + 3];
    // The length counts its own two bytes but not the marker: a segment at p = 2 with length 16
    // ends at 2 + 2 + 16 = 20, and one running past the data ends the search.
    if (len < 2 || p + 2 + len > n) return {};
    const size_t idLength = size_t(id.size());
    if (m == marker && len - 2 >= idLength && memcmp(d + p + 4, id.constData(), idLength) == 0)
      return jpeg.mid(qsizetype(p + 4 + idLength), qsizetype(len - 2 - idLength));
    p += 2 + len;
  }
  return {};
}

QByteArray WithJpegAppSegment(const QByteArray& jpeg, int marker, const QByteArray& id,
                              const QByteArray& body) {
  // The length field counts itself, the id and the body, and holds at most 0xFFFF.
  const qsizetype len = 2 + id.size() + body.size();
  if (jpeg.size() < 4 || uchar(jpeg[0]) != 0xFF || uchar(jpeg[1]) != 0xD8 || len > 0xFFFF) return jpeg;
  qsizetype at = 2;
  // A JFIF segment must stay first, so the new one goes after it, when its stated length fits the
  // data.
  if (uchar(jpeg[2]) == 0xFF && uchar(jpeg[3]) == 0xE0 && jpeg.size() >= 6) {
    const qsizetype jfif = qsizetype(uchar(jpeg[4])) << 8 | uchar(jpeg[5]);
    if (2 + 2 + jfif <= jpeg.size()) at = 2 + 2 + jfif;
  }
  QByteArray segment;
  segment.reserve(2 + len);
  segment += char(0xFF);
  segment += char(marker);
  segment += char(len >> 8);
  segment += char(len & 255);
  segment += id;
  segment += body;
  return jpeg.left(at) + segment + jpeg.mid(at);
}

int ExifOrientation(const QByteArray& jpeg) {
  const QByteArray tiff = JpegAppSegment(jpeg, 0xE1, QByteArray("Exif\0\0", 6));
  return TiffOrientation(reinterpret_cast<const uchar*>(tiff.constData()), size_t(tiff.size()));
}

QImage ApplyOrientation(const QImage& stored, int orientation) {
  switch (orientation) {
    case 2:
      return stored.mirrored(true, false);
    case 3:
      return stored.mirrored(true, true);
    case 4:
      return stored.mirrored(false, true);
    case 5:
      return stored.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
      return stored.transformed(QTransform().rotate(90));
    case 7:
      return stored.transformed(QTransform().rotate(90)).mirrored(false, true);
    case 8:
      return stored.transformed(QTransform().rotate(270));
    default:
      return stored;
  }
}

}  // namespace imaging
