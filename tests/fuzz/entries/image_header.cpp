// A picture file as the program first meets it: the header reader that gives its
// pixel size, depth and kind, and the thumbnail the picture browser makes of it
// (the JPEG header, the Exif orientation and a reduced decode, or Qt's readers).

#include "entries.h"
#include "platform/imaging/cls_resolution.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/thumb_list.h"

namespace fuzz {

int ImageHeader(const uint8_t* data, size_t size) {
  const QByteArray bytes = Bytes(data, size);
  const QString path = WorkDir("image_header") + QStringLiteral("/picture");
  if (!WriteBytes(path, bytes)) return 0;

  const imaging::ImageHeaderInfo info = imaging::ReadImageHeader(path);
  Check(info.Width >= 0 && info.Height >= 0, "negative picture size");
  // Handed only the first bytes, the reader asks for the rest and comes to the same.
  const qsizetype head = size ? qsizetype(data[0]) % qsizetype(size) : 0;
  const imaging::ImageHeaderInfo fromHead =
      imaging::ParseImageHeader(bytes.left(head), [&] { return bytes; });
  Check(fromHead.Width == info.Width && fromHead.Height == info.Height && fromHead.Depth == info.Depth &&
            fromHead.ImageType == info.ImageType,
        "the header reads differently from a shorter head");

  const QImage thumb = imaging::MakeThumbnail(path, imaging::kThumbBox);
  Check(thumb.width() <= imaging::kThumbBox && thumb.height() <= imaging::kThumbBox,
        "thumbnail beyond its box");
  return 0;
}

}  // namespace fuzz
