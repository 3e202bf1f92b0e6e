// The rules of fitting a picture into its box, by their worked values.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <utility>
#include <vector>

#include "picture/fit_rules.h"
#include "platform/fs_util.h"

using namespace picture;

// The proposal is the largest centred cut of the box's shape. For 3000 x 2000 in a square box that
// is 2000 wide, starting at (3000 - 2000) / 2 = 500. For 2000 x 3000 at 1.5 it is 1333 high,
// starting at 833. 3001 / 2000 = 1.5005 counts as agreeing with 1.5, while 1001 / 1000 does not
// agree with 1.
TEST(CropProposal, WorkedShapes) {
  struct Case {
    int W, H;
    float boxRatio;
    bool agrees;
    Selection sel;
  } cases[] = {
      {3000, 2000, 1.0f, false, {500, 0, 2500, 2000}}, {2000, 3000, 1.5f, false, {0, 833, 2000, 2167}},
      {1001, 1000, 1.0f, false, {0, 0, 1000, 1000}},   {3001, 2000, 1.5f, true, {}},
      {751, 500, 1.5005f, false, {0, 0, 751, 500}},    {1200, 800, 1.0f, false, {200, 0, 1000, 800}},
  };
  for (const auto& c : cases) {
    const Proposal p = CropProposal(c.W, c.H, c.boxRatio);
    EXPECT_EQ(p.agrees, c.agrees) << c.W << "x" << c.H;
    if (!c.agrees) {
      EXPECT_EQ(p.sel, c.sel) << c.W << "x" << c.H;
    }
  }
}

