#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include "app/text_table.h"
#include "app/upcalls.h"
#include "common/test_env.h"
#include "picture/frm_progress2.h"
#include "picture/frm_progress_batch.h"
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

// A window manager writes the title in the bar beside the window's icon and its boxes,
// and elides what does not fit ("Readi… ctures" in 201 pixels): both progress windows
// widen for their title in every language, and keep their width for a short one.
TEST(FrmProgress2, BothProgressWindowsAreWideEnoughForTheirTitles) {
  struct Case {
    bool batch;
    const char* title;
    int width;  // pixels
  };
  const Case cases[] = {
      {false, "Thumbnails", 201},       {false, "Reading pictures", 235},
      {false, "Foto's lezen", 201},     {false, "Lecture des photos", 250},
      {true, "Filling", 217},           {true, "Filling picture boxes", 258},
      {true, "Fotovakken vullen", 244}, {true, "Remplissage des cadres", 283},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    (c.batch ? Texts().frmProgressBatch_Me_Caption : Texts().frmProgress2_Me_Caption) = c.title;
    UnloadProgress2();
    UnloadProgressBatch();
    vb::Form& w = c.batch ? static_cast<vb::Form&>(ProgressBatch()) : static_cast<vb::Form&>(Progress2());
    EXPECT_EQ(w.windowTitle(), c.title);
    EXPECT_EQ(w.width(), c.width);
    EXPECT_EQ(w.Width(), c.width * 15);
    // The bar's room for the title: the window less the icon, the boxes and the margins.
    QFont bold = w.font();
    bold.setBold(true);
    const int bar = w.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &w);
    EXPECT_EQ(QFontMetrics(bold).elidedText(c.title, Qt::ElideMiddle, w.width() - 5 * bar), c.title);
  }
  UnloadProgress2();
  UnloadProgressBatch();
}
