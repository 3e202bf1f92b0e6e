// Drawing a text box's text: line breaking, the corners lines start from, and the
// drawn pixels and window region of a small box at each quarter turn.

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include "common/shown_region.h"
#include "overview/rotated_text.h"
#include "platform/forms/forms.h"

using namespace vb;

namespace {

// Ten pixels per character.
double TenPerChar(const QString& s) {
  return 10.0 * s.size();
}

TEST(BreakTextLines, WrapsAtBlanksAndLineBreaks) {
  struct Case {
    const char* text;
    int length;
    QStringList lines;
  } cases[] = {
      {"", 100, {""}},
      {"abc de", 60, {"abc de"}},  // exactly the line length: one line
      {"ab cd ef", 50, {"ab cd", "ef"}},
      {"aaaa bbbb\r\ncc dd", 60, {"aaaa", "bbbb", "cc dd"}},  // paragraphs never join
      {"abcdefghij x", 50, {"abcdefghij", "x"}},              // a long word alone
      {"abcdefgh", 30, {"abcdefgh"}},                         // no blank: one line
      {"ab\r\n", 100, {"ab", ""}},                            // the last line empty
      {"ab  cd ef", 50, {"ab ", "cd ef"}},                    // a blank kept where it fits
  };
  for (const Case& c : cases)
    EXPECT_EQ(overview::BreakTextLines(QString::fromLatin1(c.text), TenPerChar, c.length), c.lines) << c.text;
}

TEST(BreakTextLines, BreaksWithAFontsKerningAsTheWholeLineMeasures) {
  // Liberation Serif at 16 pixels kerns blanks against "A", "T", "V", "Y": "LT AVA Y"
  // measures 65.5 pixels, its words and blanks apart 68.1.
  QFont font("Liberation Serif");
  font.setPixelSize(16);
  font.setStyleStrategy(QFont::NoAntialias);
  const QFontMetricsF fm(font);
  const auto width = [&](const QString& s) { return fm.horizontalAdvance(s); };
  struct Case {
    const char* text;
    int length;
    QStringList lines;
  } cases[] = {
      {"Antidisestablishmentarianism is long, Pneumonoultramicroscopicsilicovolcanoconiosis longer",
       150,
       {"Antidisestablishmentarianism", "is long,", "Pneumonoultramicroscopicsilicovolcanoconiosis",
        "longer"}},
      {"Anna Van Wyk\r\nTo Yvonne, AVA and LTA.\r\n\r\nWe went to the sea; T. Y. Avery wrote it all down.",
       120,
       {"Anna Van Wyk", "To Yvonne, AVA", "and LTA.", "", "We went to the", "sea; T. Y. Avery",
        "wrote it all down."}},
      {"  two blanks lead,   three inside  and two trail  ",
       100,
       {"two blanks", "lead,   three", "inside  and two", "trail  "}},
      {"   Wayfarer", 50, {"", "Wayfarer"}},  // the dropped blanks leave an empty line
      {"AV Ty AV Ty AV Ty AV", 66, {"AV Ty AV", "Ty AV Ty", "AV"}},
      {"LT AVA Y LT AVA Y", 66, {"LT AVA Y", "LT AVA Y"}},
      {"Yes we can, yes we can\r\n", 80, {"Yes we can,", "yes we can", ""}},
      {"one\r\n\r\n  \r\ntwo words here", 40, {"one", "", "  ", "two", "words", "here"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(overview::BreakTextLines(QString::fromLatin1(c.text), width, c.length), c.lines) << c.text;
}

TEST(LineStart, CornersAtEachAngle) {
  // Box 200 x 100, line 40 wide, second line at offset 20.
  struct Case {
    int angle;
    const char* align;
    QPointF start;
  } cases[] = {
      {0, "LEFT", {0, 20}},      {0, "CENTER", {80, 20}},  {0, "RIGHT", {160, 20}},
      {90, "LEFT", {20, 100}},   {90, "CENTER", {20, 70}}, {90, "RIGHT", {20, 40}},
      {-270, "RIGHT", {20, 40}}, {180, "LEFT", {200, 80}}, {-180, "CENTER", {120, 80}},
      {180, "RIGHT", {40, 80}},  {270, "LEFT", {180, 0}},  {-90, "CENTER", {180, 30}},
      {270, "RIGHT", {180, 60}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(overview::LineStart(c.angle, c.align, 40, 20, 200, 100), c.start) << c.angle << " " << c.align;
}

struct Drawn {
  QRect ink;          // bounding box of the text pixels
  QRegion inkPixels;  // the text pixels
  QRegion mask;       // the pixels the box shows (its shape)
  bool twoColours = true;
  QImage image;
};

// Draws "Ab Cd" into a box w x h pixels at an angle and reads back what it shows.
Drawn Draw(int angle, int w, int h, const QString& align = "LEFT", const QString& s = "Ab Cd") {
  static ContainerWidget top;
  top.ScaleMode(vbPixels);
  PictureBox box("txtPage", &top);
  box.ScaleMode(vbPixels);
  box.Move(0, 0, w, h);
  box.FontName("Liberation Sans");
  box.FontSize(12);
  box.ForeColor(vbRed);
  box.BackColor(vbWhite);
  overview::DrawRotatedText(box, s, angle, align);
  Drawn d;
  const QImage img = box.Image();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = img.pixel(x, y) & 0xFFFFFF;
      if (c == 0xFFFFFF) continue;
      if (c != 0xFF0000) d.twoColours = false;
      d.ink |= QRect(x, y, 1, 1);
      d.inkPixels += QRect(x, y, 1, 1);
    }
  d.mask = testshape::ShownRegion(&box);
  d.image = img;
  return d;
}

TEST(DrawRotatedText, PixelsLieWhereTheReadingDirectionStarts) {
  const Drawn d0 = Draw(0, 120, 40), d90 = Draw(90, 40, 120), d180 = Draw(180, 120, 40),
              d270 = Draw(270, 40, 120);
  for (const Drawn* d : {&d0, &d90, &d180, &d270}) {
    EXPECT_FALSE(d->ink.isEmpty());
    EXPECT_TRUE(d->twoColours) << "letters are drawn without blended edges";
    // The shape is exactly the text pixels.
    EXPECT_TRUE(d->mask.xored(d->inkPixels).isEmpty());
  }
  // 0: from the top left; 90: up from the bottom left; 180: upside down from the
  // bottom right; 270: down from the top right.
  EXPECT_LT(d0.ink.left(), 3);
  EXPECT_LT(d0.ink.top(), 8);
  EXPECT_LT(d90.ink.left(), 8);
  EXPECT_GT(d90.ink.bottom(), 120 - 4);
  EXPECT_GT(d180.ink.right(), 120 - 4);
  EXPECT_GT(d180.ink.bottom(), 40 - 8);
  EXPECT_GT(d270.ink.right(), 40 - 8);
  EXPECT_LT(d270.ink.top(), 3);
  // A quarter turn swaps the text's extent.
  EXPECT_NEAR(d90.ink.height(), d0.ink.width(), 2);
  EXPECT_NEAR(d90.ink.width(), d0.ink.height(), 2);
  EXPECT_NEAR(d180.ink.width(), d0.ink.width(), 2);
  EXPECT_NEAR(d270.ink.height(), d0.ink.width(), 2);
}

TEST(DrawRotatedText, RightAlignedAtNinetyEndsAtTheTopEdge) {
  const Drawn d = Draw(90, 40, 120, "RIGHT");
  EXPECT_LT(d.ink.top(), 4);
  EXPECT_LT(d.ink.left(), 8);
}

TEST(DrawRotatedText, RegionOnlyWhenTheLastLineHasText) {
  EXPECT_TRUE(Draw(45, 120, 40).ink.isEmpty());  // not a quarter turn: untouched
  EXPECT_TRUE(Draw(0, 120, 40, "LEFT", "").mask.isEmpty());
  const Drawn ending = Draw(0, 120, 40, "LEFT", "Ab\r\n");
  EXPECT_FALSE(ending.ink.isEmpty());
  EXPECT_TRUE(ending.mask.isEmpty()) << "a text ending in a line break keeps the box's region";
  EXPECT_TRUE(Draw(0, 120, 40, "LEFT", "   ").mask.isEmpty()) << "blanks only: the whole box shows";
}

TEST(DrawRotatedText, LinesPastTheBoxChangeNoPixel) {
  // Two hundred lines of 18 pixels in a box 120 deep show what the first eight show in
  // a box 200 deep, on the side where the lines start.
  QStringList rows;
  for (int i = 1; i <= 200; ++i) rows << QString("Row %1 gy").arg(i);
  const QString eight = rows.mid(0, 8).join("\r\n"), all = rows.join("\r\n");
  struct Case {
    int angle;
    QRect shown;  // of the deep box
  } cases[] = {{0, {0, 0, 40, 120}}, {90, {0, 0, 120, 40}}, {180, {0, 80, 40, 120}}, {270, {80, 0, 120, 40}}};
  for (const Case& c : cases)
    for (const char* align : {"LEFT", "CENTER", "RIGHT"}) {
      const bool turned = c.angle % 180 != 0;
      const Drawn deep = Draw(c.angle, turned ? 200 : 40, turned ? 40 : 200, align, eight);
      const Drawn box = Draw(c.angle, c.shown.width(), c.shown.height(), align, all);
      EXPECT_FALSE(box.ink.isEmpty());
      EXPECT_EQ(box.image, deep.image.copy(c.shown)) << c.angle << " " << align;
      EXPECT_EQ(box.mask.boundingRect(), box.ink) << c.angle << " " << align;
    }
}

// A 60 x 20 pixel box with black text of `points` on white.
struct SmallBox {
  ContainerWidget top;
  PictureBox box{"txtPage", &top};
  explicit SmallBox(double points) {
    top.ScaleMode(vbPixels);
    box.ScaleMode(vbPixels);
    box.Move(0, 0, 60, 20);
    box.FontName("Liberation Sans");
    box.FontSize(points);
    box.ForeColor(vbBlack);
    box.BackColor(vbWhite);
  }
};

TEST(DrawRotatedText, TextAtTheCornerPixelIsNotTurnedInsideOut) {
  // A black bar from the box's corner: the region still holds the letters, not the rest.
  SmallBox b(14);
  PictureBox& box = b.box;
  overview::DrawRotatedText(box, QString::fromUtf16(u"\u2588\u2588"), 0, "LEFT");
  ASSERT_EQ(box.Image().pixel(0, 0) & 0xFFFFFF, 0u);
  EXPECT_TRUE(box.Shows(QPoint(0, 0)));
  EXPECT_FALSE(box.Shows(QPoint(59, 19)));
}

TEST(DrawRotatedText, TinySizeDrawsNothing) {
  SmallBox b(0.4);
  PictureBox& box = b.box;
  overview::DrawRotatedText(box, "Ab", 0, "LEFT");
  EXPECT_TRUE(box.DrawingLayer().isNull() || box.DrawingLayer().allGray());
  EXPECT_TRUE(box.Shape().isNull());
}

}  // namespace
