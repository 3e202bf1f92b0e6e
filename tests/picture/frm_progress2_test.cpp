#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/text_table.h"
#include "app/upcalls.h"
#include "common/test_env.h"
#include "picture/frm_progress2.h"
#include "platform/program_folder.h"
#include "platform/vb_error.h"

using namespace picture;

namespace {

struct Reported {
  QStringList procs;
  Reported() {
    vb::SetErrorReporter([this](const vb::VbError&, const QString& proc, int line) {
      procs << proc + QString(" %1").arg(line);
    });
  }
  ~Reported() { vb::SetErrorReporter(nullptr); }
};

}  // namespace

TEST(FrmProgress2, LoadSetsTextsAndReportsAMissingIcon) {
  Reported reported;
  Texts().frmProgress2_Me_Caption = "Thumbnails";
  Texts().frmProgress2_lblProgress_Caption = "Loading...";
  Texts().frmProgress2_cmdCancel_Caption = "Cancel";
  UnloadProgress2();
  QFile::remove(vb::ProgramFile("icon32.ico"));
  frmProgress2& w = Progress2();
  EXPECT_EQ(reported.procs, QStringList({"frmProgress2:Form_Load 1"}));
  EXPECT_EQ(w.windowTitle(), "Thumbnails");
  EXPECT_EQ(w.lblProgress->text(), "Loading...");
  EXPECT_EQ(w.cmdCancel->text(), "Cancel");
  EXPECT_TRUE(w.lblProgress->alignment() & Qt::AlignRight);
  EXPECT_EQ(w.size(), QSize(201, 97));
  // Loaded once: the next use finds the same window.
  EXPECT_EQ(&Progress2(), &w);
  UnloadProgress2();

  reported.procs.clear();
  testenv::CopyData("icon32.ico");
  Progress2();
  EXPECT_TRUE(reported.procs.isEmpty());
  UnloadProgress2();
}

TEST(FrmProgress2, CancelAsksTheListsToStop) {
  QStringList asked;
  bool backgroundLoaded = false;
  Up().CancelIkThumb1 = [&] { asked << "IkThumb1"; };
  Up().BackgroundLoaded = [&] { return backgroundLoaded; };
  Up().CancelIkThumb2 = [&] { asked << "IkThumb2"; };
  frmProgress2& w = Progress2();
  w.show();
  QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
  EXPECT_EQ(asked, QStringList({"IkThumb1"}));
  backgroundLoaded = true;
  QTest::keyClick(&w, Qt::Key_Return);  // Enter presses Cancel
  EXPECT_EQ(asked, QStringList({"IkThumb1", "IkThumb1", "IkThumb2"}));
  EXPECT_TRUE(w.isVisible());  // the driver hides it
  w.close();                   // the close box cancels nothing
  EXPECT_EQ(asked.size(), 3);
  ResetUpCalls();
  UnloadProgress2();
}
