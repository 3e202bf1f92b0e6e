// CreatePageThumbs: the album document turned into the page model.
#include <QLabel>
#include <QProgressBar>
#include <QSet>

#include <memory>

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/failure_texts.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/value_helpers.h"
#include "mainform/main_form.h"
#include "overview/frm_progress.h"
#include "overview/miniatures.h"
#include "overview/overview.h"
#include "overview/overview_doc.h"
#include "overview/overview_elements.h"
#include "overview/overview_layout.h"
#include "overview/page_model.h"
#include "platform/forms/busy.h"
#include "platform/fs_util.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/vb.h"
#include "platform/vb_error.h"
#include "styles/style_library.h"
#include "styles/style_strip.h"

namespace overview {
namespace {

const QString kProc = QStringLiteral("frmBrenvix:CreatePageThumbs");
bool g_building = false;

QString Ini(const char* section, const char* key) {
  return GetFromINI(QString::fromLatin1(section), QString::fromLatin1(key));
}

QString DefaultBackgroundFile() {
  QString base = Texts().DefaultBackground;
  if (base.isEmpty()) base = QStringLiteral("White");
  return base + QStringLiteral(".jpg");
}

// Closes an album the overview could not show: no half-open album stays behind.
void CloseAlbum(PageModel& m) {
  vb::Trap::Quiet([&] { m.UnloadAll(); });
  album::CloseAlbum();
  mainform::MainForm& w = mainform::Form();
  vb::Trap::Quiet([&] { w.ShowCommandStates(); });
  if (ProgressWindowLoaded()) ProgressWindow().Hide();
  w.picSlidePage->show();
}

struct PageBackground {
  QString path;  // the file to show, "" when none could be found
  QString name;  // BACKGROUND after the look-up
};

}  // namespace

namespace {

// What the phases of one build share.
struct BuildState {
  vb::Trap& t;
  mainform::MainForm& w;
  album::AlbumState& st;
  const album::ProductSpecs& pr;
  PageModel& m;
  vb::XmlNode root{};
  int picSlots = 8, txtSlots = 8;
  float scale = 1.0f;
  QString albumFolder{};
  QString defaultBG{};
  QSize framePx{};
  PictureCache cache{};
  std::vector<PageBackground> pageBG{};
  // The miniatures being decoded while the pages are built: the requests of page p end
  // before pageEnd[p - 1]; background requests are marked.
  std::unique_ptr<MiniatureLoader> pictures{};
  std::vector<size_t> pageEnd{};
  std::vector<char> isBackground{};
  size_t taken = 0;
};

// The miniatures of page p (and of the pages before it) moved into the build's cache,
// waiting for those still being decoded.
void TakePictures(BuildState& bs, int p) {
  if (!bs.pictures || p < 1 || size_t(p) > bs.pageEnd.size()) return;
  for (; bs.taken < bs.pageEnd[size_t(p - 1)]; ++bs.taken) {
    const MiniatureRequest& r = bs.pictures->Request(bs.taken);
    const QImage img = bs.pictures->Take(bs.taken);
    bs.cache.Put(r.path, r.box, bs.isBackground[bs.taken] ? imaging::StretchedTo(img, bs.framePx) : img);
  }
}

// Preparation: the sheet hidden and emptied, the templates sized for the product, the
// style thumbnails made.
void Prepare(BuildState& bs) {
  vb::Trap& t = bs.t;
  mainform::MainForm& w = bs.w;
  const album::ProductSpecs& pr = bs.pr;
  PageModel& m = bs.m;
  t(2, [&] {
    const SlotButton& o = *m.optPage.Template();
    w.picSlidePage->setGeometry(0, 0, vb::RoundPx(o.Width()), vb::RoundPx(o.Height()));
    w.picSlidePage->hide();
    w.picSlidePage->BackColor(vb::vbButtonFace);
  });
  t(3, [&] {
    w.UnloadPages();
    m.UnloadAll();
  });
  t(5, [&] {
    vb::PictureBox& f = *m.frmPage.Template();
    const SlotSize sz =
        TemplateHeights(f.Width(), f.Height(), pr.PrintWidthMM, pr.PrintHeightMM, vb::TwipsPerPixelY);
    f.Height(sz.frameHeight);
    m.optPage.Template()->Height(sz.slotHeight);
    album::Plan().SlotWidth = m.optPage.Template()->Width();
    album::Plan().SlotHeight = sz.slotHeight;
  });
  t(6, [&] { styles::CreateStyleThumbs(styles::MainStrip()); });
}

// The style strip laid out, the progress window shown, a calendar's start month read.
frmProgress& ShowProgress(BuildState& bs) {
  vb::Trap& t = bs.t;
  album::AlbumState& st = bs.st;
  const vb::XmlNode& root = bs.root;
  const styles::StyleState& sty = styles::Styles();
  t(7, [&] {
    if (styles::MainStripExists()) styles::ArrangeStyles(styles::MainStrip());
  });
  frmProgress& prog = ProgressWindow();
  t(8, [&] { prog.lblProgress->setText(Ini("frmBrenvix", "LoadPages")); });
  vb::Trap::Quiet([&] {
    const vb::XmlNode last = root.child(root.childCount() - 1);
    const QString nr = last.attr(QStringLiteral("NR"));
    if (!vb::IsNumeric(nr)) vb::Raise(vb::ErrTypeMismatch);
    prog.PB1->setMaximum(vb::CInt(vb::Val(nr)));
  });
  t(8, [&] { prog.Show(); });
  t(9, [&] {
    if (!styles::MainStripExists()) return;
    styles::StyleStrip& strip = styles::MainStrip();
    const QString tip = Ini("frmBrenvix", "optStyle.ToolTipText");
    for (int i = 1; i <= sty.StyleCount; ++i)
      if (strip.optStyle.IsLoaded(i)) strip.optStyle[i].ToolTipText(tip);
  });
  t(10, [&] {
    if (st.PageType == QLatin1String("KALP")) {
      st.StartMonth = root.attr(QStringLiteral("MONTH"));
      st.StartYear = root.attr(QStringLiteral("YEAR"));
    }
  });
  return prog;
}

// The album-wide background or paper colour on the page-frame template, its border colour.
void SetAlbumBackground(BuildState& bs) {
  vb::Trap& t = bs.t;
  album::AlbumState& st = bs.st;
  const album::ProductSpecs& pr = bs.pr;
  PageModel& m = bs.m;
  const vb::XmlNode& root = bs.root;
  const QString& albumFolder = bs.albumFolder;
  const QString& defaultBG = bs.defaultBG;
  const QSize& framePx = bs.framePx;
  // Album-wide background or paper colour on the page-frame template.
  const QString rootBG = root.attr(QStringLiteral("BACKGROUND"));
  t(11, [&] {
    if (!rootBG.isEmpty()) {
      const QString path = ResolveBackground(root, album::GetBGPaths(1), albumFolder, defaultBG);
      if (!path.isEmpty()) {
        const QImage img = imaging::StretchedTo(LoadMiniatures({{path, framePx}})[0], framePx);
        if (!img.isNull()) m.picThumbBG = img;
      }
      const QString name = root.attr(QStringLiteral("BACKGROUND"));
      if (MirrorAlbumBackground(st.PageType, pr.SingleSided, 2, name))
        m.picThumbBG_Flip = m.picThumbBG.mirrored(true, false);
      m.frmPage.Template()->Picture(m.picThumbBG);
    } else if (!root.attr(QStringLiteral("PAPERCOLOR")).isEmpty()) {
      m.frmPage.Template()->Picture(QImage());
      m.frmPage.Template()->BackColor(RGB2VB(root.attr(QStringLiteral("PAPERCOLOR"))));
    } else {
      // Neither: the plain page, never the previous album's background.
      m.frmPage.Template()->Picture(QImage());
      m.frmPage.Template()->BackColor(0xC0C0C0);
    }
  });
  t(12, [&] {
    const QString bc = root.attr(QStringLiteral("BORDERCOLOR"));
    if (!bc.isEmpty()) m.shpPicPage.Template()->BorderColor(RGB2VB(bc));
  });
}

// Every picture of the album is decoded at its control's size on a few threads, or
// taken from the album folder's miniature cache, while the pages are built. The work
// goes in page order, each page's background with its pictures, so the first pages
// (those the overview shows at its top after an open) are ready first and the page loop
// waits for no later page; a background used by many pages is decoded once.
void DecodePictures(BuildState& bs) {
  vb::Trap& t = bs.t;
  const vb::XmlNode& root = bs.root;
  const QString& albumFolder = bs.albumFolder;
  const QString& defaultBG = bs.defaultBG;
  const QSize& framePx = bs.framePx;
  const float scale = bs.scale;
  std::vector<PageBackground>& pageBG = bs.pageBG;
  std::vector<MiniatureRequest> req;
  QSet<QString> bgSeen;
  ElementContext probe;
  probe.albumFolder = albumFolder;
  int p = 0;
  for (vb::XmlNode page : root.children(QStringLiteral("PAGE"))) {
    ++p;
    PageBackground bg;
    t(701, [&] {
      if (page.attr(QStringLiteral("BACKGROUND")).isEmpty()) return;
      bg.path = ResolveBackground(page, album::GetBGPaths(p), albumFolder, defaultBG);
      bg.name = page.attr(QStringLiteral("BACKGROUND"));
      if (!bg.path.isEmpty() && !bgSeen.contains(bg.path)) {
        bgSeen.insert(bg.path);
        req.push_back({bg.path, framePx});
        bs.isBackground.push_back(1);
      }
    });
    pageBG.push_back(bg);
    for (const vb::XmlNode& e : page.children()) {
      const QString n = e.name();
      vb::Trap::Quiet([&] {
        if (n != QLatin1String("PICTURE") && n != QLatin1String("FIXED_PICTURE")) return;
        const QString path = AlbumFile(probe, e.attr(QStringLiteral("FILE")));
        if (path.isEmpty() || !vb::FileExists(path)) return;
        req.push_back({path, ElementMiniatureSize(e, scale)});
        bs.isBackground.push_back(0);
      });
    }
    bs.pageEnd.push_back(req.size());
  }
  bs.pictures = std::make_unique<MiniatureLoader>(std::move(req), albumFolder);
}

// The page loop: every page's slot, frame, background, elements and holes. False when a
// control could not be loaded (the album is closed then).
bool BuildPages(BuildState& bs, frmProgress& prog) {
  vb::Trap& t = bs.t;
  mainform::MainForm& w = bs.w;
  album::AlbumState& st = bs.st;
  const album::ProductSpecs& pr = bs.pr;
  PageModel& m = bs.m;
  const vb::XmlNode& root = bs.root;
  const int picSlots = bs.picSlots, txtSlots = bs.txtSlots;
  PictureCache& cache = bs.cache;
  const std::vector<PageBackground>& pageBG = bs.pageBG;
  const QSize& framePx = bs.framePx;
  const QString albumBG = root.attr(QStringLiteral("BACKGROUND"));

  // Texts and fonts the pages need.
  TextDefaults textDefaults;
  textDefaults.font = settings::ReadText(settings::Settings(), QStringLiteral("Font"));
  textDefaults.size = settings::ReadText(settings::Settings(), QStringLiteral("FontSize"));
  CaptionTexts captions{
      Texts().modGlobal_sPage, Texts().modGlobal_sRectoPage, Texts().modGlobal_sVersoPage, {}};
  for (int i = 1; i <= 12; ++i) captions.monthNames << Texts().MonthTable[2][i];
  const CaptionProduct captionProduct{st.PageType, pr.SingleSided, !pr.VersoFolder.isEmpty(),
                                      vb::IsNumeric(st.StartMonth) ? int(vb::Val(st.StartMonth)) : 1,
                                      vb::IsNumeric(st.StartYear) ? int(vb::Val(st.StartYear)) : 0};
  const QImage dummy(vb::ProgramFile(QStringLiteral("dummy.bmp")));

  ElementContext cx;
  cx.model = &m;
  cx.scale = bs.scale;
  cx.picSlots = picSlots;
  cx.txtSlots = txtSlots;
  cx.albumFolder = bs.albumFolder;
  cx.rootBorderColor = root.attr(QStringLiteral("BORDERCOLOR"));
  cx.printWidthMM = pr.PrintWidthMM;
  cx.pageWidthUnits = pr.PageWidthUnits;
  cx.pictures = &cache;

  auto loadFailed = [&](Failure what, int p) {
    // The decodes stop before the album's cache closes: none is kept for no album.
    if (bs.pictures) bs.pictures->Stop();
    ShowFailure(what, {QString::number(p)});
    CloseAlbum(m);
    return false;
  };

  // Page loop.
  int p = 0;
  for (vb::XmlNode page : root.children(QStringLiteral("PAGE"))) {
    ++p;  // NR = position, checked above
    // Repaint the progress window; input to the other windows is dropped, so that no
    // command runs while the model is half built.
    vb::DoEvents();
    vb::Trap::Quiet([&] { prog.PB1->setValue(p); });
    album::SetCurPage(p);
    try {
      m.optPage.Load(p);
    } catch (...) {
      return loadFailed(Failure::LoadOptionButton, p);
    }
    t(4, [&] {
      m.optPage[p].Container(w.picSlidePage);
      m.optPage[p].Tag(QString::number(p));
    });
    try {
      m.frmPage.Load(p);
    } catch (...) {
      return loadFailed(Failure::LoadBox, p);
    }
    vb::PictureBox& frame = m.frmPage[p];
    t(5, [&] {
      frame.Container(w.picSlidePage);
      frame.Tag(QString::number(p));
      frame.Visible(true);
    });
    t(6, [&] {
      if (MirrorAlbumBackground(st.PageType, pr.SingleSided, p, albumBG)) frame.Picture(m.picThumbBG_Flip);
    });
    TakePictures(bs, p);
    const PageBackground& bg = pageBG[size_t(p - 1)];
    t(7, [&] {
      if (!page.attr(QStringLiteral("BACKGROUND")).isEmpty()) {
        if (!bg.path.isEmpty()) {
          const QImage img = cache.Get(bg.path, framePx);
          if (!img.isNull()) m.picThumbTmpBG = img;
        }
        frame.BackColor(RGB2VB(QStringLiteral("D6D3CE")));
        if (MirrorPageBackground(!pr.VersoFolder.isEmpty(), pr.SingleSided, p, bg.name)) {
          m.picThumbTmpBG_Flip = m.picThumbTmpBG.mirrored(true, false);
          frame.Picture(m.picThumbTmpBG_Flip);
        } else {
          frame.Picture(m.picThumbTmpBG);
        }
      } else if (!page.attr(QStringLiteral("PAPERCOLOR")).isEmpty()) {
        frame.Picture(QImage());
        frame.BackColor(RGB2VB(page.attr(QStringLiteral("PAPERCOLOR"))));
      }
    });
    t(8, [&] {
      m.optPage[p].ToolTipText(page.hasChildNodes() ? Texts().frmBrenvix_optPage_ToolTipText2
                                                    : Texts().frmBrenvix_optPage_ToolTipText1);
    });

    cx.page = p;
    int picOrdinal = 0, txtOrdinal = 0, fixedPicOrdinal = 0, fixedTxtOrdinal = 0;
    for (vb::XmlNode e : page.children()) {
      const QString n = e.name();
      int s = 0;
      if (n == QLatin1String("PICTURE")) {
        if (t(101, [&] { s = album::SlotOf(p, ++picOrdinal, picSlots); })) BuildPictureBox(cx, e, s);
      } else if (n == QLatin1String("FIXED_PICTURE")) {
        BuildFixedPicture(cx, e, ++fixedPicOrdinal);
      } else if (n == QLatin1String("TEXT")) {
        ApplyTextDefaults(e, textDefaults);
        if (t(301, [&] { s = album::SlotOf(p, ++txtOrdinal, txtSlots); }) && !BuildTextBox(cx, e, s))
          return loadFailed(Failure::LoadBox, p);
      } else if (n == QLatin1String("FIXED_TEXT")) {
        BuildFixedText(cx, e, ++fixedTxtOrdinal);
      }
    }
    ClosePicFiles(cx, picOrdinal);
    t(11, [&] { m.optPage[p].Picture(dummy); });
    t(12, [&] { m.optPage[p].Caption(PageCaption(captionProduct, captions, p)); });
    LoadHoles(p);
    t(14, [&] { m.optPage[p].Visible(true); });
  }
  // The entries end with the album's last slot (a page's build only ever adds).
  album::Plan().ReDimPicFiles(p * picSlots);
  if (bs.pictures) bs.pictures->Finish();
  prog.Hide();
  return true;
}

// The sheet shown, the album's commands enabled.
void EnableAlbumCommands(BuildState& bs) {
  vb::Trap& t = bs.t;
  mainform::MainForm& w = bs.w;
  t(21, [&] { w.picSlidePage->show(); });
  t(22, [&] { w.ShowCommandStates(); });
}

}  // namespace

bool Building() {
  return g_building;
}

bool CreatePageThumbs() {
  // One build at a time: nothing may start another while this one runs.
  if (g_building) return false;
  g_building = true;
  struct Done {
    ~Done() { g_building = false; }
  } done;

  vb::Trap t(kProc);
  vb::BusyScope busy;
  BuildState bs{t, mainform::Form(), album::Album(), album::Product(), Model()};
  Prepare(bs);
  bs.picSlots = album::PicSlots();
  bs.txtSlots = album::TxtSlots();
  bs.scale = album::Plan().ThumbScale;

  // The page model relies on NR = position and on the per-page maxima.
  const album::AlbumRefusal refusal = CheckAlbumShape(ShapeOfDocument(bs.st.oDOM), bs.picSlots, bs.txtSlots);
  if (refusal) {
    vb::MsgBox(album::AlbumRefusalText(refusal), vb::vbCritical, Texts().AppName);
    CloseAlbum(bs.m);
    return false;
  }
  bs.root = bs.st.oDOM.root();

  frmProgress& prog = ShowProgress(bs);
  bs.albumFolder = album::AlbumFolder();
  bs.defaultBG = DefaultBackgroundFile();
  bs.framePx =
      QSize(vb::RoundPx(bs.m.frmPage.Template()->Width()), vb::RoundPx(bs.m.frmPage.Template()->Height()));
  SetAlbumBackground(bs);
  DecodePictures(bs);
  if (!BuildPages(bs, prog)) return false;
  EnableAlbumCommands(bs);
  return true;
}

}  // namespace overview
