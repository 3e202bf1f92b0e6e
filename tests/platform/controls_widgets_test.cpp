// The windowed controls driven through their API and Qt's test events.

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "common/test_env.h"
#include "platform/forms/forms.h"

using namespace vb;

namespace {

using testenv::ErrorOf;

// Setting Text raises Change once, selection counts characters, and MultiLine swaps the Qt editor
// from a QLineEdit to a QPlainTextEdit while keeping the text.
TEST(Widgets, TextBoxSelectionChangeAndMultiLine) {
  ContainerWidget top;
  TextBox txt("txtX", &top);
  int changes = 0;
  txt.Events().Change = [&](int) { ++changes; };
  txt.Text("Hello");
  EXPECT_EQ(changes, 1);
  txt.SelectAll();
  EXPECT_EQ(txt.SelStart(), 0);
  EXPECT_EQ(txt.SelLength(), 5);
  txt.SelStart(1);
  txt.SelLength(3);
  // SelStart 1 with SelLength 3 over "Hello" covers the characters at 1 to 3, so "ell".
  EXPECT_EQ(txt.SelText(), "ell");
  txt.Alignment(vbCenter);
  // Read through the QLineEdit, as the box is still single-line here.
  EXPECT_TRUE(static_cast<QLineEdit*>(txt.Editor())->alignment() & Qt::AlignHCenter);
  txt.MultiLine(true);
  EXPECT_EQ(txt.Text(), "Hello");  // kept across the switch
  txt.Text("a\nb");
  EXPECT_NE(dynamic_cast<QPlainTextEdit*>(txt.Editor()), nullptr);
  txt.SelectAll();
  // The editor holds "a\nb", so the length counts the line break as one character, while SelText
  // returns it as "\r\n".
  EXPECT_EQ(txt.SelLength(), 3);
  EXPECT_EQ(txt.SelText(), "a\r\nb");
}

TEST(Widgets, ComboSetByTextFailsWhenAbsent) {
  ContainerWidget top;
  ComboBox cmb("cmbX", &top);
  std::vector<int> clicks;
  cmb.Events().Click = [&](int) { clicks.push_back(cmb.ListIndex()); };
  for (const char* s : {"Arial", "Times New Roman", "Verdana"}) cmb.AddItem(s);
  EXPECT_EQ(cmb.ListIndex(), -1);
  EXPECT_EQ(cmb.ListCount(), 3);
  // Matching by text ignores letter case, so this selects index 1, and that change raises Click:
  // the first of the two entries checked below.
  cmb.Text("times new roman");
  EXPECT_EQ(cmb.ListIndex(), 1);
  // A text not in the list fails with ErrTextReadOnly and leaves the selection as it was.
  EXPECT_EQ(ErrorOf([&] { cmb.Text("Comic"); }), ErrTextReadOnly);
  EXPECT_EQ(cmb.Text(), "Times New Roman");
  cmb.ListIndex(2);
  EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
  // Indexes run from 0 to ListCount - 1, so 3 is one past the last item.
  EXPECT_EQ(ErrorOf([&] { cmb.ListIndex(3); }), ErrInvalidProperty);
}

TEST(Widgets, ScrollBarChangeAndScrollAndProgressRange) {
  ContainerWidget top;
  VScrollBar vsb("vsbX", &top);
  std::vector<std::string> ev;
  // Each handler records its event with the value it saw, so the order of Change and Scroll can be
  // compared as one list.
  vsb.Events().Change = [&](int) { ev.push_back("change " + std::to_string(vsb.Value())); };
  vsb.Events().Scroll = [&](int) { ev.push_back("scroll " + std::to_string(vsb.Value())); };
  vsb.Min(0);
  vsb.Max(100);
  vsb.SmallChange(5);
  vsb.LargeChange(20);
  vsb.Value(10);            // by code
  // While the slider is down, a move raises Scroll; the release then raises Change at the settled
  // value, giving "scroll 30" and then "change 30".
  vsb.setSliderDown(true);  // the user drags the thumb
  vsb.setSliderPosition(30);
  vsb.setSliderDown(false);
  // A page step adds LargeChange: 30 + 20 gives "change 50".
  vsb.triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(ev, (std::vector<std::string>{"change 10", "scroll 30", "change 30", "change 50"}));
  EXPECT_EQ(ErrorOf([&] { vsb.Value(101); }), ErrInvalidProperty);

  ProgressBar pb("PB1", &top);
  pb.Max(10);
  pb.Value(10);
  // Above Max the set is refused and the value stays at 10.
  EXPECT_EQ(ErrorOf([&] { pb.Value(11); }), ErrInvalidProperty);
  EXPECT_EQ(pb.Value(), 10);
}

// A loop stepping a shown progress bar (an upload's 100 steps a file) pays for no paint
// per step: the bar shows its last value when the window paints next.
TEST(Widgets, AProgressBarSteppedInALoopPaintsOnceWhenEventsRun) {
  ContainerWidget top;
  top.resize(300, 60);
  ProgressBar pb("PB2", &top);
  pb.setGeometry(10, 10, 185, 17);
  top.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
  QCoreApplication::processEvents();
  int paints = 0;
  // Counts paint events reaching the bar; returning false lets each one through.
  struct PaintCounter : QObject {
    int* n;
    explicit PaintCounter(int* count) : n(count) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++*n;
      return false;
    }
  } counter(&paints);
  pb.installEventFilter(&counter);
  for (int v = 1; v <= 100; ++v) pb.Value(v);
  // No step painted at once; each only asked for a later paint.
  EXPECT_EQ(paints, 0);
  EXPECT_EQ(pb.Value(), 100);
  // QTRY_VERIFY runs the event loop until the pending paint arrives.
  QTRY_VERIFY(paints > 0);

