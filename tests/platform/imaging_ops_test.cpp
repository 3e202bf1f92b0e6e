// The picture operations checked on small pictures by their pixels.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/test_env.h"
#include "platform/fs_util.h"
#include "platform/imaging/image_ops.h"
#include "platform/imaging/jpeg_codec.h"

namespace {

// A 4 x 2 picture with a distinct colour in every pixel.
QImage Sample() {
  QImage img(4, 2, QImage::Format_RGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) img.setPixel(x, y, qRgb(10 + 40 * x, 20 + 100 * y, 30));
  return img;
}

}  // namespace

TEST(ImageOps, TurnsMirrorsAndCropsMoveThePixels) {
  const QImage src = Sample();
  QImage img = src;
  ASSERT_TRUE(imaging::TurnQuarter(img, true));
  ASSERT_EQ(img.size(), QSize(2, 4));
  EXPECT_EQ(img.pixel(1, 0), src.pixel(0, 0));  // top-left goes to top-right clockwise
  ASSERT_TRUE(imaging::TurnQuarter(img, false));
  EXPECT_EQ(img, src);

  img = src;
  ASSERT_TRUE(imaging::Mirror(img, true));
  EXPECT_EQ(img.pixel(0, 0), src.pixel(3, 0));
  img = src;
  ASSERT_TRUE(imaging::Mirror(img, false));
  EXPECT_EQ(img.pixel(0, 0), src.pixel(0, 1));

  img = src;
  ASSERT_TRUE(imaging::Crop(img, QRect(QPoint(1, 1), QPoint(2, 1))));
  ASSERT_EQ(img.size(), QSize(2, 1));
  EXPECT_EQ(img.pixel(0, 0), src.pixel(1, 1));
  // Refused crops change nothing.
  img = src;
  EXPECT_FALSE(imaging::Crop(img, QRect(3, 0, 2, 2)));
  EXPECT_FALSE(imaging::Crop(img, QRect()));
  EXPECT_EQ(img, src);
  QImage none;
  EXPECT_FALSE(imaging::TurnQuarter(none, true));
  EXPECT_FALSE(imaging::Resample(none, 2, 2));
}

TEST(ImageOps, ColourOperationsHoldTheirResultsInRange) {
  struct Case {
    const char* name;
    std::function<bool(QImage&)> op;
    QRgb in, out;
  } cases[] = {
      {"shift", [](QImage& i) { return imaging::ColourShift(i, 50, -50, 0); }, qRgb(230, 30, 7),
       qRgb(255, 0, 7)},
      {"negative",
       [](QImage& i) {
         return imaging::ToneCurve(i, {0, 64, 128, 192, 255}, {255, 192, 128, 64, 0});
       },
       qRgb(0, 64, 200), qRgb(255, 192, 56)},
      // Output levels beyond 0..255: each pixel is clamped, the curve is not.
      {"contrast +500",
       [](QImage& i) {
         return imaging::ToneCurve(i, {0, 64, 128, 192, 255}, {0, -436, 128, 692, 255});
       },
       qRgb(64, 100, 160), qRgb(0, 0, 255)},
      {"grey", [](QImage& i) { return imaging::Greyscale(i); }, qRgb(100, 100, 100), qRgb(100, 100, 100)},
      {"sepia", [](QImage& i) { return imaging::Sepia(i); }, qRgb(100, 100, 100), qRgb(140, 80, 20)},
      {"sepia clamps", [](QImage& i) { return imaging::Sepia(i); }, qRgb(250, 250, 250), qRgb(255, 230, 170)},
  };
  for (const auto& c : cases) {
    QImage img(3, 3, QImage::Format_RGB32);
    img.fill(c.in);
    ASSERT_TRUE(c.op(img)) << c.name;
    EXPECT_EQ(img.pixel(1, 1), c.out) << c.name << " " << std::hex << img.pixel(1, 1);
  }
  EXPECT_EQ(imaging::CurveLevel({0, 64, 128, 192, 255}, {0, -436, 128, 692, 255}, 96), -154);
}

