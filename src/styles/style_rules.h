#pragma once
// Plain rules of the page styles: the product's style key, the binding-margin shifts of thumbnails and of
// applied styles, and the strip grid.

#include <QPoint>
#include <QString>

#include <vector>

namespace styles {

// Style key of a product: the page type for calendars and posters, "A5H" for A5 with
// the H cover, else the format.
QString StyleKey(const QString& pageType, const QString& albumFormat, const QString& coverType);

// Formats whose styles are stored without the binding margin (A4, A4P, A5, LUX),
// calendars excepted.
bool BindingFormat(const QString& albumFormat, const QString& pageType);

// Whether a box of a style applied to `page` moves right by the binding margin.
// negativeLeft: the style has a box whose LEFT is below 0.
bool TakesBindingMargin(const QString& albumFormat, const QString& pageType, int page, bool singleSided,
                        bool negativeLeft);

// Horizontal shift (page units) of the boxes of one style thumbnail.
double ThumbShift(const QString& versoFolder, const QString& pageType, int bindMarginUnits,
                  bool negativeLeft);

// Layout of the style strip's grid (all values in pixels of picSlideStyle).
struct StripLayout {
  int columns = 0;            // 0: nothing is laid out and the scroll bar is left alone
  std::vector<QPoint> cells;  // top left corner of button i at cells[i - 1]
  int sheetWidth = 0;
  int sheetHeight = 0;
  int vsbMax = 0;
  bool vsbEnabled = false;
  int smallChange = 0;  // set only when the scroll bar is enabled
  int largeChange = 0;
};
// paneW/paneH: picStyles.ScaleWidth/ScaleHeight; vsbWidth: vsbStyle.Width; buttonW/H: the
// template button's size; buttonCount: optStyle.Count (template included).
StripLayout ArrangeStylesLayout(int paneW, int paneH, int vsbWidth, int buttonW, int buttonH,
                                int buttonCount);

// Offset of a miniature frame inside its button.
constexpr int kMiniatureDx = 6;
constexpr int kMiniatureDy = 7;

}  // namespace styles
