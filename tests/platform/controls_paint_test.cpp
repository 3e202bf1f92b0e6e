// What a small form of controls shows, offscreen, and where clicks land.

#include <QApplication>
#include <QBitmap>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include <algorithm>

#include <gtest/gtest.h>

#include "common/shown_region.h"
#include "platform/forms/forms.h"

using namespace vb;
using testshape::ShownRegion;

namespace {

QColor At(const QImage& img, int x, int y) {
  return img.pixelColor(x, y);
}

QImage TwoColours() {
  QImage src(2, 1, QImage::Format_RGB32);
  src.setPixelColor(0, 0, Qt::red);
  src.setPixelColor(1, 0, Qt::blue);
  return src;
}

struct TestForm {
  ContainerWidget top;
  PictureBox picStretch{"picStretch", &top};
  PictureBox picMirror{"picMirror", &top};
  Line linX{"linX", &top};
  Shape shpX{"shpX", &top};
  Frame frmChild{"frmChild", &top};
  Frame frmUnder{"frmUnder", &top};
  PictureBox picMasked{"picMasked", &top};

  TestForm() {
    top.resize(200, 120);
    top.BackColor(vbWhite);
    const int t = TwipsPerPixelX;
    picStretch.Move(0, 0, 40 * t, 20 * t);
    picStretch.PaintPicture(TwoColours(), 0, 0, 40 * t, 20 * t);
    picMirror.Move(50 * t, 0, 40 * t, 20 * t);
    picMirror.PaintPicture(TwoColours(), 40 * t, 0, -40 * t, 20 * t);
    linX.SetEnds(0, 60 * t, 100 * t, 60 * t);
    linX.BorderColor(vbRed);
    shpX.Move(100 * t, 40 * t, 40 * t, 40 * t);
    shpX.FillStyle(0);
    shpX.FillColor(vbGreen);
    shpX.BorderColor(vbGreen);
    frmChild.Move(110 * t, 50 * t, 20 * t, 20 * t);
    frmChild.BackColor(0x00FFFF);  // yellow
    frmUnder.Move(150 * t, 40 * t, 40 * t, 40 * t);
    frmUnder.BackColor(vbBlue);
    picMasked.Move(150 * t, 40 * t, 40 * t, 40 * t);
    picMasked.BackColor(vbBlack);
    // Cut the top left corner away.
    SetWindowRgn(
        &picMasked,
        RegionBuilder().AddPolygon(QPolygon({{20, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 20}})).Build());
  }
};

TEST(Paint, ScreenshotOfATestForm) {
  TestForm f;
  f.top.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.top));
  const QImage img = f.top.grab().toImage();
  // Stretched: red left half, blue right half; mirrored: the other way round.
  EXPECT_EQ(At(img, 5, 10), QColor(Qt::red));
  EXPECT_EQ(At(img, 35, 10), QColor(Qt::blue));
  EXPECT_EQ(At(img, 55, 10), QColor(Qt::blue));
  EXPECT_EQ(At(img, 85, 10), QColor(Qt::red));
  // The light-weight line and shape lie beneath the child frame.
  EXPECT_EQ(At(img, 5, 60), QColor(Qt::red));
  EXPECT_EQ(At(img, 5, 61), QColor(Qt::white));
  EXPECT_EQ(At(img, 103, 43), QColor(Qt::green));
  EXPECT_EQ(At(img, 120, 60), QColor(Qt::yellow));
  // The cut-away corner of the masked box shows the frame beneath it.
  EXPECT_EQ(At(img, 152, 42), QColor(Qt::blue));
  EXPECT_EQ(At(img, 185, 75), QColor(Qt::black));
}