  // Stepped while its window holds its paints, the bar paints again with the window.
  top.setUpdatesEnabled(false);
  pb.Value(50);
  top.setUpdatesEnabled(true);
  // Re-enabling updates on the window also leaves the child bar with updates on, so it repaints
  // with the window.
  EXPECT_TRUE(pb.updatesEnabled());
  paints = 0;
  QTRY_VERIFY(paints > 0);
}

TEST(Widgets, OptionButtonsAreExclusivePerContainerAndCheckBoxClicks) {
  ContainerWidget top;
  Frame a("frmA", &top), b("frmB", &top);
  // The three elements loaded into frame a form one group, and the template's style carries to
  // each, as element 2 shows below.
  ControlArray<OptionButton> optPage("optPage", &a);
  optPage.Template()->Style(vbButtonGraphical);
  for (int i = 1; i <= 3; ++i) optPage.Load(i);
  OptionButton other("optOther", &b);
  std::vector<int> clicks;
  optPage.Events().Click = [&](int Index) { clicks.push_back(Index); };
  other.Value(true);
  optPage[1].Value(true);
  // Setting element 3 clears element 1 of the same frame.
  optPage[3].Value(true);
  EXPECT_FALSE(optPage[1].Value());
  EXPECT_TRUE(optPage[3].Value());
  EXPECT_TRUE(other.Value());  // another container, another group
  EXPECT_EQ(optPage[2].Style(), vbButtonGraphical);
  // Clearing by code raises no Click, so the list holds only 1 and 3.
  optPage[3].Value(false);  // may be cleared by code
  EXPECT_FALSE(optPage[3].Value());
  EXPECT_EQ(clicks, (std::vector<int>{1, 3}));

  // A set button moved out of the group leaves it; moved in, it joins the set ones,
  // and the next one set clears them all. A set button deleted leaves nothing behind.
  optPage[2].Value(true);
  // other keeps its value on entering frame a, which now holds two set buttons, other and element
  // 2.
  other.Container(&a);
  EXPECT_TRUE(other.Value());
  optPage[2].Container(&b);
  {
    OptionButton gone("optGone", &a);
    // Setting a new button in frame a clears other but not element 2, now in frame b; the block's
    // end destroys it.
    gone.Value(true);
    EXPECT_FALSE(other.Value());
    EXPECT_TRUE(optPage[2].Value());
  }
  other.Value(true);
  optPage[2].Container(&a);
  EXPECT_TRUE(optPage[2].Value());
  // Sized (600 by 300 twips, 40 by 20 pixels) and shown so the mouse click lands on it.
  optPage[1].Move(0, 0, 600, 300);
  optPage[1].Visible(true);
  top.show();
  QTest::mouseClick(&optPage[1], Qt::LeftButton);
  // The user's click clears both set buttons of frame a at once.
  EXPECT_TRUE(optPage[1].Value());
  EXPECT_FALSE(optPage[2].Value());
  EXPECT_FALSE(other.Value());

  CheckBox chk("chkX", &top);
  int chkClicks = 0;
  chk.Events().Click = [&](int) { ++chkClicks; };
  chk.Value(vbChecked);
  chk.Value(vbChecked);
  chk.Value(vbUnchecked);
  // Click comes only when the value changes: the repeated vbChecked adds none.
  EXPECT_EQ(chkClicks, 2);
}

TEST(Widgets, TabStripByKeyAndSelectionByCode) {
  ContainerWidget top;
  top.resize(400, 300);
  TabStrip tabs("TabStrip1", &top);
  tabs.Move(150, 300, 6000, 3000);
  tabs.Add("Overview", "Overview");
  tabs.Add("Page", "Page");
  std::vector<QString> clicks;
  tabs.Events().Click = [&](int) { clicks.push_back(tabs.SelectedItem()->Key); };
  EXPECT_EQ(tabs.SelectedItem()->Key, "Overview");
  tabs.Select("Page");
  // Select raises Click before it returns, with SelectedItem already the new tab.
  ASSERT_EQ(clicks.size(), 1u);  // raised before Select returned
  EXPECT_EQ(clicks[0], "Page");
  // Tabs is indexed from 1, so 2 is the second tab added.
  EXPECT_EQ(tabs.Tabs(2).Key, "Page");
  EXPECT_EQ(ErrorOf([&] { tabs.Tabs("None"); }), 35601);
  tabs.TabFixedWidth(1500);
  // 1500 twips are 100 pixels at 15 twips a pixel.
  EXPECT_EQ(tabs.Bar()->tabRect(0).width(), 100);
  // The client area is inset 30 twips on each side, so its width is 6000 - 60; its top and height
  // leave room for the tab row.
  EXPECT_EQ(tabs.ClientLeft(), 150 + 30);
  EXPECT_GT(tabs.ClientTop(), 300);
  EXPECT_LT(tabs.ClientHeight(), 3000);
  EXPECT_EQ(tabs.ClientWidth(), 6000 - 60);
  // A click on a tab by the user.
  top.show();
  QTest::mouseClick(tabs.Bar(), Qt::LeftButton, {}, tabs.Bar()->tabRect(0).center());
  EXPECT_EQ(clicks.back(), "Overview");
}

