#include "picture/frm_picture_processor.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>

#include <utility>

#include "album/album_doc.h"
#include "album/album_file.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/control_helpers.h"
#include "app/failure_texts.h"
#include "app/program_pictures.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "mainform/album_answers.h"
#include "overview/page_model.h"
#include "picture/add_background.h"
#include "picture/frm_progress_batch.h"
#include "picture/image_display.h"
#include "placement/edit_frame.h"
#include "platform/forms/busy.h"
#include "platform/forms/owned_window.h"
#include "platform/forms/units.h"
#include "platform/imaging/cls_resolution.h"
#include "platform/imaging/image_ops.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"

namespace picture {

namespace {

vb::FormRef<frmPictureProcessor>& Ref() {
  static vb::FormRef<frmPictureProcessor> ref;
  return ref;
}

const char* kSection = "frmPictureProcessor";

QString Ini(const char* key, const QStringList& values = {}) {
  return GetFromINI(kSection, key, values);
}

// A slider's frame caption: its text and the slider's position as a percentage, "Brightness (50%)".
QString SliderCaption(const QString& text, int percent) {
  return text + " (" + QString::number(percent) + "%)";
}

// A help text that names a button: the button's caption, as it shows, in place of %1.
QString Naming(const char* key, const QString& caption) {
  return Ini(key, {vb::CaptionShown(caption)});
}

vb::CommandButton* Button(const char* name, vb::ContainerWidget* c, double l, double t, double w, double h) {
  auto* b = new vb::CommandButton(name, c);
  b->Move(l, t, w, h);
  return b;
}

// A 16 x 16 icon of a wedge and its turned or mirrored copy.
QImage ButtonIcon(int which) {
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(Qt::black);
  switch (which) {
    case 0:  // turn clockwise: an arrow over the top from left to right
    case 1:
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRectF(2, 3, 12, 12), which == 0 ? 180 * 16 : 0, which == 0 ? -180 * 16 : 180 * 16);
      p.setBrush(Qt::black);
      p.drawPolygon(which == 0 ? QPolygonF({{11, 7}, {16, 7}, {14, 11}})
                               : QPolygonF({{0, 7}, {5, 7}, {2, 11}}));
      break;
    case 2:  // side by side
      p.drawPolygon(QPolygonF({{1, 3}, {7, 8}, {1, 13}}));
      p.drawPolygon(QPolygonF({{15, 3}, {9, 8}, {15, 13}}));
      break;
    default:  // one above the other
      p.drawPolygon(QPolygonF({{3, 1}, {8, 7}, {13, 1}}));
      p.drawPolygon(QPolygonF({{3, 15}, {8, 9}, {13, 15}}));
  }
  return img;
}

}  // namespace