TEST(Paint, ClicksFallThroughAMaskAndADisabledChild) {
  TestForm f;
  std::vector<QString> downs;
  f.frmUnder.Events().MouseDown = [&](int, int, int, float, float) { downs.push_back("under"); };
  f.picMasked.Events().MouseDown = [&](int, int, int, float, float) { downs.push_back("masked"); };
  f.frmChild.Events().MouseDown = [&](int, int, int, float, float) { downs.push_back("child"); };
  std::vector<std::pair<float, float>> topDowns;
  f.top.SetSelf(new ControlEvents, nullptr);
  f.top.SelfEvents()->MouseDown = [&](int, int b, int, float x, float y) {
    EXPECT_EQ(b, vbLeftButton);
    topDowns.push_back({x, y});
  };
  f.top.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.top));
  QWindow* w = f.top.windowHandle();
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(152, 42));
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(185, 75));
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(120, 60));
  f.frmChild.Enabled(false);
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(120, 60));
  EXPECT_EQ(downs, (std::vector<QString>{"under", "masked", "child"}));
  ASSERT_EQ(topDowns.size(), 1u);
  EXPECT_EQ(topDowns[0].first, 120.f * 15);
  EXPECT_EQ(topDowns[0].second, 60.f * 15);
  delete f.top.SelfEvents();
}

// A container that records what it was asked to repaint.
class PaintLog : public ContainerWidget {
 public:
  QRegion painted;

 protected:
  void paintEvent(QPaintEvent* e) override {
    painted += e->region();
    ContainerWidget::paintEvent(e);
  }
};

TEST(Paint, ALightControlRepaintsOnlyItsOwnRectangles) {
  PaintLog top;
  top.resize(300, 200);
  Shape shpX("shpX", &top);
  Label lblX("lblX", &top);
  const int t = TwipsPerPixelX;
  shpX.Move(10 * t, 10 * t, 20 * t, 20 * t);
  lblX.Move(200 * t, 150 * t, 60 * t, 20 * t);
  top.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
  QCoreApplication::processEvents();
  struct Step {
    const char* what;
    std::function<void()> change;
    QRegion allowed;
  };
  const QRect shapeAt(10, 10, 20, 20), shapeMoved(100, 50, 20, 20), label(200, 150, 60, 20);
  const std::vector<Step> steps{
      {"move", [&] { shpX.Move(100 * t, 50 * t); },
       QRegion(shapeAt.adjusted(-1, -1, 1, 1)) + shapeMoved.adjusted(-1, -1, 1, 1)},
      {"hide", [&] { shpX.Visible(false); }, QRegion(shapeMoved.adjusted(-1, -1, 1, 1))},
      {"show", [&] { shpX.Visible(true); }, QRegion(shapeMoved.adjusted(-1, -1, 1, 1))},
      {"caption", [&] { lblX.Caption("Page 1"); }, QRegion(label)},
  };
  for (const Step& s : steps) {
    top.painted = QRegion();
    s.change();
    QCoreApplication::processEvents();
    EXPECT_FALSE(top.painted.isEmpty()) << s.what;
    EXPECT_TRUE((top.painted - s.allowed).isEmpty())
        << s.what << ": " << top.painted.boundingRect().x() << "," << top.painted.boundingRect().y() << " "
        << top.painted.boundingRect().width() << "x" << top.painted.boundingRect().height();
  }
}

// A picture box w x h in pixels, white.
struct WhiteBox {
  ContainerWidget top;
  PictureBox box{"picX", &top};
  WhiteBox(int w, int h) {
    top.ScaleMode(vbPixels);
    box.ScaleMode(vbPixels);
    box.Move(0, 0, w, h);
    box.BackColor(vbWhite);
  }
};

TEST(Paint, PictureBoxDrawingLayerAndText) {
  WhiteBox white(50, 30);
  PictureBox& pic = white.box;
  pic.PSet(3, 4, vbRed);
  EXPECT_EQ(pic.Point(3, 4), vbRed);
  pic.CurrentX(2);
  pic.CurrentY(2);
  pic.Print("Ag");
  EXPECT_EQ(pic.CurrentX(), 0);
  EXPECT_EQ(pic.CurrentY(), 2 + pic.TextHeight("Ag"));
  EXPECT_GT(pic.TextWidth("Ag Ag"), pic.TextWidth("Ag"));
  EXPECT_EQ(pic.TextHeight("a\r\nb"), 2 * pic.TextHeight("a"));
  pic.Cls();
  EXPECT_EQ(pic.Point(3, 4), vbWhite);
  EXPECT_EQ(pic.CurrentY(), 0);
  // Image is the shown surface: picture under drawing.
  QImage p(10, 10, QImage::Format_RGB32);
  p.fill(Qt::green);
  pic.Picture(p);
  pic.PSet(1, 1, vbBlue);
  const QImage img = pic.Image();
  EXPECT_EQ(img.size(), QSize(50, 30));
  EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::blue));
  EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::green));
  EXPECT_EQ(img.pixelColor(20, 20), QColor(Qt::white));
  // AutoSize takes the picture's size.
  pic.AutoSize(true);
  EXPECT_EQ(pic.Width(), 10);
  EXPECT_EQ(pic.Height(), 10);
}

