#include "shell/album_commands.h"

#include <functional>

#include "album/album_create.h"
#include "album/album_file.h"
#include "album/album_pages.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/text_table.h"
#include "decor/frm_background.h"
#include "mainform/album_answers.h"
#include "mainform/main_form.h"
#include "overview/overview.h"
#include "pageview/page_pass.h"
#include "pageview/page_view.h"
#include "placement/edit_frame.h"
#include "platform/forms/busy.h"
#include "platform/imaging/picture_cache.h"
#include "platform/vb_error.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_browser.h"
#include "styles/apply_style.h"
#include "styles/frm_style_standard.h"
#include "styles/style_library.h"

namespace shell {

namespace {

void ArrangeShownPages() {
  if (MainWindowLoaded()) MainWindow().ArrangePages();
}

void RedrawUsedMarks() {
  if (Browser().IkThumb1) Browser().IkThumb1->Redraw();
}

// An album is shown from the overview's tab; the page tab names no page until the page
// view shows one.
void ShowOverviewTab() {
  mainform::SelectFirstTab();
  mainform::SetPageTabCaption(Texts().modGlobal_sPage);
}

// An opened album's folder is a folder change like a click: the thumbnail list and
// "LastMap" follow the tree.
void ShowPictureFolder(const QString& folder) {
  if (!MainWindowLoaded()) return;
  SetCurrentFolder(folder);
  Browser().FT1_FolderClick();
}

}  // namespace

bool ShowOpenedAlbum() {
  vb::Trap t("frmBrenvix:LoadAlbum");
  // The album replaces the one open before (the same one too, read again): that one's
  // picture cache closes, writing what it made, and the page view starts afresh.
  imaging::Pictures().Close();
  pageview::ForgetDecodedAhead();
  bool built = true;
  t(11, [&] { built = overview::CreatePageThumbs(); });
  // A build that could not be completed has closed the album and said why.
  if (!built) return false;
  t(12, [&] { overview::SelectPageSlot(1); });
  album::SetCurPage(1);
  t(14, [&] { ArrangeShownPages(); });
  t(15, [&] { RedrawUsedMarks(); });
  return true;
}

bool OpenAlbumFile(const QString& path) {
  vb::Trap t("frmBrenvix:OpenAlbum");
  t(3, [&] { ShowOverviewTab(); });
  vb::BusyScope busy;
  const album::LoadOutcome loaded = mainform::LoadAlbum(path, overview::CheckAlbumShape);
  bool shown = false;
  if (loaded.loaded()) {
    t(7, [&] {
      if (loaded.lastMap) ShowPictureFolder(*loaded.lastMap);
    });
    shown = ShowOpenedAlbum();
  }
  return shown;
}

void OpenAlbum() {
  const QString path = mainform::AskAlbumFile();
  if (!path.isEmpty()) OpenAlbumFile(path);
}

void MakeNewAlbum(const QString& name, std::shared_ptr<const vb::HeldFolder> folder) {
  vb::Trap t("modGlobal:CreateAlbum");
  // The product's styles in turn on the pages of the new document.
  const auto dressPages = [] {
    styles::GetStyles();
    const int count = styles::Styles().StyleCount;
    const bool versos = !album::Product().VersoFolder.isEmpty();
    for (int nr = 1; nr <= album::Product().PageCount; ++nr) {
      const int style = album::NewPageStyle(nr, count, versos);
      if (style >= 0) styles::SetStyleOnPage(styles::StyleByNumber(style + 1), nr, true);
    }
  };
  const album::CreateOutcome made =
      mainform::CreateAlbum(name, std::move(folder), CurrentFolder(), dressPages);
  if (!made.created) return;
  t(6, [&] { ShowOverviewTab(); });
  if (!ShowOpenedAlbum()) return;
  album::NoteProductMade();
  t(14, [&] { styles::ShowStyleStandard(); });
  t(15, [&] { decor::ShowBackground(true); });
}

// The overview's part of pages added: their slots, styles and holes.
static void ShowPagesAddedInOverview(const album::PagesOutcome& added) {
  vb::Trap t("frmBrenvix:AddPages");
  const album::ProductSpecs& product = album::Product();
  const int styles = styles::Styles().StyleCount;
  const QString word = Texts().modGlobal_sPage;
  for (int p = added.first; p <= added.last; ++p) {
    t(2, [&] {
      const int label = product.SingleSided ? 2 * p - 1 : p;
      overview::LoadPageSlot(p, word + QLatin1Char(' ') + QString::number(label),
                             added.mirrorEven && p % 2 == 0);
    });
    t(4, [&] {
      if (styles > 0) styles::SetStyleOnPage(styles::StyleByNumber((p - 1) % styles + 1), p, false);
    });
    t(5, [&] { overview::LoadHoles(p); });
  }
  t(7, [&] { ArrangeShownPages(); });
  t(8, [&] {
    for (int p = added.first; p <= added.last; ++p) overview::ShowPageSlot(p);
  });
  t(9, [&] { overview::SelectPageSlot(1); });
}

// The overview's part of pages removed; the current page stays inside the album.
static void ShowPagesRemovedInOverview(const album::PagesOutcome& removed) {
  vb::Trap t("frmBrenvix:DeletePages");
  t(4, [&] { overview::UnloadPageControls(removed.first, removed.last); });
  t(9, [&] { ArrangeShownPages(); });
  const int count = album::Product().PageCount;
  if (album::Album().CurPage > count) {
    album::SetCurPage(count);
    overview::SelectPageSlot(count);
  }
}

// Pages added or removed while a page is shown large: the page goes back to its slot
// for the change, and then the page view shows the current page as a switch to it does.
static void WithPageViewAside(const std::function<void()>& change) {
  const int shown = album::PageShownLarge();
  if (shown != 0) {
    placement::CommitHeld();
    pageview::SetTab1(shown);
  }
  change();
  if (shown == 0) return;
  const int page = album::Album().CurPage;
  overview::SelectPageSlot(page);
  pageview::SetTab2(page);
}

// A change of the album's pages ends with the page tab's caption cleared: it names no
// page of the new count until the page view shows a page again.
void ShowPagesAdded(const album::PagesOutcome& added) {
  vb::BusyScope busy;
  WithPageViewAside([&] { ShowPagesAddedInOverview(added); });
  mainform::SetPageTabCaption(QString());
}

void ShowPagesRemoved(const album::PagesOutcome& removed) {
  if (!removed.any()) return;
  vb::BusyScope busy;
  WithPageViewAside([&] { ShowPagesRemovedInOverview(removed); });
  mainform::SetPageTabCaption(QString());
}

}  // namespace shell
