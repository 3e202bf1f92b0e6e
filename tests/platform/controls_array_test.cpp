// Control arrays: element 0 is the template, loading copies its current state.

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "common/test_env.h"
#include "platform/forms/forms.h"

using namespace vb;

namespace {

using testenv::ErrorOf;

// Six properties are set on element 0 before any Load, so each expectation below checks that Load
// copied that property from the template at load time; Picture compares cache keys, so the loaded
// element holds the same image data rather than a separate copy.
TEST(ControlArray, LoadCopiesTheTemplatesCurrentState) {
  ContainerWidget top;
  top.resize(300, 300);
  Frame holder("frmHolder", &top);
  ControlArray<PictureBox> picX("picX", &holder);
  QImage pic(4, 3, QImage::Format_RGB32);
  pic.fill(Qt::red);
  picX[0].Visible(false);
  picX[0].Move(150, 300, 450, 600);
  picX[0].BackColor(0x00FF00);
  picX[0].Picture(pic);
  picX[0].ToolTipText("tip");
  picX[0].Enabled(false);

  // Load returns a reference to the new element, which is then also reachable as picX[5], as the
  // later checks use.
  PictureBox& e = picX.Load(5);
  EXPECT_FALSE(e.Visible());
  // isVisibleTo asks the Qt widget itself, so the hidden state must reach Qt and not only the
  // Visible property.
  EXPECT_FALSE(e.isVisibleTo(&top));
  EXPECT_EQ(e.Index(), 5);
  EXPECT_EQ(e.Name(), "picX");
  // Both Container and parentWidget name the frame, so the copy is placed where the template
  // lives, not in top.
  EXPECT_EQ(e.Container(), &holder);
  EXPECT_EQ(e.parentWidget(), &holder);
  EXPECT_EQ(e.BackColor(), 0x00FF00);
  EXPECT_EQ(e.Picture().cacheKey(), pic.cacheKey());  // shared, not copied
  EXPECT_EQ(e.Left(), 150);
  EXPECT_EQ(e.Height(), 600);
  EXPECT_EQ(e.ToolTipText(), "tip");
  EXPECT_FALSE(e.Enabled());

  // A later change of the template reaches only elements loaded afterwards.
  picX[0].BackColor(0x0000FF);
  picX.Load(2);
  EXPECT_EQ(picX[2].BackColor(), 0x0000FF);
  // Element 5 keeps the colour it copied earlier, so copying happens once per Load and is no live
  // link to the template.
  EXPECT_EQ(picX[5].BackColor(), 0x00FF00);
}

// A loaded element of a windowed kind is disabled and shows the tip as its template does.
template <class T>
void ExpectCopiedEnabledAndTip(ContainerWidget* top, const char* name) {
  // Each call builds its own array in the helper's scope, so the elements of one kind are gone
  // before the next kind is tried.
  ControlArray<T> arr(name, top);
  arr[0].Enabled(false);
  arr[0].ToolTipText("tip");
  T& e = arr.Load(1);
  // isEnabled and toolTip are the QWidget accessors, so this checks that the state reached Qt;
  // streaming the name tells which kind failed.
  EXPECT_FALSE(e.isEnabled()) << name;
  EXPECT_EQ(e.toolTip(), "tip") << name;
}

TEST(ControlArray, EveryWindowedKindCopiesEnabledAndToolTip) {
  ContainerWidget top;
  ExpectCopiedEnabledAndTip<CommandButton>(&top, "cmdX");
  ExpectCopiedEnabledAndTip<OptionButton>(&top, "optX");
  ExpectCopiedEnabledAndTip<CheckBox>(&top, "chkX");
  ExpectCopiedEnabledAndTip<TextBox>(&top, "txtX");
  ExpectCopiedEnabledAndTip<ComboBox>(&top, "cboX");
  ExpectCopiedEnabledAndTip<HScrollBar>(&top, "hsbX");
  ExpectCopiedEnabledAndTip<ProgressBar>(&top, "prgX");
  ExpectCopiedEnabledAndTip<Frame>(&top, "frmX");
  ExpectCopiedEnabledAndTip<TabStrip>(&top, "tabX");
}

TEST(ControlArray, IndexBookkeepingAndErrors) {
  ContainerWidget top;
  ControlArray<Shape> shpX("shpX", &top);
  // A fresh array holds only the template, so Count is 1 and UBound 0.
  EXPECT_EQ(shpX.Count(), 1);
  EXPECT_EQ(shpX.UBound(), 0);
  shpX.Load(5);
  shpX.Load(3);
  // Loading an index already in use fails with ErrAlreadyLoaded instead of replacing it, so Count
  // stays at 3 (indexes 0, 3, 5).
  EXPECT_EQ(ErrorOf([&] { shpX.Load(5); }), ErrAlreadyLoaded);
  EXPECT_EQ(shpX.Count(), 3);
  // UBound is the highest loaded index, 5, not Count minus one; the gap at 4 is allowed.
  EXPECT_EQ(shpX.UBound(), 5);
  EXPECT_TRUE(shpX.IsLoaded(3));
  EXPECT_FALSE(shpX.IsLoaded(4));
  // Negative and out-of-range indexes answer false instead of raising an error.
  EXPECT_FALSE(shpX.IsLoaded(-1));
  EXPECT_FALSE(shpX.IsLoaded(99));

  std::vector<int> order;
  // Iteration yields elements in ascending index order, although 5 was loaded before 3.
  for (Shape& s : shpX) order.push_back(s.Index());
  EXPECT_EQ(order, (std::vector<int>{0, 3, 5}));

  shpX.Unload(5);
  // Unloading the top element lowers UBound to the next highest loaded index, 3.
  EXPECT_EQ(shpX.UBound(), 3);
  EXPECT_EQ(shpX.Count(), 2);
  EXPECT_EQ(ErrorOf([&] { shpX.Unload(5); }), ErrElementMissing);
  // Indexing a missing element raises the same ErrElementMissing as unloading one.
  EXPECT_EQ(ErrorOf([&] { shpX[4]; }), ErrElementMissing);
  // Element 0 cannot be unloaded, so Count never drops below 1.
  EXPECT_EQ(ErrorOf([&] { shpX.Unload(0); }), ErrCannotUnloadDesign);
  shpX.Unload(3);
  EXPECT_EQ(shpX.Count(), 1);
  EXPECT_EQ(shpX.UBound(), 0);
  EXPECT_TRUE(shpX.IsLoaded(0));
  // The freed index can be loaded again.
  shpX.Load(5);
  // Only the template and the reloaded element 5 remain in top's Lights list, so unloaded shapes
  // leave that list.
  EXPECT_EQ(top.Lights().size(), 2u);
}

TEST(ControlArray, ElementsDieWithTheirContainer) {
  ContainerWidget top;
  ControlArray<Frame> frmX("frmX", &top);
  frmX.Load(1);
  ControlArray<Label> lblX("lblX", &top);
  ControlArray<Frame> inner("frmInner", &top);
  lblX.Load(7);
  lblX[7].Container(&frmX[1]);
  inner.Load(2);
  inner[2].Container(&frmX[1]);
  // Unloading the frame takes the elements it contains with it; the arrays mark them unloaded, so
  // Count drops back and index 7 loads again without ErrAlreadyLoaded.
  frmX.Unload(1);
  EXPECT_FALSE(lblX.IsLoaded(7));
  EXPECT_FALSE(inner.IsLoaded(2));
  EXPECT_EQ(lblX.Count(), 1);
  lblX.Load(7);  // index free again
}

TEST(ControlArray, EventsReachOneHandlerWithTheIndex) {
  ContainerWidget top;
  top.resize(200, 200);
  ControlArray<Label> lblX("lblX", &top);
  lblX.Load(4);
  lblX[4].Move(0, 0, 300, 300);
  lblX[4].Visible(true);
  std::vector<int> clicked;
  // One handler serves the whole array and receives the element's index, not the element.
  lblX.Events().Click = [&](int Index) { clicked.push_back(Index); };
  lblX.Load(9);  // loaded after the handler was set: shares it
  // At 15 twips per pixel, element 9 covers pixels 100 to 120 and element 4 covers 0 to 20, so the
  // clicks at (5, 5) and (105, 105) hit 4 and then 9.
  lblX[9].Move(1500, 1500, 300, 300);
  lblX[9].Visible(true);
  top.show();
  QTest::mouseClick(top.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(top.windowHandle(), Qt::LeftButton, {}, QPoint(105, 105));
  EXPECT_EQ(clicked, (std::vector<int>{4, 9}));
}

}  // namespace
