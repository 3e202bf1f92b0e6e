// The busy state as the user meets it in commands whose busy steps nest: one spell from
// the start of the command to its end, and the normal pointer again afterwards.

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QPointer>
#include <QTest>

#include "album/album_state.h"
#include "common/busy_look.h"
#include "decor/frm_background.h"
#include "platform/forms/busy.h"
#include "platform/prompts.h"
#include "shown_main_window.h"

namespace {

// "busy, wait" or "idle, normal", as the user sees it.
using testbusy::BusyLook;

class BusyWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseEnglishTexts();
    shell::frmBrenvix& w = ShowMainWindowWithTexts(
        {"icon32.ico", "Logo.bmp", "Styles.xml", "Images", "Backgrounds", "Versos"}, QSize(1024, 700));
    // Each spell of the busy state the main window shows.
    vb::SetBusyDisplay([this, &w](bool on) {
      spells << (on ? "busy" : "idle");
      w.ShowCommandStates();
    });
  }
  void TearDown() override { CloseShownMainWindow(); }

  vb::ScopedScriptedPrompts prompts;
  QStringList spells;
};

// Opening an album reloads the picture list of its last folder, builds the pages and
// the style strip, each a busy step of its own inside the load.
TEST_F(BusyWindowTest, OpeningAnAlbumIsOneBusySpell) {
  shell::frmBrenvix& w = shell::MainWindow();
  const QString folder = testenv::NewDir("last_folder");
  ovtest::WriteJpeg(folder + "/a.jpg", 64, 48, Qt::blue);
  const QString file = ovtest::FixtureAlbum("TwoSidedA4");
  QByteArray text = testenv::ReadFile(file);
  text.replace("<ALBUM ", "<ALBUM LASTMAP=\"" + folder.toUtf8() + "\" ");
  testenv::WriteFile(file, text);
  prompts->AnswerText(file);
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QTest::keyClick(w.windowHandle(), Qt::Key_O, Qt::ControlModifier);

  ASSERT_EQ(album::Album().AlbumName, "TwoSidedA4");
  EXPECT_EQ(spells, (QStringList{"busy", "idle"}));
  EXPECT_EQ(BusyLook(), "idle, normal");
  for (const char* n : {"mnuFile", "mnuPage", "mnuOptions", "mnuHelp", "mnuEditFigure"})
    EXPECT_TRUE(w.mnu(n)->isEnabled()) << n;
  EXPECT_TRUE(w.FT1->isEnabled());
}

// The background dialog, opened from the menu, is busy while it reads its pictures and
// while its OK applies the choice; closed with Escape or OK, it leaves the normal pointer.
TEST_F(BusyWindowTest, TheBackgroundDialogLeavesTheNormalPointer) {
  shell::frmBrenvix& w = shell::MainWindow();
  ASSERT_TRUE(shell::OpenAlbumFile(ovtest::FixtureAlbum("TwoSidedA4")));
  w.SelectTab(1);
  album::Album().CurPage = 1;
  struct Case {
    const char* name;
    bool ok;  // OK pressed after choosing the paper colour; else Escape
    QStringList spells;
  };
  const Case cases[] = {{"Escape", false, {"busy", "idle"}}, {"OK", true, {"busy", "idle", "busy", "idle"}}};
  for (const Case& c : cases) {
    spells.clear();
    QString whileShown;
    prompts->AnswerModal([&](QDialog* d) {
      d->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
      whileShown = BusyLook();
      auto& bg = static_cast<decor::frmBackground&>(*d);
      QPointer<QDialog> dialog(d);
      if (c.ok) {
        bg.chkPaperColor->click();
        QTest::mouseClick(d->windowHandle(), Qt::LeftButton, {},
                          bg.cmdOK->mapTo(d, bg.cmdOK->rect().center()));
      } else {
        QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
      }
      return dialog ? dialog->result() : 0;
    });
    w.mnu("mnuChangeBackgrounds")->trigger();
    ASSERT_TRUE(prompts->QueueEmpty()) << c.name;
    EXPECT_EQ(whileShown, "idle, normal") << c.name;
    EXPECT_EQ(spells, c.spells) << c.name;
    EXPECT_EQ(BusyLook(), "idle, normal") << c.name;
    EXPECT_TRUE(w.mnu("mnuPage")->isEnabled()) << c.name;
  }
}

}  // namespace
