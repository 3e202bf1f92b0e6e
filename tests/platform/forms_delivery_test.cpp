// Events delivered by the application object: a control unloaded by its own press is
// gone from its array at once and freed once the press is delivered; an error that no
// handler trapped is reported and the program goes on, no longer busy.

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/forms/application.h"
#include "platform/forms/forms.h"

using namespace vb;

namespace {

// A right press and release at `at` of a shown top-level widget, through its window.
void RightClickAt(QWidget& top, QPoint at) {
  QTest::mousePress(top.windowHandle(), Qt::RightButton, {}, at);
  QTest::mouseRelease(top.windowHandle(), Qt::RightButton, {}, at);
}

class Delivery : public ::testing::Test {
 protected:
  void SetUp() override {
    top_.resize(300, 200);
    top_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top_));
  }
  ContainerWidget top_;
};

// Each kind of element unloads itself from its own MouseDown and loads the same index
// again, as a menu command that re-makes the pressed element does.
template <class T>
void UnloadFromOwnPress(ContainerWidget& top, bool reload) {
  ControlArray<T> arr("elem", &top);
  T& tmpl = arr[0];
  tmpl.Visible(false);
  if constexpr (std::is_same_v<T, Image>) {
    QImage pic(100, 60, QImage::Format_RGB32);
    pic.fill(Qt::blue);
    tmpl.Stretch(true);
    tmpl.Picture(pic);
  }
  tmpl.Move(20 * 15, 20 * 15, 100 * 15, 60 * 15);
  arr.Load(1).Visible(true);
  int downs = 0;
  arr.Events().MouseDown = [&](int i, int, int, float, float) {
    ++downs;
    arr.Unload(i);
    EXPECT_FALSE(arr.IsLoaded(i));
    if (reload) arr.Load(i).Visible(true);
  };
  QPointer<QWidget> widget = arr[1].Widget();
  RightClickAt(top, QPoint(70, 50));
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(arr.IsLoaded(1), reload);
  EXPECT_EQ(arr.Count(), reload ? 2 : 1);
  EXPECT_TRUE(widget.isNull());  // null from the start for an image
  // The next press reaches only what is loaded now.
  downs = 0;
  arr.Events().MouseDown = [&](int, int, int, float, float) { ++downs; };
  RightClickAt(top, QPoint(70, 50));
  EXPECT_EQ(downs, reload ? 1 : 0);
}

}  // namespace

TEST_F(Delivery, AnElementUnloadedByItsOwnPressIsFreedAfterIt) {
  for (bool reload : {false, true}) {
    SCOPED_TRACE(reload ? "reloaded" : "unloaded");
    {
      SCOPED_TRACE("command button");
      UnloadFromOwnPress<CommandButton>(top_, reload);
    }
    {
      SCOPED_TRACE("picture box");
      UnloadFromOwnPress<PictureBox>(top_, reload);
    }
    {
      SCOPED_TRACE("image");
      UnloadFromOwnPress<Image>(top_, reload);
    }
  }
}

TEST_F(Delivery, AContainerUnloadedByAPressOnItsImageTakesTheImageWithIt) {
  ControlArray<Frame> frames("frm", &top_);
  Frame& f = frames.Load(1);
  f.Move(0, 0, 200 * 15, 150 * 15);
  f.Visible(true);
  ControlArray<Image> images("img", &frames[0]);
  Image& img = images.Load(1);
  img.Container(&f);
  QImage pic(50, 50, QImage::Format_RGB32);
  pic.fill(Qt::red);
  img.Picture(pic);
  img.Move(10 * 15, 10 * 15);
  img.Visible(true);
  images.Events().MouseDown = [&](int, int, int, float, float) { frames.Unload(1); };
  RightClickAt(top_, QPoint(30, 30));
  EXPECT_FALSE(frames.IsLoaded(1));
  EXPECT_FALSE(images.IsLoaded(1));  // it went with its frame
  images.Load(1);                    // the index is free again
  EXPECT_TRUE(images.IsLoaded(1));
}

// The error is stopped where the control layer runs the handler, before it could
// unwind through Qt's delivery: it is reported under the control's name and event (the
// application object's last resort would name the receiver and the event's number).
TEST_F(Delivery, AnUntrappedErrorIsReportedAndTheProgramGoesOn) {
  struct Report {
    int number;
    QString description, proc;
    bool operator==(const Report&) const = default;
  };
  std::vector<Report> reported;
  SetErrorReporter([&](const VbError& e, const QString& proc, int) {
    reported.push_back({e.number, e.description, proc});
  });
  CommandButton b("cmdFail", &top_);
  b.Move(0, 0, 80 * 15, 30 * 15);
  int clicks = 0;
  b.Events().Click = [&](int) {
    ++clicks;
    BusyScope busy;
    if (clicks == 1) Raise(ErrOverflow);
    RaiseAbout(ErrSubscript, "elem(7)");
  };
  ControlArray<Image> images("imgFail", &top_);
  Image& img = images.Load(1);
  QImage pic(40, 40, QImage::Format_RGB32);
  pic.fill(Qt::red);
  img.Picture(pic);
  img.Move(100 * 15, 100 * 15);
  img.Visible(true);
  images.Events().MouseDown = [&](int, int, int, float, float) {
    BusyScope busy;
    Raise(ErrObjectNotSet);
  };
  QTest::mouseClick(top_.windowHandle(), Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_FALSE(IsBusy());
  QTest::mouseClick(top_.windowHandle(), Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_FALSE(IsBusy());
  RightClickAt(top_, QPoint(110, 110));
  EXPECT_FALSE(IsBusy());
  EXPECT_EQ(clicks, 2);
  const std::vector<Report> expected = {
      {6, "Overflow", "cmdFail:Click"},
      {9, "Subscript out of range: elem(7)", "cmdFail:Click"},
      {91, "Object variable or With block variable not set", "imgFail:MouseDown"}};
  EXPECT_EQ(reported, expected);
  SetErrorReporter(nullptr);
}

TEST(VbErrorText, WhatGivesNumberAndText) {
  EXPECT_STREQ(VbError(6).what(), "6: Overflow");
  EXPECT_STREQ(VbError::About(53, "a.jpg").what(), "53: File not found: a.jpg");
}
