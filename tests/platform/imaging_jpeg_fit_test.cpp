// The streamed fit of a JPEG picture: its plan (the DCT scale, the size decoded and
// reduced, the steps that turn it upright) by worked cases, and its pictures against the
// plain road of a whole decode and Qt's smooth scaling.
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

#include "common/exif_fixture.h"
#include "platform/imaging/image_ops.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/jpeg_fit.h"

using namespace imaging;

TEST(JpegFitPlan, SmallestCoveringScaleAndTheStepsUpright) {
  struct Case {
    QSize stored;
    int orientation;
    QSize size;
    JpegFitPlan plan;
  } cases[] = {
      // 3/8 covers where 2/8 falls short
      {{4000, 3000}, 1, {1081, 811}, {true, 3, {1500, 1125}, {1081, 811}, {1081, 811}}},
      {{4000, 3000}, 1, {1001, 750}, {true, 3, {1500, 1125}, {1001, 750}, {1001, 750}}},
      {{4000, 3000}, 1, {1000, 750}, {true, 2, {1000, 750}, {1000, 750}, {1000, 750}}},
      {{4000, 3000}, 1, {500, 375}, {true, 1, {500, 375}, {500, 375}, {500, 375}}},
      {{4001, 3001}, 1, {501, 376}, {true, 1, {501, 376}, {501, 376}, {501, 376}}},  // rounded up
      {{4000, 3000}, 1, {3001, 2000}, {true, 7, {3500, 2625}, {3001, 2000}, {3001, 2000}}},
      {{800, 600}, 1, {800, 600}, {true, 8, {800, 600}, {800, 600}, {800, 600}}},
      // Stored on its side: the reduction has the sides swapped, then turns.
      {{4000, 3000}, 6, {811, 1081}, {true, 3, {1500, 1125}, {1081, 811}, {811, 1081}, true, true, false}},
      {{4000, 3000}, 8, {811, 1081}, {true, 3, {1500, 1125}, {1081, 811}, {811, 1081}, true, false, true}},
      {{4000, 3000}, 5, {811, 1081}, {true, 3, {1500, 1125}, {1081, 811}, {811, 1081}, true, false, false}},
      {{4000, 3000}, 7, {811, 1081}, {true, 3, {1500, 1125}, {1081, 811}, {811, 1081}, true, true, true}},
      {{4000, 3000}, 2, {1081, 811}, {true, 3, {1500, 1125}, {1081, 811}, {1081, 811}, false, true, false}},
      {{4000, 3000}, 3, {1081, 811}, {true, 3, {1500, 1125}, {1081, 811}, {1081, 811}, false, true, true}},
      {{4000, 3000}, 4, {1081, 811}, {true, 3, {1500, 1125}, {1081, 811}, {1081, 811}, false, false, true}},
      // Not taken: it would enlarge (upright 3000 wide is 4000 high), or nothing is asked.
      {{4000, 3000}, 6, {3001, 4000}, {false, 8, {}, {4000, 3001}, {3001, 4000}, true, true, false}},
      {{800, 600}, 1, {801, 600}, {false, 8, {}, {801, 600}, {801, 600}}},
      {{4000, 3000}, 1, {0, 10}, {false, 8, {}, {}, {0, 10}}},
  };
  for (const Case& c : cases) {
    const JpegFitPlan p = PlanJpegFit(c.stored, c.orientation, c.size);
    SCOPED_TRACE(testing::Message() << c.stored.width() << "x" << c.stored.height() << " o" << c.orientation
                                    << " to " << c.size.width() << "x" << c.size.height());
    EXPECT_EQ(p.ok, c.plan.ok);
    EXPECT_EQ(p.eighths, c.plan.eighths);
    EXPECT_EQ(p.decoded, c.plan.decoded);
    EXPECT_EQ(p.reduced, c.plan.reduced);
    EXPECT_EQ(p.size, c.plan.size);
    EXPECT_EQ(p.transpose, c.plan.transpose);
    EXPECT_EQ(p.mirrorX, c.plan.mirrorX);
    EXPECT_EQ(p.mirrorY, c.plan.mirrorY);
  }
}

namespace {

// The mean absolute difference of the red, green and blue of two pictures of one size.
double MeanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * a.width() * a.height());
}

}  // namespace

// At every scale the streamed fit gives what a whole decode scaled smoothly by Qt gives,
// within the rounding of the DCT scaling; a flat colour stays that colour.
TEST(JpegFit, ReducesAsASmoothScaleOfTheWholePicture) {
  QImage picture(800, 600, QImage::Format_RGB32);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      picture.setPixel(x, y, (x / 50 + y / 40) % 2 ? qRgb(250, 20, 20) : qRgb(x / 4, 10 + y / 3, 200));
  const QByteArray jpeg = EncodeJpeg(picture, 95);
  const QImage whole = DecodeJpeg(jpeg);
  ASSERT_EQ(whole.size(), QSize(800, 600));
  // 1/8, 2/8, 3/8, 5/8, 7/8 and 8/8 of the stored size
  for (const QSize size :
       {QSize(97, 70), QSize(190, 140), QSize(290, 210), QSize(480, 370), QSize(690, 520), QSize(720, 600)}) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    QImage fitted;
    QByteArray encoded;
    ASSERT_TRUE(FitJpegStreamed(jpeg, size, fitted, &encoded, 90));
    EXPECT_EQ(fitted.size(), size);
    EXPECT_EQ(JpegSize(encoded), size);
    const QImage smooth = whole.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(MeanDifference(fitted, smooth), 4.0);
  }
  QImage flat(640, 480, QImage::Format_RGB32);
  flat.fill(qRgb(200, 100, 50));
  QImage fitted;
  ASSERT_TRUE(FitJpegStreamed(EncodeJpeg(flat, 95), QSize(233, 177), fitted));
  for (const QPoint p : {QPoint(0, 0), QPoint(116, 88), QPoint(232, 176)}) {
    EXPECT_NEAR(qRed(fitted.pixel(p)), 200, 2);
    EXPECT_NEAR(qGreen(fitted.pixel(p)), 100, 2);
    EXPECT_NEAR(qBlue(fitted.pixel(p)), 50, 2);
  }
}

// A picture stored turned or mirrored comes out upright, as the whole decode shows it.
TEST(JpegFit, TurnsThePictureUprightAsItsOrientationSays) {
  const QByteArray plain = EncodeJpeg(testenv::Marked(240, 120), 95);
  for (const testenv::OrientationCase& c : testenv::kOrientationCases) {
    SCOPED_TRACE(c.orientation);
    const QByteArray jpeg = testenv::WithOrientation(plain, c.orientation, true);
    const QSize size = c.swapped ? QSize(45, 90) : QSize(90, 45);
    QImage fitted;
    QByteArray encoded;
    ASSERT_TRUE(FitJpegStreamed(jpeg, size, fitted, &encoded, 90));
    EXPECT_EQ(fitted.size(), size);
    EXPECT_EQ(JpegSize(encoded), size);
    const int x = c.right ? size.width() - 3 : 2, y = c.bottom ? size.height() - 3 : 2;
    EXPECT_TRUE(testenv::Reddish(fitted.pixel(x, y)));
    EXPECT_FALSE(testenv::Reddish(fitted.pixel(size.width() - 1 - x, size.height() - 1 - y)));
    const QImage smooth = DecodeJpeg(jpeg).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(MeanDifference(fitted, smooth), 4.0);
  }
}
