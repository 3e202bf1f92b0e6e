/*
 * The background dialog. It chooses a background picture from a thumbnail list, or a paper colour,
 * for the current page, for all pages of its side, or for the whole album, and applies the choice
 * on OK. Form_Load sets captions, the grid and the enabled state, and RefreshThumbs fills IkThumb2
 * from the user's and the supplied background folders. Adding a background hides the modal dialog
 * and hands the file to the picture editor. EditorDone brings the dialog back through RunModal
 * once the modal show has returned. g_dialog tracks the live dialog, so ShowBackground never runs
 * two at once.
 */
#include "decor/frm_background.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryFile>
#include <QTimer>

#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/print_size_texts.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "app/value_helpers.h"
#include "decor/decor_rules.h"
#include "decor/paper_colors.h"
#include "decor/set_background.h"
#include "mainform/main_form.h"
#include "overview/overview_layout.h"
#include "overview/page_model.h"
#include "pageview/grid.h"
#include "picture/frm_picture_processor.h"
#include "platform/forms/busy.h"
#include "platform/forms/control.h"
#include "platform/fs_util.h"
#include "platform/imaging/cls_resolution.h"
#include "platform/imaging/thumb_list.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace decor {

namespace {

// A QPointer, so it reads null once the dialog object is deleted.
QPointer<frmBackground> g_dialog;

QString Msg(const char* key) {
  return GetFromINI(QStringLiteral("frmBackground"), QString::fromLatin1(key));
}

int PrintDPI() {
  return settings::Run().PrintDPI;
}

// The picture's size as shown: upright after its EXIF orientation.
QSize ShownSize(const QString& file) {
  const imaging::ImageHeaderInfo info = imaging::ReadShownImageHeader(file);
  return {info.Width, info.Height};
}

QString RefusalText(QSize px, const BackgroundSize& need) {
  const album::ProductSpecs& pr = album::Product();
  const int dpi = PrintDPI();
  const QString d = QString::number(dpi);
  const QString wc = vb::Format0_0(pr.PrintWidthMM / 10.0);
  const QString hc = vb::Format0_0(pr.PrintHeightMM / 10.0);
  const QString wn = QString::number(need.neededWidth), hn = QString::number(need.neededHeight);
  const QString have = QString::number(px.width()) + "x" + QString::number(px.height());
  return TooFewPixelsText(QStringLiteral("frmBackground"), QStringLiteral("Res"), d, wc, hc, wn, hn, have,
                          QStringLiteral("\r\n"));
}

}  // namespace

bool FolderWritable(const QString& folder) {
  // Writability is tested by creating a temporary file, which QTemporaryFile removes again; a
  // folder that does not exist fails the same way.
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write_probe_XXXXXX")));
  return probe.open();
}

void EditNewBackground(const QString& file, std::function<void(picture::BackgroundEnd)> done) {
  // The editor busy with another picture: the dialog comes back without a new one.
  if (!picture::ProcessBackground(file, done))
    QTimer::singleShot(0, qApp, [done] {
      vb::RunHandler("frmBackground", "EditorDone", [&] { done(picture::BackgroundEnd::NotStored); });
    });
}

