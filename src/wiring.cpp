// Fills the slots of app/upcalls.h: the calls that run from an area up into one above
// it. A call downwards is a plain call in the caller and never passes through here.

#include "wiring.h"

#include <QCoreApplication>

#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/app_reset.h"
#include "app/qt_translations.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "decor/frm_background.h"
#include "decor/frm_border.h"
#include "decor/frm_color.h"
#include "events/element_events.h"
#include "events/picture_drop.h"
#include "events/picture_tips.h"
#include "mainform/main_form.h"
#include "order/album_list.h"
#include "overview/overview.h"
#include "overview/page_model.h"
#include "pages/page_strip.h"
#include "pageview/page_view.h"
#include "picture/batch_fill.h"
#include "picture/frm_picture_processor.h"
#include "picture/frm_progress2.h"
#include "picture/frm_progress_batch.h"
#include "placement/current_element.h"
#include "placement/edit_frame.h"
#include "platform/forms/form.h"
#include "platform/work_pool.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_browser.h"
#include "shell/shell_state.h"
#include "styles/style_library.h"
#include "styles/style_strip.h"
#include "text/frm_text_processor.h"
#include "text/text_box.h"
#include "text/text_commands.h"
#include "text/text_import.h"
#include "wizard/wizard.h"

namespace {

// A call on the main window's form, when it exists.
template <class F>
void OnForm(F f) {
  if (mainform::FormLoaded()) f(mainform::Form());
}

// A command of the main window, run as its menu item's click: not while another runs.
void MainWindowClick(const char* item, void (shell::frmBrenvix::*command)()) {
  if (!shell::MainWindowLoaded()) return;
  shell::frmBrenvix& w = shell::MainWindow();
  vb::RunHandler(QString::fromLatin1(item), "Click", [&] { w.RunCommand([&] { (w.*command)(); }); });
}

}  // namespace

// Every window and control of the program, destroyed while the application object
// still lives. The holders of controls go first, then every window left; then the
// state, which nothing shown points into any more.
void EndProgram() {
  vb::StopWorkPool();  // the pictures decoded ahead: the work under way ends, the rest is dropped
  placement::DestroyEditFrame();
  styles::DestroyMainStrip();
  overview::DestroyModel();
  shell::DestroyMainWindow();
  vb::DestroyAllWindows();
  InstallQtTranslations(QString());
  ResetProgramState();
}

void WireProgram() {
  // Run by the application object's destructor, before it takes Qt down: the same for
  // the program, its tools and benchmarks, whichever way they end.
  static const bool teardown = (qAddPostRoutine(EndProgram), true);
  (void)teardown;
  UpCalls& up = Up();

  // The main window's form.
  up.CaptionChanged = [](const QString& c) { OnForm([&](mainform::MainForm& w) { w.setWindowTitle(c); }); };

  // The overview.
  up.UnloadPageElements = overview::UnloadPageElements;
  up.BuildPictureBox = overview::BuildStylePictureBox;
  up.BuildTextBox = overview::BuildStyleTextBox;
  overview::RegisterPageArrays();

  // The page commands.
  up.PageModelMade = [] {
    pages::WirePageStrip();
    events::WireElementEvents();
    events::WirePictureDrop();
    text::ConnectElementMenus();
    decor::ConnectElementMenus();
  };

  // The shell.
  up.ArrangePages = [](int returning) {
    if (shell::MainWindowLoaded()) shell::MainWindow().ArrangePages(returning);
  };
  up.CloseAlbum = [] { MainWindowClick("mnuClose", &shell::frmBrenvix::mnuClose_Click); };
  up.OrderOpenAlbum = [](bool internet) {
    if (internet)
      MainWindowClick("mnuOrderInternet", &shell::frmBrenvix::mnuOrderInternet_Click);
    else
      MainWindowClick("mnuOrderCD", &shell::frmBrenvix::mnuOrderCD_Click);
  };
  up.TabClientArea = [] {
    if (!shell::MainWindowLoaded()) return QRectF();
    const shell::Box b = shell::MainWindow().TabClientArea();
    return QRectF(b.Left, b.Top, b.Width, b.Height);
  };
  up.PlacePagesPanel = [](const QRectF& r) {
    if (shell::MainWindowLoaded()) shell::MainWindow().PlacePages({r.left(), r.top(), r.width(), r.height()});
  };
  up.CurrentFolder = shell::CurrentFolder;
  up.RefreshThumbs = [] { shell::Browser().RedrawChangedMarks(); };
  // Once the event under way is handled: a command may change many entries.
  up.UsedPicturesChanged = [] {
    QMetaObject::invokeMethod(
        qApp, [] { shell::Browser().RedrawChangedMarks(); }, Qt::QueuedConnection);
  };
  up.CreatePicThumbs = [](const QString& folder) { shell::Browser().CreatePicThumbs(folder); };
  up.IkThumb1 = []() -> imaging::ThumbList* { return shell::Browser().IkThumb1; };
  up.CancelIkThumb1 = [] {
    if (shell::Browser().IkThumb1) shell::Browser().IkThumb1->SetCancel(true);
  };

  // Picture editing and text boxes.
  up.ShowThumbProgress = picture::ShowThumbProgress;
  up.HideThumbProgress = picture::HideThumbProgress;
  up.PagesUnloading = [] {
    text::CloseImportWindow();
    text::UnloadTextEditor();
    events::ResetEventsState();  // the tips built go with their elements
  };

  // The page view; the binding holes and the guide lines above new boxes.
  up.PutHolesLinesOnTop = pageview::PutHolesLinesOnTop;
  up.SetTab1 = pageview::SetTab1;
  up.SetTab2 = pageview::SetTab2;
  up.TabStrip1_Click = pageview::TabStrip1_Click;

  up.BackgroundLoaded = [] { return decor::BackgroundDialog() != nullptr; };
  up.CancelIkThumb2 = [] {
    if (decor::frmBackground* f = decor::BackgroundDialog()) f->IkThumb2->SetCancel(true);
  };

  // The start dialog's album list: delete, order, join.
  up.StartDialogMade = order::ConnectAlbumListMenus;

  // The edit frame and the element events.
  up.CommitHeld = [] { placement::CommitHeld(); };
  up.ParkEditFrame = placement::ParkEditFrame;
}

void ResetProgramState() {
  // Each area resets the state it keeps, from the bottom up.
  ResetAppState();
  album::ResetAlbumState();
  overview::ResetOverviewState();
  pageview::ResetPageView();
  placement::ResetPlacementState();
  picture::ResetPictureState();
  events::ResetEventsState();
  styles::ResetStylesState();
  wizard::ResetWizard();
  shell::ResetShellState();
}
