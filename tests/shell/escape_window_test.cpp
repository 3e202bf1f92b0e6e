// Escape in a window that has a Cancel or Close button does what that button does, and
// in the about box and the quick start guide what their close box does: a real key press on
// the shown window.

#include <QAction>
#include <QCheckBox>
#include <QPointer>
#include <QTest>

#include <functional>

#include "album/album_state.h"
#include "app/upcalls.h"
#include "decor/frm_background.h"
#include "decor/frm_border.h"
#include "picture/frm_progress_batch.h"
#include "placement/current_element.h"
#include "platform/forms/forms.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shell/album_commands.h"
#include "shell/frm_settings.h"
#include "shown_main_window.h"

namespace {

// Each test starts with the TwoSidedA4 album open in a shown main window of 1024 x 700, on tab 1
// and page 1, and it closes that window afterwards.
class EscapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseEnglishTexts();
    ShowMainWindowWithTexts({"icon32.ico", "Logo.bmp", "Styles.xml", "Images", "Backgrounds", "Versos"},
                            QSize(1024, 700));
    ASSERT_TRUE(shell::OpenAlbumFile(ovtest::FixtureAlbum("TwoSidedA4")));
    shell::MainWindow().SelectTab(1);
    album::Album().CurPage = 1;
    // Drops the boxes recorded while the album opened, so only the test's own boxes are counted.
    prompts->ClearShown();
  }
  void TearDown() override { CloseShownMainWindow(); }

  vb::ScopedScriptedPrompts prompts;
};

// A window as the user opens it (after `prepare`), and a change made in it before Escape.
struct Case {
  // The objectName the opened dialog must have; it is also compared with the name of every loaded
  // form after Escape.
  const char* window;
  std::function<void()> open;
  std::function<void(QDialog&)> change;
  // Runs before the album and settings are read for comparison, so anything it changes belongs to
  // the baseline.
  std::function<void()> prepare;
};

TEST_F(EscapeTest, EscapeClosesTheWindowAsItsCancelDoesAndChangesNothing) {
  shell::frmBrenvix& w = shell::MainWindow();
  // Binds a member-function pointer to the main window, so each case opens its dialog through the
  // same handler that its menu item runs.
  const auto menu = [&w](void (shell::frmBrenvix::*command)()) { return [&w, command] { (w.*command)(); }; };
  const auto none = [](QDialog&) {};
  const auto paperColour = [](QDialog& d) { static_cast<decor::frmBackground&>(d).chkPaperColor->click(); };
  const auto asIs = [] {};
  const Case cases[] = {
      {"frmAbout", menu(&shell::frmBrenvix::mnuAbout_Click), none, asIs},
      {"frmSettings", menu(&shell::frmBrenvix::mnuSettings_Click),
       [](QDialog& d) { static_cast<shell::frmSettings&>(d).chkSnap2Grid->click(); }, asIs},
      {"frmBackground", menu(&shell::frmBrenvix::mnuChangeBackgrounds_Click), paperColour, asIs},
      {"frmBackground", menu(&shell::frmBrenvix::mnuChangeBackground_Click), paperColour, asIs},
      {"frmBorder", menu(&shell::frmBrenvix::mnuChangeBorders_Click),
       [](QDialog& d) { static_cast<decor::frmBorder&>(d).cmbWidth->ListIndex(3); }, asIs},
      {"frmPages", menu(&shell::frmBrenvix::mnuChangePages_Click), none, asIs},
      {"frmStyleStandard", menu(&shell::frmBrenvix::mnuStandardStyle_Click), none, asIs},
      {"frmWizard", menu(&shell::frmBrenvix::mnuWizard_Click), none, asIs},
      {"frmOrderInternet", menu(&shell::frmBrenvix::mnuOrderInternet_Click), none, asIs},
      {"frmOrderCD", menu(&shell::frmBrenvix::mnuOrderCD_Click), none, asIs},
      {"frmQuickstart", menu(&shell::frmBrenvix::mnuQuickstart_Click), none, asIs},
      // The colour of a calendar's fixed text.
      {"frmColor", [] { shell::MainWindow().mnu("mnuChangeColor")->trigger(); }, none,
       [] {
         ASSERT_TRUE(shell::OpenAlbumFile(ovtest::FixtureAlbum("Kalp")));
         shell::MainWindow().SelectTab(1);
         album::Album().CurPage = 1;
         placement::Cur().CurFixTxtIndex = 45;
       }},
  };
  const QString settingsFile = vb::SettingsFilePath(Texts().AppName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    // The frmColor case reopens the album as Kalp here, and later cases work on whichever album is
    // open at that point.
    c.prepare();
    // Snapshots of the album XML and the settings file; the window must leave both byte-for-byte
    // unchanged.
    const QByteArray xml = album::Album().oDOM.toBytes();
    const QByteArray settings = testenv::ReadFile(settingsFile);
    QString shown;
    bool stillShown = true;
    // Runs when the command shows its dialog modally. It waits until the dialog is on screen, then
    // sends Escape to its real window. QPointer catches a dialog deleted on closing, and result is
    // then taken as 0.
    prompts->AnswerModal([&](QDialog* d) {
      shown = d->objectName();
      d->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
      c.change(*d);
      QPointer<QDialog> dialog(d);
      QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
      stillShown = dialog && dialog->isVisible();
      return dialog ? dialog->result() : 0;
    });
    c.open();
    // The scripted answer was used only if a dialog was shown; otherwise the callback never ran
    // and the checks below prove nothing.
    ASSERT_TRUE(prompts->QueueEmpty()) << "not shown";
    EXPECT_EQ(shown, c.window);
    EXPECT_FALSE(stillShown);
    // Checks every loaded form, so a second copy of the window left visible also fails.
    for (vb::Form* f : vb::Form::Loaded()) EXPECT_FALSE(f->Name() == c.window && f->isVisible());
    EXPECT_EQ(album::Album().oDOM.toBytes(), xml);
    // Escape must not mark the album as changed.
    EXPECT_TRUE(album::Album().AlbumSaved);
    EXPECT_EQ(testenv::ReadFile(settingsFile), settings);
  }
}

// The wizard's steps bind no button to Escape: a step stays open, the album not made.
TEST_F(EscapeTest, EscapeLeavesAWizardStepOpen) {
  // Starts false, so the test fails if no dialog shows at all.
  bool stillShown = false;
  prompts->AnswerModal([&](QDialog* d) {
    d->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
    QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
    // Counts only the first step, frmNew1, still visible after Escape.
    stillShown = d->isVisible() && d->objectName() == "frmNew1";
    return 0;
  });
  shell::MainWindow().mnuNew_Click();
  EXPECT_TRUE(stillShown);
}

TEST_F(EscapeTest, EscapeOnTheBatchProgressAsksTheRunToStop) {
  // Batch state is reset before and after, so a BatchCancel set here does not carry into another
  // test.
  picture::Batch() = {};
  picture::ShowBatchProgress(3);
  picture::frmProgressBatch& p = picture::ProgressBatch();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  QTest::keyClick(p.windowHandle(), Qt::Key_Escape);
  EXPECT_TRUE(picture::Batch().BatchCancel);
  picture::HideBatchProgress();
  picture::Batch() = {};
}

}  // namespace
