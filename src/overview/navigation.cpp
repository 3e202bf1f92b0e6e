// Page navigation: first, previous, next and last page, in the overview and in the page view.
#include "album/album_file.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/upcalls.h"
#include "mainform/album_answers.h"
#include "mainform/main_form.h"
#include "overview/overview.h"
#include "overview/overview_layout.h"
#include "overview/page_model.h"
#include "platform/forms/busy.h"
#include "platform/vb_error.h"

namespace overview {
namespace {

bool g_changing = false;

void Navigate(NavOp op, const char* proc) {
  vb::Trap t(QString::fromLatin1(proc));
  // Nothing navigates while a build or another page change is under way.
  if (g_changing || Building()) return;
  album::AlbumState& st = album::Album();
  t(1, [&] { CallUp(Up().CommitHeld); });
  PageModel& m = Model();
  const auto target = NavTarget(op, st.CurPage, album::Product().PageCount, m.optPage.Count());
  if (!target) return;
  const int p = *target;
  t(3, [&] { m.optPage[p].Value(true); });
  t(4, [&] { m.optPage[p].setFocus(); });
  t(5, [&] {
    if (album::PageShownLarge() != 0)
      ChangePage(st.CurPage, p);
    else
      album::SetCurPage(p);
  });
}

// The page-view buttons save a changed album before they navigate. The save comes before
// the navigation's commit of an element held in the edit frame: the file holds the album
// without what was done to that element, and the commit then marks the album changed
// again, so nothing of it is lost.
void SaveIfChanged(const char* proc) {
  vb::Trap t(QString::fromLatin1(proc));
  t(1, [&] {
    const album::AlbumState& st = album::Album();
    if (!st.AlbumSaved) mainform::SaveAlbum(album::AlbumPath());
  });
}

}  // namespace

void FirstPage() {
  Navigate(NavOp::First, "frmBrenvix:FirstPage");
}
void PreviousPage() {
  Navigate(NavOp::Previous, "frmBrenvix:PreviousPage");
}
void NextPage() {
  Navigate(NavOp::Next, "frmBrenvix:NextPage");
}
void LastPage() {
  Navigate(NavOp::Last, "frmBrenvix:LastPage");
}

void ChangePage(int oldPage, int newPage) {
  vb::Trap t(QStringLiteral("frmBrenvix:ChangePage"));
  vb::BusyScope busy;
  g_changing = true;
  mainform::MainForm& w = mainform::Form();
  // The page view's sheet: the overview's stays hidden while a page is shown large.
  t(2, [&] {
    w.picLargePage->hide();
    w.picSlideStyle->hide();
  });
  // The old page is back in its slot before the new one is shown.
  t(3, [&] { CallUp(Up().SetTab1, oldPage); });
  t(4, [&] {
    // Until the page view shows it, the new page only becomes the current one.
    if (Up().SetTab2)
      Up().SetTab2(newPage);
    else
      album::SetCurPage(newPage);
  });
  // Without room for the page view, the new page is only the current one and the
  // overview's sheet shows.
  QWidget* sheet = album::PageShownLarge() != 0 ? w.picLargePage : w.picSlidePage;
  t(5, [&] {
    w.picSlideStyle->show();
    sheet->show();
  });
  t(6, [&] { sheet->setFocus(); });
  g_changing = false;
}

void cmdFirst_Click() {
  SaveIfChanged("frmBrenvix:cmdFirst_Click");
  FirstPage();
}
void cmdPrevious_Click() {
  SaveIfChanged("frmBrenvix:cmdPrevious_Click");
  PreviousPage();
}
void cmdNext_Click() {
  SaveIfChanged("frmBrenvix:cmdNext_Click");
  NextPage();
}
void cmdLast_Click() {
  SaveIfChanged("frmBrenvix:cmdLast_Click");
  LastPage();
}

void SelectPageSlot(int page) {
  PageModel& m = Model();
  if (m.optPage.IsLoaded(page) && page > 0) m.optPage[page].Value(true);
}

}  // namespace overview
