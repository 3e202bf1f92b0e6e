// Fills the slots of app/upcalls.h: the calls that run from an area up into one above
// it. A call downwards is a plain call in the caller and never passes through here.

#include "wiring.h"

#include <QCoreApplication>

#include "album/album_create.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/app_reset.h"
#include "app/qt_translations.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "decor/color_picker.h"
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
#include "pages/control_copy.h"
#include "pages/page_strip.h"
#include "pageview/page_view.h"
#include "picture/batch_fill.h"
#include "picture/cls_resolution.h"
#include "picture/frm_picture_processor.h"
#include "picture/frm_progress2.h"
#include "picture/frm_progress_batch.h"
#include "picture/rotated_picture.h"
#include "placement/current_element.h"
#include "placement/edit_frame.h"
#include "platform/forms/form.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_browser.h"
#include "shell/shell_state.h"
#include "styles/apply_style.h"
#include "styles/frm_style_standard.h"
#include "styles/style_library.h"
#include "styles/style_strip.h"
#include "text/frm_text_processor.h"
#include "text/rotated_text.h"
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

}  // namespace

namespace {
// Every window and control of the program, destroyed while the application object
// still lives. The holders of controls go first, then every window left; then the
// state, which nothing shown points into any more.
void EndProgram() {
  placement::DestroyEditFrame();
  styles::DestroyMainStrip();
  overview::DestroyModel();
  shell::DestroyMainWindow();
  vb::DestroyAllWindows();
  InstallQtTranslations(QString());
  ResetProgramState();
}
}  // namespace