TEST(Paint, DrawingLayerIsMadeWhenDrawnAndCapped) {
  ContainerWidget top;
  top.ScaleMode(vbPixels);
  PictureBox pic("picHuge", &top);
  pic.ScaleMode(vbPixels);
  pic.BackColor(vbWhite);
  pic.Move(0, 0, 300, 2147483647.0);  // as a damaged file could ask
  EXPECT_TRUE(pic.DrawingLayer().isNull());
  pic.PSet(5, 5, vbRed);
  pic.PSet(5, 100000, vbRed);  // beyond the layer: dropped
  EXPECT_EQ(pic.DrawingLayer().size(), QSize(300, PictureBox::kMaxLayerPx));
  EXPECT_EQ(pic.Point(5, 5), vbRed);
  EXPECT_EQ(pic.Point(5, 100000), vbWhite);
  EXPECT_EQ(pic.Image().size(), QSize(300, PictureBox::kMaxLayerPx));
  // The drawing stays through a resize; Cls drops it.
  pic.Move(0, 0, 20, 20);
  EXPECT_EQ(pic.DrawingLayer().size(), QSize(20, 20));
  EXPECT_EQ(pic.Point(5, 5), vbRed);
  // Grown again, it shows the drawing where it was and the back colour around it, and
  // takes a drawing anywhere.
  pic.Move(0, 0, 40, 40);
  EXPECT_EQ(pic.Point(5, 5), vbRed);
  EXPECT_EQ(pic.Point(30, 30), vbWhite);
  EXPECT_EQ(pic.Image().pixelColor(5, 5), QColor(Qt::red));
  pic.PSet(30, 30, vbBlue);
  EXPECT_EQ(pic.DrawingLayer().size(), QSize(40, 40));
  EXPECT_EQ(pic.Point(5, 5), vbRed);
  EXPECT_EQ(pic.Point(30, 30), vbBlue);
  pic.Cls();
  EXPECT_TRUE(pic.DrawingLayer().isNull());
  EXPECT_EQ(pic.Point(5, 5), vbWhite);
}

// The pixels of a box's Image() whose colour is not `colour`, read one by one.
QRegion OtherPixelsOneByOne(const PictureBox& box, QRgb colour) {
  const QImage img = box.Image();
  QRegion r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) | 0xFF000000u) != (colour | 0xFF000000u)) r += QRect(x, y, 1, 1);
  return r;
}

