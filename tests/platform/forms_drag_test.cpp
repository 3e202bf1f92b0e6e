// Manual drag and drop: enter, over, leave and drop with the right states and
// indices; the cursor shows the icon a target's handler chose.

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include "common/test_env.h"
#include "platform/forms/forms.h"
#include "platform/program_folder.h"

using namespace vb;

namespace {

// One solid colour, so the cursor's pixel at 0, 0 tells which icon a target chose.
QImage MakeIcon(QColor c) {
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(c);
  return img;
}

// A 400 by 200 pixel form: the source label at the top left, two picture boxes at x 100 and 200 on
// the top row and an image at 150, 100, each 50 pixels square; every handler appends to log.
struct DragForm {
  Form form{"frmDrag"};
  ControlArray<Label> lblSrc{"lblSrc", form.Client()};
  ControlArray<PictureBox> picT{"picT", form.Client()};
  Image imgT{"imgT", form.Client()};
  std::vector<std::string> log;
  QImage yes, no;

  DragForm() {
    yes = MakeIcon(Qt::green);
    no = MakeIcon(Qt::red);
    // Saved in the program folder so the DragOver handler can load them by name with LoadPicture.
    yes.save(ProgramFile("yes.ico"), "ICO");
    no.save(ProgramFile("no.ico"), "ICO");
    form.Move(0, 0, 400 * 15, 200 * 15);
    lblSrc.Load(1);
    lblSrc[1].Move(0, 0, 50 * 15, 50 * 15);
    lblSrc[1].Visible(true);
    for (int i : {1, 2}) {
      picT.Load(i);
      picT[i].Move((100 * i) * 15, 0, 50 * 15, 50 * 15);
      picT[i].Visible(true);
    }
    imgT.Stretch(true);
    imgT.Move(150 * 15, 100 * 15, 50 * 15, 50 * 15);
    lblSrc.Events().MouseDown = [this](int Index, int, int, float, float) {
      // A press on the label starts a manual drag with that label as the source.
      lblSrc[Index].Drag(vbBeginDrag);
    };
    lblSrc.Events().DblClick = [this](int Index) { log.push_back("dbl lblSrc " + std::to_string(Index)); };
    auto over = [this](const QString& who, bool ok) {
      // Logs target, index and state; by the expected logs, state 0 comes on entering, 2 while
      // over and 1 on leaving.
      return [this, who, ok](int Index, Control* Source, float X, float Y, int State) {
        log.push_back(QString("over %1 %2 %3").arg(who).arg(Index).arg(State).toStdString());
        EXPECT_EQ(Source, &lblSrc[1]);
        if (State != vbLeave) {
          EXPECT_GE(X, 0);
          EXPECT_GE(Y, 0);
        }
        // The icon is chosen only on entering: green for the picture boxes, red for the image.
        if (State == vbEnter) Source->DragIcon(LoadPicture(ProgramFile(ok ? "yes.ico" : "no.ico")));
      };
    };
    auto drop = [this](const QString& who) {
      return [this, who](int Index, Control* Source, float X, float Y) {
        log.push_back(QString("drop %1 %2 from %3 at %4,%5")
                          .arg(who)
                          .arg(Index)
                          .arg(Source->Name())
                          .arg(X)
                          .arg(Y)
                          .toStdString());
      };
    };
    picT.Events().DragOver = over("picT", true);
    picT.Events().DragDrop = drop("picT");
    imgT.Events().DragOver = over("imgT", false);
    imgT.Events().DragDrop = drop("imgT");
    lblSrc.Events().DragDrop = drop("lblSrc");
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
};

TEST(Drag, EnterOverLeaveAndDropWithIconsPerTarget) {
  DragForm f;
  QWindow* w = f.form.windowHandle();
  QTest::mousePress(w, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(DragSource(), &f.lblSrc[1]);
  QTest::mouseMove(w, QPoint(110, 10));
  EXPECT_EQ(DragCursorImage().pixelColor(0, 0), QColor(Qt::green));
  QTest::mouseMove(w, QPoint(120, 20));
  // imgT is not an array element, so its handler gets Index -1.
  QTest::mouseMove(w, QPoint(160, 110));  // the light-weight image
  EXPECT_EQ(DragCursorImage().pixelColor(0, 0), QColor(Qt::red));
  QTest::mouseMove(w, QPoint(210, 10));
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(215, 20));
  EXPECT_EQ(DragSource(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The release away from the last move position comes with a move there first.
  const std::vector<std::string> want{
      "over picT 1 0",  "over picT 1 2", "over picT 1 1", "over imgT -1 0",
      "over imgT -1 1", "over picT 2 0", "over picT 2 2", "drop picT 2 from lblSrc at 225,300"};
  EXPECT_EQ(f.log, want);
  // Another button pressed and released meanwhile neither reaches a control nor drops.
  f.log.clear();
  QTest::mousePress(w, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(w, QPoint(110, 10));
  // A right press and release during the drag neither ends it nor reaches a handler.
  QTest::mousePress(w, Qt::RightButton, {}, QPoint(110, 10));
  QTest::mouseRelease(w, Qt::RightButton, {}, QPoint(110, 10));
  EXPECT_EQ(DragSource(), &f.lblSrc[1]);
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(110, 10));
  // The left release drops on picT(1) 10 pixels in each way, 150 twips.
  EXPECT_EQ(f.log, (std::vector<std::string>{"over picT 1 0", "drop picT 1 from lblSrc at 150,150"}));
}

TEST(Drag, ABoxCutToItsDrawingTakesTheDropOnlyOnItsDrawing) {
  DragForm f;
  // A box over picT(2), shaped to a block in its top left corner, as a text to its letters.
  PictureBox cut("picCut", f.form.Client());
  cut.Move(200 * 15, 0, 50 * 15, 50 * 15);
  cut.BackColor(vbWhite);
  cut.Visible(true);
  // A red 10 by 10 block on white, so PixelsOtherThan white shapes the box to the block alone.
  cut.Draw([](QPainter& p) { p.fillRect(QRect(0, 0, 10, 10), Qt::red); });
  cut.Shape(cut.PixelsOtherThan(0xFFFFFF, QRect(0, 0, 50, 50)));
  cut.Events().DragDrop = [&f](int, Control* Source, float X, float Y) {
    f.log.push_back(QString("drop picCut from %1 at %2,%3").arg(Source->Name()).arg(X).arg(Y).toStdString());
  };
  QWindow* w = f.form.windowHandle();
  // One drag ends inside the block, the other on a point of the box outside its shape.
  for (const QPoint at : {QPoint(205, 5), QPoint(230, 30)}) {
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(w, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
  }
  // The first drop hits picCut 5 pixels in (75 twips), with no over line as picCut has no
  // DragOver; the second falls through to picT(2) beneath, 30 pixels in, 450 twips.
  const std::vector<std::string> want{"drop picCut from lblSrc at 75,75", "over picT 2 0",
                                      "drop picT 2 from lblSrc at 450,450"};
  EXPECT_EQ(f.log, want);
}

TEST(Drag, PressAndReleaseInPlaceDropsOnTheSourceAndDoubleClickArrives) {
  DragForm f;
  QWindow* w = f.form.windowHandle();
  // The press starts the drag and the release in place ends it on the source itself.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_EQ(f.log.size(), 1u);
  EXPECT_EQ(f.log[0], "drop lblSrc 1 from lblSrc at 150,150");
  f.log.clear();
  QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_NE(std::find(f.log.begin(), f.log.end(), "dbl lblSrc 1"), f.log.end());
  EXPECT_EQ(DragSource(), nullptr);
}

TEST(Drag, BegunWithoutAButtonHeldIsDroppedByTheNextClick) {
  DragForm f;
  f.lblSrc.Events().MouseDown = nullptr;
  // Begun from Click, after the button is up, the drag waits for the next click.
  f.lblSrc.Events().Click = [&](int Index) { f.lblSrc[Index].Drag(vbBeginDrag); };
  f.picT.Events().MouseDown = [&](int Index, int, int, float, float) {
    f.log.push_back("down picT " + std::to_string(Index));
  };
  QWindow* w = f.form.windowHandle();
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_EQ(DragSource(), &f.lblSrc[1]);
  QTest::mouseMove(w, QPoint(110, 10));
  // This click drops on picT(1), and picT's MouseDown never appears in the log.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(110, 10));
  EXPECT_EQ(DragSource(), nullptr);
  const std::vector<std::string> want{"over picT 1 0", "drop picT 1 from lblSrc at 150,150"};
  EXPECT_EQ(f.log, want);
}

}  // namespace
