// The main window's layout: panes, splitters, the slot grid of the album overview.

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QToolBar>

#include "album/page_plan.h"
#include "app/settings_table.h"
#include "overview/overview.h"
#include "pageview/page_view.h"
#include "platform/forms/units.h"
#include "platform/vb_error.h"
#include "shell/frm_brenvix.h"
#include "shell/layout.h"
#include "shell/shell_state.h"
#include "styles/frm_style_standard.h"
#include "styles/style_strip.h"

namespace shell {

namespace {
constexpr double kTw = 15;  // twips per pixel
// Rounds twips to whole pixels at 15 twips each, so 4935 twips gives 329 px.
int Px(double twips) {
  return vb::RoundPx(twips / kTw);
}
}  // namespace

// Converts the window's pixel size to twips. The height leaves out the menu bar: a 600 px window
// under a 20 px menu bar is 8700 twips high.
double frmBrenvix::ScaleWidth() const {
  return width() * kTw;
}
double frmBrenvix::ScaleHeight() const {
  return (height() - MenuBar->height()) * kTw;
}
double frmBrenvix::ToolbarHeight() const {
  return Toolbar1->height() * kTw;
}

// Box tops count from below the menu bar, so the bar's pixel height is added after conversion. A
// Top of 600 twips lands 40 px under it.
void frmBrenvix::Place(QWidget* w, const Box& b) {
  const int y0 = MenuBar->height();
  w->setGeometry(Px(b.Left), y0 + Px(b.Top), Px(b.Width), Px(b.Height));
}

void frmBrenvix::resizeEvent(QResizeEvent*) {
  // The menu bar and toolbar are sized first because Form_Resize and picResize_Resize read their
  // heights through ScaleHeight and ToolbarHeight.
  MenuBar->setGeometry(0, 0, width(), MenuBar->sizeHint().height());
  Toolbar1->setGeometry(0, MenuBar->height(), width(), Toolbar1->sizeHint().height());
  Form_Resize();
}

void frmBrenvix::Form_Resize() {
  // Failures here are ignored.
  vb::Trap::Quiet([&] {
    // The pane size comes from the window size and the stored width and height ratios. A result
    // equal to the current pane skips the relayout.
    const SettingsContext ctx = Settings();
    const PaneSize p = PaneFromRatios(ScaleWidth(), ScaleHeight(), ReadRatio(ctx, "WidthRatio"),
                                      ReadRatio(ctx, "HeightRatio"));
    if (p.W == 0 && p.H == 0) return;  // only moved: nothing is laid out
    if (p.W == paneW_ && p.H == paneH_) return;
    paneW_ = p.W;
    paneH_ = p.H;
    picResize_Resize();
  });
}

void frmBrenvix::picResize_Resize() {
  vb::Trap t("frmBrenvix:picResize_Resize");
  const RunSettings& s = Run();
  const double SW = ScaleWidth(), SH = ScaleHeight(), TB = ToolbarHeight();
  PaneInput in;
  in.SW = SW;
  in.SH = SH;
  in.TB = TB;
  in.W = paneW_;
  in.H = paneH_;
  in.ShowThumbnails = s.ShowThumbnails;
  in.ResizingH = ResizingH;
  in.IkThumb1 = thumb_;
  // The pane size that LayoutPanes returns is written back, so the next drag or resize starts from
  // what was actually laid out.
  const PaneLayout l = LayoutPanes(in);
  paneW_ = l.W;
  paneH_ = l.H;
  t(1, [&] { Place(picResize, {0, TB, l.W, l.H}); });
  t(2, [&] { FT1->setGeometry(0, 0, Px(l.W), Px(l.H)); });
  t(3, [&] { Place(lblResizeH, l.lblResizeH); });
  t(4, [&] {
    thumb_ = l.IkThumb1;
    Place(IkThumb1, l.IkThumb1);
  });
  t(5, [&] { Place(lblResizeV, l.lblResizeV); });
  // Without a right area, the tab strip, styles and pages stay where they were. The thumbnail grid
  // and the ratios are still handled.
  if (l.rightArea) {
    t(7, [&] {
      for (QWidget* w : {FT1, IkThumb1, static_cast<QWidget*>(lblResizeH), static_cast<QWidget*>(lblResizeV),
                         static_cast<QWidget*>(picResize)})
        w->setVisible(s.ShowThumbnails);
      tab_ = l.TabStrip1;
      Place(TabStrip1, l.TabStrip1);
      TabStrip1Tabs->setGeometry(0, 0, TabStrip1->width(), Px(kTabRow));
      // Each tab is the strip's width / (number of tabs + 1) wide.
      const int tabWidth = TabStrip1->width() / (TabStrip1Tabs->count() + 1);
      TabStrip1Tabs->setStyleSheet(QString("QTabBar::tab { width: %1px; }").arg(tabWidth));
    });
    t(8, [&] {
      if (album::PageShownLarge() == 0 && s.ShowStyles) picStyles->show();
    });
    t(9, [&] { ArrangePages(); });
    // These are read after step 9, so they see the pages_ that ArrangePages just set, and the
    // styles strip is placed beside the new page area.
    const Box client = TabClient(tab_);
    const Box pages = pages_;
    const Box styles = StylesStrip(client, pages, stylesW_);
    t(10, [&] {
      Place(picStyles, styles);
      picStyles->raise();
    });
    t(11, [&] {
      Box bar;
      // The style scroll bar moves only when StyleScrollBar yields a place for it.
      if (StyleScrollBar(styles, pages, vsbStyle->sizeHint().width(), vb::TwipsPerPixelX, vb::TwipsPerPixelY,
                         &bar))
        vsbStyle->setGeometry(vb::RoundPx(bar.Left), 0, vb::RoundPx(bar.Width), vb::RoundPx(bar.Height));
    });
    t(12, [&] {
      styles::ArrangeStyles(styles::MainStrip());
      if (album::PageShownLarge() != 0) pageview::ResizePage();
    });
  }
  t(13, [&] { ArrangeThumbs(); });
  t(14, [&] {
    const SettingsContext ctx = Settings();
    if (l.storeWidthRatio) Store(ctx, "WidthRatio", RatioText(l.WidthRatio));
    if (l.storeHeightRatio) Store(ctx, "HeightRatio", RatioText(l.HeightRatio));
  });
}

void frmBrenvix::ArrangeThumbs() {
  vb::Trap t("frmBrenvix:ArrangeThumbs");
  t(1, [&] {
    // A zero column or row count leaves the thumbnail control's current value in place.
    const ThumbGrid g = ArrangeThumbGrid(thumb_.Width, thumb_.Height, album::Plan().SlotWidth,
                                         album::Plan().SlotHeight, vb::TwipsPerPixelX, vb::TwipsPerPixelY);
    if (g.columns) IkThumb1->setProperty("Columns", g.columns);
    if (g.rows) IkThumb1->setProperty("Rows", g.rows);
  });
}

void frmBrenvix::ArrangePages(int returning) {
  vb::Trap t("frmBrenvix:ArrangePages");
  PagesInput in;
  in.client = TabClient(tab_);
  in.ShowStyles = Run().ShowStyles;
  in.picStylesWidth = stylesW_;
  in.picPages = pages_;
  in.vsbPageWidth = vsbPage->sizeHint().width();
  const album::PagePlan& plan = album::Plan();
  in.W0 = plan.SlotWidth;
  in.H0 = plan.SlotHeight;
  in.N = plan.PageSlots;
  in.TwipsPerPixelX = vb::TwipsPerPixelX;
  in.TwipsPerPixelY = vb::TwipsPerPixelY;
  const PagesLayout o = LayoutPages(in);
  t(1, [&] {
    pages_ = o.picPages;
    Place(picPages, o.picPages);
    picPages->raise();
  });
  t(2, [&] {
    if (o.vsbPlaced)
      vsbPage->setGeometry(vb::RoundPx(o.vsbPage.Left), 0, vb::RoundPx(o.vsbPage.Width),
                           vb::RoundPx(o.vsbPage.Height));
  });
  // With no columns there is nothing to place, so the slots, the sheet and the scroll bar keep
  // their previous state.
  if (o.columns == 0) return;
  t(4, [&] { overview::PlaceSlots(o.optPage, o.frmPage, returning); });
  t(5, [&] { picSlidePage->resize(o.sheetWidth, o.sheetHeight); });
  t(6, [&] {
    // The sheet returns to the top together with the scroll value before the new maximum is set,
    // so the two agree.
    vsbPage->setValue(0);
    picSlidePage->move(picSlidePage->x(), 0);
    vsbPage->setMaximum(o.vsbMax);
  });
  t(7, [&] {
    vsbPage->setEnabled(o.vsbEnabled);
    if (o.vsbEnabled) {
      vsbPage->setSingleStep(o.vsbSmallChange);
      vsbPage->setPageStep(o.vsbLargeChange);
    }
  });
}

void frmBrenvix::lblResizeH_Drag(double dy) {
  // ResizingH is raised only for the relayout this drag causes, so LayoutPanes sees a horizontal
  // splitter move. The vertical drag leaves it false.
  ResizingH = true;
  paneH_ += dy;
  picResize_Resize();
  ResizingH = false;
}

void frmBrenvix::lblResizeV_Drag(double dx) {
  paneW_ += dx;
  picResize_Resize();
}

bool frmBrenvix::eventFilter(QObject* o, QEvent* e) {
  if (o == lblResizeH || o == lblResizeV) {
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseMove &&
        e->type() != QEvent::MouseButtonRelease)
      return false;
    auto* me = static_cast<QMouseEvent*>(e);
    const bool h = o == lblResizeH;
    if (e->type() == QEvent::MouseButtonPress) {
      if (h) ResizingH = true;
      // A press records the pointer position and the pane size. Each move then sets the pane to
      // that size plus the distance since the press times 15, so a 10 px drag down from 2055 gives
      // 2205 twips, however many moves came between.
      dragFrom_ = h ? me->globalPosition().toPoint().y() : me->globalPosition().toPoint().x();
      dragPane_ = h ? paneH_ : paneW_;
      return true;
    }
    // A move with no button held falls through to return false and passes on without a relayout.
    if (e->type() == QEvent::MouseMove && me->buttons()) {
      const int now = h ? me->globalPosition().toPoint().y() : me->globalPosition().toPoint().x();
      (h ? paneH_ : paneW_) = dragPane_ + (now - dragFrom_) * kTw;
      picResize_Resize();
      return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
      if (h) ResizingH = false;
      return true;
    }
    return false;
  }
  // Key preview: every key pressed in this window reaches Form_KeyDown first.
  if (e->type() == QEvent::KeyPress && o->isWidgetType()) {
    auto* w = static_cast<QWidget*>(o);
    // Only the focused widget, or the window itself when nothing has focus, passes the key on, so
    // each keystroke reaches Form_KeyDown for one object. Keys that map to code 0 are skipped.
    if (w->window() == this &&
        (w == QApplication::focusWidget() || (!QApplication::focusWidget() && w == this))) {
      auto* ke = static_cast<QKeyEvent*>(e);
      int code = vb::KeyCodeFromQt(ke->key());
      if (code) Form_KeyDown(code, vb::ShiftFromQt(ke->modifiers()));
    }
  }
  // Key events, and every event that is not on the splitters, still go on to their target after
  // Form_KeyDown.
  return QWidget::eventFilter(o, e);
}

}  // namespace shell
