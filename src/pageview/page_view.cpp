/*
 * Moves one album page between the overview's thumbnail sheet and a large page view, and handles
 * zoom, refit, grid and guide lines while the page is shown large. The view's buttons, zoom
 * window, scroll bars and guide-line frame are made on first use on the main form's page panel,
 * and made again when that panel is replaced. SetTab2 fits the page to the tab, moves its frame
 * onto the large sheet, paints its background, scales its elements by fResz / ThumbScale, draws
 * holes and lines, and queues decoding of the pages beside it. SetTab1 undoes this with ThumbScale
 * / (fResz × ZoomFactor); ResizePage and Zoom rescale in place by the ratio of the new scale to
 * the old. A count of running passes, and the album's ViewState, are shared by all of these.
 */
#include "pageview/page_view.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>

#include "album/album_pages.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/control_helpers.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "app/value_helpers.h"
#include "mainform/main_form.h"
#include "overview/overview.h"
#include "overview/overview_layout.h"
#include "overview/page_model.h"
#include "pageview/display_scale.h"
#include "pageview/grid.h"
#include "pageview/overlays.h"
#include "pageview/page_pass.h"
#include "platform/forms/forms.h"
#include "platform/forms/region.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/program_folder.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace pageview {

namespace {

constexpr int kButtonPx = 30;  // the row's buttons: width and height as designed
constexpr int kBarPx = 17;     // scroll bar thickness

// Depth of nested RenderPass scopes; Rendering() stays true until the outermost one ends, so a
// nested pass cannot clear it early.
int g_rendering = 0;
// The controls are owned here; g_controlsParent is the picPages they were made under, and the
// QPointer turns null once that widget is destroyed, which Controls() checks.
std::unique_ptr<ViewControls> g_controls;
QPointer<QWidget> g_controlsParent;

// Marks a render, zoom or refit under way for its scope.
struct RenderPass {
  RenderPass() { ++g_rendering; }
  ~RenderPass() { --g_rendering; }
};

// Rounds half to even before the cast, so 2.5 becomes 2 and 3.5 becomes 4.
int32_t R(double v) {
  return int32_t(vb::RoundHalfEven(v));
}

// The order of the row is shared by position with the captions, the tooltips,
// FitRequest::buttonWidthPx and PageFit::buttonLeftPx; reordering it means reordering all of them.
std::vector<vb::CommandButton*> Row(ViewControls& c) {
  return {c.cmdFirst, c.cmdPrevious, c.cmdNext,   c.cmdLast,   c.cmdPicture,
          c.cmdText,  c.cmdGrid,     c.cmdZoomIn, c.cmdZoomOut};
}

// A user command of the page view, unless a render is under way.
void Command(void (*f)()) {
  if (!Rendering()) f();
}

// Overview navigation handlers are dropped while a pass runs, as Command does for the view's own
// commands.
void Navigate(void (*f)()) {
  if (Rendering()) return;
  f();
}

// Index 0 is the margin line that DrawLines may hide; indexes 2 and 4 (Top, Bottom) are the
// horizontal ones. The lines stay visible themselves, and the frame's visibility decides whether
// they show.
void MakeLines() {
  ViewControls& c = *g_controls;
  c.frmLines = new vb::Frame("frmLines", mainform::Form().picPages);
  c.frmLines->BorderStyle(0);
  c.frmLines->BackColor(0xFFFFFF);
  c.frmLines->Visible(false);
  const char* tags[] = {"Margin", "Left", "Top", "Right", "Bottom"};
  for (int i = 0; i < 5; ++i) {
    c.linLine[size_t(i)] = new vb::Line("linLine", c.frmLines);
    c.linLine[size_t(i)]->Tag(QString::fromLatin1(tags[i]));
    c.linLine[size_t(i)]->BorderStyle(vb::vbBSDashDot);
    c.linLine[size_t(i)]->Visible(true);
  }
}

// frmLines over the whole interior of `page`.
void CoverPage(vb::PictureBox& page) {
  ViewControls& c = Controls();
  // The frame is reparented only when it sits on another page, so repeated covers of the same page
  // only move it.
  if (c.frmLines->Container() != &page) c.frmLines->Container(&page);
  MoveObject(*c.frmLines, 0, 0, R(page.ScaleWidth()), R(page.ScaleHeight()));
}

// Buttons and the zoom window go on picPages and the bars on picLargePage. g_controls must be set
// before MakeLines, which dereferences it.
ViewControls* MakeControls() {
  mainform::MainForm& w = mainform::Form();
  auto c = std::make_unique<ViewControls>();
  auto button = [&](const char* name) {
    auto* b = new vb::CommandButton(QString::fromLatin1(name), w.picPages);
    b->Style(vb::vbButtonGraphical);
    b->Move(0, 0, kButtonPx, kButtonPx);
    b->Visible(false);
    return b;
  };
  c->cmdFirst = button("cmdFirst");
  c->cmdPrevious = button("cmdPrevious");
  c->cmdNext = button("cmdNext");
  c->cmdLast = button("cmdLast");
  c->cmdPicture = button("cmdPicture");
  c->cmdText = button("cmdText");
  c->cmdGrid = button("cmdGrid");
  c->cmdZoomIn = button("cmdZoomIn");
  c->cmdZoomOut = button("cmdZoomOut");
  // The supplied button pictures; a caption where a picture is missing.
  const char* captions[] = {"|<", "<", ">", ">|", "P", "T", "#", "+", "-"};
  const TextTable& tx = Texts();
  const QString* tips[] = {&tx.frmBrenvix_cmdFirst_ToolTipText,   &tx.frmBrenvix_cmdPrevious_ToolTipText,
                           &tx.frmBrenvix_cmdNext_ToolTipText,    &tx.frmBrenvix_cmdLast_ToolTipText,
                           &tx.frmBrenvix_cmdPicture_ToolTipText, &tx.frmBrenvix_cmdText_ToolTipText,
                           &tx.frmBrenvix_cmdGrid_ToolTipText,    &tx.frmBrenvix_cmdZoomIn_ToolTipText,
                           &tx.frmBrenvix_cmdZoomOut_ToolTipText};
  const auto row = Row(*c);
  for (size_t i = 0; i < row.size(); ++i) {
    row[i]->ToolTipText(*tips[i]);
    // Looks for Buttons/<name>.png in the program folder, for example Buttons/cmdZoomIn.png; a
    // null image gives the button its caption instead.
    const QImage picture(vb::ProgramFile("Buttons/" + row[i]->Name() + ".png"));
    if (picture.isNull())
      row[i]->Caption(QString::fromLatin1(captions[i]));
    else
      row[i]->Picture(picture);
  }
  c->frmZoomWindow = new vb::Frame("frmZoomWindow", w.picPages);
  c->frmZoomWindow->ScaleMode(vb::vbPixels);  // the page frame's place in pixels, as in the sheet
  c->frmZoomWindow->BorderStyle(0);
  c->frmZoomWindow->Visible(false);
  c->HScroll1 = new vb::HScrollBar("HScroll1", w.picLargePage);
  c->HScroll1->Move(0, 0, 100, kBarPx);
  c->HScroll1->Visible(false);
  c->VScroll1 = new vb::VScrollBar("VScroll1", w.picLargePage);
  c->VScroll1->Move(0, 0, kBarPx, 100);
  c->VScroll1->Visible(false);

  c->cmdFirst->Events().Click = [](int) { Navigate(overview::cmdFirst_Click); };
  c->cmdPrevious->Events().Click = [](int) { Navigate(overview::cmdPrevious_Click); };
  c->cmdNext->Events().Click = [](int) { Navigate(overview::cmdNext_Click); };
  c->cmdLast->Events().Click = [](int) { Navigate(overview::cmdLast_Click); };
  c->cmdGrid->Events().Click = [](int) { Command(cmdGrid_Click); };
  c->cmdZoomIn->Events().Click = [](int) { Command(cmdZoomIn_Click); };
  c->cmdZoomOut->Events().Click = [](int) { Command(cmdZoomOut_Click); };
  // Shifts the page frame inside the zoom window by minus the bar values, so an H value of 120
  // moves the frame 120 pixels left. The Rendering check keeps bar changes made by the passes
  // themselves, such as the reset to 0, from moving the frame.
  auto scrolled = [](int) {
    if (Rendering()) return;
    overview::PageModel& m = overview::Model();
    const int p = album::Album().CurPage;
    if (!m.frmPage.IsLoaded(p)) return;
    m.frmPage(p).Move(-g_controls->HScroll1->Value(), -g_controls->VScroll1->Value());
  };
  c->HScroll1->Events().Change = c->HScroll1->Events().Scroll = scrolled;
  c->VScroll1->Events().Change = c->VScroll1->Events().Scroll = scrolled;
  g_controlsParent = w.picPages;
  g_controls = std::move(c);
  MakeLines();
  return g_controls.get();
}

// Clearing before drawing keeps the grid of the previous size from staying on the page.
void GridStep() {
  const settings::RunSettings& s = settings::Run();
  if (!s.GridOn) return;
  ClearGrid();
  DrawGrid(s.GridSizePx);
}

// The client area is an empty rectangle when the upcall is not set, and FitPage returns no fit
// when there is no room. Button widths go in by row position.
std::optional<PageFit> FitToTab() {
  const QRectF client = Up().TabClientArea ? Up().TabClientArea() : QRectF();
  const album::ProductSpecs& pr = album::Product();
  FitRequest r;
  r.clientWidthTw = client.width();
  r.clientHeightTw = client.height();
  r.width = pr.PageWidthUnits;
  r.height = pr.PageHeightUnits;
  ViewControls& c = Controls();
  r.buttonHeightPx = int(c.cmdFirst->Height());
  const auto row = Row(c);
  for (size_t i = 0; i < row.size(); ++i) r.buttonWidthPx[i] = int(row[i]->Width());
  return FitPage(r);
}

// picPages on the tab, the page view's sheet at the fitted size and the button row under it.
void PlaceFit(const PageFit& f) {
  mainform::MainForm& w = mainform::Form();
  // The pages panel is only placed on the tab when both upcalls exist.
  if (Up().TabClientArea && Up().PlacePagesPanel) CallUp(Up().PlacePagesPanel, Up().TabClientArea());
  w.picLargePage->setGeometry(0, 0, f.slideWidthPx, f.slideHeightPx);
  const auto row = Row(Controls());
  for (size_t i = 0; i < row.size(); ++i) row[i]->Move(f.buttonLeftPx[i], f.rowTopPx);
}

// The page's own background file: a numbered copy in the album folder first, else the
// product's library; "" when neither holds it.
QString BackgroundFile(int page, const QString& name) {
  // Only numbered background names are looked for in the album folder; every other name goes
  // straight to GetBGFile.
  if (overview::IsNumberedBackground(name)) {
    const QString own = album::AlbumFolder() + name;
    if (QFileInfo::exists(own)) return own;
  }
  return album::GetBGFile(page, name);
}

// The page's background at `size` pixels: its own picture, its paper colour, the
// album-wide picture or colour, in that order. A picture that cannot be found shows
// none (never the previous page's).
void RenderBackground(int page, QSize size, bool entering) {
  vb::PictureBox& frame = overview::Model().frmPage(page);
  const album::AlbumState& st = album::Album();
  const album::ProductSpecs& pr = album::Product();
  const vb::XmlNode root = st.oDOM.root();
  if (!root) return;
  const vb::XmlNode el = album::PageNode(root, page);
  // Outside the entering pass the frame first gets a fixed back colour, so a picture that cannot
  // be loaded leaves that colour showing. When the file cannot be found, an empty picture is set
  // and none is shown.
  auto picture = [&](const QString& name, bool mirrored) {
    if (!entering) frame.BackColor(RGB2VB("D6D3CE"));
    const QString file = BackgroundFile(page, name);
    // The decoder is given the target size, and the result is then scaled exactly to it without
    // keeping the aspect ratio, so the picture fills the frame; mirroring flips it left to right.
    QImage img = file.isEmpty() ? QImage() : imaging::LoadPicture(file, size);
    if (!img.isNull()) img = img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (mirrored && !img.isNull()) img = img.mirrored(true, false);
    frame.Picture(img);
  };
  // The page's own attributes win over the album root's, and a picture wins over a paper colour;
  // with none of the four set, the frame is left untouched.
  if (el && !el.attr("BACKGROUND").isEmpty()) {
    const QString name = el.attr("BACKGROUND");
    picture(name, overview::MirrorPageBackground(!pr.VersoFolder.isEmpty(), pr.SingleSided, page, name));
  } else if (el && !el.attr("PAPERCOLOR").isEmpty()) {
    frame.Picture(QImage());
    frame.BackColor(RGB2VB(el.attr("PAPERCOLOR")));
  } else if (!root.attr("BACKGROUND").isEmpty()) {
    const QString name = root.attr("BACKGROUND");
    picture(name, overview::MirrorAlbumBackground(st.PageType, pr.SingleSided, page, name));
  } else if (!root.attr("PAPERCOLOR").isEmpty()) {
    frame.Picture(QImage());
    frame.BackColor(RGB2VB(root.attr("PAPERCOLOR")));
  }
}

// Fitted twips times zoom over twips per pixel: FitWidthTw 9000 at zoom 2 with 15 twips per pixel
// gives 1200 pixels.
QSize BackgroundPx() {
  const double z = State().ZoomFactor;
  return {R(State().FitWidthTw * z / vb::TwipsPerPixelX), R(State().FitHeightTw * z / vb::TwipsPerPixelY)};
}

// The page frame at the fitted size times the zoom, the zoom window and the bars.
void LayOutZoomWindow(vb::PictureBox& frame) {
  ViewControls& c = Controls();
  mainform::MainForm& w = mainform::Form();
  const int pw = w.picLargePage->width(), ph = w.picLargePage->height();
  const ZoomLayout z = LayOutZoom(pw, ph, State().ZoomFactor, kBarPx, kBarPx);
  c.frmZoomWindow->Container(w.picLargePage);
  c.frmZoomWindow->Move(0, 0, z.windowWidth, z.windowHeight);
  frame.Container(c.frmZoomWindow);
  frame.Move(0, 0, z.frameWidth, z.frameHeight);
  c.HScroll1->Move(0, z.windowHeight, z.windowWidth, kBarPx);
  c.VScroll1->Move(z.windowWidth, 0, kBarPx, z.windowHeight);
  auto set = [](vb::ScrollBar& b, const ScrollFigures& f) {
    b.Value(0);
    b.Max(f.max);
    b.SmallChange(f.smallChange);
    b.LargeChange(f.largeChange);
  };
  set(*c.HScroll1, z.h);
  set(*c.VScroll1, z.v);
  c.frmZoomWindow->Visible(true);
  c.HScroll1->Visible(true);
  c.VScroll1->Visible(true);
  c.frmZoomWindow->ZOrder(0);
  c.HScroll1->ZOrder(0);
  c.VScroll1->ZOrder(0);
  // The corner square is made again when it is missing or belongs to an older picLargePage.
  if (!c.barCorner || c.barCorner->parentWidget() != w.picLargePage) {
    delete c.barCorner;
    c.barCorner = new QWidget(w.picLargePage);
    c.barCorner->setAutoFillBackground(true);
  }
  c.barCorner->setGeometry(z.windowWidth, z.windowHeight, kBarPx, kBarPx);
  c.barCorner->show();
  c.barCorner->raise();
}

// The frame is put back on picLargePage before the window is hidden and reparented, so it does not
// go along with the window.
void TakeDownZoomWindow(vb::PictureBox* frame) {
  ViewControls& c = Controls();
  mainform::MainForm& w = mainform::Form();
  if (frame) frame->Container(w.picLargePage);
  c.frmZoomWindow->Visible(false);
  c.frmZoomWindow->Container(w.picPages);
  c.VScroll1->Visible(false);
  c.HScroll1->Visible(false);
  if (c.barCorner) c.barCorner->hide();
  c.HScroll1->Max(0);
  c.VScroll1->Max(0);
}

// The page pass in place (zoom, refit) and the grid after it: background, elements,
// holes and guide lines at the page frame's new size.
void RescaleInPlace(vb::Trap& t, int page, float ratio, int line) {
  vb::PictureBox& frame = overview::Model().frmPage(page);
  t(line, [&] { RenderBackground(page, BackgroundPx(), false); });
  t(line, [&] { RescaleElements(page, ratio, false); });
  t(line, [&] {
    if (!album::Product().AlbumFormat.contains("POSTER")) overview::DrawHoles(page);
  });
  t(line, [&] {
    CoverPage(frame);
    DrawLines();
  });
  t(line + 1, [&] { GridStep(); });
}

}  // namespace

