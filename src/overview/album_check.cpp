#include "overview/album_check.h"

#include "album/page_plan.h"

#include <algorithm>

namespace overview {
namespace {

QString TooMany(int page, int count, const char* what, int max) {
  return QStringLiteral("The album file is damaged: page %1 holds %2 %3, a page holds at most %4.")
      .arg(page)
      .arg(count)
      .arg(QLatin1String(what))
      .arg(max);
}

}  // namespace

QString CheckAlbumShape(const AlbumShape& shape, int picSlots, int txtSlots) {
  if (shape.rootName != QLatin1String("ALBUM"))
    return QStringLiteral("The file is not an album: its root element is '%1' instead of 'ALBUM'.")
        .arg(shape.rootName);
  for (size_t i = 0; i < shape.pages.size(); ++i) {
    const PageCounts& pc = shape.pages[i];
    const int p = static_cast<int>(i) + 1;
    if (pc.nr.trimmed() != QString::number(p))
      return QStringLiteral("The album file is damaged: page %1 carries the number '%2'.").arg(p).arg(pc.nr);
    if (pc.pictures > picSlots) return TooMany(p, pc.pictures, "picture boxes", picSlots);
    if (pc.texts > txtSlots) return TooMany(p, pc.texts, "text boxes", txtSlots);
    if (pc.fixedPictures > album::kFixedPictureSlots)
      return TooMany(p, pc.fixedPictures, "calendar pictures", album::kFixedPictureSlots);
    if (pc.fixedTexts > album::kFixedTextSlots)
      return TooMany(p, pc.fixedTexts, "calendar texts", album::kFixedTextSlots);
  }
  // Slot numbers are 16-bit control indexes.
  const long long pages = static_cast<long long>(shape.pages.size());
  if (pages * std::max({picSlots, txtSlots, album::kFixedTextSlots, 36}) > 32767)
    return QStringLiteral("The album file is damaged: it has too many pages (%1).").arg(pages);
  return {};
}

}  // namespace overview