frmBackground::frmBackground(bool forAll) : Form(QStringLiteral("frmBackground")), forAll_(forAll) {
  FixedDialog();
  CenterOnShow(true);
  // Sizes are in twips; this height is for the all-pages dialog, and Form_Load adds the chkAll row
  // for the single-page one.
  Move(0, 0, 4335, 6255);
  vb::ContainerWidget* c = Client();
  lblBackground = new vb::Label("lblBackground", c);
  lblBackground->Move(120, 120, 1455, 495);
  cmdAddBackground = new vb::CommandButton("cmdAddBackground", c);
  cmdAddBackground->Style(vb::vbButtonGraphical);
  cmdAddBackground->Move(1680, 120, 2175, 495);  // "Add your own..." whole in every language
  chkBackground = new vb::CheckBox("chkBackground", c);
  chkBackground->Move(3960, 120, 255, 255);
  IkThumb2 = new imaging::ThumbList(c);
  IkThumb2->setObjectName(QStringLiteral("IkThumb2"));
  // ThumbList is a plain widget, so the twip geometry is converted at 15 twips per pixel.
  IkThumb2->setGeometry(vb::RoundPx(120 / 15.0), vb::RoundPx(720 / 15.0), vb::RoundPx(4095 / 15.0),
                        vb::RoundPx(4335 / 15.0));
  lblPaperColor = new vb::Label("lblPaperColor", c);
  lblPaperColor->Move(120, 5205, 2175, 420);
  cmdPaperColor = new ColorButton("cmdPaperColor", c, 0xFFFFFF);
  cmdPaperColor->Move(2400, 5220, 1455, 375);
  chkPaperColor = new vb::CheckBox("chkPaperColor", c);
  chkPaperColor->Move(3960, 5220, 255, 255);
  chkAll = new vb::CheckBox("chkAll", c);
  chkAll->Move(120, 5640, 4095, 375);
  chkAll->Visible(false);
  cmdOK = new vb::CommandButton("cmdOK", c);
  cmdOK->Move(120, 5760, 1815, 375);
  cmdOK->Default(true);
  cmdCancel = new vb::CommandButton("cmdCancel", c);
  cmdCancel->Cancel(true);
  cmdCancel->Move(2400, 5760, 1815, 375);

  QObject::connect(IkThumb2, &imaging::ThumbList::MouseDown, this, [this](int button, int, int, int) {
    vb::RunHandler("IkThumb2", "MouseDown", [&] { IkThumb2_MouseDown(button); });
  });
  cmdAddBackground->Events().Click = [this](int) { cmdAddBackground_Click(); };
  chkBackground->Events().Click = [this](int) { chkBackground_Click(); };
  chkPaperColor->Events().Click = [this](int) { chkPaperColor_Click(); };
  cmdPaperColor->Events().Click = [this](int) { cmdPaperColor_Click(); };
  cmdOK->Events().Click = [this](int) { cmdOK_Click(); };
  cmdCancel->Events().Click = [this](int) { cmdCancel_Click(); };
  g_dialog = this;
}

void frmBackground::Form_Load() {
  vb::Trap t("frmBackground:Form_Load");
  const TextTable& tt = Texts();
  const album::ProductSpecs& pr = album::Product();
  // Page and album path are kept from load time, so EditorDone can tell whether the album changed
  // while the editor ran.
  page_ = album::Album().CurPage;
  albumPath_ = album::AlbumPath();
  t(1, [&] { Icon(QStringLiteral("icon32.ico")); });
  t(2, [&] {
    if (forAll_) {
      Caption(tt.frmBackground_Me_Caption2);
      FitCaption();
      return;
    }
    Caption(tt.frmBackground_Me_Caption1);
    FitCaption();
    // For a single page the chkAll row goes above the buttons, so both buttons and the form move
    // down by its height.
    const double h = chkAll->Height();
    cmdOK->Top(cmdOK->Top() + h);
    cmdCancel->Top(cmdCancel->Top() + h);
    Height(Height() + h);
    chkAll->Visible(true);
  });
  t(3, [&] {
    const QSize grid = ThumbGrid(pr.PrintWidthMM, pr.PrintHeightMM);
    IkThumb2->SetColumns(grid.width());
    IkThumb2->SetRows(grid.height());
  });
  // With verso pages, the "all" choice covers only the current page's side: odd pages are rectos.
  t(4, [&] {
    if (pr.VersoFolder.isEmpty())
      chkAll->Caption(tt.frmBackground_chkAll_Caption);
    else
      chkAll->Caption(page_ % 2 == 1 ? tt.frmBackground_chkAllRectos_Caption
                                     : tt.frmBackground_chkAllVersos_Caption);
  });
  t(5, [&] {
    // Albums of page type KALP cannot take a new background or paper colour; existing thumbnails
    // can still be chosen.
    const bool on = album::Album().PageType != QLatin1String("KALP");
    cmdAddBackground->Enabled(on);
    cmdPaperColor->Enabled(on);
    chkPaperColor->Enabled(on);
  });
  t(6, [&] {
    lblBackground->Caption(tt.frmBackground_lblBackground_Caption);
    cmdAddBackground->Caption(tt.frmBackground_cmdAddBackground_Caption);
    cmdAddBackground->ToolTipText(tt.frmBackground_cmdAddBackground_ToolTipText);
    lblPaperColor->Caption(tt.frmBackground_lblPaperColor_Caption);
    cmdPaperColor->Caption(tt.frmBackground_cmdPaperColor_Caption);
    cmdPaperColor->ToolTipText(tt.frmBackground_cmdPaperColor_ToolTipText);
    cmdOK->Caption(tt.frmBackground_cmdOK_Caption);
    cmdCancel->Caption(tt.frmBackground_cmdCancel_Caption);
  });
  t(7, [&] { RefreshThumbs(); });
}