ViewState& State() {
  return album::View();
}

bool Rendering() {
  return g_rendering > 0;
}

// The controls are made again when there are none, when their parent is gone, or when the form's
// picPages is another widget. reset() frees only the struct because the old window owned the
// widgets. frmLines is remade on its own when it was destroyed.
ViewControls& Controls() {
  if (!g_controls || !g_controlsParent || g_controlsParent != mainform::Form().picPages) {
    g_controls.reset();  // the old window owned the controls
    MakeControls();
  }
  if (!g_controls->frmLines) MakeLines();
  return *g_controls;
}

// Lays out the lines at the frame's size and cuts the frame's window region down to one-pixel
// strips along them, so it shows only along the lines. A hidden margin line adds no strip.
void DrawLines() {
  vb::Trap t("frmBrenvix:DrawLines");
  ViewControls& c = Controls();
  vb::Frame& f = *c.frmLines;
  const album::AlbumState& st = album::Album();
  const album::ProductSpecs& pr = album::Product();
  t(1, [&] { f.Visible(false); });
  const GuideLines g =
      LayGuideLines(st.CurPage, pr.SingleSided, ShowsMarginLine(st.PageType, pr.AlbumFormat, st.CoverType),
                    pr.BindMarginMM, pr.PrintWidthMM, pr.PrintHeightMM, f.Width(), f.Height());
  vb::RegionBuilder region;
  for (size_t i = 0; i < 5; ++i) {
    vb::Line& l = *c.linLine[i];
    if (i == 0) l.Visible(g.showMargin);
    if (i == 0 && !g.showMargin) continue;
    const QLineF& e = g.line[i];
    l.SetEnds(e.x1(), e.y1(), e.x2(), e.y2());
    // Margin, Left and Right run vertically; Top and Bottom run horizontally, as in the tags set
    // by MakeLines.
    const bool vertical = i != 2 && i != 4;
    auto px = [](double tw, int per, double plus) { return int(vb::RoundHalfEven(tw / per + plus)); };
    const int tx = vb::TwipsPerPixelX, ty = vb::TwipsPerPixelY;
    QPolygon p;
    // A vertical line at 1500 twips with 15 twips per pixel gets the strip from x = 100 to 101; a
    // horizontal line gets a strip one pixel deep in the same way.
    if (vertical)
      p << QPoint(px(e.x1(), tx, 0), px(e.y1(), ty, 0)) << QPoint(px(e.x1(), tx, 1), px(e.y1(), ty, 0))
        << QPoint(px(e.x2(), tx, 1), px(e.y2(), ty, 0)) << QPoint(px(e.x2(), tx, 0), px(e.y2(), ty, 0));
    else
      p << QPoint(px(e.x1(), tx, 0), px(e.y1(), ty, 0)) << QPoint(px(e.x1(), tx, 0), px(e.y1(), ty, 1))
        << QPoint(px(e.x2(), tx, 0), px(e.y2(), ty, 1)) << QPoint(px(e.x2(), tx, 0), px(e.y2(), ty, 0));
    region.AddPolygon(p);
  }
  t(10, [&] { vb::SetWindowRgn(&f, region.Build()); });
  t(11, [&] {
    f.ZOrder(0);
    f.Visible(true);
  });
}