frmPictureProcessor::frmPictureProcessor() : Form("frmPictureProcessor") {
  // Owned by the main window like the text editor: it stays above it while open.
  vb::OwnByMainWindow(*this);
  CenterOnShow(true);
  Move(0, 0, 10815, 8175);
  vb::ContainerWidget* c = Client();
  cmdReload = Button("cmdReload", c, 120, 120, 1215, 375);
  cmdRedEye = Button("cmdRedEye", c, 1395, 120, 1260, 375);
  cmdGrayscale = Button("cmdGrayscale", c, 120, 600, 735, 375);
  cmdReverse = Button("cmdReverse", c, 915, 600, 990, 375);
  cmdSepia = Button("cmdSepia", c, 1965, 600, 690, 375);
  cmdRotate1 = Button("cmdRotate1", c, 120, 1080, 615, 375);
  cmdRotate2 = Button("cmdRotate2", c, 720, 1080, 615, 375);
  cmdMirror1 = Button("cmdMirror1", c, 1440, 1080, 615, 375);
  cmdMirror2 = Button("cmdMirror2", c, 2040, 1080, 615, 375);
  vb::CommandButton* pictured[4] = {cmdRotate1, cmdRotate2, cmdMirror1, cmdMirror2};
  for (int i = 0; i < 4; ++i) {
    pictured[i]->Style(1);
    pictured[i]->Picture(ButtonIcon(i));
  }
  auto slider = [&](QGroupBox*& frame, vb::HScrollBar*& bar, const char* fname, const char* bname,
                    double top) {
    frame = new QGroupBox(c);
    frame->setObjectName(fname);
    frame->setGeometry(vb::TwipsToPixels(120, top, 2535, 615));
    auto* inner = new vb::ContainerWidget(frame);
    // The slider's own container sits below the frame's caption.
    const QRect barRect = vb::TwipsToPixels(120, 240, 2295, 255);
    inner->setGeometry(0, barRect.top(), frame->width(), barRect.height());
    bar = new vb::HScrollBar(bname, inner);
    bar->Move(120, 0, 2295, 255);
    bar->Min(-50);
    bar->Max(50);
    bar->SmallChange(1);
    bar->LargeChange(1);
  };
  slider(FrmBrightness, HScrollBrightness, "FrmBrightness", "HScrollBrightness", 1560);
  slider(FrmContrast, HScrollContrast, "FrmContrast", "HScrollContrast", 2280);
  lblProgress = new QLabel(c);
  lblProgress->setObjectName("lblProgress");
  lblProgress->setFrameShape(QFrame::Box);
  lblProgress->hide();
  // Room for "Progress: 100%" in every language, centred over the info frame.
  lblProgress->setGeometry(vb::TwipsToPixels(270, 3240, 2235, 255));
  frmInfo = new QGroupBox(c);
  frmInfo->setGeometry(vb::TwipsToPixels(120, 3840, 2535, 3000));
  lblInfo = new QLabel(frmInfo);
  lblInfo->setObjectName("lblInfo");
  lblInfo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  lblInfo->setWordWrap(true);
  lblInfo->setGeometry(vb::TwipsToPixels(120, 195, 2295, 2790));
  // OK and Cancel on rows of their own: the OK button's captions ("Use as background")
  // need the panel's whole width.
  cmdOK = Button("cmdOK", c, 120, 7230, 2535, 375);
  cmdOK->Default(true);
  cmdCancel = Button("cmdCancel", c, 120, 7680, 2535, 375);
  cmdCancel->Cancel(true);
  IkDisp1 = new ImageDisplay(c);
  IkDisp1->setObjectName("IkDisp1");
  IkDisp1->setGeometry(vb::TwipsToPixels(2760, 120, 7935, 7935));
  // The panel stays whole whatever size the window is given: never shorter than the panel
  // with its margin below Cancel, never narrower than the panel and a part of the picture.
  constexpr int kLeastPicture = 160;  // pixels
  const int margin = vb::TwipsToPixels(0, 0, 120, 120).height();
  setMinimumSize(IkDisp1->x() + kLeastPicture + margin, cmdCancel->geometry().bottom() + 1 + margin);

  cmdOK->Events().Click = [this](int) { cmdOK_Click(); };
  cmdCancel->Events().Click = [this](int) { cmdCancel_Click(); };
  cmdReload->Events().Click = [this](int) { cmdReload_Click(); };
  cmdRedEye->Events().Click = [this](int) { cmdRedEye_Click(); };
  cmdMirror1->Events().Click = [this](int) { PictureCommand(0); };
  cmdMirror2->Events().Click = [this](int) { PictureCommand(1); };
  cmdReverse->Events().Click = [this](int) { PictureCommand(2); };
  cmdSepia->Events().Click = [this](int) { PictureCommand(3); };
  cmdGrayscale->Events().Click = [this](int) { PictureCommand(4); };
  cmdRotate1->Events().Click = [this](int) { PictureCommand(5); };
  cmdRotate2->Events().Click = [this](int) { PictureCommand(6); };
  HScrollBrightness->Events().Change = [this](int) { SliderChange(true); };
  HScrollBrightness->Events().Scroll = [this](int) { SliderScroll(true); };
  HScrollContrast->Events().Change = [this](int) { SliderChange(false); };
  HScrollContrast->Events().Scroll = [this](int) { SliderScroll(false); };
  IkDisp1->MouseMoveImage = [this] { IkDisp1_MouseMoveImage(); };
  IkDisp1->MouseUpImage = [this] { IkDisp1_MouseUpImage(); };
}

void frmPictureProcessor::Form_Load() {
  vb::Trap t("frmPictureProcessor:Form_Load");
  const TextTable& x = Texts();
  t(1, [&] { LoadProgramIcon(*this); });
  t(2, [&] {
    Caption(x.frmPictureProcessor_Me_Caption);
    cmdReload->Caption(x.frmPictureProcessor_cmdReload_Caption);
    cmdReload->ToolTipText(x.frmPictureProcessor_cmdReload_ToolTipText);
    cmdRedEye->Caption(x.frmPictureProcessor_cmdRedEye_Caption1);
    cmdRedEye->ToolTipText(x.frmPictureProcessor_cmdRedEye_ToolTipText1);
    cmdReverse->Caption(x.frmPictureProcessor_cmdReverse_Caption);
    cmdReverse->ToolTipText(x.frmPictureProcessor_cmdReverse_ToolTipText);
    cmdRotate1->ToolTipText(x.frmPictureProcessor_cmdRotate1_ToolTipText);
    cmdRotate2->ToolTipText(x.frmPictureProcessor_cmdRotate2_ToolTipText);
    cmdMirror1->ToolTipText(x.frmPictureProcessor_cmdMirror1_ToolTipText);
    cmdMirror2->ToolTipText(x.frmPictureProcessor_cmdMirror2_ToolTipText);
    FrmBrightness->setTitle(SliderCaption(x.frmPictureProcessor_FrmBrightness_Caption, 50));
    FrmContrast->setTitle(SliderCaption(x.frmPictureProcessor_FrmContrast_Caption, 50));
    cmdSepia->Caption(x.frmPictureProcessor_cmdSepia_Caption);
    cmdSepia->ToolTipText(x.frmPictureProcessor_cmdSepia_ToolTipText);
    cmdGrayscale->Caption(x.frmPictureProcessor_cmdGrayscale_Caption);
    cmdGrayscale->ToolTipText(x.frmPictureProcessor_cmdGrayscale_ToolTipText);
    lblProgress->setText(x.frmPictureProcessor_lblProgress_Caption);
    cmdCancel->Caption(x.frmPictureProcessor_cmdCancel_Caption);
  });
  BrightnessLast = 0;
  ContrastLast = 0;
}

