#include "platform/imaging/picture_data.h"

#include <array>
#include <cstdlib>

namespace imaging {

namespace {

uint LittleEndian(const QByteArray& d, qsizetype at, int bytes) {
  uint v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | uchar(d[at + i]);
  return v;
}

// A BMP's pixel rows start at the offset its file header gives and take, uncompressed,
// a row of whole 32-bit words per line; compressed, the image size its header states.
bool BmpCutShort(const QByteArray& head, qint64 fileBytes) {
  if (head.size() < 26 || !head.startsWith("BM")) return false;
  const qint64 offset = LittleEndian(head, 10, 4);
  const uint headerSize = LittleEndian(head, 14, 4);
  qint64 width = 0, height = 0, bits = 0, compression = 0, imageSize = 0;
  if (headerSize == 12) {
    width = LittleEndian(head, 18, 2);
    height = LittleEndian(head, 20, 2);
    bits = LittleEndian(head, 24, 2);
  } else if (headerSize >= 40 && head.size() >= 38) {
    width = qint32(LittleEndian(head, 18, 4));
    height = std::abs(qint64(qint32(LittleEndian(head, 22, 4))));
    bits = LittleEndian(head, 28, 2);
    compression = LittleEndian(head, 30, 4);
    imageSize = LittleEndian(head, 34, 4);
  } else {
    return false;
  }
  if (width <= 0 || height <= 0 || bits <= 0 || bits > 32) return false;
  qint64 need = 0;
  if (compression == 0 || compression == 3 || compression == 6)  // plain rows, bit fields
    need = offset + (width * bits + 31) / 32 * 4 * height;
  else if (compression == 1 || compression == 2)  // run-length coded
    need = offset + imageSize;
  return fileBytes < need;
}

// Walks the LZW codes of a GIF picture's data sub-blocks, from `p` (its code size byte)
// on, counting the pixels they give without decoding them: each code gives as many as
// its table entry is long. True when the codes end with the end code and give at least
// `pixels`; false when the sub-blocks or the file end first (an interrupted copy ends
// its data early with zeros, which read as the end mark), a code names no entry yet, or
// fewer pixels come out: Qt's reader pads such a picture without a word.
bool GifDataWhole(const QByteArray& d, qsizetype p, qint64 pixels) {
  if (p >= d.size()) return false;
  const int least = uchar(d[p++]);
  if (least < 1 || least > 11) return false;
  const int clear = 1 << least, end = clear + 1;
  constexpr int kMostCodes = 4096;
  std::array<quint16, kMostCodes> length;
  length.fill(1);
  int width = least + 1, next = clear + 2, previous = -1;
  quint32 bits = 0;
  int held = 0, blockLeft = 0;
  qint64 given = 0;
  for (;;) {
    if (blockLeft == 0) {
      if (p >= d.size()) return false;
      blockLeft = uchar(d[p++]);
      if (blockLeft == 0) return false;  // the end mark before the end code
    }
    if (p >= d.size()) return false;
    bits |= quint32(uchar(d[p++])) << held;
    held += 8;
    --blockLeft;
    while (held >= width) {
      const int code = int(bits & ((1u << width) - 1));
      bits >>= width;
      held -= width;
      if (code == clear) {
        width = least + 1;
        next = clear + 2;
        previous = -1;
        continue;
      }
      if (code == end) return given >= pixels;
      int n = 0;
      if (previous < 0) {
        if (code > clear) return false;
        n = 1;
      } else if (code < next) {
        n = length[size_t(code)];
        if (next < kMostCodes) length[size_t(next++)] = quint16(length[size_t(previous)] + 1);
      } else if (code == next && next < kMostCodes) {
        n = length[size_t(previous)] + 1;
        length[size_t(next++)] = quint16(n);
      } else {
        return false;
      }
      given += n;
      previous = code;
      if (next == 1 << width && width < 12) ++width;
    }
  }
}

// A GIF's blocks are followed to its first picture, whose data must give every pixel of
// the picture and end with its end code and end mark.
bool GifCutShort(const QByteArray& d) {
  if (d.size() < 13 || !d.startsWith("GIF")) return false;
  auto table = [&](qsizetype packedAt) {
    return uchar(d[packedAt]) & 0x80 ? 3 << ((uchar(d[packedAt]) & 7) + 1) : 0;
  };
  qsizetype p = 13 + table(10);
  // Skips data sub-blocks up to their end mark; false when the file ends first.
  auto subBlocks = [&] {
    for (;;) {
      if (p >= d.size()) return false;
      const int n = uchar(d[p]);
      p += 1 + n;
      if (n == 0) return true;
    }
  };
  for (;;) {
    if (p >= d.size()) return true;
    const uchar kind = uchar(d[p]);
    if (kind == 0x21) {  // an extension: its label, then sub-blocks
      p += 2;
      if (!subBlocks()) return true;
    } else if (kind == 0x2C) {  // the picture: its descriptor, colour table, code size, data
      if (p + 10 > d.size()) return true;
      const qint64 pixels = qint64(LittleEndian(d, p + 5, 2)) * LittleEndian(d, p + 7, 2);
      return !GifDataWhole(d, p + 10 + table(p + 9), pixels);
    } else {
      return false;  // the trailer before any picture, or damage the reader judges
    }
  }
}

}  // namespace

qint64 JpegCodedBytes(const QByteArray& data) {
  const auto* b = reinterpret_cast<const uchar*>(data.constData());
  qsizetype p = 2;  // after the start marker
  while (p + 4 <= data.size() && b[p] == 0xFF) {
    const uchar m = b[p + 1];
    if (m == 0xFF) {  // a fill byte
      ++p;
      continue;
    }
    if (m == 0xDA) return data.size() - p;
    // SOF9..SOF11 and SOF13..SOF15 (0xCC defines arithmetic conditioning, not a frame)
    if (m >= 0xC9 && m <= 0xCF && m != 0xCC) return -1;
    const int length = b[p + 2] << 8 | b[p + 3];
    if (length < 2) break;
    p += 2 + length;
  }
  return data.size();
}

bool CutShort(QIODevice& file) {
  const QByteArray kind = file.peek(3);
  if (kind.startsWith("BM")) return BmpCutShort(file.peek(64), file.size());
  if (kind == "GIF") return GifCutShort(file.peek(file.size()));
  return false;
}

}  // namespace imaging
