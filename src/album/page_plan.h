#pragma once
// The page plan shared by every area that shows or edits pages: how element slots are
// numbered, how many boxes and binding holes a page of the product has, the picture-box
// table PicFiles and the overview's thumbnail scale. Each fact is written here once.
//
// Every element kind of a page owns a block of N consecutive slot numbers (indexes of
// its control arrays), page p owning (p - 1) * N + 1 to p * N.

#include <QHash>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace album {

// Fixed per-page block sizes of the calendar grid elements.
inline constexpr int kFixedPictureSlots = 37;
inline constexpr int kFixedTextSlots = 45;
// The most picture and text boxes a page of any product holds: the poster's pictures,
// the calendars' texts.
inline constexpr int kMostPictureSlots = 64;
inline constexpr int kMostTextSlots = 93;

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

// An entry of the picture-box table taken apart and put together: the album file before
// the first "|", the picture's source after it (a source may hold "|" itself). An entry
// without "|" ("" included) holds no pair: its file is the whole entry, its source "".
struct PicFilesPair {
  QString file;
  QString source;
  bool paired = false;  // the entry held a "|", as a filled box's entry always does

  static PicFilesPair Read(const QString& entry);
  // FILE "|" SOURCE, whatever either holds.
  QString Entry() const;
};

// A text box's tag taken apart and put together: the alignment before the first "|", the
// angle from there to the first "#" after it (to the end when none follows), the text
// after the first "#" (the text may hold "|" and "#" itself). A tag without "|" is all
// alignment with angle ""; a tag without "#" has text "".
struct TextTag {
  QString align;
  QString angle;
  QString text;

  static TextTag Read(const QString& tag);
  // ALIGN "|" ANGLE "#" TEXT.
  QString Written() const;
};

// Entry of the picture-box table: FILE "|" SOURCE when both are set, else "".
QString PicFilesEntry(const QString& file, const QString& source);

// The picture-box table: entry i is FILE "|" SOURCE of picture slot i, or "". Entry 0 is
// never written; size() - 1 is the upper bound. It counts the sources that its entries 1
// to the upper bound name, so that whether a picture is used in the album is one look-up
// whatever the album's size, and it gathers the sources that came into use or went out of
// it, whose marks in the picture browser are then drawn anew.
class PicFilesTable {
 public:
  // The album's own table: a source coming into use or going out of it, after none did
  // since the last TakeChangedSources, is told to Up().UsedPicturesChanged.
  struct Told {};
  explicit PicFilesTable(Told) : tells_(true) {}
  PicFilesTable() = default;
  PicFilesTable(std::initializer_list<QString> entries);
  // A copy has the entries and counts; assigned, a table keeps whether it tells.
  PicFilesTable(const PicFilesTable& other) : entries_(other.entries_), used_(other.used_) {}
  PicFilesTable& operator=(const PicFilesTable& other);

  using value_type = QString;
  using const_iterator = std::vector<QString>::const_iterator;
  using iterator = const_iterator;

  size_t size() const { return entries_.size(); }
  const QString& operator[](size_t i) const { return entries_[i]; }
  const QString& at(size_t i) const { return entries_.at(i); }
  const_iterator begin() const { return entries_.cbegin(); }
  const_iterator end() const { return entries_.cend(); }
  const_iterator cbegin() const { return entries_.cbegin(); }
  const_iterator cend() const { return entries_.cend(); }
  bool operator==(const PicFilesTable& other) const { return entries_ == other.entries_; }

  // Writes entry i; error 9 beyond the upper bound.
  void Set(size_t i, const QString& entry);
  // Resizes the table so that it ends at upperBound (0 and above), keeping its entries.
  void ReDim(int upperBound);

  // Whether `path` equals exactly (letter case included) the source part, after the first
  // "|", of an entry from 1 to the upper bound.
  bool Uses(const QString& path) const { return used_.contains(path); }
  // The sources that came into use or went out of it since the last call.
  QSet<QString> TakeChangedSources();

 private:
  void Count(size_t i, const QString& entry, int by);

  std::vector<QString> entries_{QString()};
  QHash<QString, int> used_;  // source -> entries that name it
  QSet<QString> changed_;
  bool tells_ = false;
};

struct PagePlan {
  // Picture-box table: entry i is FILE "|" SOURCE of picture slot i, or "".
  // Entry 0 is never written; size() - 1 is the upper bound.
  PicFilesTable PicFiles{PicFilesTable::Told{}};
  // Twips of an overview thumbnail per page unit; the style thumbnails set it.
  float ThumbScale = 1.0f;
  // The overview's page slots: the slot size (optPage(0)) in pixels, set when the
  // overview builds its template, and the number of slots, template included (the
  // album's page count and one: CountPages in album_state.h keeps it).
  double SlotWidth = 0, SlotHeight = 0;
  int PageSlots = 1;

  // Resizes PicFiles so that it ends at upperBound, keeping its entries.
  void ReDimPicFiles(int upperBound);
};

// The open album's page plan.
PagePlan& Plan();

// The page shown or selected: album state CurPage, written only through here.
void SetCurPage(int page);

// The page shown large on the page tab and the page view's display scale. The page view
// alone writes it: showing a page sets Page, the return to the overview and the closing
// of the album clear it. Page 0: the overview is shown.
struct PageView {
  int Page = 0;
  float fResz = 0;         // twips per page unit at zoom 1 (0 until a page was shown)
  int32_t FitWidthTw = 0;  // the fitted page at zoom 1
  int32_t FitHeightTw = 0;
  float ZoomFactor = 1;
};
PageView& View();
// The page shown large; 0 while the overview is shown.
int PageShownLarge();

// Twips per page unit of the controls of `page`: the page view's scale (zoom included)
// for the page shown large, the overview's ThumbScale for every other page; 0 when no
// scale is known.
double TwipsPerUnit(int page);
// The extent of `page` in twips of its controls, at the scale of TwipsPerUnit; empty
// when no scale is known. The page frame's whole pixels may reach a little beyond it.
QSizeF PageSizeTwips(int page);
// Twips at `twipsPerUnit` as whole page units, halves to even; 0 without a scale.
int32_t TwipsToUnitsAt(double twips, double twipsPerUnit);
// A control's twips on `page` as page units.
int32_t TwipsToPageUnits(double twips, int page);
// `units` read back from a control of `page`, or `stored` when the two differ by no
// more than the screen can show: an element placed from `stored` sits on whole twips of
// the overview, scaled up when shown large, so a commit or a fit of an element that did
// not move writes the values it had instead of drifting by a few units each time.
// `stored` is the attribute's text; one that is no number keeps nothing. `grain`: a
// coarser step the value was made in, in page units (a fitted picture's pixel).
int32_t KeepUnmoved(int32_t units, const QString& stored, int page, double grain = 0);

}  // namespace album