void frmPictureProcessor::Form_Resize() {
  const QRect d = IkDisp1->geometry();
  const QWidget* c = Client();
  if (d.left() + d.top() < c->width()) IkDisp1->resize(c->width() - d.left() - d.top(), IkDisp1->height());
  if (2 * d.top() < c->height()) IkDisp1->resize(IkDisp1->width(), c->height() - 2 * d.top());
}

void frmPictureProcessor::Form_QueryUnload(int& Cancel, int) {
  // An operation under way keeps the window and its picture.
  if (running_ > 0) Cancel = 1;
}

void frmPictureProcessor::Form_Unload(int& Cancel) {
  if (running_ > 0) {
    Cancel = 1;
    return;
  }
  IkDisp1->ClearImage();
  unadjusted_ = QImage();
  open_.reset();
  // Cancelled or closed without a new background: the dialog stays closed.
  if (const auto done = std::exchange(backgroundDone_, {})) done(BackgroundEnd::Cancelled);
}

void frmPictureProcessor::EnableControls(bool on) {
  for (vb::Control* ctl : std::initializer_list<vb::Control*>{
           cmdReload, cmdRedEye, cmdRotate1, cmdRotate2, cmdReverse, cmdMirror1, cmdMirror2, cmdSepia,
           cmdGrayscale, cmdOK, cmdCancel, HScrollContrast, HScrollBrightness})
    ctl->Enabled(on);
}

void frmPictureProcessor::ShowIdle() {
  // Without a picture (one that could not be loaded) there is nothing to apply, place or
  // save.
  EnableControls(!IkDisp1->ImageSize().isEmpty());
  cmdCancel->Enabled(true);
  lblProgress->hide();  // it tells of work under way only
}

vb::BusyScope frmPictureProcessor::Working() {
  return vb::BusyScope([this](bool on) {
    if (!on) return ShowIdle();
    EnableControls(false);
    lblProgress->setText(Texts().frmPictureProcessor_lblProgress_Caption);
    lblProgress->show();
  });
}

namespace {

// The box of a picture the editor cannot load, naming it.
QString LoadFailureText(const QString& path, imaging::PictureFault fault) {
  if (fault == imaging::PictureFault::TooLarge) {
    const QSize stated = imaging::StatedPictureSize(path);
    return Ini("TooLarge", {path, QString::number(stated.width()), QString::number(stated.height())});
  }
  return FailureText(Failure::LoadImageFile, {path});
}

}  // namespace

bool frmPictureProcessor::LoadFile(const QString& path) {
  if (path.isEmpty()) return false;
  IkDisp1->ClearImage();
  unadjusted_ = QImage();
  pristine_ = unadjustedPristine_ = false;
  keepCopy_ = false;
  fittedJpeg_.clear();
  fileName_ = path;
  QImage img;
  if (defer_) {
    // The run fits from the file: the header's size is all it needs here.
    const QSize size = imaging::PictureFileSize(path);
    if (!size.isValid()) {
      PixWidth = PixHeight = 0;
      return false;
    }
    PixWidth = size.width();
    PixHeight = size.height();
    pristine_ = true;
    return true;
  }
  imaging::PictureFault fault = imaging::PictureFault::None;
  if (!imaging::LoadImageFile(path, img, &fault)) {
    // The batch fill reports its unreadable pictures together at its end.
    if (!Batch().BatchRunning) vb::MsgBox(LoadFailureText(path, fault), vb::vbCritical, Texts().AppName);
    PixWidth = PixHeight = 0;
    return false;
  }
  unadjusted_ = std::move(img);
  unadjustedPristine_ = true;
  ShowAdjusted();
  PixWidth = unadjusted_.width();
  PixHeight = unadjusted_.height();
  return true;
}