void PutHolesLinesOnTop() {
  overview::PutHolesOnTop();
  // The lines are raised only while shown, so hidden lines are not brought forward.
  if (g_controls && g_controls->frmLines && g_controls->frmLines->Visible()) g_controls->frmLines->ZOrder(0);
}

// Widgets are deleted only while their parent still exists, since otherwise they went with it;
// frmLines is deleted through its pointer only while it still exists.
void ResetPageView() {
  ForgetDecodedAhead();
  State() = ViewState();
  if (g_controls && g_controlsParent) {
    for (auto* b : Row(*g_controls)) delete b;
    delete g_controls->frmZoomWindow;
    delete g_controls->HScroll1;
    delete g_controls->VScroll1;
  }
  if (g_controls && g_controls->frmLines) delete g_controls->frmLines.data();
  g_controls.reset();
  g_controlsParent = nullptr;
}

// Only a loaded page from 1 up is entered. With no fit, the page only becomes current and the
// sheets are shown again.
void SetTab2(int page) {
  vb::Trap t("frmBrenvix:SetTab2");
  overview::PageModel& m = overview::Model();
  if (page < 1 || !m.frmPage.IsLoaded(page)) return;
  RenderPass busy;
  mainform::MainForm& w = mainform::Form();
  // Hiding the page area would make Qt walk every overview page's controls (they stay in
  // it, on the hidden overview sheet): it is only hidden when it holds the focus, which
  // the hide moves on; otherwise it is repainted whole once the page is in place.
  QWidget* focus = QApplication::focusWidget();
  const bool hideArea = focus && w.picPages->isAncestorOf(focus);
  t(1, [&] {
    w.picStyles->hide();
    if (hideArea) w.picPages->hide();
    w.vsbPage->hide();  // the overview's scroll bar
  });
  const auto fit = FitToTab();
  if (!fit) {  // no room: the page only becomes the current one
    album::SetCurPage(page);
    w.picSlidePage->show();
    w.picPages->show();
    return;
  }
  // The fit and zoom 1 must be stored before the background is painted, since BackgroundPx reads
  // them.
  State().fResz = fit->fResz;
  State().FitWidthTw = fit->fitWidthTw;
  State().FitHeightTw = fit->fitHeightTw;
  State().ZoomFactor = 1;
  State().Page = page;
  t(2, [&] { PlaceFit(*fit); });
  vb::PictureBox& frame = m.frmPage(page);
  // Slot 0 takes the page's overview place, which SetTab1 later uses as the size and place to
  // return the frame to.
  t(3, [&] { m.frmPage(0).Move(frame.Left(), frame.Top()); });
  // The page leaves the overview's sheet for the page view's, and the overview's sheet
  // stays hidden until the return to the overview.
  t(4, [&] {
    w.picSlidePage->hide();
    frame.Container(w.picLargePage);
    w.picLargePage->show();
    frame.Move(0, 0, fit->slideWidthPx, fit->slideHeightPx);
    frame.Enabled(true);
    frame.ZOrder(0);
  });
  t(6, [&] {
    const album::ProductSpecs& pr = album::Product();
    mainform::SetPageTabCaption(
        PageTabCaption(Texts().modGlobal_sPage, page, m.frmPage.Count() - 1, pr.SingleSided));
  });
  t(7, [&] { RenderBackground(page, BackgroundPx(), true); });
  // Thumbnail twips times fResz / ThumbScale: with ThumbScale 0.2 and fResz 0.6, every element
  // becomes three times its overview size.
  t(12, [&] { RescaleElements(page, State().fResz / album::Plan().ThumbScale, true); });
  album::SetCurPage(page);
  t(9, [&] {
    if (!album::Product().AlbumFormat.contains("POSTER")) overview::DrawHoles(page);
  });
  t(10, [&] {
    CoverPage(frame);
    DrawLines();
  });
  t(13, [&] {
    // The area is shown again when it was hidden for the focus, and otherwise repainted whole.
    if (w.picPages->isHidden())
      w.picPages->show();
    else
      w.picPages->update();
    for (auto* b : Row(Controls())) b->Visible(true);
  });
  t(11, [&] { GridStep(); });
  // The pages beside it are decoded while the user looks at this one, once it is
  // painted: the decoding would hold up its painting.
  vb::AfterPendingPaints([page] {
    // Decoding runs only if the page is still the one shown large when the callback comes, so a
    // page left before then is not decoded around.
    if (album::PageShownLarge() == page) DecodeAhead(page, State().fResz / album::Plan().ThumbScale);
  });
}

