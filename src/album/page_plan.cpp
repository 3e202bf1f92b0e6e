/*
 * Implements the slot arithmetic, the box and hole counts per product, the parsing of
 * picture-table entries and text tags, the counting picture-box table and the twip-to-unit
 * conversions. Plan() and View() are function-local statics. TwipsPerUnit reads both to pick a
 * page's scale, and the unit conversions build on it. PicFilesTable keeps its source counts in
 * step by calling Count with -1 and +1 around every change of an entry.
 */
#include "album/page_plan.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "album/album_state.h"
#include "album/product_table.h"
#include "app/upcalls.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace album {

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

int HolesPerPage(const ProductKey& p) {
  // Posters are tested first, whatever their page type; the A5 cover H case is tested before the
  // plain A5 case it would otherwise fall into.
  if (p.albumFormat.contains(QLatin1String("POSTER"))) return 0;
  if (p.pageType == QLatin1String("KALP")) return 21;
  if (p.pageType == QLatin1String("KAL")) return 25;
  if (p.albumFormat == QLatin1String("LUX") || p.albumFormat == QLatin1String("A4P")) return 36;
  if (p.albumFormat == QLatin1String("A5") && p.coverType == QLatin1String("H")) return 18;
  if (p.albumFormat == QLatin1String("A5") || p.albumFormat == QLatin1String("A4")) return 2;
  return 0;
}

SlotMaxima SlotsFor(const QString& pageType, const QString& albumFormat) {
  SlotMaxima m;
  if (pageType.contains(QLatin1String("POSTER")))
    m.pic = kMostPictureSlots;
  else if (albumFormat == QLatin1String("LUX"))
    m.pic = 24;
  else if (albumFormat.contains(QLatin1String("A4")))
    m.pic = 16;
  else
    m.pic = 8;
  m.txt = pageType.contains(QLatin1String("KAL")) ? kMostTextSlots : m.pic;
  // Runs after the text count, so KALP keeps the calendars' text maximum while its picture count
  // becomes 45.
  if (pageType == QLatin1String("KALP")) m.pic = 45;
  return m;
}

int PicSlots() {
  return SlotsFor(Album().PageType, Product().AlbumFormat).pic;
}

int TxtSlots() {
  return SlotsFor(Album().PageType, Product().AlbumFormat).txt;
}

PicFilesPair PicFilesPair::Read(const QString& entry) {
  const qsizetype bar = entry.indexOf(QLatin1Char('|'));
  if (bar < 0) return {entry, QString(), false};
  return {entry.left(bar), entry.mid(bar + 1), true};
}

QString PicFilesPair::Entry() const {
  return file + QLatin1Char('|') + source;
}

TextTag TextTag::Read(const QString& tag) {
  const qsizetype bar = tag.indexOf(QLatin1Char('|')), hash = tag.indexOf(QLatin1Char('#'));
  TextTag t;
  t.align = bar < 0 ? tag : tag.left(bar);
  // "C|90#Hi|there" gives alignment "C", angle "90" and text "Hi|there".
  if (bar >= 0) t.angle = hash > bar ? tag.mid(bar + 1, hash - bar - 1) : tag.mid(bar + 1);
  if (hash >= 0) t.text = tag.mid(hash + 1);
  return t;
}

QString TextTag::Written() const {
  return align + QLatin1Char('|') + angle + QLatin1Char('#') + text;
}

QString PicFilesEntry(const QString& file, const QString& source) {
  if (file.isEmpty() || source.isEmpty()) return {};
  return PicFilesPair{file, source}.Entry();
}

PicFilesTable::PicFilesTable(std::initializer_list<QString> entries) : entries_(entries) {
  // An empty list still gets entry 0; changed_ is then emptied so that the starting entries are
  // not reported as changes.
  if (entries_.empty()) entries_.emplace_back();
  for (size_t i = 1; i < entries_.size(); ++i) Count(i, entries_[i], 1);
  changed_.clear();
}