void frmPictureProcessor::SetCaptionSize() {
  Caption(Texts().frmPictureProcessor_Me_Caption + " (" + QString::number(PixWidth) + "x" +
          QString::number(PixHeight) + " " + Texts().modGlobal_sPixels + ")");
}

void frmPictureProcessor::SetOK(OkAction action) {
  const TextTable& x = Texts();
  // Caption and tip of each action, in the order of OkAction.
  const std::pair<const QString&, const QString&> looks[] = {
      {x.frmPictureProcessor_cmdOK_Caption1a, x.frmPictureProcessor_cmdOK_ToolTipText1a},
      {x.frmPictureProcessor_cmdOK_Caption1b, x.frmPictureProcessor_cmdOK_ToolTipText1b},
      {x.frmPictureProcessor_cmdOK_Caption1c, x.frmPictureProcessor_cmdOK_ToolTipText1c},
      {x.frmPictureProcessor_cmdOK_Caption2, x.frmPictureProcessor_cmdOK_ToolTipText2}};
  ok_ = action;
  cmdOK->Caption(looks[int(action)].first);
  cmdOK->ToolTipText(looks[int(action)].second);
}

void frmPictureProcessor::SetModeOK() {
  SetOK(EditOnly ? OkAction::Save : BoxIndex != 0 ? OkAction::Place : OkAction::Background);
}

void frmPictureProcessor::ShowHelp(Help help) {
  if (help != Help::RedEye) help_ = help;
  const TextTable& x = Texts();
  // A box's target is the box, a background's the page; a file keeps the shape it has.
  const bool page = !EditOnly && BoxIndex == 0;
  QStringList parts;
  switch (help) {
    case Help::Shaped:
      if (!EditOnly) parts << Ini(page ? "lblInfo.PageShape" : "lblInfo.Caption1a");
      parts << Ini("lblInfo.Caption1b") << Ini("lblInfo.Caption1c")
            << Naming("lblInfo.Caption1d", x.frmPictureProcessor_cmdReload_Caption)
            << Ini("lblInfo.Caption1e");
      break;
    case Help::Proposal:
      if (page)
        parts << Ini("lblInfo.Caption4a") << Ini("lblInfo.Caption4b")
              << Naming("lblInfo.Caption4c", x.frmPictureProcessor_cmdOK_Caption2);
      else
        parts << Ini("lblInfo.Caption2a") << Ini("lblInfo.Caption2b")
              << Naming("lblInfo.Caption2c", x.frmPictureProcessor_cmdOK_Caption2);
      break;
    case Help::TooFewPixels:
      if (page)
        parts << Ini("lblInfo.Caption5a") << Ini("lblInfo.Caption5b") << Ini("lblInfo.Caption5c");
      else
        parts << Ini("lblInfo.Caption3a") << Ini("lblInfo.Caption3b")
              << Naming("lblInfo.Caption3c", x.frmPictureProcessor_cmdOK_Caption1a)
              << Ini("lblInfo.Caption3d");
      break;
    case Help::RedEye:
      parts << Naming("lblInfo.RedEye", x.frmPictureProcessor_cmdRedEye_Caption2);
      break;
  }
  lblInfo->setText(parts.join(' '));
}

void frmPictureProcessor::SetRedEye(bool on) {
  const TextTable& x = Texts();
  cmdRedEye->Caption(on ? x.frmPictureProcessor_cmdRedEye_Caption2
                        : x.frmPictureProcessor_cmdRedEye_Caption1);
  cmdRedEye->ToolTipText(on ? x.frmPictureProcessor_cmdRedEye_ToolTipText2
                            : x.frmPictureProcessor_cmdRedEye_ToolTipText1);
  if (on == redEye_) return;
  redEye_ = on;
  ShowHelp(on ? Help::RedEye : help_);
}

bool frmPictureProcessor::ProcessPicture(const QString& sFileName, int lIndex, int32_t lWidthTwips,
                                         int32_t lHeightTwips, bool fixedTarget) {
  if (mainform::RefuseWhileEditorOpen(album::Gate::PictureEditor)) return false;
  // A drop again on the box of the vacant editor's drop keeps the image it loaded there.
  const overview::PageModel& m = overview::Model();
  TakeOver(!fixedTarget && lIndex > 0 && m.picPage.IsLoaded(lIndex) ? &m.picPage(lIndex) : nullptr);
  return Open(sFileName, lIndex, lWidthTwips, lHeightTwips, fixedTarget);
}

void frmPictureProcessor::TakeOver(const void* keepImage) {
  if (!open_) return;
  // What the vacant editor was opened for ends as its Cancel ends it.
  if (dropImage_ != keepImage) ReleaseDropImage();
  dropImage_ = nullptr;
  open_.reset();
  if (const auto done = std::exchange(backgroundDone_, {})) done(BackgroundEnd::Cancelled);
}

