/*
 * Carries out the overview's page commands: copying the current page's boxes to the next page, the
 * next ten pages or all pages of its side, moving a page by drag and drop, emptying a page, and
 * turning a calendar so that a chosen page becomes its first month. PageCopy is the shared worker.
 * It mirrors the page thumbnail and option button, the loaded picture and text controls, the
 * PicFiles entries and the XML page node from one page to another, with a horizontal shift when
 * the copy crosses the binding. The steps run inside vb::Trap with numbered steps. The copy,
 * delete and start-month commands end with album::DOMChanged.
 */
#include "pages/page_commands.h"

#include "platform/forms/busy.h"

#include "album/album_doc.h"
#include "album/album_file.h"
#include "album/album_state.h"
#include "album/editor_gate.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/control_helpers.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "decor/set_background.h"
#include "mainform/album_answers.h"
#include "mainform/main_form.h"
#include "overview/control_copy.h"
#include "overview/overview.h"
#include "overview/page_model.h"
#include "pages/page_rules.h"
#include "pageview/page_view.h"
#include "placement/edit_frame.h"
#include "platform/forms/busy.h"
#include "platform/forms/form.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "styles/apply_style.h"
#include "styles/month_grid.h"
#include "styles/page_content.h"

namespace pages {

namespace {

QString Ini(const char* key) {
  return album::IniText(QStringLiteral("frmBrenvix"), QString::fromLatin1(key));
}

// With a verso folder, copies go to every second page (c+2, c+4, ...) rather than to each page.
bool HasVersoFolder() {
  return !album::Product().VersoFolder.isEmpty();
}

template <class A>
void UnloadIf(A& array, int i) {
  if (array.IsLoaded(i)) UnloadObject(array[i]);
}

// PicFiles entries of a page's slots whose box is gone are emptied.
void ClearEmptiedEntries(int page) {
  overview::PageModel& m = overview::Model();
  album::PicFilesTable& files = album::Plan().PicFiles;
  const int n = album::PicSlots();
  // Page p owns slots (p-1)*n+1 to p*n; with n=4, page 3 owns 9 to 12. The loop also stops at the
  // end of PicFiles.
  for (int i = (page - 1) * n + 1; i <= page * n && i < int(files.size()); ++i)
    if (!m.frmPicPage.IsLoaded(i)) files.Set(size_t(i), {});
}

vb::XmlNode PageNode(int p) {
  // Pages are numbered from 1, while the root's children are counted from 0.
  return album::Album().oDOM.root().child(p - 1);
}

void RemoveBoxes(vb::XmlNode page) {
  // Only PICTURE and TEXT children are removed; other children of the page stay.
  for (const vb::XmlNode& e : page.children())
    if (e.name() == QLatin1String("PICTURE") || e.name() == QLatin1String("TEXT")) page.removeChild(e);
}

// Copy mode over a list of destinations, with the busy state around it.
void CopyToPages(const std::vector<int>& targets, vb::Trap& t) {
  if (mainform::RefuseWhileEditorOpen()) return;
  const int c = album::Album().CurPage;
  {
    vb::BusyScope busy;
    // Each destination gets a plain copy of the current page, not a move.
    for (int d : targets) t(2, [&] { PageCopy(c, d, false); });
  }
  // Runs after the busy scope has closed.
  t(3, [] { album::DOMChanged(); });
}

}  // namespace

// Declared here so that InMargin can call it; it is defined below.
bool InMarginOf(int page);

bool InMargin(int page) {
  vb::Trap t("frmBrenvix:InMargin");
  // Stays false unless step 1 sets it.
  bool in = false;
  t(1, [&] { in = InMarginOf(page); });
  return in;
}

// Copies the page attributes and boxes from src to dst in the XML. Each box's LEFT is moved by
// shiftSign*bindMarginUnits; for example, 120 with sign -1 and 30 units becomes 90.
void ElemCopy(const vb::XmlNode& src, vb::XmlNode dst, int shiftSign, int bindMarginUnits) {
  vb::Trap t("frmBrenvix:ElemCopy");
  t(1, [&] {
    dst.setAttr(QStringLiteral("BACKGROUND"), src.attr(QStringLiteral("BACKGROUND")));
    dst.setAttr(QStringLiteral("PAPERCOLOR"), src.attr(QStringLiteral("PAPERCOLOR")));
  });
  // dst's own boxes go first, so the copy replaces them rather than adding to them.
  t(2, [&] { RemoveBoxes(dst); });
  for (const vb::XmlNode& e : src.children()) {
    if (e.name() != QLatin1String("PICTURE") && e.name() != QLatin1String("TEXT")) continue;
    t(3, [&] {
      vb::XmlNode copy = dst.appendCopy(e, true);
      if (shiftSign != 0)
        copy.setAttr(QStringLiteral("LEFT"),
                     vb::CLng(copy.attr(QStringLiteral("LEFT")).toDouble() + shiftSign * bindMarginUnits));
    });
  }
  // A library background is painted again for dst's side; the user's own ("0...")
  // keep the picture copied from the source's miniature.
  const QString bg = src.attr(QStringLiteral("BACKGROUND"));
  // An empty background, or one starting with '0', is not painted again.
  if (!bg.isEmpty() && !bg.startsWith(QLatin1Char('0')))
    t(4, [&] { decor::SetBackground(bg, dst.attr(QStringLiteral("NR")).toInt()); });
}

// Whether a box of the page reaches into its binding strip.
bool InMarginOf(int page) {
  const album::ProductSpecs& p = album::Product();
  // With a verso folder or a single-sided product, no box is ever counted as in the margin.
  if (!p.VersoFolder.isEmpty() || p.SingleSided) return false;
  overview::PageModel& m = overview::Model();
  const float scale = album::Plan().ThumbScale;
  // Page width and margin are scaled by ThumbScale so that they compare with the controls' Left
  // and Width.
  const float width = float(p.PageWidthUnits) * scale, margin = float(p.BindMarginUnits) * scale;
  auto reaches = [&](const vb::Control& c) {
    return ReachesBindingStrip(page, float(c.Left()), float(c.Width()), width, margin);
  };
  const int np = album::PicSlots(), nt = album::TxtSlots();
  // A turned picture covers its turned frame, which may reach past its unturned one.
  for (int i = (page - 1) * np + 1; i <= page * np; ++i)
    if (m.frmPicPage.IsLoaded(i) &&
        reaches(m.frmPicPageRot.IsLoaded(i) ? m.frmPicPageRot[i] : m.frmPicPage[i]))
      return true;
  // Text frames and text boxes are separate arrays, and each is checked on its own.
  for (int i = (page - 1) * nt + 1; i <= page * nt; ++i)
    if (m.frmTxtPage.IsLoaded(i) && reaches(m.frmTxtPage[i])) return true;
  for (int i = (page - 1) * nt + 1; i <= page * nt; ++i)
    if (m.txtPage.IsLoaded(i) && reaches(m.txtPage[i])) return true;
  return false;
}

void PageCopy(int s, int d, bool move) {
  vb::Trap t("frmBrenvix:PageCopy");
  overview::PageModel& m = overview::Model();
  const album::ProductSpecs& prod = album::Product();
  t(1, [&] {
    vb::PictureBox& fs = m.frmPage[s];
    vb::PictureBox& fd = m.frmPage[d];
    fd.Visible(fs.Visible());
    fd.Enabled(fs.Enabled());
    fd.ToolTipText(fs.ToolTipText());
    fd.BackColor(fs.BackColor());
    fd.Picture(fs.Picture());
    m.optPage[d].Visible(m.optPage[s].Visible());
    m.optPage[d].Enabled(m.optPage[s].Enabled());
    m.optPage[d].ToolTipText(m.optPage[s].ToolTipText());
  });

  int sign = 0, shift = 0;
  t(2, [&] {
    // The shift is in thumbnail pixels; for example, 40 units at ThumbScale 0.25 give sign*10.
    // ElemCopy at step 9 gets the unscaled units.
    sign = CopyShiftSign(album::Album().PageType, prod.SingleSided, s, d, InMargin(s));
    shift = sign * vb::CLng(double(prod.BindMarginUnits) * double(album::Plan().ThumbScale));
  });

  const int np = album::PicSlots(), nt = album::TxtSlots();
  // Only a copy empties the destination first; a move leaves d's elements loaded.
  if (!move) t(3, [&] { m.UnloadPageElements(d, np, nt); });
  for (int n = 1; n <= np; ++n) {
    // Slot i of page s maps to i+(d-s)*np on page d. With np=4, s=2, d=5 and n=1, slot 5 maps to
    // 17, the first slot of page 5.
    const int i = (s - 1) * np + n;
    if (m.frmPicPage.IsLoaded(i)) t(4, [&] { overview::picPageCopy(i, i + (d - s) * np, shift, move); });
  }
  for (int n = 1; n <= nt; ++n) {
    const int i = (s - 1) * nt + n;
    if (m.frmTxtPage.IsLoaded(i)) t(5, [&] { overview::frmTxtPageCopy(i, i + (d - s) * nt, shift, move); });
  }
  for (int n = 1; n <= nt; ++n) {
    const int i = (s - 1) * nt + n;
    if (m.txtPage.IsLoaded(i)) t(6, [&] { overview::txtPageCopy(i, i + (d - s) * nt, shift, move); });
  }
  t(7, [&] {
    // Entries of d whose box is gone are emptied, and with a move those of s as well.
    ClearEmptiedEntries(d);
    if (move) ClearEmptiedEntries(s);
  });
  t(8, [] { pageview::PutHolesLinesOnTop(); });
  // The XML is copied last, after every control.
  t(9, [&] { ElemCopy(PageNode(s), PageNode(d), sign, prod.BindMarginUnits); });
}

int PageCount() {
  return overview::Model().PageCount();
}

void mnuCopyPage1_Click() {
  vb::Trap t("frmBrenvix:mnuCopyPage1_Click");
  const int c = album::Album().CurPage, n = PageCount();
  // Nothing is copied from the last page or when no page is current.
  if (c < 1 || c >= n) return;
  // With a verso folder, page c+2 must exist.
  if (HasVersoFolder() && c == n - 1) return;
  CopyToPages({HasVersoFolder() ? c + 2 : c + 1}, t);
}

void mnuCopyPage10_Click() {
  vb::Trap t("frmBrenvix:mnuCopyPage10_Click");
  const int c = album::Album().CurPage, n = PageCount();
  if (c < 1 || c >= n) return;
  const int step = HasVersoFolder() ? 2 : 1;
  std::vector<int> targets;
  // Collects at most ten pages, a step apart and not past n; with c=5, n=12 and a step of 2, they
  // are 7, 9 and 11.
  for (int i = step; i <= n - c && i <= 10 * step; i += step) targets.push_back(c + i);
  CopyToPages(targets, t);
}

void mnuCopyPageAll_Click() {
  vb::Trap t("frmBrenvix:mnuCopyPageAll_Click");
  const int c = album::Album().CurPage, n = PageCount();
  if (c < 1) return;
  const int step = HasVersoFolder() ? 2 : 1;
  std::vector<int> targets;
  // Takes pages before c, then pages after it, with the same step; with c=5, n=8 and a step of 1,
  // they are 4, 3, 2, 1, 6, 7, 8.
  for (int i = step; i <= c - 1; i += step) targets.push_back(c - i);
  for (int i = step; i <= n - c; i += step) targets.push_back(c + i);
  CopyToPages(targets, t);
}

void PageDragDrop(int s, int t) {
  if (s == t || mainform::RefuseWhileEditorOpen()) return;
  // Each step goes on after a failed one, so that the clean-up runs in any case.
  vb::Trap trap("frmBrenvix:PageDragDrop");
  overview::PageModel& m = overview::Model();
  // Page n+1 serves as a spare page while the moves run.
  const int n = PageCount(), temp = n + 1;
  const int np = album::PicSlots(), nt = album::TxtSlots();
  vb::BusyScope busy;
  trap(2, [&] {
    vb::OptionButton& opt = m.optPage.Load(temp);
    opt.Container(m.picSlidePage);
    // Setting Left to -Width puts the control just outside its container's left edge.
    opt.Left(-opt.Width());
  });
  trap(3, [&] {
    vb::PictureBox& frm = m.frmPage.Load(temp);
    frm.Container(m.picSlidePage);
    frm.Left(-frm.Width());
  });
  album::PagePlan& plan = album::Plan();
  // The upper bound is kept so step 10 can shrink PicFiles back to it.
  const int oldUpper = int(plan.PicFiles.size()) - 1;
  trap(4, [&] { plan.ReDimPicFiles(oldUpper + np); });
  vb::XmlNode root = album::Album().oDOM.root();
  // Step 8 removes the spare XML page only if step 5 appended it.
  bool tempPage = false;
  trap(5, [&] {
    root.appendChild(QStringLiteral("PAGE")).setAttr(QStringLiteral("NR"), temp);
    tempPage = true;
  });
  // PageMoveSteps gives the from/to pairs through the spare page, and each one is done as a move.
  for (const PageCopyStep& c : PageMoveSteps(s, t, temp, HasVersoFolder()))
    trap(7, [&] { PageCopy(c.from, c.to, true); });
  // Removes the root's last child, which is the page appended at step 5.
  if (tempPage) trap(8, [&] { root.removeChild(root.child(root.childCount() - 1)); });
  trap(9, [&] {
    // Unloads every slot above n*np, the spare page's slots, from the top down.
    for (int i = m.frmPicPage.UBound(); i > n * np; --i) m.UnloadPictureSlot(i);
    for (int i = m.picPageRot.UBound(); i > n * np; --i) m.UnloadPictureSlot(i);
    for (int i = std::max(m.frmTxtPage.UBound(), m.txtPage.UBound()); i > n * nt; --i) m.UnloadTextSlot(i);
  });
  trap(10, [&] { plan.ReDimPicFiles(oldUpper); });
  trap(11, [&] {
    UnloadIf(m.frmPage, temp);
    UnloadIf(m.optPage, temp);
  });
}

// Only the page's boxes are removed; the page itself stays.
void mnuDeletePage_Click() {
  vb::Trap t("frmBrenvix:mnuDeletePage_Click");
  album::AlbumState& a = album::Album();
  const int c = a.CurPage;
  if (c <= 0) return;
  if (mainform::RefuseWhileEditorOpen()) return;
  bool changed = false;
  t(1, [&] { changed = styles::PageChanged(c); });
  // Asks for confirmation only when styles::PageChanged reports the page as changed; anything but
  // Yes stops the command.
  if (changed &&
      vb::MsgBox(Ini("Warning") + "\r\n" + Ini("Continue"), vb::vbYesNo, album::AppNameText()) != vb::vbYes)
    return;
  // The held element is committed before the page's controls are unloaded.
  t(2, [] { placement::CommitHeld(); });
  overview::PageModel& m = overview::Model();
  t(3, [&] {
    if (m.optPage.IsLoaded(c)) m.optPage[c].ToolTipText(Texts().frmBrenvix_optPage_ToolTipText1);
  });
  t(4, [&] { m.UnloadPageElements(c, album::PicSlots(), album::TxtSlots()); });
  t(5, [&] { ClearEmptiedEntries(c); });
  t(6, [&] { RemoveBoxes(PageNode(c)); });
  t(7, [] { album::DOMChanged(); });
}

void ReorderCalendar(vb::XmlDoc& doc, int c) {
  album::AlbumState& a = album::Album();
  vb::XmlNode root = doc.root();
  const int n = root.childCount();
  const std::vector<vb::XmlNode> pages = root.children();
  // The pages before c are moved to the end, so page c comes first. With n=12 and c=4 the order
  // becomes 4..12, 1, 2, 3, and the loop below numbers them 1..12 again.
  for (int p = 0; p < c - 1 && p < n; ++p) root.appendMove(pages[size_t(p)]);
  for (int p = 1; p <= n; ++p) root.child(p - 1).setAttr(QStringLiteral("NR"), p);
  // The new start month and year come from the root's old MONTH and YEAR.
  const StartMonthPlan plan = StartMonthOrder(n, c, root.attr(QStringLiteral("MONTH")).toInt(),
                                              root.attr(QStringLiteral("YEAR")).toInt());
  a.StartMonth = QString::number(plan.month);
  a.StartYear = QString::number(plan.year);
  root.setAttr(QStringLiteral("MONTH"), a.StartMonth);
  root.setAttr(QStringLiteral("YEAR"), a.StartYear);
  const styles::CalendarNames names = styles::TextTableCalendarNames();
  for (int p = 1; p <= n; ++p) {
    const styles::CalendarMonth cm = styles::GetCalendarMonth(p, a.StartMonth, a.StartYear);
    int k = 0;
    // The FIXED_TEXT cells are numbered from 1 in document order.
    for (vb::XmlNode cell : root.child(p - 1).children(QStringLiteral("FIXED_TEXT"))) {
      const styles::MonthGridCell g = styles::GetMonthGridCell(++k, cm, names);
      switch (g.kind) {
        case styles::CellKind::None:
          break;
        case styles::CellKind::Header:
        case styles::CellKind::Title:
          album::SetElementText(cell, g.text);
          break;
        case styles::CellKind::ThisMonth:
          album::SetElementText(cell, g.text);
          // Days of this month are black and days of the neighbouring months take
          // kNeighbourDayColor; None cells are left unchanged.
          cell.setAttr(QStringLiteral("COLOR"), "000000");
          break;
        case styles::CellKind::PreviousMonth:
        case styles::CellKind::NextMonth:
          album::SetElementText(cell, g.text);
          cell.setAttr(QStringLiteral("COLOR"), styles::kNeighbourDayColor);
          break;
      }
    }
  }
}

void mnuStartMonth_Click() {
  album::AlbumState& a = album::Album();
  const int c = a.CurPage;
  if (c < 1) return;
  if (mainform::RefuseWhileEditorOpen()) return;
  overview::PageModel& m = overview::Model();
  // The caption is empty when the page's option button isn't loaded.
  const QString caption = m.optPage.IsLoaded(c) ? m.optPage[c].Caption() : QString();
  if (vb::MsgBox(
          Ini("StartMonth1a") + " " + caption + " " + Ini("StartMonth1b") + "\r\n" + Ini("StartMonth2"),
          vb::vbYesNo, Ini("StartMonthTitle")) != vb::vbYes)
    return;
  vb::Trap t("frmBrenvix:mnuStartMonth_Click");
  t(1, [&] { ReorderCalendar(a.oDOM, c); });
  bool thumbs = false;
  t(2, [&] { thumbs = overview::CreatePageThumbs(); });
  // If the page thumbnails are not created, ArrangePages and DOMChanged are skipped.
  if (!thumbs) return;
  t(3, [] { CallUp(Up().ArrangePages, 0); });
  t(4, [] { album::DOMChanged(); });
}

}  // namespace pages
