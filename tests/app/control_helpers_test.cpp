// Moving, unloading, mirroring and resizing controls, and the slot tests.

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "app/control_helpers.h"

using namespace vb;

namespace {

// Installs an error reporter for its own lifetime and records each report as a procedure name and
// an error number. The destructor removes the reporter so that no later report reaches a destroyed
// object.
struct Reported {
  std::vector<std::pair<QString, int>> calls;  // procedure, error number
  Reported() {
    SetErrorReporter([this](const VbError& e, const QString& proc, int) {
      calls.push_back({proc, e.number});
    });
  }
  ~Reported() { SetErrorReporter(nullptr); }
};

struct MoveCase {
  bool visible;
  int32_t w, h;
  double wantW, wantH;
};

// Lets gtest print a case as its visibility and requested size.
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.visible << "," << c.w << "," << c.h;
}

class MoveObjectTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveObjectTest, SizeAndVisibility) {
  const MoveCase& c = GetParam();
  Reported rep;
  ContainerWidget top;
  ControlArray<Frame> frmPicPage("frmPicPage", &top);
  frmPicPage.Load(3);
  Frame& f = frmPicPage[3];
  // Starts at 900 by 600 so that the both-zero case can show the size being kept.
  f.Move(15, 15, 900, 600);
  f.Visible(c.visible);
  MoveObject(f, 300, 450, c.w, c.h);
  EXPECT_EQ(f.Left(), 300);
  EXPECT_EQ(f.Top(), 450);
  EXPECT_EQ(f.Width(), c.wantW);
  EXPECT_EQ(f.Height(), c.wantH);
  EXPECT_EQ(f.Visible(), c.visible);
  EXPECT_TRUE(rep.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveObjectTest,
                         ::testing::Values(MoveCase{true, 0, 0, 900, 600},     // both 0 keep the size
                                           MoveCase{true, 0, 200, 0, 200},     // one 0 is taken as it is
                                           MoveCase{false, 120, 90, 120, 90},  // a hidden one stays hidden
                                           MoveCase{true, 1500, 750, 1500, 750}));

TEST(MoveObject, AFailedMoveIsReportedUnderTheArrayNameAndShowsTheControlAgain) {
  Reported rep;
  ContainerWidget top;
  ControlArray<Frame> frmPicPage("frmPicPage", &top);
  frmPicPage.Load(7);
  frmPicPage[7].Visible(true);
  // A negative width is not a valid property value, so the move fails inside MoveObject.
  MoveObject(frmPicPage[7], 0, 0, -5, 10);
  ASSERT_EQ(rep.calls.size(), 1u);
  // The reported procedure name carries the control array's name in brackets.
  EXPECT_EQ(rep.calls[0].first, "modGlobal:MoveObject2(frmPicPage)");
  EXPECT_EQ(rep.calls[0].second, ErrInvalidProperty);
  EXPECT_TRUE(frmPicPage[7].Visible());
}

TEST(UnloadObject, ElementsGoTemplatesAndFormsAreQuiet) {
  Reported rep;
  ContainerWidget top;
  ControlArray<Shape> shpHole("shpHole", &top);
  shpHole.Load(4);
  UnloadObject(shpHole[4]);
  EXPECT_FALSE(shpHole.IsLoaded(4));
  UnloadObject(shpHole[0]);  // a design-time control cannot go: ignored
  EXPECT_TRUE(shpHole.IsLoaded(0));
  // A control in no array is unloaded without any report.
  Shape loose("shpLoose", &top);
  UnloadObject(loose);
  // The form is marked unloaded at once but deleted only by deferred delete. The QPointer shows it
  // is gone once the posted DeferredDelete events have run.
  auto* f = new Form("frmX");
  QPointer<Form> guard(f);
  UnloadObject(*f);
  EXPECT_TRUE(f->Unloaded());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
  EXPECT_TRUE(rep.calls.empty());
}

// Builds a one-pixel-high image with one pixel per listed colour, from left to right.
QImage Strip(std::initializer_list<Qt::GlobalColor> colours) {
  QImage img(int(colours.size()), 1, QImage::Format_RGB32);
  int x = 0;
  for (auto c : colours) img.setPixelColor(x++, 0, QColor(c));
  return img;
}

TEST(FlipHor, MirrorsTheSurfaceAndKeepsThePicture) {
  // Boxes measured in pixels and in twips mirror the same pixels.
  for (int mode : {vbPixels, vbTwips}) {
    Reported rep;
    ContainerWidget top;
    top.ScaleMode(mode);
    // TwipsPerPixelX turns the 40 by 10 pixel box into twips, so both modes cover the same pixels.
    const double u = mode == vbTwips ? TwipsPerPixelX : 1;
    PictureBox src("picThumbBG", &top), dst("picThumbBG_Flip", &top);
    src.ScaleMode(mode);
    src.Move(0, 0, 40 * u, 10 * u);
    // The 4-pixel strip stretched over 40 pixels gives 10-pixel bands of red, green, blue and
    // white.
    src.PaintPicture(Strip({Qt::red, Qt::green, Qt::blue, Qt::white}), 0, 0, 40 * u, 10 * u);
    // dst starts in the other scale mode and at another size; FlipHor gives it src's mode and
    // size.
    dst.ScaleMode(mode == vbTwips ? vbPixels : vbTwips);
    dst.Move(0, 20 * u, 5 * u, 5 * u);
    FlipHor(src, dst);
    EXPECT_EQ(dst.ScaleMode(), mode);
    EXPECT_EQ(dst.Width(), 40 * u);
    EXPECT_EQ(dst.Height(), 10 * u);
    // The mirror is drawn on the surface: Picture stays null while Image holds white at x 0 and
    // red at x 39.
    EXPECT_TRUE(dst.Picture().isNull());
    const QImage img = dst.Image();
    ASSERT_EQ(img.size(), QSize(40, 10)) << mode;
    EXPECT_EQ(img.pixelColor(0, 5), QColor(Qt::white)) << mode;
    EXPECT_EQ(img.pixelColor(15, 5), QColor(Qt::blue)) << mode;
    EXPECT_EQ(img.pixelColor(25, 5), QColor(Qt::green)) << mode;
    EXPECT_EQ(img.pixelColor(39, 5), QColor(Qt::red)) << mode;
    EXPECT_TRUE(rep.calls.empty());
  }
}

TEST(ResizePic, StretchesToTheOuterSizeAndTheBorderCrops) {
  Reported rep;
  ContainerWidget top;  // twips
  PictureBox src("picLoadBG", &top), dst("picThumbBG", &top);
  src.Picture(Strip({Qt::red, Qt::red, Qt::green, Qt::blue}));
  dst.AutoSize(true);
  dst.BorderStyle(1);  // 2 pixels each side: 36 of the 40 painted pixels show
  // 600 by 150 twips is 40 by 10 pixels at 15 twips a pixel.
  ResizePic(src, dst, 40 * 15, 10 * 15);
  EXPECT_TRUE(dst.AutoRedraw());
  // ResizePic turns AutoSize off and AutoRedraw on, and keeps the outer width it was given.
  EXPECT_FALSE(dst.AutoSize());
  EXPECT_EQ(dst.Width(), 600);
  const QImage pic = dst.Picture();
  ASSERT_EQ(pic.size(), QSize(36, 6));
  EXPECT_EQ(pic.pixelColor(5, 3), QColor(Qt::red));
  EXPECT_EQ(pic.pixelColor(25, 3), QColor(Qt::green));  // not squeezed into 36 pixels
  EXPECT_EQ(pic.pixelColor(35, 3), QColor(Qt::blue));
  EXPECT_TRUE(rep.calls.empty());

  // An empty source picture is reported; the remaining steps still run.
  PictureBox empty("picEmpty", &top);
  // The empty source is reported once, yet dst's width is still set to 300.
  ResizePic(empty, dst, 300, 300);
  ASSERT_EQ(rep.calls.size(), 1u);
  EXPECT_EQ(rep.calls[0].first, "modGlobal:ResizePic");
  EXPECT_EQ(dst.Width(), 300);
}

// Slot tests look only into the arrays registered for each slot kind. A loaded index answers true,
// and it answers false again once unloaded; an index never loaded, or a negative one, answers
// false.
TEST(SlotTests, LookIntoTheRegisteredArrays) {
  Reported rep;
  ContainerWidget top;
  ControlArray<Frame> frmPicPage("frmPicPage", &top);
  ControlArray<PictureBox> txtPage("txtPage", &top);
  RegisterSlotArray(SlotArray::FrmPic, &frmPicPage);
  RegisterSlotArray(SlotArray::Txt, &txtPage);
  frmPicPage.Load(11);
  txtPage.Load(3);
  EXPECT_TRUE(IndexInArrayFrmPic(11));
  EXPECT_FALSE(IndexInArrayFrmPic(3));
  EXPECT_TRUE(IndexInArrayTxt(3));
  EXPECT_FALSE(IndexInArrayTxt(-1));
  frmPicPage.Unload(11);
  EXPECT_FALSE(IndexInArrayFrmPic(11));
  EXPECT_TRUE(rep.calls.empty());
  // An array the page model has not registered: reported, False.
  EXPECT_FALSE(IndexInArrayFrmTxt(1));
  ASSERT_EQ(rep.calls.size(), 1u);
  EXPECT_EQ(rep.calls[0], (std::pair<QString, int>{"modGlobal:IndexInArrayFrmTxt", ErrObjectNotSet}));
  // Clears the registrations, which point at arrays local to this test.
  RegisterSlotArray(SlotArray::FrmPic, nullptr);
  RegisterSlotArray(SlotArray::Txt, nullptr);
}

// Registration does not keep an array alive. Once frmPage is destroyed at the closing brace, its
// kind counts as unregistered and the lookup reports object-not-set.
TEST(SlotTests, AnArrayThatWentAwayIsForgotten) {
  Reported rep;
  ContainerWidget top;
  {
    ControlArray<Frame> frmPage("frmPage", &top);
    RegisterSlotArray(SlotArray::FrmPag, &frmPage);
    frmPage.Load(2);
    EXPECT_TRUE(IndexInArrayFrmPag(2));
  }
  EXPECT_FALSE(IndexInArrayFrmPag(2));
  ASSERT_EQ(rep.calls.size(), 1u);
  EXPECT_EQ(rep.calls[0].second, ErrObjectNotSet);
}

}  // namespace