void frmPictureProcessor::Afresh() {
  IkDisp1->ClearSel();
  IkDisp1->Aspect(0);
  SetRedEye(false);
  IkDisp1->SelColor(65535);
  IkDisp1->SelLook(255);
  SlidersAtZero();
  PicRatio = 0;
  AspectDone = false;
  LowRes = false;
  help_ = Help::Shaped;
  lblInfo->clear();
}

void frmPictureProcessor::Vacant() {
  // Left open without a picture, as the load failure's box said: nothing to apply, place
  // or save, and no help on a picture; Cancel (or Escape) closes it, and the next entry
  // point takes it over.
  lblInfo->clear();
  if (open_) open_->vacant = true;
  activateWindow();
  cmdCancel->setFocus(Qt::OtherFocusReason);
}

bool frmPictureProcessor::Open(const QString& sFileName, int lIndex, int32_t lWidthTwips,
                               int32_t lHeightTwips, bool fixedTarget) {
  vb::Trap t("frmPictureProcessor:ProcessPicture");
  const bool batch = Batch().BatchRunning;
  bool loaded = false;
  {
    vb::BusyScope busy = Working();
    Afresh();
    EditOnly = false;
    Cropped = false;
    FixedTarget = fixedTarget;
    if (!batch) Show();
    SourceFile = sFileName;
    BoxIndex = lIndex;
    const album::ProductSpecs& pr = album::Product();
    targetAlbum_ = album::Album().AlbumName.isEmpty() ? QString() : album::AlbumPath();
    targetNode_ = {};
    dropImage_ = nullptr;
    // A shown editor is a fresh window or one taken over from another target (or from
    // the batch fill): a size it cannot work out for this target is none, never that of
    // the target before, whose shape the picture would otherwise be cut or stretched to.
    if (!batch) BoxRatio = BoxWidthCm = BoxHeightCm = 0;
    if (lIndex != 0) {
      if (lHeightTwips != 0) BoxRatio = float(double(lWidthTwips) / lHeightTwips);
      t(5, [&] {
        const overview::PageModel& m = overview::Model();
        const int page = album::Album().CurPage;
        if (m.frmPage.IsLoaded(page)) {
          const vb::PictureBox& f = m.frmPage(page);
          if (f.Width() != 0)
            BoxWidthCm = float(pr.PrintWidthMM / 10.0 * lWidthTwips / (f.Width() * vb::TwipsPerPixelX));
          if (f.Height() != 0)
            BoxHeightCm = float(pr.PrintHeightMM / 10.0 * lHeightTwips / (f.Height() * vb::TwipsPerPixelY));
        }
        // The element the picture is meant for, and the empty image a drop loaded.
        targetNode_ = album::SlotElement(FixedTarget ? "FIXED_PICTURE" : "PICTURE", lIndex,
                                         FixedTarget ? album::kFixedPictureSlots : album::PicSlots());
        targetSize_ = TargetSize();
        if (!FixedTarget && m.picPage.IsLoaded(lIndex) && m.picPage(lIndex).Picture().isNull())
          dropImage_ = &m.picPage(lIndex);
      });
    } else {
      if (pr.PrintHeightMM != 0) BoxRatio = float(double(pr.PrintWidthMM) / pr.PrintHeightMM);
      BoxWidthCm = float(pr.PrintWidthMM / 10.0);
      BoxHeightCm = float(pr.PrintHeightMM / 10.0);
    }
    // The batch fill's hidden window holds nothing.
    if (!batch) open_.emplace(album::Editor::Picture, targetNode_, this);
    loaded = LoadFile(sFileName);
    SetModeOK();
    SetCaptionSize();
  }
  if (!loaded && !batch) {
    Vacant();
    return false;
  }
  if (PixHeight != 0) PicRatio = float(double(PixWidth) / PixHeight);
  if (BoxRatio != 0) IkDisp1->Aspect(1.0 / BoxRatio);
  ShowRectangle();
  if (!batch) activateWindow();
  return PixWidth > 0;
}

bool frmPictureProcessor::ProcessBackground(const QString& sFileName,
                                            std::function<void(BackgroundEnd)> done) {
  if (album::EditorOpen(album::Gate::PictureEditor)) return false;
  TakeOver(nullptr);
  backgroundDone_ = std::move(done);
  Open(sFileName, 0, 0, 0, false);
  return true;
}