// A page shown large is painted at the view's zoomed size, and any other page at the size of slot
// 0.
void PaintBackground(int page) {
  overview::PageModel& m = overview::Model();
  if (page < 1 || !m.frmPage.IsLoaded(page)) return;
  if (album::PageShownLarge() == page) {
    RenderBackground(page, BackgroundPx(), false);
  } else {
    const QSize thumb(R(m.frmPage(0).Width()), R(m.frmPage(0).Height()));
    RenderBackground(page, thumb, false);
  }
}

// This works even when the page is not loaded: only the frame steps are skipped, and the controls
// are still hidden.
void SetTab1(int page) {
  vb::Trap t("frmBrenvix:SetTab1");
  RenderPass busy;
  overview::PageModel& m = overview::Model();
  mainform::MainForm& w = mainform::Form();
  const bool loaded = page >= 1 && m.frmPage.IsLoaded(page);
  vb::PictureBox* frame = loaded ? &m.frmPage(page) : nullptr;
  t(2, [&] {
    // The zoom window is taken down when zoomed, or when it is still visible at zoom 1.
    if (State().ZoomFactor > 1 || Controls().frmZoomWindow->Visible()) TakeDownZoomWindow(frame);
  });
  if (frame) {
    t(3, [&] {
      const vb::PictureBox& slot = m.frmPage(0);
      frame->Container(w.picSlidePage);
      frame->Move(slot.Left(), slot.Top(), slot.Width(), slot.Height());
    });
    t(4, [&] {
      ClearGrid();
      const QSize thumb(R(m.frmPage(0).Width()), R(m.frmPage(0).Height()));
      RenderBackground(page, thumb, true);
    });
    t(5, [&] { frame->Enabled(false); });
  }
  t(6, [&] {
    for (auto* b : Row(Controls())) b->Visible(false);
    w.picLargePage->hide();
    Controls().frmLines->Visible(false);
    Controls().frmLines->Container(w.picPages);
    if (loaded && m.frmHoles.IsLoaded(page) && !album::Product().AlbumFormat.contains("POSTER"))
      m.frmHoles(page).Visible(false);
  });
  // The sheet and the page area go back to the overview's layout.
  t(7, [&] {
    CallUp(Up().ArrangePages, page);
    w.vsbPage->show();
  });
  // The return runs only for the page that was entered, and never divides by zero. With ThumbScale
  // 0.2, fResz 0.6 and zoom 2 the ratio is 0.2 / 1.2, about 0.167.
  if (frame && State().Page == page && State().fResz != 0 && State().ZoomFactor != 0)
    t(8, [&] { ReturnElements(page, album::Plan().ThumbScale / (State().fResz * State().ZoomFactor)); });
  State().ZoomFactor = 1;
  State().Page = 0;
}