TEST(Widgets, ToolbarButtonsByIndexAndKey) {
  ContainerWidget top;
  ImageList il;
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(Qt::red);
  il.Add(img, "new");
  Toolbar tb("Toolbar1", &top);
  tb.SetImageList(&il);
  tb.Add("New", tbrDefault, 1, "New album");
  // The separator takes index 2, so "Grid" is button 3.
  tb.Add("", tbrSeparator);
  tb.Add("Grid", tbrCheck);
  std::vector<std::pair<int, QString>> clicks;
  tb.ButtonClick = [&](int i, const QString& k) { clicks.push_back({i, k}); };
  tb.Buttons("New").action->trigger();
  tb.Buttons(3).action->trigger();
  EXPECT_EQ(clicks, (std::vector<std::pair<int, QString>>{{1, "New"}, {3, "Grid"}}));
  // A tbrCheck button toggles when triggered, so one trigger leaves it pressed.
  EXPECT_TRUE(tb.ButtonValue(3));
  tb.ButtonEnabled(1, false);
  // A disabled button raises no ButtonClick, so the count stays at two.
  tb.Buttons(1).action->trigger();
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_FALSE(tb.Buttons(1).action->icon().isNull());
}

TEST(Widgets, ListViewColumnsRowsSortingAndEvents) {
  ContainerWidget top;
  top.resize(400, 300);
  ListView lv("lvwAlbums", &top);
  lv.Move(0, 0, 5000, 3000);
  lv.AddColumn("name", "Name", 1500);
  lv.AddColumn("date", "Date", 750);
  // Qt's columnWidth is 0-based and in pixels (1500 twips give 100); ColumnWidth is 1-based and in
  // twips.
  EXPECT_EQ(lv.columnWidth(0), 100);
  EXPECT_EQ(lv.ColumnWidth(2), 750);
  struct Row {
    const char *key, *name, *date;
  };
  for (Row r : {Row{"k1", "beach", "2001"}, Row{"k2", "Alps", "2003"}, Row{"k3", "city", "2002"}}) {
    ListItem& it = lv.Add(r.key, r.name);
    it.SubItems(1, r.date);
  }
  lv.ListItems("k3").ForeColor(vbRed);
  lv.ListItems("k3").ToolTipText("tip");
  // ForeColor colours the sub-item column too, so column 1 of the Qt item is red.
  EXPECT_EQ(lv.ListItems("k3").Item()->foreground(1).color(), QColor(Qt::red));
  EXPECT_EQ(lv.ListItems("k3").Item()->toolTip(0), "tip");
  EXPECT_EQ(ErrorOf([&] { lv.Add("k1", "x"); }), 35602);

  auto order = [&] {
    QStringList out;
    for (int i = 1; i <= lv.ListCount(); ++i) out << lv.ListItems(i).Key();
    return out;
  };
  lv.Sorted(true);
  // Alps, beach, city in that order once case is ignored: k2, k1, k3.
  EXPECT_EQ(order(), (QStringList{"k2", "k1", "k3"}));  // letter case ignored
  lv.SortOrder(lvwDescending);
  EXPECT_EQ(order(), (QStringList{"k3", "k1", "k2"}));
  lv.SortKey(1);
  // By the date column descending: 2003, 2002, 2001 for k2, k3, k1.
  EXPECT_EQ(order(), (QStringList{"k2", "k3", "k1"}));

  lv.MultiSelect(true);
  lv.ListItems("k1").Selected(true);
  lv.ListItems("k2").Selected(true);
  EXPECT_EQ(lv.selectedItems().size(), 2);

  std::vector<int> columns;
  lv.ColumnClick = [&](int c) { columns.push_back(c); };
  int clicks = 0, dbl = 0;
  lv.Events().Click = [&](int) { ++clicks; };
  lv.Events().DblClick = [&](int) { ++dbl; };
  top.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
  QHeaderView* h = lv.header();
  // A click 5 pixels into Qt's header section 1 reports the 1-based column 2.
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionPosition(1) + 5, 5));
  EXPECT_EQ(columns, (std::vector<int>{2}));
  // After sorting, row 1 is k2; its rectangle gives the point for the clicks below.
  const QRect r = lv.visualItemRect(lv.ListItems(1).Item());
  QTest::mouseClick(lv.viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(lv.SelectedItem(), &lv.ListItems(1));
  QTest::mouseDClick(lv.viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(dbl, 1);
}

}  // namespace
