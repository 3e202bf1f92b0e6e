/*
 * Plain stateless functions behind the decoration dialogs: colour tests, width texts, the size
 * check, the thumbnail grid and page scopes.
 */
#include "decor/decor_rules.h"

#include "app/value_helpers.h"

namespace decor {

bool IsDarkPaper(const QString& rgb) {
  // Five characters are needed to reach blue's first digit. "404040" is dark, "505050" is not, and
  // "A0A0A0" fails because A is not a decimal digit.
  if (rgb.size() < 5) return false;
  for (int i : {0, 2, 4}) {
    const QChar c = rgb.at(i);
    if (!c.isDigit() || c.digitValue() >= 5) return false;
  }
  return true;
}

std::optional<AutoBorder> PaperBorder(const QString& rgb) {
  if (IsDarkPaper(rgb)) return AutoBorder{RGB2VB(QStringLiteral("FFFFFF")), QStringLiteral("1.0")};
  if (rgb == QLatin1String("FFFFFF"))
    return AutoBorder{RGB2VB(QStringLiteral("000000")), QStringLiteral("1.0")};
  return std::nullopt;
}

QString BorderWidthText(const QString& storedWidth, const QString& thickness) {
  return storedWidth + QStringLiteral(" mm (") + thickness + QLatin1Char(')');
}

QString StoredWidth(const QString& widthText, const QString& noneText) {
  // "1.0 mm (thick)" gives "1.0"; a text shorter than three characters comes back whole.
  if (widthText == noneText) return QStringLiteral("0.0");
  return widthText.left(3);
}

BackgroundSize CheckBackgroundSize(int w, int h, int printWidthMM, int printHeightMM, int dpi) {
  const double needW = printWidthMM / 10.0 * dpi, needH = printHeightMM / 10.0 * dpi;
  BackgroundSize r;
  // printWidthMM/10 is centimetres, and dividing by 2.54 gives inches. So 200 mm at 300 dpi needs
  // 6000/2.54 = 2362.2 pixels: 2363 passes, 2362 fails, and neededWidth is 2363.
  r.accepted = w * 2.54 >= needW && h * 2.54 >= needH;
  r.neededWidth = int(needW / 2.54) + 1;
  r.neededHeight = int(needH / 2.54) + 1;
  return r;
}

QSize ThumbGrid(int printWidthMM, int printHeightMM) {
  // Square pages give 2 x 2, landscape pages 2 columns by 3 rows, portrait pages 3 columns by 2
  // rows.
  if (printWidthMM == printHeightMM) return {2, 2};
  if (printWidthMM > printHeightMM) return {2, 3};
  return {3, 2};
}

bool InScope(Pages pages, int page) {
  // Odd matches pages with page % 2 == 1; Even matches the rest.
  return pages == Pages::All || (pages == Pages::Odd) == (page % 2 == 1);
}

int BorderWidthEntry(const QString& storedWidth) {
  if (storedWidth.isEmpty()) return 0;
  if (storedWidth == QLatin1String("0.5")) return 1;
  if (storedWidth == QLatin1String("1.0")) return 2;
  if (storedWidth == QLatin1String("2.0")) return 3;
  return -1;
}

}  // namespace decor