void TabStrip1_Click() {
  vb::Trap t("frmBrenvix:TabStrip1_Click");
  if (Rendering()) return;
  mainform::MainForm& w = mainform::Form();
  const int page = album::Album().CurPage;
  // Choosing tab2 with no current page selects tab1 again. Entering when a page is already large,
  // or leaving when none is, does nothing.
  const bool toPage = w.SelectedTabKey() == "tab2";
  const bool shown = album::PageShownLarge() != 0;
  if (toPage) {
    if (page < 1) {
      w.SelectTab(1);
      return;
    }
    if (shown) return;
    // Held changes are committed before either pass moves the page.
    CallUp(Up().CommitHeld);
    vb::BusyScope busy;
    SetTab2(page);
    // The commands of the overview wait until the page goes back.
    t(1, [&] { w.ShowCommandStates(); });
  } else {
    if (!shown) return;
    CallUp(Up().CommitHeld);
    vb::BusyScope busy;
    SetTab1(album::PageShownLarge());
    w.picSlidePage->show();  // the overview's sheet, hidden while pages were shown large
    if (settings::Run().ShowStyles) w.picStyles->show();
    t(2, [&] { w.ShowCommandStates(); });
  }
}

void ResizePage() {
  vb::Trap t("frmBrenvix:ResizePage");
  const int page = album::Album().CurPage;
  overview::PageModel& m = overview::Model();
  if (page < 1 || page != album::PageShownLarge() || !m.frmPage.IsLoaded(page) || State().fResz == 0 ||
      Rendering())
    return;
  const auto fit = FitToTab();
  if (!fit) return;  // an empty tab: keep the old scale until there is room
  RenderPass busy;
  // No key or command runs while the page is refitted.
  vb::BusyScope refitting;
  CallUp(Up().CommitHeld);
  // The ratio is from the old fit to the new: an fResz going from 0.6 to 0.75 scales the elements
  // by 1.25. The zoom factor is kept.
  const float ratio = fit->fResz / State().fResz;
  vb::PictureBox& frame = m.frmPage(page);
  // The pane layout that called this has put every page frame, this one too, at its
  // slot's place: that is where the page returns to.
  t(6, [&] { m.frmPage(0).Move(frame.Left(), frame.Top()); });
  State().fResz = fit->fResz;
  State().FitWidthTw = fit->fitWidthTw;
  State().FitHeightTw = fit->fitHeightTw;
  t(7, [&] { PlaceFit(*fit); });
  t(8, [&] {
    frame.Move(0, 0, fit->slideWidthPx, fit->slideHeightPx);
    frame.Enabled(true);
    frame.ZOrder(0);
  });
  // When zoomed, the zoom window is laid out again for the new sheet size.
  if (State().ZoomFactor > 1) t(9, [&] { LayOutZoomWindow(frame); });
  RescaleInPlace(t, page, ratio, 10);
}

