#pragma once
// The page view's display scale: the fit of the page and its button row into the tab's
// client area, the conversions between page units, twips, pixels and millimetres, the
// page tab's caption and the zoom window's figures. Plain functions of plain values.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace pageview {

// The screen's density: twips per pixel across and down.
struct Density {
  int tppx = 15;
  int tppy = 15;
};

// The buttons under the page, in the order the fit places them.
enum RowButton {
  cmdFirst,
  cmdPrevious,
  cmdNext,
  cmdLast,
  cmdPicture,
  cmdText,
  cmdGrid,
  cmdZoomIn,
  cmdZoomOut
};
constexpr int kRowButtons = 9;

struct FitRequest {
  double clientWidthTw = 0;  // TabStrip1's client area, twips
  double clientHeightTw = 0;
  int width = 0;  // the size to fit: page units (or twips)
  int height = 0;
  int buttonHeightPx = 0;                        // cmdFirst.Height
  std::array<int, kRowButtons> buttonWidthPx{};  // widths, indexed by RowButton
  Density density;
};

struct PageFit {
  float fResz = 0;         // twips per unit of the size fitted
  int32_t fitWidthTw = 0;  // the fitted page at zoom 1
  int32_t fitHeightTw = 0;
  int slideWidthPx = 0;  // picSlidePage
  int slideHeightPx = 0;
  int rowTopPx = 0;                             // the button row's top
  std::array<int, kRowButtons> buttonLeftPx{};  // indexed by RowButton
};

// The largest scale at which the page and one row of buttons fit the client area, with
// the sheet's and the buttons' places. No fit (nullopt) for an empty size to fit or an
// empty client area: the caller keeps its old scale until there is room.
std::optional<PageFit> FitPage(const FitRequest& r);

// The refit of a page shown at `oldFResz` after the tab changed size: always a fresh fit
// of the page units (so repeated refits do not drift), with the ratio new / old by which
// the page's controls are multiplied. No refit while the tab is empty.
struct PageRefit {
  PageFit fit;
  float ratio = 1;
};
std::optional<PageRefit> RefitPage(float oldFResz, const FitRequest& pageUnits);

// Conversions of one coordinate.
int32_t UnitsToTwips(double units, float scale);         // rounded
int32_t TwipsToPixels(double twips, int twipsPerPixel);  // rounded
double TwipsToMM(double twips, int printMM, float zoomFactor, int32_t fitTw);
// A border of `mm` (as the box's tag writes it) on a page `pageWidthPx` wide; at least 1.
int BorderPixels(const QString& mmTag, int pageWidthPx, int printWidthMM);
// A border width after a rescale by `ratio`, at least 1.
int ScaledBorderPixels(int borderPx, double ratio);
// The screen font size of a text of `points` in a box `boxWidthTw` wide on screen and
// `widthUnits` in the album; 0 when the product values give no size.
double ScreenFontSize(double points, double boxWidthTw, int widthUnits, int printWidthMM, int pageWidthUnits);

// The page tab's caption: "<sPage> n/N" for page `page` of `frames` page frames.
QString PageTabCaption(const QString& sPage, int page, int frames, bool singleSided);

// The zoom window over a page of `pagePx` at `zoomFactor`, less the scroll bars.
struct ScrollFigures {
  int max = 0;
  int smallChange = 0;
  int largeChange = 0;
};
struct ZoomLayout {
  int windowWidth = 0, windowHeight = 0;  // frmZoomWindow, pixels
  int frameWidth = 0, frameHeight = 0;    // the page frame at the zoom
  ScrollFigures h, v;                     // HScroll1, VScroll1
};
ZoomLayout LayOutZoom(int pageWidthPx, int pageHeightPx, float zoomFactor, int vBarWidthPx, int hBarHeightPx);

}  // namespace pageview