bool frmPictureProcessor::EditPicture(const QString& sFileName) {
  if (mainform::RefuseWhileEditorOpen(album::Gate::PictureEditor)) return false;
  TakeOver(nullptr);
  bool loaded = false;
  {
    vb::BusyScope busy = Working();
    Afresh();
    EditOnly = true;
    targetAlbum_.clear();
    targetNode_ = {};
    dropImage_ = nullptr;
    ShowHelp(Help::Shaped);
    Show();
    open_.emplace(album::Editor::Picture, vb::XmlNode(), this);
    SourceFile = sFileName;
    loaded = LoadFile(sFileName);
    SetModeOK();
    SetCaptionSize();
  }
  if (loaded)
    activateWindow();
  else
    Vacant();
  return loaded;
}

void frmPictureProcessor::cmdOK_Click() {
  vb::Trap t("frmPictureProcessor:cmdOK_Click");
  switch (ok_) {
    case OkAction::Place: {
      // The editor does not block the main window: its box may still be held in the edit
      // frame. It goes back onto its page first, so that the fit reads it there.
      t(5, [] { placement::CommitHeld(); });
      vb::BusyScope busy = Working();
      t(1, [&] { Fit(0); });
    }
      Unload();
      return;
    case OkAction::Save: {
      vb::BusyScope busy = Working();
      // Written in place only when a picture is shown, and atomically: a failed write
      // leaves the original whole.
      t(2, [&] {
        if (IkDisp1->ImageSize().isEmpty()) return;
        if (!IkDisp1->SaveJpeg(fileName_, 95)) ShowFailure(Failure::SaveJPEG, {fileName_});
      });
      t(3, [&] {
        if (Up().CurrentFolder) CallUp(Up().CreatePicThumbs, Up().CurrentFolder());
      });
    }
      Unload();
      return;
    case OkAction::Background: {
      bool stored = false;
      {
        vb::BusyScope busy = Working();
        t(4, [&] { stored = !AddBackground(IkDisp1->Image(), album::Album().CurPage).isEmpty(); });
      }
      const auto done = std::exchange(backgroundDone_, {});
      Unload();
      if (done) done(stored ? BackgroundEnd::Stored : BackgroundEnd::NotStored);
      return;
    }
    case OkAction::Crop:
      break;
  }
  const Selection s = IkDisp1->Sel();
  if (s.empty()) {
    ShowIdle();
    return;
  }
  {
    vb::BusyScope busy = Working();
    // The selection is held inside the picture before the cut.
    const QRect area = QRect(QPoint(std::max(0, s.left), std::max(0, s.top)),
                             QPoint(std::min(PixWidth, s.right) - 1, std::min(PixHeight, s.bottom) - 1));
    RunOp([&](QImage& img, const imaging::OpControl& c) { return imaging::Crop(img, area, c); });
    SetCaptionSize();
    Cropped = true;
    IkDisp1->ClearSel();
  }
  SetModeOK();
  if (!EditOnly) {
    ShowHelp(Help::Shaped);
    AspectDone = true;
  }
}

void frmPictureProcessor::ReleaseDropImage() {
  vb::Trap t("frmPictureProcessor:cmdCancel_Click");
  t(1, [&] {
    if (EditOnly || BoxIndex == 0 || FixedTarget || !dropImage_) return;
    // Only the image control this window's drop loaded, and only while it is empty.
    overview::PageModel& m = overview::Model();
    for (int i = 1; i <= m.picPage.UBound(); ++i)
      if (m.picPage.IsLoaded(i) && &m.picPage(i) == dropImage_ && m.picPage(i).Picture().isNull()) {
        UnloadObject(m.picPage(i));
        break;
      }
  });
  dropImage_ = nullptr;
}

void frmPictureProcessor::cmdCancel_Click() {
  ReleaseDropImage();
  Unload();
}

template <class Op>
void frmPictureProcessor::RunOp(Op op) {
  Running running(*this);
  QImage img = unadjusted_;
  imaging::OpControl ctl;
  ctl.progress = [this](int p) { Progress(p); };
  if (!img.isNull() && op(img, ctl)) {
    unadjusted_ = std::move(img);
    unadjustedPristine_ = false;
    ShowAdjusted();
  }
  // The size is always read back from the picture (the sliders keep it).
  PixWidth = unadjusted_.width();
  PixHeight = unadjusted_.height();
}

void frmPictureProcessor::Progress(int percent) {
  lblProgress->setText(Texts().modGlobal_sProgress + " " + QString::number(percent) + "%");
  lblProgress->repaint();
  vb::DoEvents();
}

void frmPictureProcessor::ProposalAgain() {
  if (!EditOnly && !Cropped) ShowRectangle();
}

