/*
 * Builds minimal headers in memory for PNG, GIF, BMP and JPEG and checks the type, width, height
 * and depth that ParseImageHeader reads from them. The JPEG cases vary what comes before the frame
 * header: other segments, leading bytes, fill bytes and short segment lengths. Further tests check
 * that only the first 262144 bytes are searched, and that the shared oResolution() reader gives
 * the same results from files and resets its fields for a missing file.
 */
#include <QBuffer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include "common/test_env.h"
#include "platform/imaging/cls_resolution.h"

using namespace imaging;

namespace {

// Each int is cut to one byte, so callers must pass values from 0 to 255 or accept the truncation.
QByteArray Bytes(std::initializer_list<int> v) {
  QByteArray a;
  for (int x : v) a.append(char(x));
  return a;
}

// Big-endian, as PNG stores its width and height.
QByteArray Be32(uint32_t v) {
  return Bytes({int(v >> 24), int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)});
}
// Little-endian, as BMP stores its fields.
QByteArray Le32(uint32_t v) {
  return Bytes({int(v & 255), int(v >> 8 & 255), int(v >> 16 & 255), int(v >> 24)});
}

// The PNG signature, then an IHDR chunk holding width, height, bit depth and colour type, with the
// compression, filter and interlace bytes left at 0.
QByteArray Png(uint32_t w, uint32_t h, int bits, int colourType) {
  QByteArray a = Bytes({0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13}) + "IHDR" + Be32(w) + Be32(h);
  return a + Bytes({bits, colourType, 0, 0, 0});
}

// Width and height are little-endian 16-bit values; the packed byte decides the expected depth,
// giving 8 for 0xF7 and 1 for 0x80 in the table below.
QByteArray Gif(int w, int h, int packed) {
  return QByteArray("GIF89a") + Bytes({w & 255, w >> 8, h & 255, h >> 8, packed, 0, 0});
}

// A negative height is stored as its two's complement, which is what the top-down case relies on.
QByteArray Bmp(int32_t w, int32_t h, int bpp) {
  return QByteArray("BM") + Le32(0) + Le32(0) + Le32(54) + Le32(40) + Le32(uint32_t(w)) + Le32(uint32_t(h)) +
         Bytes({1, 0, bpp, 0}) + QByteArray(24, 0);
}

QByteArray Segment(int marker, const QByteArray& body) {
  // The length counts its own two bytes: a body of 5 bytes gives a length of 7.
  const int len = body.size() + 2;
  return Bytes({0xFF, marker, len >> 8, len & 255}) + body;
}

// The frame body is a precision of 8, then height and width (height first), the component count,
// and 3 bytes per component.
QByteArray Frame(int marker, int w, int h, int components) {
  return Segment(marker,
                 Bytes({8, h >> 8, h & 255, w >> 8, w & 255, components}) + QByteArray(3 * components, 1));
}

const QByteArray kSOI = Bytes({0xFF, 0xD8});
const QByteArray kJFIF = Segment(0xE0, QByteArray("JFIF\0", 5) + Bytes({1, 1, 0, 0, 1, 0, 1, 0, 0}));
// The body is 300 bytes of 0xFF, each of which could be read as the start of a marker unless the
// segment is skipped by its length.
const QByteArray kExif = Segment(0xE1, QByteArray("Exif\0\0", 6) + QByteArray(300, char(0xFF)));
const QByteArray kDHT = Segment(0xC4, QByteArray(28, 3));

}  // namespace

