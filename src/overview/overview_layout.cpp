/*
 * Pure functions that turn page units, print sizes and page numbers into miniature rectangles,
 * screen font sizes, slot captions, mirroring decisions and navigation targets. None of them keeps
 * state, so they can be called in any order.
 */
#include "overview/overview_layout.h"

#include <algorithm>

#include "platform/vb.h"

namespace overview {

TwipRect ThumbRect(double left, double top, double width, double height, float scale) {
  const double s = scale;
  // The float scale is widened to double before each product is rounded with vb::CLng, so left 5
  // at scale 0.5 gives 2.5, which rounds to 2.
  return {vb::CLng(left * s), vb::CLng(top * s), vb::CLng(width * s), vb::CLng(height * s)};
}

std::optional<float> FontSizeAt(const QString& sizeText, double wc, double w, int printWidthMM,
                                int pageWidthUnits) {
  if (w == 0 || printWidthMM == 0 || pageWidthUnits == 0) return std::nullopt;
  // Drops the last two characters, so "12pt" becomes "12"; the max keeps texts shorter than two
  // characters from giving a negative length.
  const double s = vb::Val(sizeText.left(std::max<qsizetype>(0, sizeText.size() - 2)));
  // 56.7 is twips per millimetre (1440 / 25.4), so F is the print width in twips. Example: S 12,
  // Wc 5670, W 100, 100 mm, U 1000 gives F 5670 and a divisor of 100 * 5670 / 1000 = 567, so the
  // result is 12 * 5670 / 567 = 120.
  const float f = static_cast<float>(printWidthMM) * 56.7f;
  return static_cast<float>((s * wc) / ((w * f) / pageWidthUnits));
}

SlotSize TemplateHeights(float frameWidthPx, float frameHeightPx, int printWidthMM, int printHeightMM,
                         int tppY) {
  SlotSize s;
  // The frame keeps the print's aspect ratio: a 300 px wide frame for 200 x 300 mm is 450 px high.
  // A print width of 0 falls back to the given frame height.
  s.frameHeight =
      printWidthMM ? frameWidthPx * static_cast<float>(printHeightMM) / printWidthMM : frameHeightPx;
  // Adds 420 twips in pixels below the frame; at 15 twips per pixel that is 28 px.
  s.slotHeight = s.frameHeight + 420.0f / tppY;
  return s;
}

QString PageCaption(const CaptionProduct& pr, const CaptionTexts& t, int p) {
  // Month numbers outside 1 to the list's size give an empty name.
  auto month = [&](int m) { return m >= 1 && m <= t.monthNames.size() ? t.monthNames[m - 1] : QString(); };
  auto num = [](long long v) { return QString::number(v); };
  if (pr.singleSided) {
    // Single-sided products count sides, so page p is side 2p - 1 (page 3 shows 5).
    if (pr.pageType != QLatin1String("KALP")) return t.sPage + QLatin1Char(' ') + num(2LL * p - 1);
    // KALP slot p is month startMonth + p - 1, and one wrap goes into the next year: start 11, p 3
    // gives 13, which becomes January of startYear + 1.
    const int m = pr.startMonth + p - 1;
    if (m <= 12) return month(m) + QLatin1Char(' ') + num(pr.startYear);
    return month(m - 12) + QLatin1Char(' ') + num(pr.startYear + 1);
  }
  if (pr.hasVersoFolder) {
    const bool odd = (p & 1) != 0;
    if (pr.pageType == QLatin1String("KAL"))
      return odd ? month((p + 1) / 2) + QLatin1String(" 1") : month(p / 2) + QLatin1String(" 2");
    // Odd pages are recto and even pages verso of sheet (p + 1) / 2: p 5 is recto 3 and p 6 is
    // verso 3.
    return odd ? t.sRectoPage + QLatin1Char(' ') + num((p + 1) / 2)
               : t.sVersoPage + QLatin1Char(' ') + num(p / 2);
  }
  return t.sPage + QLatin1Char(' ') + num(p);
}

bool IsNumberedBackground(const QString& name) {
  // Removes the last four characters (an extension such as ".jpg") before the numeric test.
  return vb::IsNumeric(name.left(std::max<qsizetype>(0, name.size() - 4)));
}

bool MirrorAlbumBackground(const QString& pageType, bool singleSided, int page, const QString& bg) {
  return !bg.isEmpty() && !pageType.contains(QLatin1String("KAL")) && !singleSided && (page & 1) == 0 &&
         !IsNumberedBackground(bg);
}

bool MirrorPageBackground(bool hasVersoFolder, bool singleSided, int page, const QString& bg) {
  // Unlike MirrorAlbumBackground, an empty name is not excluded here.
  return !(hasVersoFolder || singleSided || (page & 1) != 0 || IsNumberedBackground(bg));
}

std::optional<int> NavTarget(NavOp op, int cur, int pageCount, int slotCount) {
  switch (op) {
    case NavOp::First:
      // First and Previous need a current page of at least 2; Next and Last need one from 1 to
      // pageCount - 1. Last jumps to slotCount - 1, not to pageCount.
      if (cur >= 2) return 1;
      break;
    case NavOp::Previous:
      if (cur >= 2) return cur - 1;
      break;
    case NavOp::Next:
      if (cur >= 1 && cur < pageCount) return cur + 1;
      break;
    case NavOp::Last:
      if (cur >= 1 && cur < pageCount) return slotCount - 1;
      break;
  }
  return std::nullopt;
}

}  // namespace overview
