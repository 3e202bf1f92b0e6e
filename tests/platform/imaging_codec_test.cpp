#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include "common/crafted_jpeg.h"
#include "common/exif_fixture.h"
#include "common/test_env.h"
#include "platform/imaging/exif_orientation.h"
#include "platform/imaging/image_ops.h"
#include "platform/imaging/jpeg_codec.h"

using namespace imaging;

using testenv::Marked;
using testenv::Reddish;
using testenv::WithOrientation;

TEST(ImagingCodec, ExifOrientationShowsPicturesUpright) {
  const QByteArray plain = EncodeJpeg(Marked(60, 30), 95);
  ASSERT_FALSE(plain.isEmpty());
  // Where the red block ends up, and whether the sides swap.
  for (bool le : {true, false}) {
    for (auto c : testenv::kOrientationCases) {
      const QByteArray jpeg = WithOrientation(plain, c.orientation, le);
      EXPECT_EQ(ExifOrientation(jpeg), c.orientation);
      const QImage img = DecodeJpeg(jpeg);
      ASSERT_FALSE(img.isNull()) << c.orientation;
      EXPECT_EQ(img.size(), c.swapped ? QSize(30, 60) : QSize(60, 30)) << c.orientation;
      const int x = c.right ? img.width() - 3 : 2, y = c.bottom ? img.height() - 3 : 2;
      EXPECT_TRUE(Reddish(img.pixel(x, y))) << "orientation " << c.orientation << (le ? " II" : " MM");
      EXPECT_FALSE(Reddish(img.pixel(img.width() - 1 - x, img.height() - 1 - y))) << c.orientation;
    }
  }
  EXPECT_EQ(ExifOrientation(plain), 1);
  EXPECT_EQ(ExifOrientation(WithOrientation(plain, 9, true)), 1);  // out of range: as stored
  EXPECT_EQ(ExifOrientation(QByteArray("not a jpeg")), 1);
}

TEST(ImagingCodec, ScaledDecodeKeepsAtLeastTheFittedSize) {
  const QByteArray jpeg = EncodeJpeg(Marked(1600, 1200), 80);
  struct Case {
    QSize box;
    QSize decoded;
    int orientation;
  } cases[] = {
      {QSize(), QSize(1600, 1200), 1},
      {QSize(160, 160), QSize(200, 150), 1},
      {QSize(300, 300), QSize(400, 300), 1},
      {QSize(1000, 1000), QSize(1000, 750), 1},
      {QSize(2000, 2000), QSize(1600, 1200), 1},
      // Turned a quarter: a tall box of 150 x 200 needs only 1/8 of the stored picture.
      {QSize(150, 200), QSize(150, 200), 6},
      {QSize(400, 300), QSize(300, 400), 6},
  };
  for (auto c : cases) {
    const QByteArray data = c.orientation == 1 ? jpeg : WithOrientation(jpeg, c.orientation, true);
    const QImage img = DecodeJpeg(data, c.box);
    EXPECT_EQ(img.size(), c.decoded) << c.box.width() << "x" << c.box.height() << " o" << c.orientation;
  }
}

TEST(ImagingCodec, ThumbnailsOfEachFormat) {
  const QString dir = testenv::NewDir("codec");
  const QImage src = Marked(400, 200);
  // Qt writes no GIF: that one is a fixture of 120 x 60 with the same marking.
  testenv::CopyFixture("browser/marked.gif", dir + "/pic.gif");
  for (const char* fmt : {"png", "bmp", "gif", "jpg"}) {
    const QString path = dir + "/pic." + fmt;
    if (QByteArray(fmt) != "gif") {
      ASSERT_TRUE(src.save(path, fmt)) << fmt;
    }
    const QImage t = MakeThumbnail(path, 100);
    EXPECT_EQ(t.size(), QSize(100, 50)) << fmt;
    EXPECT_TRUE(Reddish(t.pixel(3, 3))) << fmt;
    EXPECT_FALSE(t.hasAlphaChannel()) << fmt;
  }
  // Small pictures are not enlarged; a file that is no picture gives nothing.
  ASSERT_TRUE(Marked(40, 20).save(dir + "/small.png"));
  EXPECT_EQ(MakeThumbnail(dir + "/small.png", 100).size(), QSize(40, 20));
  testenv::WriteFile(dir + "/broken.jpg", QByteArray("\xFF\xD8\xFF\xE0 garbage", 12));
  EXPECT_TRUE(MakeThumbnail(dir + "/broken.jpg", 100).isNull());
  EXPECT_TRUE(MakeThumbnail(dir + "/missing.jpg", 100).isNull());
}