// The level tables applied a band of rows at a time on the way into the encoder, and
// the data written as it comes, give the bytes of the whole adjusted picture encoded,
// for every kind of picture the editor holds (a turned or cropped one reads rows of
// its own) and pictures of one band or several with a short last one. A write that
// fails leaves the old file whole and no other file behind.
TEST(ImageOps, AdjustedInBandsSavesAsTheWholeAdjustedPicture) {
  const QString dir = testenv::NewDir("adjusted");
  QImage photo(150, 140, QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y)
    for (int x = 0; x < photo.width(); ++x)
      photo.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x ^ y) % 256, ((x * y) >> 3) % 256));
  QImage turned = photo;
  ASSERT_TRUE(imaging::TurnQuarter(turned, true));
  QImage cropped = photo;
  ASSERT_TRUE(imaging::Crop(cropped, QRect(13, 9, 101, 77)));
  QImage holes = photo.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < holes.height(); y += 5) holes.setPixel(y % holes.width(), y, qRgba(200, 10, 10, 0));
  const QImage pictures[] = {photo,
                             turned,
                             cropped,
                             holes,
                             photo.convertToFormat(QImage::Format_Grayscale8),
                             photo.convertToFormat(QImage::Format_Indexed8),
                             photo.copy(0, 0, 40, 10)};
  const std::array<int, 5> in{0, 64, 128, 192, 255};
  const imaging::ChannelTables tables[] = {
      imaging::ShiftTables(40, 40, 40),                  // brighter
      imaging::CurveTables(in, {0, 34, 128, 222, 255}),  // more contrast
      imaging::Then(imaging::ShiftTables(-30, -30, -30), imaging::CurveTables(in, {60, 94, 128, 162, 196})),
  };
  const QString file = dir + "/adjusted.jpg";
  for (size_t p = 0; p < std::size(pictures); ++p)
    for (size_t t = 0; t < std::size(tables); ++t) {
      SCOPED_TRACE(testing::Message() << "picture " << p << ", tables " << t);
      QImage whole;
      ASSERT_TRUE(imaging::ApplyTables(pictures[p], tables[t], whole));
      const QByteArray want = imaging::EncodeJpeg(whole, 95);
      ASSERT_FALSE(want.isEmpty());
      ASSERT_TRUE(imaging::SaveAdjustedJpeg(pictures[p], tables[t], 95, file));
      EXPECT_EQ(testenv::ReadFile(file), want);
    }
  const QByteArray kept = testenv::ReadFile(file);
  vb::SetFileFaultHook([](const char* step) { return QByteArray(step) == "write" ? ENOSPC : 0; });
  EXPECT_FALSE(imaging::SaveAdjustedJpeg(photo, tables[0], 95, file));
  vb::SetFileFaultHook({});
  EXPECT_EQ(testenv::ReadFile(file), kept);
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"adjusted.jpg"});
  EXPECT_FALSE(imaging::SaveAdjustedJpeg(QImage(), tables[0], 95, dir + "/none.jpg"));
  EXPECT_FALSE(QFile::exists(dir + "/none.jpg"));
}

TEST(ImageOps, RedEyeWorksOnlyInsideItsArea) {
  QImage img(6, 6, QImage::Format_RGB32);
  img.fill(qRgb(200, 30, 40));
  img.setPixel(2, 2, qRgb(180, 160, 150));  // skin inside the area stays
  ASSERT_TRUE(imaging::RedEye(img, QRect(1, 1, 3, 3)));
  EXPECT_EQ(img.pixel(1, 1), qRgb(35, 30, 40));
  EXPECT_EQ(img.pixel(2, 2), qRgb(180, 160, 150));
  EXPECT_EQ(img.pixel(0, 0), qRgb(200, 30, 40));
  EXPECT_EQ(img.pixel(4, 4), qRgb(200, 30, 40));
  EXPECT_FALSE(imaging::RedEye(img, QRect()));
}

