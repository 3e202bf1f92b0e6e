#pragma once
// Slot arithmetic of the page model: every element kind of a page owns a block of
// N consecutive slot numbers (indexes of its control arrays), page p owning
// (p - 1) * N + 1 to p * N.

#include <QString>

namespace overview {

// Fixed per-page block sizes of the calendar grid elements.
inline constexpr int kFixedPictureSlots = 37;
inline constexpr int kFixedTextSlots = 45;

// Slot of the k-th element (from 1) of page p in blocks of n; error 6 beyond 32767.
int SlotOf(int page, int ordinal, int blockSize);
// Page owning a slot: (slot - 1) \ n + 1.
int PageOfSlot(int slot, int blockSize);
// Ordinal of a slot within its page: (slot - 1) Mod n + 1.
int OrdinalOfSlot(int slot, int blockSize);

// What decides a product's slots and holes.
struct ProductKey {
  QString pageType;     // PAGETYPE: "20A4", "40LUXR", "KALP", "POSTER" ...
  QString albumFormat;  // "A4", "A4P", "A5", "LUX", card or poster codes
  QString coverType;    // "P", "H" or ""
};

// Binding holes per page: 21 KALP, 25 KAL, 36 LUX and A4P, 18 A5 with cover H,
// 2 other A4 and A5 albums, 0 for cards and posters.
int HolesPerPage(const ProductKey& product);

// Entry of the picture-box table: FILE "|" SOURCE when both are set, else "".
QString PicFilesEntry(const QString& file, const QString& source);

}  // namespace overview