void Zoom(float f) {
  vb::Trap t("frmBrenvix:Zoom");
  const int page = album::Album().CurPage;
  overview::PageModel& m = overview::Model();
  if (page < 1 || !m.frmPage.IsLoaded(page)) return;
  RenderPass busy;
  vb::BusyScope zooming;
  mainform::MainForm& w = mainform::Form();
  t(2, [&] { CallUp(Up().CommitHeld); });
  // Elements are already at the old zoom, so the pass scales by `f` alone. At zoom 1 or below, the
  // frame fills picLargePage.
  State().ZoomFactor *= f;
  vb::PictureBox& frame = m.frmPage(page);
  t(3, [&] {
    if (State().ZoomFactor > 1) {
      LayOutZoomWindow(frame);
    } else {
      TakeDownZoomWindow(&frame);
      frame.Move(0, 0, w.picLargePage->width(), w.picLargePage->height());
    }
  });
  RescaleInPlace(t, page, f, 6);
}

void cmdZoomIn_Click() {
  // Zoom goes 1, 2, 4 and back down the same steps, so it stays between 1 and 4.
  if (State().ZoomFactor < 4) Zoom(2);
}

void cmdZoomOut_Click() {
  if (State().ZoomFactor > 1) Zoom(0.5f);
}

// The grid is drawn only when it was off before the toggle, and the new state is stored as
// Snap2Grid.
void cmdGrid_Click() {
  vb::Trap t("frmBrenvix:cmdGrid_Click");
  settings::RunSettings& s = settings::Run();
  t(1, [&] { ClearGrid(); });
  t(2, [&] {
    if (!s.GridOn) DrawGrid(s.GridSizePx);
  });
  s.GridOn = !s.GridOn;
  t(4, [&] { settings::StoreBool(settings::Settings(), "Snap2Grid", s.GridOn); });
}

}  // namespace pageview