void WireProgram() {
  // Run by the application object's destructor, before it takes Qt down: the same for
  // the program, its tools and benchmarks, whichever way they end.
  static const bool teardown = (qAddPostRoutine(EndProgram), true);
  (void)teardown;
  UpCalls& up = Up();

  // The main window's form.
  up.Busy = mainform::Busy;
  up.NotBusy = mainform::NotBusy;
  up.CaptionChanged = [](const QString& c) { OnForm([&](mainform::MainForm& w) { w.setWindowTitle(c); }); };
  up.SetChangePagesEnabled = [](bool on) {
    OnForm([&](mainform::MainForm& w) { w.mnu("mnuChangePages")->setEnabled(on); });
  };
  up.SelectFirstTab = mainform::SelectFirstTab;
  up.SetPageTabCaption = mainform::SetPageTabCaption;

  // The overview.
  up.CreatePageThumbs = overview::CreatePageThumbs;
  up.CheckAlbumShape = [](const vb::XmlDoc& doc, const QString& pageType, const QString& format) {
    return overview::CheckAlbumShape(doc, pageType, format);
  };
  up.SelectPageSlot = overview::SelectPageSlot;
  up.PageSlotCount = overview::PageSlotCount;
  up.LoadPageSlot = overview::LoadPageSlot;
  up.LoadHoles = overview::LoadHoles;
  up.ShowPageSlot = overview::ShowPageSlot;
  up.UnloadPageControls = overview::UnloadPageControls;
  up.UnloadPageElements = overview::UnloadPageElements;
  up.BuildPictureBox = overview::BuildStylePictureBox;
  up.BuildTextBox = overview::BuildStyleTextBox;
  overview::RegisterPageArrays();

  // The styles.
  up.GetStyles = styles::GetStyles;
  up.StyleCount = [] { return styles::Styles().StyleCount; };
  up.SetStyleOnPage = [](int style, int page, bool newAlbum) {
    styles::SetStyleOnPage(styles::StyleByNumber(style + 1), page, newAlbum);
  };
  up.ShowStandardStyle = styles::ShowStyleStandard;

  // The page commands.
  up.PageModelMade = [] {
    pages::WirePageStrip();
    events::WireElementEvents();
    events::WirePictureDrop();
  };

  // The shell.
  up.ArrangePages = [] {
    if (shell::MainWindowLoaded()) shell::MainWindow().ArrangePages();
  };
  up.TabClientArea = [] {
    if (!shell::MainWindowLoaded()) return QRectF();
    const shell::Box b = shell::MainWindow().TabClientArea();
    return QRectF(b.Left, b.Top, b.Width, b.Height);
  };
  up.PlacePagesPanel = [](const QRectF& r) {
    if (shell::MainWindowLoaded()) shell::MainWindow().PlacePages({r.left(), r.top(), r.width(), r.height()});
  };
  up.RunSettings = []() -> settings::RunSettings& { return shell::Shell(); };
  up.CurrentFolder = shell::CurrentFolder;
  // An opened album's folder is a folder change like a click: the thumbnail list and
  // "LastMap" follow the tree. The list's own busy spell must not end the load's.
  up.SetCurrentFolder = [](const QString& f) {
    if (!shell::MainWindowLoaded()) return;
    shell::frmBrenvix& w = shell::MainWindow();
    shell::SetCurrentFolder(f);
    const bool busy = w.IsBusy();
    shell::Browser().FT1_FolderClick();
    if (busy && !w.IsBusy()) w.Busy();
  };
  up.RefreshThumbs = [] {
    if (shell::Browser().IkThumb1) shell::Browser().IkThumb1->Redraw();
  };
  up.CreatePicThumbs = [](const QString& folder) { shell::Browser().CreatePicThumbs(folder); };
  up.IkThumb1 = []() -> imaging::ThumbList* { return shell::Browser().IkThumb1; };
  up.CancelIkThumb1 = [] {
    if (shell::Browser().IkThumb1) shell::Browser().IkThumb1->SetCancel(true);
  };

  // Picture editing and text boxes.
  up.ShowThumbProgress = picture::ShowThumbProgress;
  up.HideThumbProgress = picture::HideThumbProgress;
  up.DrawRotatedPicture = picture::DrawRotatedPicture;
  up.DrawRotatedText = text::DrawRotatedText;
  up.txtPageCopy = [](int from, int to, int shift) { pages::txtPageCopy(from, to, shift, true); };
  up.frmTxtPageCopy = [](int from, int to, int shift) { pages::frmTxtPageCopy(from, to, shift, true); };
  up.Menus.mnuEditText_Click = text::mnuEditText_Click;
  up.Menus.mnuDeleteText_Click = text::mnuDeleteText_Click;
  up.Menus.mnuDeleteTextbox_Click = text::mnuDeleteTextbox_Click;
  up.Menus.mnuCopyTextBox_Click = text::mnuCopyTextBox_Click;
  up.Menus.mnuRotTextBox1_Click = text::mnuRotTextBox1_Click;
  up.Menus.mnuRotTextBox2_Click = text::mnuRotTextBox2_Click;
  up.Menus.mnuImportText_Click = text::mnuImportText_Click;
  up.PagesUnloading = [] {
    text::CloseImportWindow();
    text::UnloadTextEditor();
  };

  // The page view; the binding holes and the guide lines above new boxes.
  up.PutHolesLinesOnTop = pageview::PutHolesLinesOnTop;
  up.SetTab1 = pageview::SetTab1;
  up.SetTab2 = pageview::SetTab2;
  up.TabStrip1_Click = pageview::TabStrip1_Click;

  // The decorations: the background, border and fixed-text colour dialogs, opened for
  // the element of the last press, and the one colour picker.
  up.ShowBackground = decor::ShowBackground;
  up.Menus.mnuChangeBorder_Click = [] {
    shell::Shell().BorderForAll = false;
    decor::ShowBorder(false, placement::Cur().CurPicIndex);
  };
  up.Menus.mnuChangeColor_Click = [] { decor::ShowColor(placement::Cur().CurFixTxtIndex); };
  up.PickColor = [](int initialColor, QWidget* caller) {
    decor::clsColorPicker& picker = decor::oColorPicker();
    picker.InitialColor(initialColor);
    return int(picker.ShowPicker(caller));
  };
  up.BackgroundLoaded = [] { return decor::BackgroundDialog() != nullptr; };
  up.CancelIkThumb2 = [] {
    if (decor::frmBackground* f = decor::BackgroundDialog()) f->IkThumb2->SetCancel(true);
  };

  // The start dialog's album list: delete, order, join.
  up.AlbumList.mnuDelAlbum_Click = [] { order::mnuDelAlbum_Click(wizard::StartDialog()); };
  up.AlbumList.mnuDeleteAlbums_Click = [] { order::mnuDeleteAlbums_Click(wizard::StartDialog()); };
  up.AlbumList.mnuOrderInternet_Click = [] { order::mnuOrderInternet_Click(wizard::StartDialog()); };
  up.AlbumList.mnuOrderCD_Click = [] { order::mnuOrderCD_Click(wizard::StartDialog()); };
  up.AlbumList.mnuJoinAlbums_Click = [] { order::mnuJoinAlbums_Click(wizard::StartDialog()); };

  // The edit frame and the element events.
  up.picDynTag = placement::picDynTag;
  up.TP_Update = placement::TP_Update;
  up.ParkEditFrame = placement::ParkEditFrame;
  up.picPageCopy = pages::picPageCopy;
  up.ReadImageSize = [](const QString& path) {
    oResolution().ReadImageInfo(path);
    return QSize(oResolution().Width(), oResolution().Height());
  };
}

void ResetProgramState() {
  // Each area resets the state it keeps, from the bottom up.
  ResetAppState();
  album::ResetAlbumState();
  overview::ResetOverviewState();
  placement::ResetPlacementState();
  picture::ResetPictureState();
  events::ResetEventsState();
  styles::ResetStylesState();
  wizard::ResetWizard();
  shell::ResetShellState();
}