TEST(CropProposal, SelectionJudgedByPlacePixelsAndWholePicture) {
  struct Case {
    Selection s;
    float cm;
    bool ok;
  } cases[] = {
      {{200, 0, 1000, 800}, 12, false},  // 2400 > 2032: too few pixels for 12 cm at 200 dpi
      {{200, 0, 1000, 800}, 10, true},   // 2000 <= 2032
      {{0, 0, 1200, 800}, 1, false},     // the whole picture
      {{-1, 0, 700, 700}, 1, false},     // outside
      {{500, 100, 1201, 800}, 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SelectionAcceptable(c.s, 1200, 800, 200, c.cm, c.cm), c.ok) << c.s.left << " " << c.cm;
}

TEST(FitRules, PrintResolutionAndEditorSteps) {
  // Only resolutions inside the allowed range are kept, and anything else becomes 200. 30.1 cm /
  // 2.54 x 300 = 3555.1, which gives 3555 pixels.
  EXPECT_EQ(EffectiveDPI(300), 300);
  EXPECT_EQ(EffectiveDPI(600), 600);
  EXPECT_EQ(EffectiveDPI(199), 200);
  EXPECT_EQ(EffectiveDPI(32000), 200);
  EXPECT_EQ(EffectiveDPI(-5), 200);
  EXPECT_EQ(NeededPixels(300, 30.1f), 3555);
  // The red-eye area is centred on the picture's middle, 800,600 for 1600 x 1200.
  EXPECT_EQ(RedEyeArea(1600, 1200), (Selection{693, 520, 907, 680}));
  EXPECT_EQ(RedEyeArea(100, 45).top, 20);
  EXPECT_EQ(RedEyeArea(100, 45).bottom, 26);
  // Slider steps are cumulative: 0 -> 10 applies +50, then 10 -> 4 applies -30.
  EXPECT_EQ(SliderChange(10, 0), 50);
  EXPECT_EQ(SliderChange(4, 10), -30);
  EXPECT_EQ(SliderChange(50, -50), 500);
  EXPECT_EQ(ContrastLevels(500), (std::array<int, 5>{0, -436, 128, 692, 255}));
}

// The sliders' one-pass tables give exactly the picture of the two steps they replace:
// the brightness shift on the whole picture, then the contrast curve.
TEST(FitRules, SliderTablesMatchShiftThenCurve) {
  // The channels vary across x and y and alpha climbs with y, so the tables are tested on partly
  // transparent pixels as well.
  QImage img(64, 8, QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      img.setPixel(x, y, qRgba((x * 4 + y * 37) % 256, (x * 11 + y * 3) % 256, 255 - x * 4, 40 * y));
  // Both a format with alpha and a 24-bit one without it must match the two-step result.
  for (const QImage& src : {img, img.convertToFormat(QImage::Format_RGB888)}) {
    for (const auto& [b, c] : std::vector<std::pair<int, int>>{
             {50, 0}, {0, 50}, {50, 50}, {-250, 250}, {250, -250}, {-35, 120}, {5, -5}, {500, 500}}) {
      SCOPED_TRACE(testing::Message()
                   << "brightness " << b << ", contrast " << c << ", format " << src.format());
      QImage twoSteps = src;
      if (b != 0) {
        ASSERT_TRUE(imaging::ColourShift(twoSteps, b, b, b));
      }
      if (c != 0) {
        ASSERT_TRUE(imaging::ToneCurve(twoSteps, kCurveIn, ContrastLevels(c)));
      }
      const auto tables = SliderTables(b, c);
      ASSERT_TRUE(tables);
      // One thread and three threads must give the same picture.
      for (int threads : {1, 3}) {
        QImage onePass;
        ASSERT_TRUE(imaging::ApplyTables(src, *tables, onePass, threads));
        EXPECT_EQ(onePass.format(), twoSteps.format());
        EXPECT_EQ(onePass, twoSteps);
      }
    }
  }
  // With both sliders at 0 there are no tables to apply.
  EXPECT_FALSE(SliderTables(0, 0));
}

TEST(FitRules, PlanFitCases) {
  // Box 10 x 10 cm at 254 dpi: 1000 x 1000 pixels; the image is 3000 x 3000 twips at 0,0.
  FitInput base;
  base.boxWcm = base.boxHcm = 10;
  base.boxRatio = 1;
  base.dpi = 254;
  base.image = QRectF(0, 0, 3000, 3000);
  struct Case {
    const char* name;
    int pixW, pixH;
    bool aspectDone;
    bool resize;
    int rw, rh;
    bool lowRes;
    QRectF image;
  } cases[] = {
      {"exact", 1000, 1000, true, true, 1000, 1000, false, {0, 0, 3000, 3000}},
      {"one short in height", 1000, 999, true, false, 0, 0, true, {1.5, 1.5, 2997, 2997}},
      {"one short in width", 999, 1000, true, false, 0, 0, true, {0, 0, 3000, 3000}},
      {"wider, enough", 2000, 1000, false, true, 1000, 500, false, {0, 750, 3000, 1500}},
      {"taller, enough", 1000, 2000, false, true, 500, 1000, false, {750, 0, 1500, 3000}},
      {"wider, short", 500, 250, false, false, 0, 0, true, {750, 1125, 1500, 750}},
      // Taken for the box's shape but not of it (a cut of another shape): not stretched
      // into the box, fitted as a wider picture is.
      {"said shaped, wider", 2000, 1000, true, true, 1000, 500, false, {0, 750, 3000, 1500}},
      {"said shaped, within 1 %", 1005, 1000, true, true, 1000, 1000, false, {0, 0, 3000, 3000}},
  };
  for (const auto& c : cases) {
    FitInput in = base;
    in.pixW = c.pixW;
    in.pixH = c.pixH;
    in.aspectDone = c.aspectDone;
    const FitResult r = PlanFit(in);
    EXPECT_EQ(r.resize, c.resize) << c.name;
    EXPECT_EQ(r.lowRes, c.lowRes) << c.name;
    if (c.resize) {
      EXPECT_EQ(r.resizeW, c.rw) << c.name;
      EXPECT_EQ(r.resizeH, c.rh) << c.name;
    }
    EXPECT_NEAR(r.image.left(), c.image.left(), 1e-6) << c.name;
    EXPECT_NEAR(r.image.top(), c.image.top(), 1e-6) << c.name;
    EXPECT_NEAR(r.image.width(), c.image.width(), 1e-6) << c.name;
    EXPECT_NEAR(r.image.height(), c.image.height(), 1e-6) << c.name;
  }
}

// Each command's numbers list the folder held as it is then: a gap is filled again,
// whatever changed it since the last command.
TEST(FitRules, CopyNamesFillTheFirstGap) {
  QTemporaryDir dir;
  const vb::HeldFolder held(dir.path());
  EXPECT_EQ(CopyNumbers(held).Next(), 1);
  for (const char* n : {"_1.jpg", "_2.jpg", "_4.jpg", "_03.jpg", "_3.JPG", "_5.jpeg"}) {
    QFile f(dir.filePath(n));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // Only names shaped exactly like _1.jpg take a number here: _03.jpg, _3.JPG and _5.jpeg do not,
  // so 3 is the first gap even though 4 is taken.
  EXPECT_EQ(CopyNumbers(held).Next(), 3);
  EXPECT_EQ(CopyName(3), "_3.jpg");
  ASSERT_TRUE(QFile::remove(dir.filePath("_1.jpg")));
  EXPECT_EQ(CopyNumbers(held).Next(), 1);
}

// Within a command the numbers follow the one listing and the names taken since, up to
// the last number; they belong to the folder they listed.
TEST(FitRules, ACommandsCopyNumbersFollowItsListingAndWhatItTook) {
  QTemporaryDir dir, other;
  const vb::HeldFolder held(dir.path());
  const auto make = [&](const char* name) { return QFile(dir.filePath(name)).open(QIODevice::WriteOnly); };
  ASSERT_TRUE(make("_2.jpg"));
  // The folder is listed once, when the object is built. After that only Take adds numbers, so a
  // file made later does not block its number.
  CopyNumbers numbers(held);
  EXPECT_EQ(numbers.Next(), 1);
  ASSERT_TRUE(make("_1.jpg"));  // not listed again
  EXPECT_EQ(numbers.Next(), 1);
  numbers.Take(1);
  EXPECT_EQ(numbers.Next(), 3);
  for (int n = 3; n < 32767; ++n) numbers.Take(n);
  EXPECT_EQ(numbers.Next(), 32767);
  numbers.Take(32767);
  // Numbers stop at 32767, and once that too is taken Next gives 0 for no free name.
  EXPECT_EQ(numbers.Next(), 0);

  // Of compares the folder path: a second HeldFolder on the same path matches, while another
  // folder or a path that does not exist does not.
  EXPECT_TRUE(numbers.Of(held));
  EXPECT_TRUE(numbers.Of(vb::HeldFolder(dir.path())));
  EXPECT_FALSE(numbers.Of(vb::HeldFolder(other.path())));
  EXPECT_FALSE(numbers.Of(vb::HeldFolder(dir.filePath("none"))));
}

TEST(FitRules, TurnedBoundingBoxes) {
  struct Case {
    int rotation, w, h, W, H;
  } cases[] = {
      {30, 100, 50, 112, 93},  {120, 100, 50, 93, 112},  {90, 100, 50, 50, 100},  {180, 100, 50, 100, 50},
      {270, 100, 50, 50, 100}, {45, 100, 100, 141, 141}, {-30, 100, 50, 112, 93},
  };
  for (const auto& c : cases) {
    const TurnedSize t = TurnedBoundingBox(c.rotation, c.w, c.h);
    EXPECT_EQ(t.width, c.W) << c.rotation;
    EXPECT_EQ(t.height, c.H) << c.rotation;
  }
}

namespace {
// The pairs are joined in their stored order, so the expected strings also check the order of the
// attributes.
QString Joined(const Attributes& attributes) {
  QStringList l;
  for (const auto& [name, value] : attributes) l << name + "=" + value;
  return l.join(' ');
}
}  // namespace

TEST(FitRules, StoringAFittedPictureWritesTheCopyItsEntryAndItsElement) {
  const QString kPlain = "SOURCE=/pics/a.jpg DPI=300 JPG=75 FILE=_3.jpg";
  struct Case {
    const char* what;
    PasteInput in;
    QString file;  // "" refused: no free name
    bool write;
    QString picFiles, attributes, turned;
    // badAngle and angle default to false and 0, so most cases leave them out.
    bool badAngle = false;
    int angle = 0;
  } cases[] = {
      {"a picture box",
       {.copyNumber = 3,
        .source = "/pics/a.jpg",
        .dpi = 300,
        .quality = 75,
        .left = 10,
        .top = 20,
        .width = 100,
        .height = 50},
       "_3.jpg",
       true,
       "_3.jpg|/pics/a.jpg",
       kPlain + " LEFT=10 TOP=20 WIDTH=100 HEIGHT=50",
       ""},
      {"a rectangle of no size keeps the element's",
       {.copyNumber = 3, .source = "/pics/a.jpg", .dpi = 300, .quality = 75},
       "_3.jpg",
       true,
       "_3.jpg|/pics/a.jpg",
       kPlain,
       ""},
      {"one side above 0 writes all four",
       {.copyNumber = 3,
        .source = "/pics/a.jpg",
        .dpi = 300,
        .quality = 75,
        .left = -5,
        .top = -1,
        .width = 1,
        .height = -7},
       "_3.jpg",
       true,
       "_3.jpg|/pics/a.jpg",
       kPlain + " LEFT=-5 TOP=-1 WIDTH=1 HEIGHT=-7",
       ""},
      {"a fixed picture: no entry, never turned",
       {.fixed = true,
        .copyNumber = 3,
        .source = "/pics/a.jpg",
        .dpi = 300,
        .quality = 75,
        .width = 100,
        .height = 50,
        .rotation = "30"},
       "_3.jpg",
       true,
       "",
       kPlain + " LEFT=0 TOP=0 WIDTH=100 HEIGHT=50",
       ""},
      {"the box's own copy, unchanged, with the source it names",
       {.keep = true,
        .ownFile = "_7.jpg",
        .ownSource = "/pics/old.jpg",
        .source = "/pics/a.jpg",
        .dpi = 200,
        .quality = 90},
       "_7.jpg",
       false,
       "_7.jpg|/pics/old.jpg",
       "SOURCE=/pics/old.jpg DPI=200 JPG=90 FILE=_7.jpg",
       ""},
      {"no free name: nothing",
       {.source = "/pics/a.jpg", .dpi = 300, .quality = 75, .width = 100},
       "",
       false,
       "",
       "",
       ""},
      {"turned by 30",
       {.copyNumber = 3,
        .source = "/pics/a.jpg",
        .dpi = 300,
        .quality = 75,
        .left = 10,
        .top = 20,
        .width = 100,
        .height = 50,
        .rotation = "30"},
       "_3.jpg",
       true,
       "_3.jpg|/pics/a.jpg",
       kPlain + " LEFT=10 TOP=20 WIDTH=100 HEIGHT=50",
       "WIDTH2=100 HEIGHT2=50 WIDTH=112 HEIGHT=93",
       false,
       30},
      {"turned by 120",
       {.copyNumber = 3,
        .source = "/pics/a.jpg",
        .dpi = 300,
        .quality = 75,
        .width = 100,
        .height = 50,
        .rotation = "120"},
       "_3.jpg",
       true,
       "_3.jpg|/pics/a.jpg",
       kPlain + " LEFT=0 TOP=0 WIDTH=100 HEIGHT=50",
       "WIDTH2=100 HEIGHT2=50 WIDTH=93 HEIGHT=112",
       false,
       120},
      {"ROTATION 0 is not turned",
       {.copyNumber = 3, .source = "/pics/a.jpg", .dpi = 300, .quality = 75, .rotation = "0"},
       "_3.jpg",
       true,
       "_3.jpg|/pics/a.jpg",
       kPlain,
       ""},
      {"ROTATION 0.4 is turned, by 0 degrees",
       {.copyNumber = 3,
        .source = "/pics/a.jpg",
        .dpi = 300,
        .quality = 75,
        .width = 100,
        .height = 50,
        .rotation = "0.4"},
       "_3.jpg",
       true,
       "_3.jpg|/pics/a.jpg",
       kPlain + " LEFT=0 TOP=0 WIDTH=100 HEIGHT=50",
       "WIDTH2=100 HEIGHT2=50 WIDTH=100 HEIGHT=50"},
      {"ROTATION beyond 16 bits",
       {.copyNumber = 3, .source = "/pics/a.jpg", .dpi = 300, .quality = 75, .rotation = "40000"},
       "_3.jpg",
       true,
       "_3.jpg|/pics/a.jpg",
       kPlain,
       "",
       true},
  };
  // The four sizes are written once any one of them is above 0, and a fixed picture always writes
  // them. A turned box adds WIDTH2 and HEIGHT2 for the unturned size and the rounded bounding box
  // as WIDTH and HEIGHT. ROTATION "0" is not turned, "0.4" is turned by 0 degrees, and 40000 sets
  // badAngle. A copy number of 0 gives no file and nothing else, and keep reuses the box's own
  // file and source without writing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PastePlan p = PlanPaste(c.in);
    EXPECT_EQ(p.file, c.file);
    EXPECT_EQ(p.write, c.write);
    EXPECT_EQ(p.picFiles, c.picFiles);
    EXPECT_EQ(Joined(p.attributes), c.attributes);
    // A rotation that cannot be used still marks the box as turned.
    EXPECT_EQ(p.turnedBox, !c.turned.isEmpty() || c.badAngle);
    EXPECT_EQ(Joined(p.turned), c.turned);
    EXPECT_EQ(p.badAngle, c.badAngle);
    EXPECT_EQ(p.angle, c.angle);
  }
}
