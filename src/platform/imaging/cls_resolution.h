#pragma once
// Pixel size, depth and kind of a GIF, JPEG, PNG or BMP file, read from the first
// bytes of the file alone, without decoding the picture.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace imaging {

// Kinds reported in ImageType.
enum ImageKind : int32_t { ImageUnknown = 0, ImageGIF = 1, ImageJPEG = 2, ImagePNG = 3, ImageBMP = 4 };

struct ImageHeaderInfo {
  int32_t Width = 0;
  int32_t Height = 0;
  uint8_t Depth = 0;
  int32_t ImageType = ImageUnknown;
};

// The header window: nothing beyond the first 262,144 bytes of a file is looked at.
constexpr int kHeaderWindow = 262144;

// Reads the header from `head`, the file's first bytes (bytes missing after its end
// count as 0). `more` is asked for the whole window when the reading needs a byte
// beyond `head` (so a caller may start with fewer bytes); it may be empty.
ImageHeaderInfo ParseImageHeader(const QByteArray& head, const std::function<QByteArray()>& more = {});

// Reads a file's header; a missing or unreadable file gives all zeros.
ImageHeaderInfo ReadImageHeader(const QString& fileName);
// The same with the size as the picture is shown: a JPEG whose Exif orientation turns
// it a quarter has width and height exchanged.
ImageHeaderInfo ReadShownImageHeader(const QString& fileName);

class clsResolution {
 public:
  int32_t Width() const { return info_.Width; }
  int32_t Height() const { return info_.Height; }
  uint8_t Depth() const { return info_.Depth; }
  int32_t ImageType() const { return info_.ImageType; }
  // Never fails towards the caller; the four fields hold the result afterwards, the
  // size as the picture is shown.
  void ReadImageInfo(const QString& sFileName) { info_ = ReadShownImageHeader(sFileName); }

 private:
  ImageHeaderInfo info_;
};

// The program's one shared reader.
clsResolution& oResolution();

}  // namespace imaging
