/*
 * Checks an album document, already counted into an AlbumShape, against the page model. It returns
 * the first fault found, in page order and then in the order of the tests, with the values that
 * fault's message needs.
 */
#include "overview/album_check.h"

#include "album/page_plan.h"

#include <algorithm>

namespace overview {
namespace {

using album::AlbumFault;
using album::AlbumRefusal;

AlbumRefusal TooMany(AlbumFault fault, int page, int count, int max) {
  // The values go as page, count, maximum.
  return {fault, {QString::number(page), QString::number(count), QString::number(max)}};
}

}  // namespace

AlbumRefusal CheckAlbumShape(const AlbumShape& shape, int picSlots, int txtSlots) {
  if (shape.rootName != QLatin1String("ALBUM")) return {AlbumFault::NotAnAlbum, {shape.rootName}};
  for (size_t i = 0; i < shape.pages.size(); ++i) {
    const PageCounts& pc = shape.pages[i];
    const int p = static_cast<int>(i) + 1;
    // NR is compared trimmed with the 1-based position: " 2 " on the second page passes, "02" does
    // not.
    if (pc.nr.trimmed() != QString::number(p)) return {AlbumFault::PageNumber, {QString::number(p), pc.nr}};
    if (pc.pictures > picSlots) return TooMany(AlbumFault::TooManyPictures, p, pc.pictures, picSlots);
    if (pc.texts > txtSlots) return TooMany(AlbumFault::TooManyTexts, p, pc.texts, txtSlots);
    if (pc.fixedPictures > album::kFixedPictureSlots)
      return TooMany(AlbumFault::TooManyCalendarPictures, p, pc.fixedPictures, album::kFixedPictureSlots);
    if (pc.fixedTexts > album::kFixedTextSlots)
      return TooMany(AlbumFault::TooManyCalendarTexts, p, pc.fixedTexts, album::kFixedTextSlots);
  }
  // Slot numbers are 16-bit control indexes.
  const long long pages = static_cast<long long>(shape.pages.size());
  // When 36 is the largest factor, 910 pages give 32760 and pass, while 911 give 32796 and are
  // refused.
  if (pages * std::max({picSlots, txtSlots, album::kFixedTextSlots, 36}) > 32767)
    return {AlbumFault::TooManyPages, {QString::number(pages)}};
  return {};
}

}  // namespace overview