void frmBackground::Form_Unload(int&) {
  // The thumbnail cache is written only when RefreshThumbs has set a cache file.
  if (!IkThumb2->CacheFile().isEmpty()) vb::Trap::Quiet([&] { IkThumb2->WriteCache(); });
}

namespace {
// The backgrounds of a folder by name: the supplied ones by their names in the interface
// language ([Backgrounds] White=...), the user's own by their file names without extension.
QHash<QString, QString> BackgroundCaptions(const QString& folder) {
  QHash<QString, QString> names;
  for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files)) {
    // "White.jpg" shows its [Backgrounds] White name when the language file has one, otherwise
    // "White".
    const QString name = GetFromINI(QStringLiteral("Backgrounds"), f.completeBaseName());
    names.insert(f.fileName(), name.isEmpty() ? f.completeBaseName() : name);
  }
  return names;
}
}  // namespace

int frmBackground::ListPage() const {
  // The all-pages dialog lists the folders of page 1.
  return forAll_ ? 1 : page_;
}

void frmBackground::RefreshThumbs() {
  vb::Trap t("frmBackground:RefreshThumbs");
  // The user's own backgrounds first: a name the user's folder holds is the one applied.
  const QStringList folders = album::GetBGPaths(ListPage());
  const QString& own = folders[0];
  const QString& supplied = folders[1];
  if (!vb::FolderExists(supplied) && !vb::FolderExists(own)) return;
  vb::BusyScope busy;
  vb::Trap::Quiet([&] {
    // The previous folders' cache is saved before the list points at new ones.
    if (!IkThumb2->CacheFile().isEmpty()) IkThumb2->WriteCache();
  });
  IkThumb2->SetFolders(own, {supplied});
  IkThumb2->SetCacheFile(supplied + QStringLiteral("thumbnail.dat"));
  QHash<QString, QString> captions = BackgroundCaptions(supplied);
  // Inserting a hash replaces equal keys, so an own file's caption wins over a supplied file of
  // the same name.
  captions.insert(BackgroundCaptions(own));
  IkThumb2->SetCaptions(captions);
  vb::Trap::Quiet([&] {
    IkThumb2->ReadFolder();
    IkThumb2->MakeThumbs();
  });
}

void frmBackground::IkThumb2_MouseDown(int button) {
  vb::Trap t("frmBackground:IkThumb2_MouseDown");
  // The left button makes the thumbnail the choice and clears the paper colour; the right button
  // offers deletion.
  if (button == 1) {
    chkBackground->Value(vb::vbChecked);
    chkPaperColor->Value(vb::vbUnchecked);
  } else if (button == 2) {
    QMenu menu;
    QAction* del = menu.addAction(Texts().frmBackground_mnuDeleteBackground_Caption);
    if (vb::prompts().PopupMenu(&menu, QCursor::pos()) == del) mnuDeleteBackground_Click();
  }
}