TEST(Paint, PixelsOtherThanAColourAreThePixelsTheBoxShows) {
  struct Case {
    const char* what;
    std::function<void(PictureBox&)> draw;
    QRgb colour;
  } cases[] = {
      {"opaque drawing", [](PictureBox& b) { b.DrawLine(2, 3, 30, 3, vbRed); }, 0xFFFFFF},
      {"drawing in the back colour", [](PictureBox& b) { b.DrawLine(2, 3, 30, 3, vbWhite); }, 0xFFFFFF},
      {"a partly transparent pixel",
       [](PictureBox& b) {
         b.PSet(4, 4, vbBlue);
         b.Draw([](QPainter& p) { p.fillRect(QRect(10, 10, 3, 2), QColor(255, 0, 0, 128)); });
       },
       0xFFFFFF},
      {"a picture under the drawing",
       [](PictureBox& b) {
         QImage pic(6, 5, QImage::Format_RGB32);
         pic.fill(Qt::green);
         pic.setPixelColor(2, 2, Qt::white);
         b.Picture(pic);
         b.PSet(20, 20, vbRed);
       },
       0xFFFFFF},
      {"another colour than the back colour", [](PictureBox& b) { b.DrawLine(2, 3, 30, 3, vbRed); },
       0x0000FF},
      {"nothing drawn", [](PictureBox&) {}, 0xFFFFFF},
      {"a drawing smaller than the box, its border since taken away",
       [](PictureBox& b) {
         b.BorderStyle(1);
         b.DrawLine(0, 0, 40, 30, vbRed);
         b.BorderStyle(0);
       },
       0xFFFFFF},
  };
  for (const Case& c : cases) {
    WhiteBox white(40, 30);
    PictureBox& box = white.box;
    c.draw(box);
    const QRegion expected = OtherPixelsOneByOne(box, c.colour);
    // The same pixels, however the regions cut them into rectangles.
    const auto same = [](const QImage& shape, const QRegion& b) {
      return QRegion(QBitmap::fromImage(shape.createAlphaMask())).xored(b).isEmpty();
    };
    EXPECT_TRUE(same(box.PixelsOtherThan(c.colour, QRect(0, 0, 40, 30)), expected)) << c.what;
    EXPECT_TRUE(same(box.PixelsOtherThan(c.colour, QRect(5, 2, 20, 9)), expected & QRect(5, 2, 20, 9)))
        << c.what;
    EXPECT_TRUE(same(box.PixelsOtherThan(c.colour, QRect(-10, -10, 100, 100)), expected)) << c.what;
    EXPECT_EQ(box.PixelsOtherThan(c.colour, QRect(0, 0, 40, 30)).isNull(), expected.isEmpty()) << c.what;
  }
}

// A box shaped to a lattice of pieces over a frame and its container: what the screen
// shows, drawn from the window's own buffer, and where the mouse goes.
struct Lattice {
  ContainerWidget top;
  Frame frmUnder{"frmUnder", &top};
  PictureBox picCut{"picCut", &top};
  static constexpr QRect kBox{20, 10, 160, 100}, kUnder{0, 0, 100, 120};

