#pragma once
// Decoding of many small pictures at once: every file is decoded at the size of the
// control that shows it (JPEG at a reduced DCT scale, never at full size), on a few
// threads, and the results come back in request order.

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

namespace overview {

struct MiniatureRequest {
  QString path;
  QSize box;  // pixels the picture is stretched over
};

// One image per request; a null image when the file could not be read as a picture.
std::vector<QImage> LoadMiniatures(const std::vector<MiniatureRequest>& requests);

}  // namespace overview