void frmBackground::chkBackground_Click() {
  // Picture and paper colour exclude each other: ticking one unticks the other, while unticking
  // leaves both off.
  if (chkBackground->Value() == vb::vbChecked && chkPaperColor->Value() == vb::vbChecked)
    chkPaperColor->Value(vb::vbUnchecked);
}

void frmBackground::chkPaperColor_Click() {
  if (chkPaperColor->Value() == vb::vbChecked && chkBackground->Value() == vb::vbChecked)
    chkBackground->Value(vb::vbUnchecked);
}

void frmBackground::cmdPaperColor_Click() {
  vb::Trap t("frmBackground:cmdPaperColor_Click");
  t(1, [&] {
    // Only a changed colour ticks the paper colour choice.
    if (!PickInto(*cmdPaperColor)) return;
    chkPaperColor->Value(vb::vbChecked);
    chkBackground->Value(vb::vbUnchecked);
  });
}

void frmBackground::mnuDeleteBackground_Click() {
  vb::Trap t("frmBackground:mnuDeleteBackground_Click");
  const QString name = IkThumb2->SelectedFile();
  if (name.isEmpty()) return;
  const QString file = album::GetBGFile(ListPage(), name);
  if (file.isEmpty()) return;
  const QString folder = QFileInfo(file).path() + QLatin1Char('/');
  // A supplied picture stays: every album that uses it would lose its background.
  if (!overview::IsNumberedBackground(name)) {
    vb::MsgBox(Msg("DeleteSupplied"), vb::vbInformation);
    return;
  }
  if (!FolderWritable(folder)) {
    vb::MsgBox(Msg("ReadOnly"), vb::vbExclamation);
    return;
  }
  if (vb::MsgBox(Msg("Delete"), vb::vbYesNo, Texts().AppName) != vb::vbYes) return;
  t(3, [&] {
    // The owner gets read-write permission first, so a read-only file can still be removed.
    QFile::setPermissions(folder + name, QFile::ReadOwner | QFile::WriteOwner);
    vb::DeleteFile(folder + name);
  });
  RefreshThumbs();
}

void frmBackground::cmdAddBackground_Click() {
  vb::Trap t("frmBackground:cmdAddBackground_Click");
  // The new picture goes to the user's copy of the library.
  const QString folder = album::GetBGPathForChange(page_);
  if (folder.isEmpty() || !FolderWritable(folder)) {
    vb::MsgBox(Msg("ReadOnly"), vb::vbExclamation);
    return;
  }
  const album::ProductSpecs& pr = album::Product();
  // Asks again after each picture that is too small, until one fits or the file box is cancelled.
  for (;;) {
    const QString file =
        vb::prompts().OpenFile(Msg("Add"), QString(), imaging::PictureFileFilter(Msg("AddFilter")));
    if (file.isEmpty()) return;
    const QSize px = ShownSize(file);
    const BackgroundSize need =
        CheckBackgroundSize(px.width(), px.height(), pr.PrintWidthMM, pr.PrintHeightMM, PrintDPI());
    if (!need.accepted) {
      vb::MsgBox(RefusalText(px, need), vb::vbOKOnly | vb::vbInformation, Msg("ResTitle"));
      continue;
    }
    // handingOver_ keeps RunModal from unloading the hidden dialog and ShowBackground from
    // replacing it.
    handingOver_ = true;
    Hide();  // ends the modal show; the dialog stays loaded for the editor's return
    // The dialog may be deleted before the editor ends; the QPointer then turns the callback into
    // nothing.
    QPointer<frmBackground> self(this);
    EditNewBackground(file, [self](picture::BackgroundEnd end) {
      if (self) self->EditorDone(end);
    });
    return;
  }
}

void frmBackground::RunModal() {
  QPointer<frmBackground> self(this);
  // inShow_ tells EditorDone that Show has not returned yet.
  inShow_ = true;
  Show(vb::vbModal);
  // The dialog may have been deleted during the modal show, so no member is touched then.
  if (!self) return;
  inShow_ = false;
  // A close without hand-over unloads the dialog; a hidden dialog awaiting the editor stays
  // loaded.
  if (!Unloaded() && !handingOver_) Unload();
}