  Lattice() {
    top.ScaleMode(vbPixels);
    top.resize(200, 120);
    top.BackColor(vbBlue);
    frmUnder.Move(kUnder.x(), kUnder.y(), kUnder.width(), kUnder.height());
    frmUnder.BackColor(vbGreen);
    picCut.ScaleMode(vbPixels);
    picCut.Move(kBox.x(), kBox.y(), kBox.width(), kBox.height());
    picCut.BackColor(vbWhite);
  }
  // Red pixels where `on` holds (and white ones elsewhere, in the box's own back colour,
  // with `white`); the box is then cut to the red ones.
  void Cut(const std::function<bool(int, int)>& on, bool white = false) {
    picCut.Cls();
    picCut.Draw([&](QPainter& p) {
      for (int y = 0; y < kBox.height(); ++y)
        for (int x = 0; x < kBox.width(); ++x)
          if (on(x, y))
            p.fillRect(QRect(x, y, 1, 1), Qt::red);
          else if (white && x % 5 == 0)
            p.fillRect(QRect(x, y, 1, 1), Qt::white);
    });
    picCut.Shape(picCut.PixelsOtherThan(0xFFFFFF, QRect(QPoint(0, 0), kBox.size())));
  }
  // What each pixel of the window should be, at a pixel ratio.
  QImage Expected(int ratio = 1) const {
    QImage img(top.size() * ratio, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QPoint p(x / ratio, y / ratio);
        QColor c = kUnder.contains(p) ? Qt::green : Qt::blue;
        if (kBox.contains(p) && picCut.Shows(p - kBox.topLeft())) c = Qt::red;
        img.setPixelColor(x, y, c);
      }
    return img;
  }
  // The window drawn at a pixel ratio of 2, as on a screen of twice the density.
  QImage AtRatio2() {
    QImage img(top.size() * 2, QImage::Format_RGB32);
    img.setDevicePixelRatio(2);
    top.render(&img);
    img.setDevicePixelRatio(1);
    return img;
  }
  QImage Screen() {
    QCoreApplication::processEvents();
    return QGuiApplication::primaryScreen()
        ->grabWindow(top.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
};

TEST(Paint, ABoxCutIntoManyPiecesShowsThemOverWhatLiesBeneath) {
  Lattice l;
  l.top.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&l.top));
  l.Cut([](int x, int y) { return (x / 2 + y) % 3 == 0 || (x * 7 + y * 3) % 11 == 0; });
  ASSERT_GE(ShownRegion(&l.picCut).rectCount(), 1000);
  EXPECT_TRUE(l.picCut.isVisible());
  EXPECT_EQ(l.Screen(), l.Expected());
  EXPECT_EQ(l.top.grab().toImage().convertToFormat(QImage::Format_RGB32), l.Expected());
  EXPECT_EQ(l.AtRatio2(), l.Expected(2));
  // Cut again to other pieces: where the old ones were, what lies beneath shows.
  l.Cut([](int x, int y) { return (x + y / 2) % 4 == 1; });
  EXPECT_EQ(l.Screen(), l.Expected());
  EXPECT_EQ(l.AtRatio2(), l.Expected(2));
  // A part of the box repainted alone.
  l.picCut.update(QRect(30, 20, 50, 40));
  EXPECT_EQ(l.Screen(), l.Expected());
  // A drawing that holds the back colour too is not its own shape: it is cut to the shape.
  l.Cut([](int x, int y) { return (x / 2 + y) % 3 == 0; }, true);
  EXPECT_NE(l.picCut.Shape().cacheKey(), l.picCut.DrawingLayer().cacheKey());
  EXPECT_EQ(l.Screen(), l.Expected());
  EXPECT_EQ(l.AtRatio2(), l.Expected(2));
  // A window region takes the shape's place, and a shape the region's. Where the shape
  // showed beyond the region, what lies beneath shows again.
  SetWindowRgn(&l.picCut, QRegion(0, 0, 10, 10));
  EXPECT_TRUE(l.picCut.Shape().isNull());
  const QImage cut = l.Screen();
  EXPECT_EQ(cut.pixelColor(Lattice::kBox.topLeft() + QPoint(2, 0)), QColor(Qt::white));
  EXPECT_EQ(cut.pixelColor(Lattice::kBox.topLeft() + QPoint(20, 20)), QColor(Qt::green));
  l.Cut([](int x, int y) { return (x + y / 2) % 4 == 1; });
  EXPECT_TRUE(l.picCut.mask().isEmpty());
  EXPECT_EQ(l.Screen(), l.Expected());
}

