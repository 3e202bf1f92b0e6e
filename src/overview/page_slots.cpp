/*
 * Maps page and ordinal pairs to control-array slot numbers in fixed blocks per page, counts the
 * binding holes of a product and builds entries of the picture-box table.
 */
#include "overview/page_slots.h"

#include "platform/vb.h"
#include "platform/vb_error.h"

namespace overview {

// Example: page 3, ordinal 2, block 37 gives 2 * 37 + 2 = 76.
int SlotOf(int page, int ordinal, int blockSize) {
  // Slot numbers are 16-bit control indexes.
  return vb::CInt(static_cast<double>(page - 1) * blockSize + ordinal);
}

int PageOfSlot(int slot, int blockSize) {
  return vb::IntDiv(slot - 1, blockSize) + 1;
}

int OrdinalOfSlot(int slot, int blockSize) {
  return vb::Mod(slot - 1, blockSize) + 1;
}

// The order of the checks decides the result: POSTER wins first, then the page type, so a KAL page
// in format A4 has 25 holes, not 2.
int HolesPerPage(const ProductKey& p) {
  if (p.albumFormat.contains(QLatin1String("POSTER"))) return 0;
  if (p.pageType == QLatin1String("KALP")) return 21;
  if (p.pageType == QLatin1String("KAL")) return 25;
  if (p.albumFormat == QLatin1String("LUX") || p.albumFormat == QLatin1String("A4P")) return 36;
  if (p.albumFormat == QLatin1String("A5") && p.coverType == QLatin1String("H")) return 18;
  if (p.albumFormat == QLatin1String("A5") || p.albumFormat == QLatin1String("A4")) return 2;
  return 0;
}

QString PicFilesEntry(const QString& file, const QString& source) {
  if (file.isEmpty() || source.isEmpty()) return {};
  return file + QLatin1Char('|') + source;
}

}  // namespace overview
