/*
 * Replaces a page's content by a style's empty boxes. CurrentApplyContext gathers what the
 * document side reads from the album, the product and the settings. ApplyStyleToPageDoc empties
 * the PAGE element, runs the month-grid callback on KALP pages, then appends copies of the style's
 * PICTURE and TEXT boxes, capped by the slot maxima and shifted by the binding margin where
 * needed. SetStyleOnPage drives this: for an open album it unloads the page's controls first, then
 * builds controls for the new boxes and clears the page's PicFiles slots.
 */
#include "styles/apply_style.h"

#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "platform/settings_store.h"
#include "platform/vb_error.h"
#include "styles/style_library.h"
#include "styles/style_rules.h"
#include "styles/thumb_geometry.h"

namespace styles {

namespace {

QString NumberText(double v) {
  // The 'g' format with 15 significant digits writes whole results without a decimal part, so a
  // LEFT of 100 plus a margin of 20 is stored as "120".
  return QString::number(v, 'g', 15);
}

}  // namespace

ApplyContext CurrentApplyContext() {
  ApplyContext c;
  const album::AlbumState& a = album::Album();
  const album::ProductSpecs& p = album::Product();
  c.pageType = a.PageType;
  c.albumFormat = p.AlbumFormat;
  c.singleSided = p.SingleSided;
  c.bindMarginUnits = p.BindMarginUnits;
  const vb::XmlNode root = a.oDOM.root();
  c.borderColor = root.attr("BORDERCOLOR");
  c.borderWidth = root.attr("BORDERWIDTH");
  const settings::SettingsContext ctx = settings::Settings();
  c.fontSize = settings::ReadText(ctx, "FontSize");
  c.font = settings::ReadText(ctx, "Font");
  // The product's maxima, also while a new album is made before its thumbnails exist.
  const album::SlotMaxima m = album::SlotsFor(a.PageType, p.AlbumFormat);
  c.picSlots = m.pic;
  c.txtSlots = m.txt;
  return c;
}

bool IsTurnedBox(const vb::XmlNode& box) {
  return IsRotated(box.attr("ROTATION"));
}

bool HasNegativeLeft(const vb::XmlNode& style) {
  for (const vb::XmlNode& c : style.children()) {
    const std::optional<QString> left = c.getAttr("LEFT");
    // Children without a LEFT attribute are skipped, and the first LEFT that NumAttr reads as
    // below zero ends the scan.
    if (left && NumAttr(*left) < 0) return true;
  }
  return false;
}

AppliedBoxes ApplyStyleToPageDoc(const vb::XmlNode& style, vb::XmlNode page, int pageNr,
                                 const ApplyContext& ctx, const std::function<void()>& addGrid, vb::Trap& t) {
  AppliedBoxes out;
  // The page is emptied first, so the grid and the boxes appended below are all it holds
  // afterwards.
  t(1, [&] { page.removeAllChildren(); });

  bool negativeLeft = false;
  // The negative-LEFT scan is only made for binding formats; elsewhere negativeLeft stays false
  // when TakesBindingMargin decides.
  if (BindingFormat(ctx.albumFormat, ctx.pageType)) t(2, [&] { negativeLeft = HasNegativeLeft(style); });
  const bool shift = TakesBindingMargin(ctx.albumFormat, ctx.pageType, pageNr, ctx.singleSided, negativeLeft);

  // The grid is appended before the style's boxes, so on a KALP page the boxes follow the grid
  // cells among the page's children.
  if (addGrid) t(4, addGrid);

  // A null or non-STYLE node returns no boxes but leaves the page emptied, with any grid already
  // appended.
  if (style.isNull() || style.name() != "STYLE") return out;
  for (const vb::XmlNode& box : style.children()) {
    const QString name = box.name();
    if (name == "PICTURE") {
      // A page has room for PicSlots boxes; more would take the next page's slots.
      if (int(out.pictures.size()) >= ctx.picSlots) continue;
      t(5, [&] {
        vb::XmlNode e = page.appendCopy(box, false);
        // Example: a LEFT of 100 with bindMarginUnits 50 becomes "150"; without the shift the
        // copied LEFT stays as it was.
        if (shift) e.setAttr("LEFT", NumberText(NumAttr(e.attr("LEFT")) + ctx.bindMarginUnits));
        // The file attributes are blanked so the new box starts empty, and its border is taken
        // from the album root's values.
        for (const char* a : {"FILE", "SOURCE", "DPI", "JPG"}) e.setAttr(a, QString());
        e.setAttr("BORDERCOLOR", ctx.borderColor);
        e.setAttr("BORDERWIDTH", ctx.borderWidth);
        out.pictures.push_back(e);
      });
    } else if (name == "TEXT") {
      // The same cap for texts: with txtSlots 2 only the first two TEXT boxes are copied, and
      // later ones are skipped.
      if (int(out.texts.size()) >= ctx.txtSlots) continue;
      t(6, [&] {
        vb::XmlNode e = page.appendCopy(box, false);
        if (shift) e.setAttr("LEFT", NumberText(NumAttr(e.attr("LEFT")) + ctx.bindMarginUnits));
        // Text boxes take the settings' font and size and are centred and plain; an empty or
        // missing ROTATION becomes "0", while an existing one stays.
        e.setAttr("SIZE", ctx.fontSize);
        e.setAttr("FONT", ctx.font);
        e.setAttr("COLOR", QString());
        e.setAttr("EMPH", QString());
        e.setAttr("HALIGN", QString("CENTER"));
        e.setAttr("UNDERLINE", QString());
        if (e.attr("ROTATION").isEmpty()) e.setAttr("ROTATION", QString("0"));
        out.texts.push_back(e);
      });
    }
  }
  return out;
}

void AppendMonthGrid(const vb::XmlNode& fixedStyle, vb::XmlNode page, const CalendarMonth& cm,
                     const CalendarNames& names) {
  // k counts only FIXED_TEXT children, so the n-th FIXED_TEXT gets grid cell n (1..7 weekday
  // names, 45 the title); FIXED_PICTURE children are copied as they stand.
  int k = 0;
  for (const vb::XmlNode& c : fixedStyle.children()) {
    const QString name = c.name();
    if (name == "FIXED_PICTURE") {
      page.appendCopy(c, false);
    } else if (name == "FIXED_TEXT") {
      ++k;
      vb::XmlNode e = page.appendCopy(c, false);
      const MonthGridCell cell = GetMonthGridCell(k, cm, names);
      e.setText(cell.text);
      // Days of the previous and next month are greyed with kNeighbourDayColor; header, title and
      // this month's days keep the template's colour.
      if (cell.kind == CellKind::PreviousMonth || cell.kind == CellKind::NextMonth)
        e.setAttr("COLOR", QString(kNeighbourDayColor));
    }
  }
}

CalendarNames TextTableCalendarNames() {
  CalendarNames n;
  const TextTable& tt = Texts();
  // The text tables are read from index 1, so dayNames[0] is DayNames[1]; month names come from
  // row 2 of MonthTable.
  for (int d = 1; d <= 7; ++d) n.dayNames << tt.DayNames[d];
  for (int m = 1; m <= 12; ++m) n.monthNames << tt.MonthTable[2][m];
  return n;
}

void AddMonthGrid(int page) {
  const vb::XmlNode fixedStyle = Styles().oStylesDOM.root().firstChild("FIXED_STYLE");
  if (fixedStyle.isNull()) vb::Raise(vb::ErrObjectNotSet);
  const album::AlbumState& a = album::Album();
  // Pages are counted from 1 and found by position among the root's children.
  vb::XmlNode pageElem = a.oDOM.root().child(page - 1);
  if (pageElem.isNull()) vb::Raise(vb::ErrObjectNotSet);
  AppendMonthGrid(fixedStyle, pageElem, GetCalendarMonth(page, a.StartMonth, a.StartYear),
                  TextTableCalendarNames());
}

void SetStyleOnPage(const vb::XmlNode& style, int page, bool newAlbum) {
  vb::Trap t("modGlobal:SetStyleOnPage");
  const ApplyContext ctx = CurrentApplyContext();
  vb::XmlNode pageElem = album::Album().oDOM.root().child(page - 1);
  // A page missing from the document raises under step 1 and returns before any control or the
  // document is touched.
  if (pageElem.isNull()) {
    t(1, [] { vb::Raise(vb::ErrObjectNotSet); });
    return;
  }
  const UpCalls& up = Up();
  // The old controls go before the document changes, while they still match it.
  if (!newAlbum && up.UnloadPageElements) t(3, [&] { up.UnloadPageElements(page); });

  std::function<void()> grid;
  // Only KALP pages get a month grid; for other types grid stays empty and ApplyStyleToPageDoc
  // skips it.
  if (ctx.pageType == "KALP") grid = [page] { AddMonthGrid(page); };
  const AppliedBoxes boxes = ApplyStyleToPageDoc(style, pageElem, page, ctx, grid, t);

  if (!newAlbum) {
    // Each new box gets its controls at the slot SlotOf gives for its position k + 1 on the page
    // among that page's slots.
    for (size_t k = 0; k < boxes.pictures.size(); ++k) {
      if (up.BuildPictureBox)
        t(5, [&] {
          up.BuildPictureBox(album::SlotOf(page, int(k) + 1, ctx.picSlots), boxes.pictures[k], page);
        });
    }
    for (size_t k = 0; k < boxes.texts.size(); ++k) {
      if (up.BuildTextBox)
        t(6, [&] { up.BuildTextBox(album::SlotOf(page, int(k) + 1, ctx.txtSlots), boxes.texts[k], page); });
    }
    // Every picture slot of the page is empty now.
    t(7, [&] {
      album::PagePlan& plan = album::Plan();
      const int last = album::SlotOf(page, ctx.picSlots, ctx.picSlots);
      // PicFiles is grown when the page's last slot lies beyond its end, so every Set below stays
      // in range.
      if (last >= int(plan.PicFiles.size())) plan.ReDimPicFiles(last);
      for (int i = album::SlotOf(page, 1, ctx.picSlots); i <= last; ++i) plan.PicFiles.Set(size_t(i), {});
    });
  }
  // Runs for new albums too, whenever the up-call is set.
  if (up.PutHolesLinesOnTop) t(8, [&] { up.PutHolesLinesOnTop(); });
}

}  // namespace styles