TEST(Paint, TheMouseGoesThroughAShapeWhereItIsClear) {
  Lattice l;
  l.Cut([](int x, int y) { return (x / 2 + y) % 3 == 0 || (x * 7 + y * 3) % 11 == 0; });
  l.top.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&l.top));
  std::vector<QString> seen;
  const auto note = [&](const char* who, const char* what) { seen.push_back(QString(who) + " " + what); };
  for (auto [c, who] : {std::pair<Control*, const char*>{&l.frmUnder, "under"}, {&l.picCut, "cut"}}) {
    ControlEvents& ev = c->Events();
    ev.MouseDown = [&, who](int, int b, int, float, float) {
      note(who, b == vbRightButton ? "right" : "down");
    };
    ev.DblClick = [&, who](int) { note(who, "double"); };
    ev.MouseMove = [&, who](int, int, int, float, float) { note(who, "move"); };
  }
  // (1, 0) of the box is a piece, (2, 0) lies between pieces.
  QWindow* w = l.top.windowHandle();
  const QPoint on = Lattice::kBox.topLeft() + QPoint(1, 0), off = Lattice::kBox.topLeft() + QPoint(2, 0);
  ASSERT_TRUE(l.picCut.Shows(on - Lattice::kBox.topLeft()));
  ASSERT_FALSE(l.picCut.Shows(off - Lattice::kBox.topLeft()));
  const auto take = [&] { return std::exchange(seen, {}); };
  QTest::mouseMove(w, on);
  EXPECT_EQ(take(), (std::vector<QString>{"cut move"}));
  QTest::mouseMove(w, off);
  EXPECT_EQ(take(), (std::vector<QString>{"under move"}));
  QTest::mouseClick(w, Qt::LeftButton, {}, on);
  QTest::mouseClick(w, Qt::LeftButton, {}, off);
  QTest::mouseClick(w, Qt::RightButton, {}, on);
  QTest::mouseClick(w, Qt::RightButton, {}, off);
  EXPECT_EQ(take(), (std::vector<QString>{"cut move", "cut down", "under move", "under down", "cut move",
                                          "cut right", "under move", "under right"}));
  QTest::mouseDClick(w, Qt::LeftButton, {}, off);
  EXPECT_TRUE(std::count(seen.begin(), seen.end(), "under double") == 1 &&
              std::count(seen.begin(), seen.end(), "cut double") == 0);
  take();
  QTest::mouseDClick(w, Qt::LeftButton, {}, on);
  EXPECT_TRUE(std::count(seen.begin(), seen.end(), "cut double") == 1 &&
              std::count(seen.begin(), seen.end(), "under double") == 0);
  // A press on a piece keeps the box until the release, wherever the pointer goes.
  take();
  QTest::mousePress(w, Qt::LeftButton, {}, on);
  QTest::mouseMove(w, off);
  QTest::mouseRelease(w, Qt::LeftButton, {}, off);
  EXPECT_EQ(take(), (std::vector<QString>{"cut down", "cut move"}));
  // The tool tip is the one of what lies under the pointer.
  l.frmUnder.ToolTipText("beneath");
  l.picCut.ToolTipText("letters");
  for (auto [at, tip] : {std::pair<QPoint, const char*>{on, "letters"}, {off, "beneath"}}) {
    QTest::mouseMove(w, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QToolTip::isVisible() && QToolTip::text() == tip; })) << tip;
    QToolTip::hideText();
  }
  take();
  // A disabled box lets everything through, its pieces too.
  l.picCut.Enabled(false);
  QTest::mouseClick(w, Qt::LeftButton, {}, on);
  EXPECT_EQ(take(), (std::vector<QString>{"under move", "under down"}));
}

TEST(Paint, RegionsFromRectanglesPolygonsAndEllipses) {
  struct Case {
    const char* what;
    QRegion region;
    std::vector<QPoint> in, out;
  };
  // A pentagram: its centre is inside with winding fill (outside with odd-even).
  const QPolygon star({{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}});
  const std::vector<Case> cases{
      {"banded rectangles",
       RegionBuilder().AddRects({{0, 0, 10, 2}, {20, 0, 5, 2}, {0, 2, 3, 3}}).Build(),
       {{1, 1}, {21, 1}, {1, 3}},
       {{12, 1}, {5, 3}, {21, 3}}},
      {"touching rectangles of a band",
       RegionBuilder().AddRects({{5, 0, 5, 2}, {0, 0, 5, 2}, {0, 2, 2, 1}}).Build(),
       {{4, 1}, {5, 1}, {1, 2}},
       {{10, 1}, {3, 2}}},
      {"overlapping rectangles",
       RegionBuilder().AddRects({{0, 0, 10, 10}, {5, 5, 10, 10}, {2, 1, 1, 30}}).Build(),
       {{1, 1}, {14, 14}, {2, 25}},
       {{14, 1}, {1, 14}}},
      {"winding polygon",
       RegionBuilder().AddPolygon(star).Build(),
       {{50, 50}, {50, 10}},
       {{5, 80}, {95, 80}}},
      {"ellipse and rectangle",
       RegionBuilder().AddEllipse({0, 0, 40, 20}).AddRect({100, 0, 5, 5}).Build(),
       {{20, 10}, {102, 2}},
       {{1, 1}, {39, 19}, {60, 10}}},
  };
  // Touching rectangles are joined, as a region made by unions has them.
  EXPECT_EQ(cases[1].region, QRegion(0, 0, 10, 2) + QRect(0, 2, 2, 1));
  for (const Case& c : cases) {
    for (QPoint p : c.in) EXPECT_TRUE(c.region.contains(p)) << c.what << " " << p.x() << "," << p.y();
    for (QPoint p : c.out) EXPECT_FALSE(c.region.contains(p)) << c.what << " " << p.x() << "," << p.y();
  }
}