void frmPictureProcessor::PictureCommand(int which) {
  vb::Trap t("frmPictureProcessor:PictureCommand");
  {
    vb::BusyScope busy = Working();
    RunOp([which](QImage& img, const imaging::OpControl& c) {
      switch (which) {
        case 0:
          return imaging::Mirror(img, true, c);
        case 1:
          return imaging::Mirror(img, false, c);
        case 2:
          return imaging::ToneCurve(img, kCurveIn, {255, 192, 128, 64, 0}, c);
        case 3:
          return imaging::Sepia(img, c);
        case 4:
          return imaging::Greyscale(img, c);
        case 5:
          return imaging::TurnQuarter(img, true, c);
        default:
          return imaging::TurnQuarter(img, false, c);
      }
    });
    if (which >= 5) SetCaptionSize();
  }
  if (which >= 5 && !EditOnly && Cropped) {
    // A turn after the crop may leave the picture without the target's shape: the crop
    // is then proposed again, rather than the turned picture stretched into the box; a
    // turn back to the cropped shape needs none. A selection drawn before the turn no
    // longer lies on the same part of the picture.
    IkDisp1->ClearSel();
    ShowRectangle();
  } else {
    ProposalAgain();
  }
}

void frmPictureProcessor::SlidersAtZero() {
  // Their change handlers apply nothing meanwhile.
  Reloading = true;
  HScrollBrightness->Value(0);
  HScrollContrast->Value(0);
  Reloading = false;
  BrightnessLast = ContrastLast = 0;
  const TextTable& x = Texts();
  FrmBrightness->setTitle(SliderCaption(x.frmPictureProcessor_FrmBrightness_Caption, 50));
  FrmContrast->setTitle(SliderCaption(x.frmPictureProcessor_FrmContrast_Caption, 50));
}

void frmPictureProcessor::cmdReload_Click() {
  vb::Trap t("frmPictureProcessor:cmdReload_Click");
  SlidersAtZero();
  {
    vb::BusyScope busy = Working();
    {
      Running running(*this);
      t(3, [&] {
        if (fileName_.isEmpty()) return;
        // A file that cannot be read again is reported; the edited picture stays.
        vb::Trap reload("modImageKit:ReloadImage");
        reload(1, [&] {
          QImage img;
          if (!imaging::LoadImageFile(fileName_, img))
            vb::Raise(QFileInfo::exists(fileName_) ? vb::ErrInvalidPicture : vb::ErrFileNotFound);
          unadjusted_ = std::move(img);
          unadjustedPristine_ = true;
        });
      });
      ShowAdjusted();  // the sliders are back at 0 even when the file could not be read
    }
    PixWidth = unadjusted_.width();
    PixHeight = unadjusted_.height();
    SetModeOK();
    SetCaptionSize();
    SetRedEye(false);
    IkDisp1->SelColor(65535);
    IkDisp1->SelLook(255);
  }
  if (!EditOnly) {
    if (BoxRatio != 0) IkDisp1->Aspect(1.0 / BoxRatio);
    ShowRectangle();
  }
  Cropped = false;
}

void frmPictureProcessor::cmdRedEye_Click() {
  vb::Trap t("frmPictureProcessor:cmdRedEye_Click");
  if (!redEye_) {
    if (!EditOnly) IkDisp1->Aspect(0);
    IkDisp1->SetSel(RedEyeArea(PixWidth, PixHeight));
    IkDisp1->SelColor(16777215);
    IkDisp1->SelLook(0);
    SetRedEye(true);
    for (vb::Control* ctl : std::initializer_list<vb::Control*>{
             cmdRotate1, cmdRotate2, cmdReverse, cmdMirror1, cmdMirror2, cmdSepia, cmdGrayscale, cmdOK,
             HScrollContrast, HScrollBrightness})
      ctl->Enabled(false);
    return;
  }
  {
    vb::BusyScope busy = Working();
    const Selection s = IkDisp1->Sel();
    const QRect area(QPoint(s.left, s.top), QPoint(s.right - 1, s.bottom - 1));
    RunOp([&](QImage& img, const imaging::OpControl& c) { return imaging::RedEye(img, area, c); });
  }
  IkDisp1->ClearSel();
  IkDisp1->SelColor(65535);
  IkDisp1->SelLook(255);
  SetRedEye(false);
  if (EditOnly) return;
  if (BoxRatio != 0) IkDisp1->Aspect(1.0 / BoxRatio);
  if (!Cropped) ShowRectangle();
}

void frmPictureProcessor::SliderScroll(bool brightness) {
  const TextTable& x = Texts();
  vb::HScrollBar* bar = brightness ? HScrollBrightness : HScrollContrast;
  QGroupBox* frame = brightness ? FrmBrightness : FrmContrast;
  frame->setTitle(SliderCaption(
      brightness ? x.frmPictureProcessor_FrmBrightness_Caption : x.frmPictureProcessor_FrmContrast_Caption,
      bar->Value() + bar->Max()));
}

