/*
 * Tests the grid of dots drawn on the current page's drawing layer. Each test gets a fresh model
 * in which page frame 1, 100 x 60 pixels, is the current page, and TearDown clears that state
 * again. At reads one pixel of the layer and returns transparent where there is no layer or the
 * point lies outside it, so a missing dot and a missing layer read alike. The tests check the dot
 * spacing, the dot colour chosen from the paper, and how ClearGrid removes the dots.
 */
#include <gtest/gtest.h>

#include "album/album_state.h"
#include "overview/page_model.h"
#include "pageview/grid.h"
#include "platform/forms/units.h"
#include "wiring.h"

namespace {

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    overview::DestroyModel();
    auto& frames = overview::Model().frmPage;
    page_ = &frames.Load(1);
    page_->Move(0, 0, 100, 60);  // pixels of the sheet; the inside is twips
    album::Album().CurPage = 1;
  }
  void TearDown() override {
    overview::DestroyModel();
    ResetProgramState();
  }
  QColor At(int x, int y) const {
    const QImage& layer = page_->DrawingLayer();
    return layer.isNull() || !layer.valid(x, y) ? QColor(Qt::transparent) : layer.pixelColor(x, y);
  }
  vb::PictureBox* page_ = nullptr;
};

TEST_F(GridTest, DotsEveryStepInThePaperColourAndClearedWithoutTheBackground) {
  page_->BackColor(0x333333);  // dark paper: white dots
  pageview::DrawGrid(10);
  // With a step of 10, 90,50 is the last dot before the 100 x 60 edges.
  EXPECT_EQ(At(10, 10), QColor(Qt::white));
  EXPECT_EQ(At(90, 50), QColor(Qt::white));
  EXPECT_EQ(At(0, 0).alpha(), 0);  // no dot on the edges
  EXPECT_EQ(At(15, 10).alpha(), 0);
  pageview::ClearGrid();
  EXPECT_EQ(At(10, 10).alpha(), 0);
  // ClearGrid must take away only the dots and leave the page's back colour as it was.
  EXPECT_EQ(page_->BackColor(), 0x333333);

  page_->BackColor(0xCED3D6);  // light paper: black dots
  pageview::DrawGrid(10);
  EXPECT_EQ(At(20, 30), QColor(Qt::black));
}

TEST_F(GridTest, NoDotsBelowOnePixelOrWithoutAPage) {
  pageview::DrawGrid(0);
  pageview::DrawGrid(-5);
  // A step of 0 or below must not even create a layer.
  EXPECT_TRUE(page_->DrawingLayer().isNull());
  album::Album().CurPage = 0;
  pageview::DrawGrid(10);
  pageview::ClearGrid();
  EXPECT_TRUE(page_->DrawingLayer().isNull());
}

}  // namespace
