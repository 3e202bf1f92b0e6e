#pragma once
// Tests on the whole main window, shown offscreen at a fixed size, with the overview's
// fresh state; the page view and the window go away after each test.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "overview/overview_test_util.h"
#include "pageview/page_view.h"
#include "shell/frm_brenvix.h"

class ShownMainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ovtest::FreshOverview();
    shell::frmBrenvix& w = shell::MainWindow();
    w.resize(1100, 760);
    w.show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    if (shell::MainWindowLoaded()) shell::MainWindow().SelectTab(1);
    pageview::ResetPageView();
    shell::DestroyMainWindow();
  }
};
