// The tooltip wrapper: one tool per windowed control, texts with the header rule,
// the inactive state before Create, widths, margins and delays.

#include <QCursor>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

#include "app/cls_tooltip.h"
#include "app/text_table.h"
#include "common/test_env.h"
#include "platform/forms/forms.h"
#include "platform/prompts.h"

using namespace vb;

namespace {

struct TipForm {
  ContainerWidget top;
  PictureBox picA{"picA", &top};
  PictureBox picB{"picB", &top};
  Label lblX{"lblX", &top};
  TipForm() {
    top.resize(300, 200);
    picA.Move(0, 0, 1500, 1500);
    picB.Move(1500, 0, 1500, 1500);
  }
};

TEST(ToolTip, InactiveBeforeCreate) {
  ScopedScriptedPrompts prompts;
  TipForm f;
  clsToolTip tt;
  EXPECT_FALSE(tt.AddTool(f.picA, "x"));
  EXPECT_EQ(tt.ToolCount(), 0);
  EXPECT_EQ(tt.hWnd(), 0u);
  EXPECT_EQ(tt.BackColor(), 0);
  EXPECT_EQ(tt.MaxTipWidth(), 0);
  EXPECT_EQ(tt.DelayTime(TTDT_INITIAL), 0);
  EXPECT_EQ(tt.ToolText(f.picA), "");
  EXPECT_FALSE(tt.HasToolTip(f.picA));
  EXPECT_TRUE(prompts->shown().empty());
  // Only the box for a control without a window is shown before Create.
  EXPECT_FALSE(tt.AddTool(f.lblX, "x"));
  EXPECT_EQ(prompts->Shown("MsgBox").size(), 1u);
  EXPECT_TRUE(tt.Create(&f.top));
  const quintptr h = tt.hWnd();
  EXPECT_NE(h, 0u);
  EXPECT_TRUE(tt.Create(&f.top));
  EXPECT_EQ(tt.hWnd(), h);
}

TEST(ToolTip, ALightWeightControlCannotHaveATip) {
  testenv::UseSuppliedTexts();
  ScopedScriptedPrompts prompts;
  Texts().AppName = "Album Studio";
  TipForm f;
  clsToolTip tt;
  tt.Create(&f.top);
  EXPECT_FALSE(tt.AddTool(f.lblX, "tip"));
  const auto boxes = prompts->Shown("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "lblX cannot have a tool tip");
  EXPECT_EQ(boxes[0].style, vbCritical | vbOKOnly);
  EXPECT_EQ(boxes[0].title, "Album Studio");
  EXPECT_EQ(tt.ToolCount(), 0);
}

TEST(ToolTip, ToolsAndTexts) {
  TipForm f;
  clsToolTip tt;
  tt.Create(&f.top);
  EXPECT_TRUE(tt.AddTool(f.picA, "first"));
  EXPECT_FALSE(tt.AddTool(f.picA, "second"));  // one tool per control
  EXPECT_EQ(tt.ToolText(f.picA), "first");

  EXPECT_TRUE(tt.AddTool(f.picB));  // without text
  EXPECT_TRUE(tt.HasToolTip(f.picB));
  EXPECT_EQ(tt.ToolText(f.picB), "");
  tt.ToolText(f.picB, "now with text");
  EXPECT_EQ(tt.ToolText(f.picB), "now with text");
  EXPECT_EQ(tt.ToolCount(), 2);

  tt.ToolText(f.picB, "");  // an empty text removes the tool
  EXPECT_FALSE(tt.HasToolTip(f.picB));
  tt.ToolText(f.picB, "again");  // setting a text never adds a tool
  EXPECT_FALSE(tt.HasToolTip(f.picB));
  EXPECT_EQ(tt.ToolCount(), 1);
  EXPECT_TRUE(tt.RemoveTool(f.picA));
  EXPECT_FALSE(tt.RemoveTool(f.picA));
  EXPECT_EQ(tt.ToolCount(), 0);
  EXPECT_NE(tt.hWnd(), 0u);  // the window stays
}

TEST(ToolTip, HeaderRuleAppliesWhenATextIsSet) {
  TipForm f;
  clsToolTip tt;
  tt.Create(&f.top);
  EXPECT_FALSE(tt.ToolTipHeaderShow());
  tt.ToolTipHeader("Picture");
  EXPECT_TRUE(tt.ToolTipHeaderShow());
  tt.AddTool(f.picA, "a.jpg");
  EXPECT_EQ(tt.ToolText(f.picA), "Picture\r\na.jpg");
  tt.ToolTipHeader("Other");  // existing tips keep their header
  EXPECT_EQ(tt.ToolText(f.picA), "Picture\r\na.jpg");
  tt.ToolTipHeaderShow(false);
  EXPECT_EQ(tt.ToolTipHeader(), "Other");
  tt.ToolText(f.picA, "b.jpg");
  EXPECT_EQ(tt.ToolText(f.picA), "b.jpg");
}

TEST(ToolTip, WidthMarginsDelaysAndColours) {
  TipForm f;
  clsToolTip tt;
  tt.Create(&f.top);
  EXPECT_EQ(tt.MaxTipWidth(), 65535);  // no limit at first
  for (int v : {0, -7}) {
    tt.MaxTipWidth(240);
    tt.MaxTipWidth(v);
    EXPECT_EQ(tt.MaxTipWidth(), 65535);
  }
  tt.MaxTipWidth(240);
  EXPECT_EQ(tt.MaxTipWidth(), 240);

  tt.Margin(1, 4);
  EXPECT_EQ(tt.Margin(1), 4);
  tt.Margin(4, 9);
  EXPECT_EQ(tt.Margin(4), 0);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(tt.Margin(s), s == 1 ? 4 : 0);

  tt.DelayTime(7, 250);  // acts as kind 3, the initial delay
  EXPECT_EQ(tt.DelayTime(TTDT_INITIAL), 250);
  tt.DelayTime(TTDT_AUTOPOP, 10000);
  EXPECT_EQ(tt.DelayTime(2), 10000);
  EXPECT_EQ(tt.DelayTime(TTDT_INITIAL), 250);

  tt.BackColor(0x00FFFF);
  tt.ForeColor(0x800000);
  EXPECT_EQ(tt.BackColor(), 0x00FFFF);
  EXPECT_EQ(tt.ForeColor(), 0x800000);
  EXPECT_EQ(tt.TipWindow()->palette().color(QPalette::Window), QColor(Qt::yellow));
}

TEST(ToolTip, ShownTipWrapsBreaksAndFollowsTextChanges) {
  TipForm f;
  clsToolTip tt;
  tt.Create(&f.top);
  tt.MaxTipWidth(240);
  f.top.show();
  tt.AddTool(f.picA, "one line");
  tt.ShowTipNow(&f.picA);
  ASSERT_TRUE(tt.TipVisible());
  const int oneLine = tt.TipWindow()->height();
  // Changed while the pointer rests on the control: the shown tip follows.
  tt.ToolText(f.picA, "first\r\nsecond");
  EXPECT_EQ(tt.TipWindow()->text(), "first\nsecond");
  EXPECT_GT(tt.TipWindow()->height(), oneLine);
  tt.ToolText(f.picA, QString("word ").repeated(60));
  EXPECT_LE(tt.TipWindow()->width(), 240);
  EXPECT_GT(tt.TipWindow()->height(), oneLine);

  // Drawn in the tip colours: the back colour around the text, the text in the fore colour.
  tt.BackColor(0x00FFFF);
  tt.ForeColor(0xFF0000);
  tt.ToolText(f.picA, "WWW");
  const QImage img = tt.TipWindow()->grab().toImage();
  EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::yellow));
  bool blueText = false;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) blueText |= img.pixelColor(x, y) == QColor(Qt::blue);
  EXPECT_TRUE(blueText);
  tt.RemoveTool(f.picA);
  EXPECT_FALSE(tt.TipVisible());
}

// Near the screen's edges the tip stays on the screen and off the pointer.
TEST(ToolTip, ShownTipStaysOnTheScreen) {
  TipForm f;
  clsToolTip tt;
  tt.Create(&f.top);
  tt.MaxTipWidth(240);
  f.top.show();
  tt.AddTool(f.picA, "first line\r\nsecond line\r\nthird line");
  const QRect area = f.top.screen()->availableGeometry();
  for (const QPoint& p : {area.bottomRight() - QPoint(3, 3), area.topLeft() + QPoint(3, 3),
                          QPoint(area.right() - 3, area.top() + 3)}) {
    QCursor::setPos(p);
    ASSERT_EQ(QCursor::pos(), p);
    tt.ShowTipNow(&f.picA);
    const QRect r = tt.TipWindow()->geometry();
    EXPECT_TRUE(area.contains(r)) << p.x() << "," << p.y();
    EXPECT_FALSE(r.contains(p)) << p.x() << "," << p.y();
  }
}

}  // namespace
