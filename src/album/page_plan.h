#pragma once
// The page plan shared by every area that shows or edits pages: how element slots are
// numbered, how many boxes and binding holes a page of the product has, the picture-box
// table PicFiles and the overview's thumbnail scale. Each fact is written here once.
//
// Every element kind of a page owns a block of N consecutive slot numbers (indexes of
// its control arrays), page p owning (p - 1) * N + 1 to p * N.

#include <QString>

#include <vector>

namespace album {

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

// Picture-box and text-box slots per page of a product.
struct SlotMaxima {
  int pic = 8;
  int txt = 8;
};
SlotMaxima SlotsFor(const QString& pageType, const QString& albumFormat);

// The open album's maxima (its page type and the product's format).
int PicSlots();
int TxtSlots();

// Entry of the picture-box table: FILE "|" SOURCE when both are set, else "".
QString PicFilesEntry(const QString& file, const QString& source);

struct PagePlan {
  // Picture-box table: entry i is FILE "|" SOURCE of picture slot i, or "".
  // Entry 0 is never written; size() - 1 is the upper bound.
  std::vector<QString> PicFiles{QString()};
  // Twips of an overview thumbnail per page unit; the style thumbnails set it.
  float ThumbScale = 1.0f;
  // The overview's page slots: the slot size (optPage(0)) in pixels, set when the
  // overview builds its template, and the number of slots, template included.
  double SlotWidth = 0, SlotHeight = 0;
  int PageSlots = 1;

  // Resizes PicFiles so that it ends at upperBound, keeping its entries.
  void ReDimPicFiles(int upperBound);
};

// The open album's page plan.
PagePlan& Plan();

// The page shown or selected: album state CurPage, written only through here.
void SetCurPage(int page);

}  // namespace album
