#pragma once
// The main window's pane arithmetic: where the folder tree, the splitters, the
// thumbnail list, the tab strip, the page area and the style strip go, and the grid
// of page slots of the album overview. Pure functions over twips and pixels; the
// window applies the results.

#include <QPoint>

#include <vector>

namespace shell {

struct Box {
  double Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const Box&) const = default;
};

constexpr double kMinPaneWidth = 1500;  // twips
constexpr double kMinPaneHeight = 500;
constexpr double kSplitter = 100;  // thickness of both splitters
constexpr double kTabRow = 360;    // height of the tab strip's row of tabs
constexpr double kTabBorder = 30;  // the tab strip's frame around its client area
constexpr int kSlotPicX = 6;       // a page picture's offset inside its slot, pixels
constexpr int kSlotPicY = 7;

// picResize's new size from the stored ratios; both 0 (a minimised window) means
// it is only moved, which lays nothing out.
struct PaneSize {
  double W = 0, H = 0;
};
PaneSize PaneFromRatios(double SW, double SH, double widthRatio, double heightRatio);

struct PaneInput {
  double SW = 0, SH = 0, TB = 0;  // inner size of the window, toolbar height
  double W = 0, H = 0;            // size of picResize
  bool ShowThumbnails = true;
  bool ResizingH = false;
  Box IkThumb1;  // current place of the thumbnail list
};

struct PaneLayout {
  double W = 0, H = 0;  // after the minimum size
  Box FT1, lblResizeH, IkThumb1, lblResizeV;
  bool rightArea = false;  // the right area is laid out
  bool leftVisible = true;
  Box TabStrip1;
  bool storeWidthRatio = false, storeHeightRatio = false;
  double WidthRatio = 0, HeightRatio = 0;
};
PaneLayout LayoutPanes(const PaneInput& in);

// Client rectangle of the tab strip (window twips).
Box TabClient(const Box& tabStrip);

struct PagesInput {
  Box client;  // TabStrip1's client rectangle, twips
  bool ShowStyles = true;
  double picStylesWidth = 1920;  // twips
  Box picPages;                  // current page area, twips
  double vsbPageWidth = 17;      // pixels
  double W0 = 0, H0 = 0;         // slot size, pixels
  int N = 1;                     // optPage elements, template included
  int TwipsPerPixelX = 15, TwipsPerPixelY = 15;
};

struct PagesLayout {
  Box picPages;  // twips
  bool vsbPlaced = false;
  Box vsbPage;                  // pixels inside picPages
  int columns = 0;              // 0: slots not arranged
  std::vector<QPoint> optPage;  // index i-1 holds page i's slot
  std::vector<QPoint> frmPage;
  int sheetWidth = 0, sheetHeight = 0;
  int vsbMax = 0;
  bool vsbEnabled = false;
  int vsbSmallChange = 0, vsbLargeChange = 0;
};
PagesLayout LayoutPages(const PagesInput& in);

// picStyles beside the page area, and vsbStyle inside it (pixels).
Box StylesStrip(const Box& client, const Box& picPages, double picStylesWidth);
bool StyleScrollBar(const Box& picStyles, const Box& picPages, double vsbStyleWidthPx, int tppx, int tppy,
                    Box* out);

// Number of thumbnail columns and rows for slots of W0 x H0 pixels (0 = unchanged).
struct ThumbGrid {
  int columns = 0, rows = 0;
};
ThumbGrid ArrangeThumbGrid(double thumbWidth, double thumbHeight, double W0, double H0, int tppx, int tppy);

}  // namespace shell
