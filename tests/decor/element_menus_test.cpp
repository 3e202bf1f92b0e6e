// The border and fixed-text colour dialogs reached the user's way: a right press on the
// element of the page shown large, the element's pop-up menu, the dialog, OK.
#include <QTimer>

#include "app/color_picker.h"
#include "app/picker_geometry.h"
#include "app/value_helpers.h"
#include "decor/frm_border.h"
#include "decor/frm_color.h"
#include "decor_fixture.h"
#include "placement/current_element.h"
#include "platform/forms/container.h"

using namespace decortest;

namespace {

class ElementMenus : public DecorTest {};

}  // namespace

TEST_F(ElementMenus, BorderItemOfABoxsMenuChangesThatBoxOnly) {
  ShowPage1();
  QStringList before;
  for (int n = 1; n <= 4; ++n) before << Pic(1, n).attr("BORDERWIDTH");
  int opened = 0;
  Then<decor::frmBorder>([&](decor::frmBorder& f) {
    EndPress();
    opened = placement::Cur().CurPicIndex;
    EXPECT_TRUE(f.chkAll->isVisible());  // the dialog of one box, not of all boxes
    f.cmbWidth->ListIndex(1);
    Click(f.cmdOK);
  });
  vb::Frame& box = M().frmPicPage(3);
  RightPressThenChoose(&box, QPoint(box.width() / 2, box.height() / 2), "mnuChangeBorder");
  EXPECT_EQ(opened, 3);
  ASSERT_EQ(prompts->Shown("Modal").size(), 1u);
  before[2] = "0.5";
  QStringList after;
  for (int n = 1; n <= 4; ++n) after << Pic(1, n).attr("BORDERWIDTH");
  EXPECT_EQ(after, before);
  EXPECT_EQ(Pic(2, 1).attr("BORDERWIDTH"), "1.0");
  EXPECT_TRUE(Changed());
}

TEST_F(ElementMenus, ColourItemOfAFixedTextsMenuColoursThatText) {
  Open("Kalp");
  ShowPage1();
  vb::Label& label = M().ftxtPage(45);
  ASSERT_TRUE(label.Visible());
  const QString otherBefore = Page(1).children("FIXED_TEXT").at(43).attr("COLOR");
  int opened = 0;
  Then<decor::frmColor>([&](decor::frmColor& f) {
    EndPress();
    opened = placement::Cur().CurFixTxtIndex;
    QTimer::singleShot(0, [] {
      QWidget* popup = colorpicker::oColorPicker().Popup();
      ASSERT_NE(popup, nullptr);
      Click(popup, colorpicker::CellRect(22).center() + QPoint(1, 1));  // 0000FF
    });
    Click(f.cmdColor);
    Click(f.cmdOK);
  });
  // A label has no window of its own: the press goes to the page under it.
  RightPressThenChoose(label.Container(), label.PixelRect().center(), "mnuChangeColor");
  EXPECT_EQ(opened, 45);
  EXPECT_EQ(Page(1).children("FIXED_TEXT").at(44).attr("COLOR"), "0000FF");
  EXPECT_EQ(Page(1).children("FIXED_TEXT").at(43).attr("COLOR"), otherBefore);
  EXPECT_EQ(label.ForeColor(), RGB2VB("0000FF"));
  EXPECT_TRUE(Changed());
}