TEST(ImagingCodec, JpegSaveHonoursQualityAndReportsFailure) {
  const QString dir = testenv::NewDir("save");
  QImage noisy(200, 200, QImage::Format_RGB32);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      noisy.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, (x ^ y) % 256));
  ASSERT_TRUE(SaveJpeg(noisy, dir + "/q30.jpg", 30));
  ASSERT_TRUE(SaveJpeg(noisy, dir + "/q95.jpg", 95));
  EXPECT_LT(QFile(dir + "/q30.jpg").size(), QFile(dir + "/q95.jpg").size());
  EXPECT_EQ(LoadPicture(dir + "/q95.jpg").size(), QSize(200, 200));
  // A folder that does not exist: failure, and nothing is written.
  EXPECT_FALSE(SaveJpeg(noisy, dir + "/nofolder/x.jpg", 80));
  EXPECT_FALSE(QFile::exists(dir + "/nofolder/x.jpg"));
  EXPECT_FALSE(SaveJpeg(QImage(), dir + "/null.jpg", 80));
  EXPECT_FALSE(QFile::exists(dir + "/null.jpg"));
}

// The encoder writes TurboJPEG's own bytes, given the whole picture at once or in bands
// of any height, for sizes that end inside a block row and at the qualities on both
// sides of the switch to the exact transform (96); transparent parts go on white, a
// grey picture is encoded as its colour copy.
TEST(ImagingCodec, EncodedBytesAreTurboJpegsWholeOrInBands) {
  const QString dir = testenv::NewDir("bands");
  const auto noisy = [](int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        img.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, (x ^ y) % 256));
    return img;
  };
  QImage holes = noisy(40, 30).convertToFormat(QImage::Format_ARGB32);
  QImage onWhite = noisy(40, 30);
  for (int y = 0; y < 30; y += 3)
    for (int x = 0; x < 40; x += 2) {
      holes.setPixel(x, y, qRgba(0, 0, 0, 0));
      onWhite.setPixel(x, y, qRgb(255, 255, 255));
    }
  const QImage grey = noisy(33, 17).convertToFormat(QImage::Format_Grayscale8);
  struct Case {
    const char* what;
    QImage picture, reference;  // the reference as TurboJPEG is given it
  } cases[] = {
      {"one pixel", noisy(1, 1), noisy(1, 1)},
      {"17 x 33", noisy(17, 33), noisy(17, 33)},
      {"250 x 130", noisy(250, 130), noisy(250, 130)},
      {"transparent parts", holes, onWhite},
      {"grey", grey, grey.convertToFormat(QImage::Format_RGB32)},
  };
  for (const Case& c : cases) {
    for (int quality : {50, 95, 96, 100}) {
      SCOPED_TRACE(testing::Message() << c.what << ", quality " << quality);
      const QByteArray want = testenv::TurboJpeg(c.reference, quality);
      ASSERT_FALSE(want.isEmpty());
      EXPECT_EQ(EncodeJpeg(c.picture, quality), want);
      for (int rows : {7, 16}) {
        std::vector<int> asked;
        EXPECT_EQ(EncodeJpegBands(c.picture.size(), quality, rows,
                                  [&](int top, int count) {
                                    asked.push_back(top);
                                    return c.picture.copy(0, top, c.picture.width(), count);
                                  }),
                  want)
            << rows << " rows a band";
        EXPECT_EQ(int(asked.size()), (c.picture.height() + rows - 1) / rows);
      }
      // Saved, the data is written as it comes.
      ASSERT_TRUE(SaveJpegBands(
          c.picture.size(), quality, 16,
          [&](int top, int count) { return c.picture.copy(0, top, c.picture.width(), count); },
          dir + "/bands.jpg"));
      EXPECT_EQ(testenv::ReadFile(dir + "/bands.jpg"), want);
    }
  }
  // A band of the wrong size gives nothing.
  EXPECT_TRUE(EncodeJpegBands({20, 20}, 90, 16, [](int, int) {
                return QImage(20, 3, QImage::Format_RGB32);
              }).isEmpty());
  EXPECT_TRUE(EncodeJpeg(QImage(), 90).isEmpty());
}