TEST(ImageHeader, TableOfHeaders) {
  struct Case {
    const char* name;
    QByteArray bytes;
    int type, w, h, depth;
  } cases[] = {
      {"png truecolour", Png(640, 480, 8, 2), ImagePNG, 640, 480, 24},
      {"png truecolour alpha", Png(640, 480, 8, 6), ImagePNG, 640, 480, 32},
      {"png grey 16", Png(3, 5, 16, 0), ImagePNG, 3, 5, 16},
      {"png grey alpha", Png(3, 5, 8, 4), ImagePNG, 3, 5, 16},
      {"png palette 4 bits", Png(10, 20, 4, 3), ImagePNG, 10, 20, 8},
      {"png depth beyond 8 bits", Png(10, 20, 128, 2), ImagePNG, 10, 20, 0},
      {"png wider than 16 bits", Png(70000, 80000, 8, 2), ImagePNG, 70000, 80000, 24},
      {"png colour type 5", Png(10, 20, 8, 5), ImageUnknown, 0, 0, 0},
      {"gif", Gif(300, 200, 0xF7), ImageGIF, 300, 200, 8},
      {"gif small table", Gif(1, 1, 0x80), ImageGIF, 1, 1, 1},
      {"gif truncated at 10 bytes", Gif(258, 513, 0).left(10), ImageGIF, 258, 513, 1},
      {"bmp bottom-up", Bmp(800, 600, 24), ImageBMP, 800, 600, 24},
      {"bmp top-down", Bmp(800, -600, 32), ImageBMP, 800, 600, 32},
      {"bmp large", Bmp(70000, -70001, 8), ImageBMP, 70000, 70001, 8},
      {"jpeg baseline after jfif exif dht", kSOI + kJFIF + kExif + kDHT + Frame(0xC0, 1600, 1200, 3),
       ImageJPEG, 1600, 1200, 24},
      {"jpeg progressive", kSOI + kJFIF + kDHT + Frame(0xC2, 4000, 3000, 3), ImageJPEG, 4000, 3000, 24},
      {"jpeg grey", kSOI + Frame(0xC1, 17, 9, 1), ImageJPEG, 17, 9, 8},
      {"jpeg cmyk", kSOI + Frame(0xC0, 17, 9, 4), ImageJPEG, 17, 9, 32},
      {"jpeg start marker at byte 100", QByteArray(100, 'x') + kSOI + kJFIF + Frame(0xC0, 64, 48, 3),
       ImageJPEG, 64, 48, 24},
      {"jpeg fill bytes before marker", kSOI + Bytes({0xFF, 0xFF}) + Frame(0xC0, 5, 6, 3), ImageJPEG, 5, 6,
       24},
      {"jpeg zero segment length", kSOI + Bytes({0xFF, 0xE2, 0, 0}) + Frame(0xC0, 7, 8, 3), ImageJPEG, 7, 8,
       24},
      {"jpeg segment length one", kSOI + Bytes({0xFF, 0xE2, 0, 1}) + Frame(0xC0, 7, 8, 3), ImageJPEG, 7, 8,
       24},
      {"jpeg without frame", kSOI + kJFIF + kDHT, ImageUnknown, 0, 0, 0},
      {"text", QByteArray("just some text, not a picture"), ImageUnknown, 0, 0, 0},
      {"empty", QByteArray(), ImageUnknown, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const ImageHeaderInfo r = ParseImageHeader(c.bytes);
    EXPECT_EQ(r.ImageType, c.type) << c.name;
    EXPECT_EQ(r.Width, c.w) << c.name;
    EXPECT_EQ(r.Height, c.h) << c.name;
    EXPECT_EQ(r.Depth, c.depth) << c.name;
  }
}

// The frame header is placed at the offset exactly: from 2 bytes, a body of 65533 gives 65539,
// then 70000 - 65539 - 4 = 4457 more bytes reach 70000.
TEST(ImageHeader, OnlyTheFirst262144BytesCount) {
  // An APP segment pushes the frame header to a chosen offset; segments are at most
  // 65,535 bytes long, so several are chained.
  auto jpegWithFrameAt = [](int offset) {
    QByteArray a = kSOI;
    while (a.size() < offset) {
      // The 4 bytes of marker and length are subtracted, so the next segment ends on the offset,
      // and no body exceeds the 65535-byte length limit.
      const int body = std::min<int>(65533, offset - int(a.size()) - 4);
      a += Segment(0xE2, QByteArray(std::max(body, 0), 'a'));
    }
    return a + Frame(0xC0, 321, 123, 3) + QByteArray(64, 0);
  };
  const QString dir = testenv::NewDir("headers");
  struct Case {
    int offset;
    int width;
  } cases[] = {{70000, 321}, {262000, 321}, {262200, 0}};
  for (auto c : cases) {
    const QByteArray bytes = jpegWithFrameAt(c.offset);
    // Confirms that the frame marker really lies near the chosen offset before its width is
    // tested.
    ASSERT_TRUE(bytes.indexOf(char(0xC0), c.offset - 10) >= 0);
    EXPECT_EQ(ParseImageHeader(bytes).Width, c.width) << c.offset;
    // Through a file the reader starts with fewer bytes and must get the same.
    const QString path = dir + QString("/f%1.jpg").arg(c.offset);
    testenv::WriteFile(path, bytes);
    // The same reader is reused for every file, so each read must replace what the last one found.
    clsResolution& res = oResolution();
    res.ReadImageInfo(path);
    EXPECT_EQ(res.Width(), c.width) << c.offset;
    EXPECT_EQ(res.ImageType(), c.width ? ImageJPEG : ImageUnknown) << c.offset;
  }
}

TEST(ImageHeader, FilesOfEachFormatAndMissingFile) {
  const QString dir = testenv::NewDir("formats");
  QImage img(37, 21, QImage::Format_RGB32);
  img.fill(Qt::darkCyan);
  struct Case {
    const char* format;
    int type;
  } cases[] = {{"png", ImagePNG}, {"bmp", ImageBMP}, {"jpg", ImageJPEG}};
  clsResolution& res = oResolution();
  for (auto c : cases) {
    const QString path = dir + "/pic." + c.format;
    ASSERT_TRUE(img.save(path, c.format));
    res.ReadImageInfo(path);
    EXPECT_EQ(res.ImageType(), c.type) << c.format;
    EXPECT_EQ(res.Width(), 37) << c.format;
    EXPECT_EQ(res.Height(), 21) << c.format;
  }
  // A missing file resets every field and creates nothing.
  const QString missing = dir + "/missing.jpg";
  res.ReadImageInfo(missing);
  EXPECT_EQ(res.Width(), 0);
  EXPECT_EQ(res.Height(), 0);
  EXPECT_EQ(res.Depth(), 0);
  EXPECT_EQ(res.ImageType(), ImageUnknown);
  EXPECT_FALSE(QFile::exists(missing));
}