// The darkest grey a control draws inside its outer 3 pixels: its caption, its mark and
// its picture (a graphical control's raised border lies outside).
int DarkestInside(Control& c) {
  const QImage img = c.Widget()->grab().toImage();
  int darkest = 255;
  for (int y = 3; y < img.height() - 3; ++y)
    for (int x = 3; x < img.width() - 3; ++x) darkest = std::min(darkest, qGray(img.pixel(x, y)));
  return darkest;
}

// An option button or check box of the style (plain or graphical), on, with a caption
// and, graphical, a black picture.
template <class C>
Control* MakeChoice(ContainerWidget* container, const QString& name, int style) {
  QImage black(12, 12, QImage::Format_RGB32);
  black.fill(Qt::black);
  const int t = TwipsPerPixelX;
  auto* b = new C(name, container);
  b->Move(0, 0, (style == vbButtonGraphical ? 60 : 120) * t, (style == vbButtonGraphical ? 44 : 20) * t);
  b->Style(style);
  if (style == vbButtonGraphical) b->Picture(black);
  b->Caption("Bold");
  b->Value(1);  // option buttons: true; check boxes: vbChecked
  return b;
}

// A disabled option button or check box is drawn greyed, as Qt draws a disabled button:
// its caption, its mark and its picture come out lighter than an enabled one's, so a
// choice that cannot be taken does not look like one that can.
TEST(Paint, DisabledOptionButtonsAndCheckBoxesAreDrawnGreyed) {
  struct Case {
    const char* what;
    Control* (*make)(ContainerWidget*, const QString&, int);
    int style;
  };
  const Case cases[] = {
      {"option button", &MakeChoice<OptionButton>, vbButtonStandard},
      {"graphical option button", &MakeChoice<OptionButton>, vbButtonGraphical},
      {"check box", &MakeChoice<CheckBox>, vbButtonStandard},
      {"graphical check box", &MakeChoice<CheckBox>, vbButtonGraphical},
  };
  for (const Case& c : cases) {
    ContainerWidget top;
    top.resize(200, 60);
    top.BackColor(vbButtonFace);
    Control* on = c.make(&top, "on", c.style);
    Control* off = c.make(&top, "off", c.style);
    off->Enabled(false);
    top.show();
    const int enabled = DarkestInside(*on), disabled = DarkestInside(*off);
    EXPECT_LT(enabled, 60) << c.what;
    EXPECT_GT(disabled, enabled + 60) << c.what << " " << disabled;
  }
}

TEST(Paint, LabelCaptionsAndMnemonics) {
  struct Case {
    const char* caption;
    bool mnemonic;
    const char* shown;
  };
  ContainerWidget top;
  Label lbl("lblX", &top);
  for (Case c :
       {Case{"&Save", true, "Save"}, Case{"Tom && Jerry", true, "Tom & Jerry"}, Case{"A&&&B &", true, "A&B "},
        Case{"Tom & Jerry", false, "Tom & Jerry"}, Case{"A&&B", false, "A&&B"}}) {
    lbl.UseMnemonic(c.mnemonic);
    lbl.Caption(c.caption);
    EXPECT_EQ(lbl.ShownText(), c.shown) << c.caption;
  }
  // A transparent label shows what lies beneath it; an opaque one its back colour.
  top.resize(60, 20);
  top.BackColor(vbWhite);
  lbl.Caption("");
  lbl.Move(0, 0, 300, 300);
  lbl.BackColor(vbRed);
  top.show();
  EXPECT_EQ(top.grab().toImage().pixelColor(5, 5), QColor(Qt::red));
  lbl.BackStyle(0);
  EXPECT_EQ(top.grab().toImage().pixelColor(5, 5), QColor(Qt::white));
}

}  // namespace