PicFilesTable& PicFilesTable::operator=(const PicFilesTable& other) {
  if (this == &other) return *this;
  // Uncounts the old entries, then counts the copied ones, so used_ is rebuilt from the entries
  // themselves.
  for (size_t i = 1; i < entries_.size(); ++i) Count(i, entries_[i], -1);
  entries_ = other.entries_;
  for (size_t i = 1; i < entries_.size(); ++i) Count(i, entries_[i], 1);
  return *this;
}

void PicFilesTable::Set(size_t i, const QString& entry) {
  if (i >= entries_.size()) vb::Raise(vb::ErrSubscript);
  if (entries_[i] == entry) return;
  Count(i, entries_[i], -1);
  entries_[i] = entry;
  Count(i, entries_[i], 1);
}

void PicFilesTable::ReDim(int upperBound) {
  // A negative bound still keeps entry 0; entries that are cut off are uncounted before the resize
  // drops them.
  const size_t n = static_cast<size_t>(std::max(0, upperBound)) + 1;
  for (size_t i = n; i < entries_.size(); ++i) Count(i, entries_[i], -1);
  entries_.resize(n);
}

QSet<QString> PicFilesTable::TakeChangedSources() {
  return std::exchange(changed_, {});
}

void PicFilesTable::Count(size_t i, const QString& entry, int by) {
  if (i == 0) return;
  const PicFilesPair pair = PicFilesPair::Read(entry);
  if (!pair.paired) return;
  int& n = used_[pair.source];
  n += by;
  // Only a source that came into use or went out of it changed.
  const bool turned = by > 0 ? n == 1 : n == 0;
  if (n <= 0) used_.remove(pair.source);
  if (!turned) return;
  const bool first = changed_.isEmpty();
  changed_.insert(pair.source);
  // Only the first change since the last TakeChangedSources calls up, and only for the table made
  // with Told.
  if (first && tells_) CallUp(Up().UsedPicturesChanged);
}

void PagePlan::ReDimPicFiles(int upperBound) {
  PicFiles.ReDim(upperBound);
}

PagePlan& Plan() {
  static PagePlan plan;
  return plan;
}

void SetCurPage(int page) {
  Album().CurPage = page;
}

PageView& View() {
  static PageView view;
  return view;
}

int PageShownLarge() {
  return View().Page;
}

double TwipsPerUnit(int page) {
  const PageView& v = View();
  // Page 0 never matches here, and fResz is 0 until a page has been shown, so the result is then
  // 0.
  if (page >= 1 && page == v.Page) return double(v.fResz) * double(v.ZoomFactor);
  return double(Plan().ThumbScale);
}

QSizeF PageSizeTwips(int page) {
  const double scale = TwipsPerUnit(page);
  if (!(scale > 0)) return {};
  return {Product().PageWidthUnits * scale, Product().PageHeightUnits * scale};
}

int32_t TwipsToUnitsAt(double twips, double twipsPerUnit) {
  if (!(twipsPerUnit > 0)) return 0;
  return vb::CInt(twips / twipsPerUnit);  // stored page units are 16-bit: error 6 beyond
}

int32_t TwipsToPageUnits(double twips, int page) {
  return TwipsToUnitsAt(twips, TwipsPerUnit(page));
}

int32_t KeepUnmoved(int32_t units, const QString& stored, int page, double grain) {
  const double scale = TwipsPerUnit(page), thumb = double(Plan().ThumbScale);
  if (stored.isEmpty() || !vb::IsNumeric(stored) || !(scale > 0) || !(thumb > 0)) return units;
  const double was = vb::Val(stored);
  // A twip of the overview (a size between two rounded edges), a twip's rounding at
  // the scale read back, and the grain.
  const double slack = 1.0 / thumb + 1.0 / scale + std::max(0.0, grain);
  // ThumbScale 0.5 and scale 1.5 give a slack of 2 + 0.667. Units 102 against stored "100" differ
  // by 2, so 100 is kept. The bound on was keeps the int32_t cast in range.
  return std::abs(double(units) - was) <= slack && std::abs(was) <= 2147483647.0 ? int32_t(was) : units;
}

}  // namespace album
