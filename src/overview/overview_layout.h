#pragma once
// The arithmetic of the album overview: miniature geometry, font sizes at a scale,
// slot captions, background mirroring and navigation targets.

#include <QLine>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace overview {

// An element's rectangle in twips of its page frame: LEFT, TOP, WIDTH, HEIGHT
// (page units) times the scale, each in double precision, rounded half to even.
struct TwipRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const TwipRect&) const = default;
};
TwipRect ThumbRect(double left, double top, double width, double height, float scale);

// Screen font size of a text: (S * Wc) / ((W * F) / U) with F = PrintWidthMM * 56.7
// in single precision; nothing when W, PrintWidthMM or PageWidthUnits is 0.
// sizeText is the SIZE attribute ("12pt"): its last two characters are dropped.
std::optional<float> FontSizeAt(const QString& sizeText, double controlWidthTwips, double elementWidth,
                                int printWidthMM, int pageWidthUnits);

// Heights of the page-frame and page-slot templates (pixels of the page sheet) for
// a frame width in pixels and the print size.
struct SlotSize {
  float frameHeight = 0;
  float slotHeight = 0;
};
SlotSize TemplateHeights(float frameWidthPx, float frameHeightPx, int printWidthMM, int printHeightMM,
                         int twipsPerPixelY);

// Texts a slot caption is made of.
struct CaptionTexts {
  QString sPage, sRectoPage, sVersoPage;
  QStringList monthNames;  // 12 names, January first
};
struct CaptionProduct {
  QString pageType;
  bool singleSided = false;
  bool hasVersoFolder = false;
  int startMonth = 1;  // KALP
  int startYear = 0;   // KALP
};
QString PageCaption(const CaptionProduct& product, const CaptionTexts& texts, int page);

// True when a background name is a copy of the user's picture (numeric base name).
bool IsNumberedBackground(const QString& name);
// Whether page p shows the album-wide background mirrored after a build.
bool MirrorAlbumBackground(const QString& pageType, bool singleSided, int page, const QString& bgName);
// Whether page p shows its own background mirrored.
bool MirrorPageBackground(bool hasVersoFolder, bool singleSided, int page, const QString& bgName);

// Page navigation: the target page, or nothing when the operation does not run.
enum class NavOp { First, Previous, Next, Last };
std::optional<int> NavTarget(NavOp op, int curPage, int pageCount, int slotCount);

}  // namespace overview
