/*
 * Checks the batch progress window, which ProgressBatch() loads once and reuses until
 * UnloadProgressBatch(). The first test reloads it to see the captions from Texts() and the error
 * raised when the icon file is missing. The second drives a run through ShowBatchProgress,
 * BatchProgressStep and HideBatchProgress, and checks that only the Cancel button or Enter sets
 * the shared Batch().BatchCancel flag.
 */
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

#include "app/text_table.h"
#include "common/test_env.h"
#include "picture/frm_progress_batch.h"
#include "platform/forms/picture_box.h"
#include "platform/program_folder.h"
#include "platform/vb_error.h"

using namespace picture;

TEST(FrmProgressBatch, LoadSetsTextsInOrderAndReportsAMissingIcon) {
  QStringList reported;
  vb::SetErrorReporter([&](const vb::VbError&, const QString& proc, int line) {
    reported << proc + QString(" %1").arg(line);
  });
  Texts().frmProgressBatch_Me_Caption = "Filling";
  Texts().frmProgressBatch_lblProgress_Caption = "Placing...";
  Texts().frmProgressBatch_frmTotalProgress_Caption = "Total";
  Texts().frmProgressBatch_cmdCancel_Caption = "Stop";
  // Unloading first makes the next ProgressBatch() run Form_Load again, so the captions just set
  // are the ones it reads.
  UnloadProgressBatch();
  QFile::remove(vb::ProgramFile("icon32.ico"));
  frmProgressBatch& w = ProgressBatch();
  EXPECT_EQ(reported, QStringList({"frmProgressBatch:Form_Load 1"}));
  // The reporter captures the local list by reference, so it is cleared before the list goes out
  // of scope.
  vb::SetErrorReporter(nullptr);
  EXPECT_EQ(w.windowTitle(), "Filling");
  EXPECT_EQ(w.lblProgress->text(), "Placing...");
  EXPECT_EQ(w.frmTotalProgress->Caption(), "Total");
  EXPECT_EQ(w.cmdCancel->text(), "Stop");
  EXPECT_TRUE(w.lblProgress->alignment() & Qt::AlignRight);
  EXPECT_EQ(w.size(), QSize(217, 112));
  EXPECT_EQ(w.PB1->parentWidget(), w.frmTotalProgress);
  EXPECT_EQ(w.PB1->geometry(), QRect(8, 16, 185, 17));
  EXPECT_EQ(w.parentWidget(), nullptr);  // a window of its own, in the task bar
  EXPECT_EQ(&ProgressBatch(), &w);
  UnloadProgressBatch();
  // Puts the icon back so later tests load the window without a reported error.
  testenv::CopyData("icon32.ico");
}

TEST(FrmProgressBatch, StepsShowTheCountAndCancelOnlyAsksTheRunToStop) {
  // Resets the shared run state so BatchCancel starts false.
  Batch() = {};
  ShowBatchProgress(2);
  frmProgressBatch& w = ProgressBatch();
  EXPECT_TRUE(w.isVisible());
  BatchProgressStep("Placing picture", 1);
  EXPECT_EQ(w.lblProgress->text(), "Placing picture 1/2");
  // The bar counts the steps finished before this one: 0 at step 1, 1 at step 2.
  EXPECT_EQ(w.PB1->value(), 0);
  BatchProgressStep("Placing picture", 2);
  EXPECT_EQ(w.PB1->value(), 1);
  // A skipped picture counts on: the label may pass the maximum, the bar stays.
  BatchProgressStep("Placing picture", 4);
  EXPECT_EQ(w.lblProgress->text(), "Placing picture 4/2");
  EXPECT_EQ(w.PB1->value(), 1);

  QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
  EXPECT_TRUE(Batch().BatchCancel);
  EXPECT_TRUE(w.isVisible());  // the run hides it
  // Cleared so the next check proves Enter sets the flag again rather than reading the click's
  // result.
  Batch().BatchCancel = false;
  QTest::keyClick(&w, Qt::Key_Return);  // Enter presses Cancel
  EXPECT_TRUE(Batch().BatchCancel);
  Batch().BatchCancel = false;
  w.close();  // the close box cancels nothing
  EXPECT_FALSE(Batch().BatchCancel);
  EXPECT_FALSE(w.isVisible());
  // The next run shows it again with a fresh bar.
  ShowBatchProgress(5);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.PB1->maximum(), 5);
  EXPECT_EQ(w.PB1->value(), 0);
  HideBatchProgress();
  EXPECT_FALSE(w.isVisible());
  UnloadProgressBatch();
}