void frmPictureProcessor::SliderChange(bool brightness) {
  if (Reloading) return;
  vb::Trap t(brightness ? "frmPictureProcessor:HScrollBrightness_Change"
                        : "frmPictureProcessor:HScrollContrast_Change");
  {
    vb::BusyScope busy = Working();
    SliderScroll(brightness);
    vb::HScrollBar* bar = brightness ? HScrollBrightness : HScrollContrast;
    (brightness ? BrightnessLast : ContrastLast) = bar->Value();
    // Both present values applied once to the picture before the sliders, so that a
    // move back undoes what a move there clipped.
    Running running(*this);
    ShowAdjusted();
    Progress(100);  // the move's repaint runs here, with the progress label up
  }
  ProposalAgain();
}

void frmPictureProcessor::ShowAdjusted() {
  // The display applies the tables to its reduced copy for the screen; the full picture
  // is adjusted only when it is asked for (OK).
  const int b = picture::SliderChange(BrightnessLast, 0), c = picture::SliderChange(ContrastLast, 0);
  IkDisp1->SetImage(unadjusted_, SliderTables(b, c));
  pristine_ = unadjustedPristine_ && b == 0 && c == 0;
}

void frmPictureProcessor::ShowRectangle() {
  vb::Trap t("frmPictureProcessor:ShowRectangle");
  const Proposal p = CropProposal(PixWidth, PixHeight, BoxRatio, PicRatio);
  PicRatio = p.picRatio;
  if (p.agrees) {
    AspectDone = true;
    ShowHelp(Help::Shaped);
    SetModeOK();
  } else {
    AspectDone = false;
    Selection s = IkDisp1->Sel();
    s.left = p.sel.left;
    s.top = p.sel.top;
    s.right = p.sel.right;
    if (PicRatio > BoxRatio || BoxRatio != 0) s.bottom = p.sel.bottom;
    IkDisp1->SetSel(s);
    SetOK(OkAction::Crop);
    ShowHelp(Help::Proposal);
  }
  if (CheckSelection()) Deselect();
}

bool frmPictureProcessor::CheckSelection() {
  const Selection s = IkDisp1->Sel();
  if (s.empty() || RedEyeMode()) return false;
  if (EditOnly) {
    SetOK(OkAction::Crop);
    return false;
  }
  const int dpi = EffectiveDPI(settings::Run().PrintDPI);
  if (!SelectionAcceptable(s, PixWidth, PixHeight, dpi, BoxWidthCm, BoxHeightCm)) {
    SetModeOK();
    if (BoxIndex == 0) cmdOK->Enabled(AspectDone);
    return true;
  }
  SetOK(OkAction::Crop);
  cmdOK->Enabled(true);
  return false;
}

void frmPictureProcessor::Deselect() {
  IkDisp1->ClearSel();
  ShowHelp(Help::TooFewPixels);
  SetModeOK();
}

void frmPictureProcessor::IkDisp1_MouseMoveImage() {
  CheckSelection();
}

void frmPictureProcessor::IkDisp1_MouseUpImage() {
  const bool empty = IkDisp1->Sel().empty();
  if (!RedEyeMode()) {
    if (!empty) return;
    SetModeOK();
    if (!EditOnly && BoxIndex == 0) cmdOK->Enabled(AspectDone);
    return;
  }
  if (!empty) return;
  ShowIdle();
  SetRedEye(false);
  IkDisp1->SelColor(65535);
  IkDisp1->SelLook(255);
  if (EditOnly) return;
  if (BoxRatio != 0) IkDisp1->Aspect(1.0 / BoxRatio);
  if (!Cropped) ShowRectangle();
}

frmPictureProcessor& PictureProcessor() {
  return *Ref();
}

bool PictureProcessorLoaded() {
  return Ref().IsLoaded();
}

void UnloadPictureProcessor() {
  Ref().Unload();
}

void ResetPictureState() {
  Batch() = BatchFlags();
  imaging::oResolution() = imaging::clsResolution();
  frmPictureProcessor::SetDeferredCopyObserver({});
}

bool ProcessPicture(const QString& sFileName, int lIndex, int32_t lWidthTwips, int32_t lHeightTwips,
                    bool fixedTarget) {
  return PictureProcessor().ProcessPicture(sFileName, lIndex, lWidthTwips, lHeightTwips, fixedTarget);
}

bool EditPicture(const QString& sFileName) {
  return PictureProcessor().EditPicture(sFileName);
}

void Fit(int Batch) {
  PictureProcessor().Fit(Batch);
}

void Crop2Fit() {
  PictureProcessor().Crop2Fit();
}

bool ProcessBackground(const QString& sFileName, std::function<void(BackgroundEnd)> done) {
  return PictureProcessor().ProcessBackground(sFileName, std::move(done));
}

}  // namespace picture
