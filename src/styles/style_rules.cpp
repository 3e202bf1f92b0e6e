/*
 * Pure rules for the style area: the style key, the binding-margin shifts and the strip grid; each
 * function depends only on its arguments.
 */
#include "styles/style_rules.h"

namespace styles {

// Calendar and poster types win over the format, so an A5 calendar with cover H still keys on its
// page type.
QString StyleKey(const QString& pageType, const QString& albumFormat, const QString& coverType) {
  if (pageType.contains("KAL") || pageType.contains("POSTER")) return pageType;
  if (albumFormat == "A5" && coverType == "H") return "A5H";
  return albumFormat;
}

bool BindingFormat(const QString& albumFormat, const QString& pageType) {
  return (albumFormat.contains("A4") || albumFormat == "A5" || albumFormat == "LUX") &&
         !pageType.contains("KAL");
}

bool TakesBindingMargin(const QString& albumFormat, const QString& pageType, int page, bool singleSided,
                        bool negativeLeft) {
  if (!BindingFormat(albumFormat, pageType)) return false;
  // Odd pages and single-sided albums always shift; an even page of a double-sided album shifts
  // only when the style has a box left of 0.
  if (page % 2 == 1 || singleSided) return true;
  return negativeLeft;
}

double ThumbShift(const QString& versoFolder, const QString& pageType, int bindMarginUnits,
                  bool negativeLeft) {
  if (!versoFolder.isEmpty() || pageType == "KALP") return 0;
  return negativeLeft ? bindMarginUnits : bindMarginUnits / 2.0;
}

StripLayout ArrangeStylesLayout(int paneW, int paneH, int vsbWidth, int buttonW, int buttonH,
                                int buttonCount) {
  StripLayout l;
  l.columns = buttonW == 0 ? 0 : (paneW - vsbWidth) / buttonW;
  if (l.columns < 1) {
    l.columns = 0;
    return l;
  }
  const int c = l.columns;
  for (int i = 1; i < buttonCount; ++i)
    l.cells.push_back(QPoint((i - 1) % c * buttonW, (i - 1) / c * buttonH));
  l.sheetWidth = buttonW * c;
  // Rows round up: 5 styles (buttonCount 6) in 4 columns give 1 + 4/4 = 2 rows.
  l.sheetHeight = buttonH * (1 + (buttonCount - 2) / c);  // C++ division truncates toward zero
  l.vsbMax = l.sheetHeight - paneH;
  if (l.vsbMax < 0) {
    l.vsbMax = 0;
    l.vsbEnabled = false;
  } else {
    l.vsbEnabled = true;
    l.smallChange = buttonH;
    l.largeChange = paneH;
  }
  return l;
}

}  // namespace styles
