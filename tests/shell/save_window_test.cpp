// Saving through the shown main window: a save with a box held in the edit frame stores
// the frame's moves, and a save whose CRC record cannot be stored leaves the album file
// its record names, says so, and the album opens afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QTest>

#include <functional>

#include <unistd.h>

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/cls_crc.h"
#include "app/error_reporter.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "common/local_webservice.h"
#include "common/menu_bar.h"
#include "common/tiny_disk.h"
#include "mainform/album_answers.h"
#include "overview/page_model.h"
#include "pageview/page_view.h"
#include "placement/edit_frame.h"
#include "platform/ini_file.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shown_main_window.h"

namespace {

class SaveWindow : public ::testing::Test {
 public:
  void SetUp() override {
    ovtest::FreshOverview();
    UseEnglishTexts();
    settings::Run().GridOn = false;
    shell::frmBrenvix& w = shell::MainWindow();
    w.resize(1100, 760);
    w.show();
    QCoreApplication::processEvents();
  }
  void TearDown() override { CloseShownMainWindow(); }

  shell::frmBrenvix& W() { return shell::MainWindow(); }
  QWindow* Win() { return W().windowHandle(); }
  // Takes box 1 of the page shown into the edit frame by a double-click and presses
  // Right `presses` times.
  void HoldBox1AndMove(int presses) {
    vb::Frame& box = ovtest::M().frmPicPage[1];
    QTest::mouseDClick(Win(), Qt::LeftButton, {}, box.mapTo(&W(), QPoint(10, 10)));
    ASSERT_EQ(placement::picDynTag(), "PI1");
    QApplication::setActiveWindow(&W());
    for (int i = 0; i < presses; ++i) QTest::keyClick(Win(), Qt::Key_Right);
  }
  void CtrlS() {
    QTest::keyClick(Win(), Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
  }
  // LEFT of box 1 (the picture 01.jpg of page 1) as the album file holds it.
  static QString StoredLeft(const QString& file) {
    vb::XmlDoc doc;
    if (!doc.load(file)) return "unreadable";
    for (const vb::XmlNode& e : doc.root().child(0).children("PICTURE"))
      if (e.attr("FILE") == "01.jpg") return e.attr("LEFT");
    return "none";
  }
  static bool Marked() { return album::Album().Caption.endsWith(album::ChangeMark()); }
};

// Box 1 of TwoSidedA4 is stored at LEFT 800 and drawn 1099 twips from the page's left,
// where a unit is 1.37459 twips: five presses right give (1099 + 5 * 15) / 1.37459 =
// 854.1. Each way to save commits the held box first and then drops the change mark.
TEST_F(SaveWindow, SavingWithABoxHeldStoresTheFramesMoves) {
  const struct {
    const char* way;
    std::function<void(SaveWindow&)> save;
  } ways[] = {
      {"Ctrl+S", [](SaveWindow& t) { t.CtrlS(); }},
      {"File > Save", [](SaveWindow& t) { ASSERT_TRUE(testmenu::Choose(t.W(), "mnuFile", {"mnuSave"})); }},
      {"toolbar 4",
       [](SaveWindow& t) {
         QWidget* b = t.W().Toolbar1->widgetForAction(t.W().ToolButton(4));
         ASSERT_TRUE(b);
         QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
         QCoreApplication::processEvents();
       }},
  };
  for (const auto& w : ways) {
    vb::ScopedScriptedPrompts prompts;
    const QString file = ovtest::FixtureAlbum("TwoSidedA4");
    ShowPageLarge(file);
    prompts->ClearShown();  // the fixture's unreadable picture
    HoldBox1AndMove(5);
    w.save(*this);
    EXPECT_EQ(StoredLeft(file), "854") << w.way;
    EXPECT_EQ(placement::picDynTag(), "") << w.way;
    EXPECT_TRUE(album::Album().AlbumSaved) << w.way;
    EXPECT_FALSE(Marked()) << w.way;
    EXPECT_FALSE(mainform::CheckCRC(file)) << w.way;
    for (const auto& b : prompts->Shown("MsgBox")) ADD_FAILURE() << w.way << ": " << b.text.toStdString();
    W().SelectTab(1);
  }
}

// LEFT of box 1 in the open album's document.
static QString LeftInAlbum() {
  for (const vb::XmlNode& e : album::Album().oDOM.root().child(0).children("PICTURE"))
    if (e.attr("FILE") == "01.jpg") return e.attr("LEFT");
  return "none";
}

// Three presses right move box 1 to (1099 + 3 * 15) / 1.37459 = 832.3 units, and mark
// nothing yet. A page-view button saves a changed album first and then, navigating,
// commits the held box: the saved file keeps LEFT 800, the album holds 832 and is marked
// changed again, and the next save stores the move. An album unchanged before the box
// was taken is not saved at all. On page 1 of 20 Previous and First stay there.
TEST_F(SaveWindow, ThePageViewButtonsSaveBeforeTheirCommitOfTheHeldBox) {
  pageview::ViewControls& c = pageview::Controls();
  const struct {
    const char* button;
    vb::CommandButton* pressed;
    bool changedBefore;  // box 2 taken and committed where it lies before box 1 is held
    int pageAfter;
  } cases[] = {
      {"Next", c.cmdNext, false, 2},         {"Next", c.cmdNext, true, 2},
      {"Previous", c.cmdPrevious, false, 1}, {"Previous", c.cmdPrevious, true, 1},
      {"First", c.cmdFirst, false, 1},       {"First", c.cmdFirst, true, 1},
      {"Last", c.cmdLast, false, 20},        {"Last", c.cmdLast, true, 20},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.button) + (k.changedBefore ? ", album changed before" : ", album unchanged"));
    vb::ScopedScriptedPrompts prompts;
    const QString file = ovtest::FixtureAlbum("TwoSidedA4");
    ShowPageLarge(file);
    prompts->ClearShown();  // the fixture's unreadable picture
    if (k.changedBefore) {
      vb::Frame& box2 = ovtest::M().frmPicPage[2];
      QTest::mouseDClick(Win(), Qt::LeftButton, {}, box2.mapTo(&W(), QPoint(10, 10)));
      ASSERT_EQ(placement::picDynTag(), "PI2");
      vb::PictureBox& frame = *placement::Dyn().picDyn;
      QTest::mouseDClick(Win(), Qt::LeftButton, {},
                         frame.mapTo(&W(), QPoint(frame.width() - 12, frame.height() - 12)));
      ASSERT_EQ(placement::picDynTag(), "");
    }
    ASSERT_EQ(Marked(), k.changedBefore);
    const QByteArray before = testenv::ReadFile(file);
    HoldBox1AndMove(3);
    EXPECT_EQ(Marked(), k.changedBefore);  // the move marks nothing
    QTest::mouseClick(k.pressed, Qt::LeftButton, {}, k.pressed->rect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(album::PageShownLarge(), k.pageAfter);
    EXPECT_EQ(placement::picDynTag(), "");
    EXPECT_EQ(LeftInAlbum(), "832");
    EXPECT_EQ(StoredLeft(file), "800");
    EXPECT_EQ(testenv::ReadFile(file) != before, k.changedBefore);  // saved only when changed
    EXPECT_FALSE(mainform::CheckCRC(file));
    EXPECT_TRUE(Marked());
    EXPECT_FALSE(album::Album().AlbumSaved);
    for (const auto& b : prompts->Shown("MsgBox")) ADD_FAILURE() << b.text.toStdString();
    // Nothing was lost: the next save stores the move.
    CtrlS();
    EXPECT_EQ(StoredLeft(file), "832");
    EXPECT_FALSE(Marked());
    W().SelectTab(1);
  }
}

// The page's style saved from the page menu, or a tab switch, takes the held box in
// before it reads or saves the album: the style save leaves the file with the move and
// the title unmarked, the tab switch the album marked changed by the commit.
TEST_F(SaveWindow, TheStyleSaveAndTheTabSwitchTakeTheHeldBoxInFirst) {
  const struct {
    const char* way;
    std::function<void(SaveWindow&, vb::ScopedScriptedPrompts&)> act;
    bool saves;
  } ways[] = {
      {"page menu > save style",
       [](SaveWindow& t, vb::ScopedScriptedPrompts& p) {
         vb::PictureBox& page = ovtest::M().frmPage[1];
         for (QAction* a : t.W().Menu("mnuPopupBackground")->actions())
           if (!a->isSeparator()) a->setText(a->objectName());  // answered by the entry's name
         p->AnswerPopup("mnuSaveStyle");
         QTest::mouseClick(t.Win(), Qt::RightButton, {}, page.mapTo(&t.W(), QPoint(3, 3)));
         QCoreApplication::processEvents();
       },
       true},
      {"overview tab",
       [](SaveWindow& t, vb::ScopedScriptedPrompts&) {
         QTabBar* tabs = t.W().TabStrip1Tabs;
         QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
         QCoreApplication::processEvents();
       },
       false},
  };
  for (const auto& w : ways) {
    vb::ScopedScriptedPrompts prompts;
    const QString file = ovtest::FixtureAlbum("TwoSidedA4");
    ShowPageLarge(file);
    prompts->ClearShown();  // the fixture's unreadable picture
    ASSERT_FALSE(Marked()) << w.way;
    HoldBox1AndMove(3);
    EXPECT_FALSE(Marked()) << w.way;
    EXPECT_EQ(StoredLeft(file).toStdString(), "800") << w.way;
    w.act(*this, prompts);
    EXPECT_EQ(placement::picDynTag().toStdString(), "") << w.way;
    EXPECT_EQ(LeftInAlbum().toStdString(), "832") << w.way;
    EXPECT_EQ(StoredLeft(file).toStdString(), w.saves ? "832" : "800") << w.way;
    EXPECT_EQ(Marked(), !w.saves) << w.way;
    EXPECT_EQ(album::Album().AlbumSaved, w.saves) << w.way;
    EXPECT_TRUE(prompts->QueueEmpty()) << w.way;
    for (const auto& b : prompts->Shown("MsgBox")) ADD_FAILURE() << w.way << ": " << b.text.toStdString();
    W().SelectTab(1);
  }
}

// The settings folder lies on a disk that fills up (a tmpfs of its own as root, else a
// folder made read-only), and the error reports go to the web service. Ctrl+S then shows
// the box that says the album was not saved, leaves the album file that the stored
// record names and the album marked changed, and the album opens again afterwards.
TEST_F(SaveWindow, ARecordThatCannotBeStoredLeavesTheFileItNamesAndSaysSo) {
  testenv::TinyDisk disk("settingsdisk");
  const bool root = ::geteuid() == 0;
  if (root && !disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  const QString config = root ? disk.Dir() : testenv::NewDir("readonlyconfig");
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
  const QString settingsDir = QFileInfo(vb::SettingsFilePath(Texts().AppName)).absolutePath();
  struct Restore {
    QByteArray env;
    QString dir;
    ~Restore() {
      QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      qputenv("XDG_CONFIG_HOME", env);
      vb::SetErrorReporter({});
    }
  } restore{oldConfig, settingsDir};

  testenv::LocalWebService ws;
  ASSERT_TRUE(ws.running());
  QByteArray text = testenv::ReadFile(vb::ProgramFile("Text.ini"));
  text.replace("http://127.0.0.1:8765/php/brenvix.php", ws.endpoint().toUtf8());
  testenv::WriteFile(vb::ProgramFile("Text.ini"), text);
  vb::ClearIniCache();
  Texts().PartnerCode = "studio";
  InstallErrorReporter();

  vb::ScopedScriptedPrompts prompts;
  const QString file = ovtest::FixtureAlbum("TwoSidedA4");
  ShowPageLarge(file);
  HoldBox1AndMove(5);
  CtrlS();
  prompts->ClearShown();  // the fixture's unreadable picture
  ASSERT_EQ(album::ReadCrcRecord(file), album::GetFileCRC(file));
  const QByteArray before = testenv::ReadFile(file);

  HoldBox1AndMove(1);
  if (root)
    disk.Fill();
  else
    ASSERT_TRUE(QFile::setPermissions(settingsDir, QFile::ReadOwner | QFile::ExeOwner));
  const size_t requestsBefore = ws.Requests().size();
  CtrlS();
  const auto boxes = prompts->Shown("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, file + " " + GetFromINI("frmBrenvix", "NotSaved"));
  EXPECT_TRUE(boxes[0].text.contains("could not be saved"));
  EXPECT_EQ(boxes[0].style & vb::vbCritical, vb::vbCritical);
  EXPECT_EQ(testenv::ReadFile(file), before);
  EXPECT_EQ(album::ReadCrcRecord(file), album::CrcText(before));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(file).absolutePath() + "/.TwoSidedA4.aml.album-studio-staged"));
  EXPECT_FALSE(album::Album().AlbumSaved);
  EXPECT_TRUE(Marked());
  // Nothing of the save went to the service instead of the user.
  EXPECT_EQ(ws.Requests().size(), requestsBefore);

  // File > Open, the changes not saved: the album opens as its file holds it.
  prompts->ClearShown();
  prompts->AnswerMsgBox(vb::vbNo);
  prompts->AnswerText(file);
  ASSERT_TRUE(testmenu::Choose(W(), "mnuFile", {"mnuOpen"}));
  EXPECT_TRUE(prompts->QueueEmpty());
  const auto opening = prompts->Shown("MsgBox");
  ASSERT_FALSE(opening.empty());
  EXPECT_TRUE(opening[0].text.contains(GetFromINI("frmBrenvix", "SaveChanges2")));
  for (const auto& b : opening) EXPECT_FALSE(b.text.contains(GetFromINI("frmBrenvix", "CheckCRC1")));
  EXPECT_EQ(album::Album().AlbumName, "TwoSidedA4");
  EXPECT_TRUE(album::Album().AlbumSaved);
  EXPECT_FALSE(Marked());
  EXPECT_EQ(StoredLeft(file), "854");
  EXPECT_GT(ovtest::M().PageCount(), 0);
}

}  // namespace
