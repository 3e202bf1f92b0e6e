#include "platform/imaging/cls_resolution.h"

#include <QFile>

#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "platform/imaging/exif_orientation.h"

namespace imaging {

namespace {

// Byte access over the header window. Bytes past the data read so far are fetched
// once from `more`; bytes past the file's end are 0.
class HeaderBytes {
 public:
  HeaderBytes(const QByteArray& head, const std::function<QByteArray()>& more) : data_(head), more_(more) {
    if (data_.size() > kHeaderWindow) data_.truncate(kHeaderWindow);
    complete_ = !more_ || data_.size() == kHeaderWindow;
  }
  uint32_t operator()(int i) {
    if (i >= data_.size() && !complete_) {
      complete_ = true;
      QByteArray all = more_();
      if (all.size() > data_.size()) data_ = all.left(kHeaderWindow);
    }
    return i < data_.size() ? static_cast<uint8_t>(data_[i]) : 0u;
  }

 private:
  QByteArray data_;
  std::function<QByteArray()> more_;
  bool complete_;
};

uint32_t BigEndian32(HeaderBytes& b, int i) {
  return b(i) << 24 | b(i + 1) << 16 | b(i + 2) << 8 | b(i + 3);
}
uint32_t LittleEndian32(HeaderBytes& b, int i) {
  return b(i + 3) << 24 | b(i + 2) << 16 | b(i + 1) << 8 | b(i);
}

// A size field of 32 bits that does not fit a signed 32-bit size counts as none.
int32_t Size32(uint32_t v) {
  return v > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ? 0 : int32_t(v);
}

uint8_t Depth8(uint32_t v) {
  return v > 255 ? 0 : uint8_t(v);
}

bool IsStartOfFrame(uint32_t m) {
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

}  // namespace

ImageHeaderInfo ParseImageHeader(const QByteArray& head, const std::function<QByteArray()>& more) {
  HeaderBytes b(head, more);
  ImageHeaderInfo r;

  if (b(0) == 0x89 && b(1) == 'P' && b(2) == 'N') {
    r.ImageType = ImagePNG;
    const uint32_t bits = b(24);
    switch (b(25)) {
      case 0:
        r.Depth = Depth8(bits);
        break;
      case 2:
        r.Depth = Depth8(bits * 3);
        break;
      case 3:
        r.Depth = 8;
        break;
      case 4:
        r.Depth = Depth8(bits * 2);
        break;
      case 6:
        r.Depth = Depth8(bits * 4);
        break;
      default:
        r.ImageType = ImageUnknown;
    }
    if (r.ImageType == ImagePNG) {
      r.Width = Size32(BigEndian32(b, 16));
      r.Height = Size32(BigEndian32(b, 20));
    }
  }
  if (b(0) == 'G' && b(1) == 'I' && b(2) == 'F') {
    r.ImageType = ImageGIF;
    r.Width = int32_t(b(7) << 8 | b(6));
    r.Height = int32_t(b(9) << 8 | b(8));
    r.Depth = uint8_t((b(10) & 7) + 1);
  }
  if (b(0) == 'B' && b(1) == 'M') {
    r.ImageType = ImageBMP;
    // Width and height are signed 32-bit fields; a negative height marks a
    // top-down bitmap and its size is the absolute value.
    const auto w = static_cast<int32_t>(LittleEndian32(b, 18));
    const auto h = static_cast<int32_t>(LittleEndian32(b, 22));
    auto magnitude = [](int32_t v) { return v == std::numeric_limits<int32_t>::min() ? 0 : std::abs(v); };
    r.Width = magnitude(w);
    r.Height = magnitude(h);
    r.Depth = uint8_t(b(28));
  }
  if (r.ImageType != ImageUnknown) return r;

  // JPEG: find the start marker anywhere in the window, then walk the segments
  // by their lengths up to the first start-of-frame marker.
  constexpr int kLimit = kHeaderWindow - 11;  // 262,133
  int p = 0;
  while (p <= kLimit && !(b(p) == 0xFF && b(p + 1) == 0xD8 && b(p + 2) == 0xFF)) ++p;
  p += 2;
  while (p < kLimit) {
    if (b(p) != 0xFF || b(p + 1) == 0xFF) {
      ++p;
      continue;
    }
    ++p;
    const uint32_t m = b(p);
    if (IsStartOfFrame(m)) {
      r.ImageType = ImageJPEG;
      r.Height = int32_t(b(p + 4) << 8 | b(p + 5));
      r.Width = int32_t(b(p + 6) << 8 | b(p + 7));
      r.Depth = Depth8(b(p + 8) * 8);
      return r;
    }
    p += int(b(p + 1) << 8 | b(p + 2));
  }
  return r;
}

namespace {

// The header of the file; with `shown`, its sides as shown (an Exif quarter turn swaps
// them). One open serves both.
ImageHeaderInfo ReadHeader(const QString& fileName, bool shown) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return {};
  // Most headers lie in the first 64 KB; the rest of the window is read only when
  // the reading gets beyond that.
  const QByteArray head = f.read(65536);
  const bool small = head.size() < 65536;
  std::optional<QByteArray> window;
  const auto whole = [&]() -> QByteArray {
    if (!window) window = f.seek(0) ? f.read(kHeaderWindow) : QByteArray();
    return *window;
  };
  ImageHeaderInfo info = small ? ParseImageHeader(head) : ParseImageHeader(head, whole);
  // The Exif block lies at the start of the file, within the header window.
  if (shown && info.ImageType == ImageJPEG && SwapsSides(ExifOrientation(small ? head : whole())))
    std::swap(info.Width, info.Height);
  return info;
}

}  // namespace

ImageHeaderInfo ReadImageHeader(const QString& fileName) {
  return ReadHeader(fileName, false);
}

ImageHeaderInfo ReadShownImageHeader(const QString& fileName) {
  return ReadHeader(fileName, true);
}

clsResolution& oResolution() {
  static clsResolution instance;
  return instance;
}

}  // namespace imaging