void frmBackground::EditorDone(picture::BackgroundEnd end) {
  // The modal show that the hand-over ended has not returned yet: come back after it.
  if (inShow_) {
    QTimer::singleShot(
        0, this, [this, end] { vb::RunHandler("frmBackground", "EditorDone", [&] { EditorDone(end); }); });
    return;
  }
  handingOver_ = false;
  // The editor was cancelled, or the album went away meanwhile: nothing to come back to.
  if (end == picture::BackgroundEnd::Cancelled || album::AlbumPath() != albumPath_ ||
      !album::Album().oDOM.root()) {
    Unload();
    return;
  }
  // Only a stored picture changes the folders; NotStored shows the same list again.
  if (end == picture::BackgroundEnd::Stored) RefreshThumbs();
  RunModal();
}

void frmBackground::cmdOK_Click() {
  vb::Trap t("frmBackground:cmdOK_Click");
  const bool picture = chkBackground->Value() == vb::vbChecked;
  const bool colour = chkPaperColor->Value() == vb::vbChecked;
  // OK with neither box ticked closes without changes.
  if (!picture && !colour) {
    Unload();
    return;
  }
  {
    // The dialog takes no input meanwhile.
    vb::BusyScope busy([this](bool on) { setEnabled(!on); });
    const bool versos = !album::Product().VersoFolder.isEmpty();
    // chkAll counts only in the single-page dialog, where it is shown.
    const bool all = !forAll_ && chkAll->Value() == vb::vbChecked;
    const int page = page_;
    const QString name = IkThumb2->SelectedFile();
    t(3, [&] {
      // A ticked background with no thumbnail selected changes nothing.
      if (name.isEmpty() || !picture) return;
      // For example, page 3 with chkAll ticked and verso pages present gives
      // SetAllRectoBackgrounds, and the all-pages dialog with versos sets rectos only.
      if (forAll_)
        versos ? SetAllRectoBackgrounds(name) : SetAllBackgrounds(name);
      else if (!all)
        SetBackground(name, page);
      else if (!versos)
        SetAllBackgrounds(name);
      else
        page % 2 == 1 ? SetAllRectoBackgrounds(name) : SetAllVersoBackgrounds(name);
    });
    t(4, [&] {
      if (!colour) return;
      const QString c = VB2RGB(cmdPaperColor->BackColor());
      if (forAll_)
        versos ? SetAllRectoPaperColors(c) : SetAllPaperColors(c);
      else if (!all)
        SetPaperColor(c, page);
      else if (!versos)
        SetAllPaperColors(c);
      else
        page % 2 == 1 ? SetAllRectoPaperColors(c) : SetAllVersoPaperColors(c);
    });
    t(5, [&] {
      overview::PageModel& m = overview::Model();
      // Clears the page's drawn content, and draws the grid again when a page is shown large with
      // the grid on.
      if (page >= 1 && m.frmPage.IsLoaded(page)) m.frmPage(page).Cls();
      if (album::PageShownLarge() != 0 && settings::Run().GridOn)
        pageview::DrawGrid(settings::Run().GridSizePx);
    });
  }
  // Runs after the busy scope has ended and re-enabled the dialog.
  t(6, [&] { Unload(); });
}

void frmBackground::cmdCancel_Click() {
  vb::Trap t("frmBackground:cmdCancel_Click");
  t(1, [&] { Unload(); });
}

void ShowBackground(bool forAll) {
  if (g_dialog && !g_dialog->Unloaded()) {
    // A dialog waiting on the editor is left alone; any other open dialog is unloaded before the
    // new one.
    if (g_dialog->HandingOver()) return;  // the editor has it; it comes back by itself
    g_dialog->Unload();
  }
  auto* f = new frmBackground(forAll);
  f->Load();
  f->RunModal();
}

frmBackground* BackgroundDialog() {
  // Null when no dialog exists or the last one was unloaded.
  return g_dialog && !g_dialog->Unloaded() ? g_dialog.data() : nullptr;
}

}  // namespace decor
