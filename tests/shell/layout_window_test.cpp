#include <QLabel>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>

#include "app/settings_table.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "shell_fixture.h"

using namespace shell;

namespace {
QString Stored(const QString& key) {
  return vb::GetSetting("Album Studio", "Settings", key, "<none>");
}
}  // namespace

TEST_F(ShellTest, ResizingAndSplittersLayOutThePanesAndStoreTheRatios) {
  vb::ScopedScriptedPrompts p;
  frmBrenvix& w = Start();
  w.showNormal();
  w.resize(900, 600);
  const double SW = w.ScaleWidth(), SH = w.ScaleHeight(), TB = w.ToolbarHeight();
  const int y0 = w.MenuBar->height();
  // Default ratios: a third each way.
  EXPECT_EQ(w.PaneWidth(), 4500);
  EXPECT_DOUBLE_EQ(w.PaneHeight(), vb::CLng(SH / 3));
  EXPECT_EQ(w.FT1->width(), 300);
  EXPECT_EQ(w.lblResizeV->geometry(), QRect(300, y0 + int(TB / 15), 7, int((SH - TB) / 15 + 0.5)));
  EXPECT_EQ(w.TabStrip1->x(), (4500 + 100) / 15 + (4600 % 15 > 7 ? 1 : 0));
  EXPECT_EQ(Stored("WidthRatio"), RatioText(4500 / SW));

  // Dragging the vertical splitter widens the pane and moves the right area.
  const QRect tabBefore = w.TabStrip1->geometry();
  w.lblResizeV_Drag(1500);
  EXPECT_EQ(w.PaneWidth(), 6000);
  EXPECT_EQ(w.FT1->width(), 400);
  EXPECT_GT(w.TabStrip1->x(), tabBefore.x());
  EXPECT_EQ(Stored("WidthRatio"), RatioText(6000 / SW));

  // Dragging the horizontal splitter moves only the left pane.
  const QRect tabNow = w.TabStrip1->geometry();
  const QRect thumbsBefore = w.IkThumb1->geometry();
  w.lblResizeH_Drag(750);
  EXPECT_EQ(w.TabStrip1->geometry(), tabNow);
  EXPECT_EQ(w.IkThumb1->y(), thumbsBefore.y() + 50);
  EXPECT_EQ(Stored("HeightRatio"), RatioText(w.PaneHeight() / SH));

  // The same with the mouse on the splitter.
  const double paneBefore = w.PaneWidth();
  QTest::mousePress(w.lblResizeV, Qt::LeftButton, {}, QPoint(3, 50));
  QTest::mouseMove(w.lblResizeV, QPoint(63, 50));
  QTest::mouseRelease(w.lblResizeV, Qt::LeftButton, {}, QPoint(63, 50));
  EXPECT_EQ(w.PaneWidth(), paneBefore + 900);
  EXPECT_EQ(Stored("WidthRatio"), RatioText(w.PaneWidth() / SW));

  // The stored ratios hold when the window is laid out again.
  w.resize(1000, 650);
  EXPECT_DOUBLE_EQ(w.PaneWidth(), vb::CLng(ReadRatio(Settings(), "WidthRatio") * w.ScaleWidth()));

  // The minimum width applies and its larger ratio is stored.
  w.resize(150, 400);
  EXPECT_EQ(w.PaneWidth(), 1500);
  EXPECT_EQ(Stored("WidthRatio"), RatioText(1500 / w.ScaleWidth()));
  EXPECT_EQ(w.TabStrip1Tabs->count(), 2);
}