// A picture whose data ends early or is damaged gives no picture on any road, in every
// format the browser offers (the grey or black rest is not taken for the picture, nor
// what a decoder makes of data after it lost its sync), and a JPEG whose header claims
// more pixels than the program holds or than its coded data can carry is refused before
// it is decoded. Sound pictures, padded or top-down, are read whole on every road.
TEST(ImagingCodec, DamagedOrOversizedPicturesGiveNoPictureOnAnyRoad) {
  const QString dir = testenv::NewDir("damaged-pictures");
  const QByteArray good = testenv::RampsJpeg(600, 400);
  const QByteArray small = testenv::RampsJpeg(200, 100);
  ASSERT_GT(good.size(), 10000);
  ASSERT_LT(small.size(), 17000);
  struct Case {
    QString file;
    QByteArray data;
    PictureFault fault;
  };
  std::vector<Case> cases = {
      {"good.jpg", good, PictureFault::None},
      {"stray.jpg", testenv::StrayBytesBeforeEnd(good), PictureFault::None},
      {"marker.jpg", testenv::MarkerInData(good), PictureFault::Unreadable},
      {"20000.jpg", testenv::ClaimingSize(good, 20000, 20000), PictureFault::TooLarge},
      {"10000.jpg", testenv::ClaimingSize(small, 10000, 10000), PictureFault::TooLarge},
      {"cmyk.jpg", testenv::CmykJpeg(300, 200), PictureFault::None},
      {"good.gif", testenv::ReadFile(testenv::Fixture("browser/marked.gif")), PictureFault::None},
      {"good.bmp", testenv::Encoded(Marked(300, 200), "bmp"), PictureFault::None},
      {"good.png", testenv::Encoded(Marked(300, 200), "png"), PictureFault::None},
      {"top-down.bmp", testenv::TopDownBmp(Marked(300, 200)), PictureFault::None},
      {"lzw.gif", testenv::LzwGif(60, 40), PictureFault::None},
  };
  // Camera-like files with padding between their coded data and the end marker, as some
  // cameras and editors write it (made by libjpeg, then padded): none lost its sync.
  for (const char* padded :
       {"padded-2.jpg", "padded-restarts-1.jpg", "padded-progressive-4.jpg", "padded-block-100.jpg"})
    cases.push_back(
        {padded, testenv::ReadFile(testenv::Fixture(QString("pictures/") + padded)), PictureFault::None});
  for (const testenv::DamagedPicture& d : testenv::DamagedPictures())
    cases.push_back({QString("damaged ") + d.file, d.data,
                     d.refused.isValid() ? PictureFault::TooLarge : PictureFault::Unreadable});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    const QString path = dir + "/" + c.file;
    testenv::WriteFile(path, c.data);
    const bool whole = c.fault == PictureFault::None;
    PictureFault fault = PictureFault::Unreadable;
    const QImage full = LoadPicture(path, QSize(), &fault);
    EXPECT_EQ(full.isNull(), !whole);
    EXPECT_EQ(fault, c.fault);
    EXPECT_EQ(LoadPicture(path, QSize(40, 40)).isNull(), !whole);
    EXPECT_EQ(MakeThumbnail(path, 100).isNull(), !whole);
    QImage fitted;
    EXPECT_EQ(LoadImageFileAt(path, QSize(60, 30), fitted), whole);
    // The batch fill's reading of the header: the same size as the picture read whole.
    if (whole) {
      EXPECT_EQ(PictureFileSize(path), full.size());
    }
    if (!IsJpeg(c.data)) continue;
    EXPECT_EQ(DecodeJpeg(c.data).isNull(), !whole);
    EXPECT_EQ(DecodeJpeg(c.data, QSize(100, 100)).isNull(), !whole);   // the 1/8 scale
    EXPECT_EQ(LoadImageFileAt(path, QSize(150, 100), fitted), whole);  // the streamed fit
    EXPECT_EQ(LoadImageFileAt(path, QSize(290, 190), fitted), whole);  // the full-scale fit
  }
  // The four-colour picture in its colours: red on the left, not on the right.
  const QImage cmyk = LoadPicture(dir + "/cmyk.jpg");
  EXPECT_TRUE(Reddish(cmyk.pixel(3, 3)));
  EXPECT_FALSE(Reddish(cmyk.pixel(296, 3)));
  // The top-down bitmap upright, its first row at the top.
  EXPECT_EQ(LoadPicture(dir + "/top-down.bmp"), LoadPicture(dir + "/good.bmp"));
}

// Real pictures of one colour take the least data a JPEG can: they pass the judgement
// of their coded data and are decoded.
TEST(ImagingCodec, FlatJpegsPassTheJudgementOfTheirCodedData) {
  QImage sky(4000, 4000, QImage::Format_RGB32);
  sky.fill(qRgb(120, 170, 230));
  struct Case {
    const char* name;
    QByteArray data;
    QSize size;
  } cases[] = {
      {"progressive grey 8000 x 8000", testenv::FlatProgressiveGreyJpeg(8000, 8000), {8000, 8000}},
      {"baseline sky 4000 x 4000", EncodeJpeg(sky, 75), {4000, 4000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.data.isEmpty());
    EXPECT_EQ(JudgeJpegSize(c.size, c.data), PictureFault::None);
    EXPECT_EQ(DecodeJpeg(c.data, QSize(500, 500)).size(), c.size / 8);
    // The same coded data claiming 15000 x 15000 pixels is refused.
    EXPECT_EQ(JudgeJpegSize(QSize(15000, 15000), c.data), PictureFault::TooLarge);
  }
}

TEST(ImagingCodec, PictureSizeJudgedAgainstTheLimitAndTheFileSize) {
  struct Case {
    QSize stated;
    qint64 bytes;
    PictureFault fault;
  } cases[] = {
      {{0, 10}, 1000, PictureFault::Unreadable},
      {{20000, 12500}, 100'000'000, PictureFault::None},  // 250 MP
      {{20000, 12501}, 100'000'000, PictureFault::TooLarge},
      {{10000, 10000}, 17'000, PictureFault::None},  // a one-bit PNG may be that small
      {{10000, 10000}, 6'000, PictureFault::TooLarge},
      {{1, 1}, 0, PictureFault::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JudgePictureSize(c.stated, c.bytes), c.fault)
        << c.stated.width() << "x" << c.stated.height() << " in " << c.bytes;
}