// Only a pupil's red loses its red; skin, yellow and orange beside it in the same area
// keep their colours.
TEST(ImageOps, RedEyeChangesOnlyPupilRed) {
  struct Case {
    const char* what;
    QRgb before, after;
  } cases[] = {
      {"pupil", qRgb(200, 30, 30), qRgb(30, 30, 30)},
      {"dark pupil", qRgb(120, 20, 25), qRgb(22, 20, 25)},
      {"pupil with a little blue", qRgb(220, 60, 100), qRgb(80, 60, 100)},
      {"skin", qRgb(230, 150, 100), qRgb(230, 150, 100)},
      {"light skin", qRgb(240, 190, 160), qRgb(240, 190, 160)},
      {"yellow", qRgb(255, 200, 40), qRgb(255, 200, 40)},
      {"orange", qRgb(255, 140, 0), qRgb(255, 140, 0)},
      {"near black", qRgb(40, 5, 5), qRgb(40, 5, 5)},
  };
  const int n = int(std::size(cases));
  QImage img(n, 1, QImage::Format_RGB32);
  for (int x = 0; x < n; ++x) img.setPixel(x, 0, cases[x].before);
  ASSERT_TRUE(imaging::RedEye(img, img.rect()));
  for (int x = 0; x < n; ++x) {
    SCOPED_TRACE(cases[x].what);
    EXPECT_EQ(img.pixel(x, 0), cases[x].after);
  }
}

TEST(ImageOps, CancelLeavesThePictureAndProgressReachesTheEnd) {
  QImage img(50, 50, QImage::Format_RGB32);
  img.fill(qRgb(1, 2, 3));
  const QImage before = img;
  bool cancel = true;
  EXPECT_FALSE(imaging::Greyscale(img, {{}, &cancel}));
  EXPECT_EQ(img, before);
  cancel = false;
  int last = -1, calls = 0;
  ASSERT_TRUE(imaging::ColourShift(img, 1, 1, 1, {[&](int p) { last = p, ++calls; }, &cancel}));
  EXPECT_EQ(last, 100);
  EXPECT_GT(calls, 2);
}

TEST(ImageOps, FitLoadGivesTheExactSizeAndSaveKeepsTheOldFileOnFailure) {
  QTemporaryDir dir;
  QImage big(800, 600, QImage::Format_RGB32);
  big.fill(qRgb(0, 128, 255));
  const QString path = dir.filePath("big.jpg");
  ASSERT_TRUE(imaging::SaveAsJpeg(big, path, 90));
  QImage out;
  ASSERT_TRUE(imaging::LoadImageFileAt(path, QSize(355, 237), out));
  EXPECT_EQ(out.size(), QSize(355, 237));
  const QRgb p = out.pixel(100, 100);
  EXPECT_NEAR(qBlue(p), 255, 3);
  EXPECT_NEAR(qGreen(p), 128, 3);
  EXPECT_FALSE(imaging::LoadImageFileAt(dir.filePath("missing.jpg"), QSize(10, 10), out));

  // Reduced and encoded in one pass: the same picture as a plain reduction, and its
  // JPEG data at the size asked for.
  QImage stripes(800, 600, QImage::Format_RGB32);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      stripes.setPixel(x, y, (x / 20 + y / 30) % 2 ? qRgb(250, 20, 20) : qRgb(10, 10, 200));
  ASSERT_TRUE(imaging::SaveAsJpeg(stripes, path, 95));
  QByteArray jpeg;
  ASSERT_TRUE(imaging::LoadImageFileAt(path, QSize(355, 237), out, {}, &jpeg, 90));
  EXPECT_EQ(imaging::JpegSize(jpeg), QSize(355, 237));
  QImage plain;
  ASSERT_TRUE(imaging::LoadImageFile(path, plain));
  ASSERT_TRUE(imaging::Resample(plain, 355, 237));
  double diff = 0;
  for (int y = 0; y < 237; ++y)
    for (int x = 0; x < 355; ++x) diff += std::abs(qRed(out.pixel(x, y)) - qRed(plain.pixel(x, y)));
  EXPECT_LT(diff / (355 * 237), 6.0);  // DCT scaling and area averaging differ only at edges

  // JPEG data under any name; a failed save leaves the existing file whole.
  const QString bmp = dir.filePath("x.bmp");
  ASSERT_TRUE(imaging::SaveAsJpeg(big, bmp, 95));
  QFile f(bmp);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray before = f.readAll();
  f.close();
  EXPECT_TRUE(imaging::IsJpeg(before));
  EXPECT_FALSE(imaging::SaveAsJpeg(QImage(), bmp, 95));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}
