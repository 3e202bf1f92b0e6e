/*
 * Turns the main window's sizes into places for its panes. PaneFromRatios gives picResize's size
 * from stored ratios; LayoutPanes places tree, splitters, thumbnail list and tab strip from it and
 * returns the new ratios to store. TabClient gives the strip's inner box, which LayoutPages splits
 * into page area, scroll bar and page slots. No function keeps state; the window carries results
 * between calls.
 */
#include "shell/layout.h"

#include "platform/vb.h"

namespace shell {

PaneSize PaneFromRatios(double SW, double SH, double widthRatio, double heightRatio) {
  // CLng rounds: ratio 0.3 of 12000 gives 3600.
  return {static_cast<double>(vb::CLng(widthRatio * SW)), static_cast<double>(vb::CLng(heightRatio * SH))};
}

PaneLayout LayoutPanes(const PaneInput& in) {
  PaneLayout o;
  o.W = in.W < kMinPaneWidth ? kMinPaneWidth : in.W;
  o.H = in.H < kMinPaneHeight ? kMinPaneHeight : in.H;
  const double W = o.W, H = o.H, TB = in.TB, SW = in.SW, SH = in.SH;
  o.FT1 = {0, 0, W, H};
  o.lblResizeH = {0, TB + H, W, kSplitter};
  o.IkThumb1 = in.IkThumb1;
  // The list fills the room below the splitter only when there is some; otherwise it keeps its
  // current box.
  if (TB + H + kSplitter < SH) o.IkThumb1 = {0, TB + H + kSplitter, W, SH - TB - H - kSplitter};
  o.lblResizeV = {W, TB, kSplitter, SH - TB};
  o.leftVisible = in.ShowThumbnails;
  // Skipped while a horizontal resize is under way or when no room is left right of the splitter.
  if (W + kSplitter < SW && !in.ResizingH) {
    o.rightArea = true;
    if (in.ShowThumbnails)
      o.TabStrip1 = {W + kSplitter, TB, SW - W - kSplitter, SH - TB};
    else
      o.TabStrip1 = {0, TB, SW, SH - TB};
  }
  // A zero size stores no ratio, avoiding a division by zero; W 3000 of SW 12000 gives 0.25.
  if (SW > 0) {
    o.storeWidthRatio = true;
    o.WidthRatio = W / SW;
  }
  if (SH > 0) {
    o.storeHeightRatio = true;
    o.HeightRatio = H / SH;
  }
  return o;
}

Box TabClient(const Box& t) {
  // A strip at (100, 200, 6000, 4000) gives (130, 560, 5940, 3610).
  return {t.Left + kTabBorder, t.Top + kTabRow, t.Width - 2 * kTabBorder, t.Height - kTabRow - kTabBorder};
}

PagesLayout LayoutPages(const PagesInput& in) {
  PagesLayout o;
  const Box& c = in.client;
  o.picPages = in.picPages;
  if (in.ShowStyles) {
    if (c.Width - in.picStylesWidth > 0) o.picPages = {c.Left, c.Top, c.Width - in.picStylesWidth, c.Height};
  } else {
    o.picPages = c;
  }
  const double innerW = o.picPages.Width / in.TwipsPerPixelX;
  const double innerH = o.picPages.Height / in.TwipsPerPixelY;
  if (innerW - in.vsbPageWidth > 0) {
    o.vsbPlaced = true;
    o.vsbPage = {innerW - in.vsbPageWidth, 0, in.vsbPageWidth, innerH};
  }
  if (in.W0 == 0) return o;
  // innerW 817, scroll bar 17 and W0 200 give 800/200 = 4 columns.
  const int n = vb::CLng(innerW - in.vsbPageWidth) / vb::CLng(in.W0);
  if (n < 1) return o;
  o.columns = n;
  // Index 0 is the template, so pages run 1 to N-1; with 4 columns page 6 sits at column 1, row 1.
  for (int i = 1; i <= in.N - 1; ++i) {
    const int x = vb::CLng(((i - 1) % n) * in.W0);
    const int y = vb::CLng(((i - 1) / n) * in.H0);
    o.optPage.push_back({x, y});
    o.frmPage.push_back({x + kSlotPicX, y + kSlotPicY});
  }
  o.sheetWidth = vb::CLng(n * in.W0);
  // N 9 (8 pages) in 4 columns gives (9-2)/4+1 = 2 rows.
  o.sheetHeight = vb::CLng(((in.N - 2) / n + 1) * in.H0);
  o.vsbMax = vb::CLng(o.sheetHeight - innerH);
  if (o.vsbMax < 0 || in.N <= 1) {  // without pages there is nothing to scroll
    o.vsbMax = 0;
    o.vsbEnabled = false;
  } else {
    o.vsbEnabled = true;
    o.vsbSmallChange = vb::CLng(in.H0);
    o.vsbLargeChange = vb::CLng(innerH);
  }
  return o;
}

Box StylesStrip(const Box& client, const Box& picPages, double picStylesWidth) {
  return {client.Left + picPages.Width, client.Top, picStylesWidth, client.Height};
}

bool StyleScrollBar(const Box& picStyles, const Box& picPages, double vsbStyleWidthPx, int tppx, int tppy,
                    Box* out) {
  const double diff = picStyles.Width / tppx - vsbStyleWidthPx;
  if (diff <= 0) return false;
  *out = {diff, 0, vsbStyleWidthPx, picPages.Height / tppy};
  return true;
}

ThumbGrid ArrangeThumbGrid(double thumbWidth, double thumbHeight, double W0, double H0, int tppx, int tppy) {
  ThumbGrid g;
  // A zero slot size leaves 0, meaning unchanged.
  if (W0 != 0) g.columns = vb::CLng(thumbWidth / (W0 * tppx));
  if (H0 != 0) g.rows = vb::CLng(thumbHeight / (H0 * tppy));
  return g;
}

}  // namespace shell
