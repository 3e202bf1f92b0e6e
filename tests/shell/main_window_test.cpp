#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "album/cls_crc.h"
#include "album/product_table.h"
#include "app/error_reporter.h"
#include "app/settings_table.h"
#include "app/value_helpers.h"
#include "common/local_webservice.h"
#include "common/menu_bar.h"
#include "placement/coord_panel.h"
#include "placement/edit_frame.h"
#include "platform/forms/busy.h"
#include "platform/fs_util.h"
#include "platform/prompts.h"
#include "shell/shown_main_window.h"
#include "shell_fixture.h"
#include "wiring.h"

using namespace shell;

namespace {
QString Stored(const QString& key) {
  return vb::GetSetting("Album Studio", "Settings", key, "<none>");
}
// A click on toolbar button `index` of the main window.
void ClickToolButton(frmBrenvix& w, int index) {
  QWidget* b = w.Toolbar1->widgetForAction(w.ToolButton(index));
  ASSERT_TRUE(b) << index;
  QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
  QCoreApplication::processEvents();
}
// Takes away what a test left at `path`: a link as the link, a folder with what it holds.
void TakeAway(const QString& path) {
  if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) {
    QDir(path).removeRecursively();
  } else {
    QFile::remove(path);
  }
}
}  // namespace

TEST_F(ShellTest, StartUpShowsTheWindowWithItsTextsAndSettings) {
  vb::ScopedScriptedPrompts p;
  frmBrenvix& w = Start();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), "Album Studio");
  EXPECT_EQ(w.mnu("mnuFile")->text(), "&File");
  EXPECT_EQ(w.mnu("mnuNew")->text(), "&New...");
  EXPECT_TRUE(w.mnu("mnuExit")->text().endsWith("\tAlt+F4"));
  EXPECT_EQ(w.mnu("mnuDelPage")->text(), w.mnu("mnuDeletePage")->text());
  EXPECT_EQ(w.ToolButton(2)->text(), "New");
  EXPECT_FALSE(w.ToolButton(2)->icon().isNull());
  EXPECT_EQ(w.TabStrip1Tabs->tabText(0), "All pages");
  EXPECT_EQ(w.TabStrip1Tabs->tabText(1), "Page");
  EXPECT_EQ(w.SelectedTabKey(), "tab1");
  for (int i : {4, 6, 7, 10, 11}) EXPECT_FALSE(w.ToolButton(i)->isEnabled()) << i;
  for (int i : {1, 2, 3, 8}) EXPECT_TRUE(w.ToolButton(i)->isEnabled()) << i;
  for (const char* n : {"mnuSave", "mnuSaveAs", "mnuClose", "mnuOrder", "mnuBatch1", "mnuFirst",
                        "mnuChangePages", "mnuStandardStyle"})
    EXPECT_FALSE(w.mnu(n)->isEnabled()) << n;
  for (const char* n : {"mnuUndo", "mnuRedo", "mnuPrices", "mnuDwnldStyles"})
    EXPECT_FALSE(w.mnu(n)->isVisible()) << n;
  // The thumbnail menu sets the quarter turns apart.
  QStringList thumbMenu;
  for (QAction* a : w.Menu("mnuPopupThumb")->actions())
    thumbMenu << (a->isSeparator() ? "-" : a->objectName());
  EXPECT_EQ(thumbMenu, (QStringList{"mnuCopyFigure", "mnuEditFigure", "mnuRenmFig", "mnuDelFig", "-",
                                    "mnuRotate1", "mnuRotate2"}));
  // No album yet: nothing to scroll in the page sheet.
  EXPECT_TRUE(w.vsbPage->isVisible());
  EXPECT_FALSE(w.vsbPage->isEnabled());
  EXPECT_EQ(w.vsbPage->maximum(), 0);
  // Empty settings store: the defaults, the albums folder made, the style library copied.
  const settings::RunSettings& s = settings::Run();
  EXPECT_EQ(album::Album().AlbumsDir, testenv::Home() + "/Documents/My Albums/");
  EXPECT_TRUE(QDir(testenv::Home() + "/Documents/My Albums").exists());
  EXPECT_FALSE(s.GridOn);
  EXPECT_EQ(s.GridSizePx, 10);
  EXPECT_EQ(s.PrintDPI, 200);
  EXPECT_EQ(s.JPEGQuality, 75);
  EXPECT_TRUE(s.ShowThumbnails);
  EXPECT_TRUE(s.ShowStyles);
  EXPECT_TRUE(w.IkThumb1->isVisible());
  EXPECT_TRUE(w.picStyles->isVisible());
  // The user's library is made in the user's data folder, never in the program folder.
  EXPECT_TRUE(QFile::exists(testenv::Root() + "/data/Album Studio/Styles2.xml"));
  EXPECT_FALSE(QFile::exists(vb::ProgramFile("Styles2.xml")));
  EXPECT_EQ(Modals(*p), QStringList{"frmSample"});
  EXPECT_TRUE(p->Shown("MsgBox").empty());
  // The font list holds installed candidates only, in candidate order, and the classic
  // faces the styles use are among them.
  EXPECT_TRUE(FontList().contains("Times New Roman") && FontList().contains("Arial"))
      << FontList().join(", ").toStdString();
  int at = 0;
  for (const QString& f : FontList()) {
    const int i = FontCandidateNames().indexOf(f, at);
    EXPECT_GE(i, at) << f.toStdString();
    at = i + 1;
  }
  if (qEnvironmentVariableIsSet("ALBUM_SCREENSHOT")) w.grab().save(qEnvironmentVariable("ALBUM_SCREENSHOT"));
}

TEST_F(ShellTest, ExistingStyleLibraryAndStoredDpiAreKept) {
  const QString library = testenv::Root() + "/data/Album Studio/Styles2.xml";
  testenv::WriteFile(library, "<STYLES/>");
  vb::SaveSetting("Album Studio", "Settings", "DPI", "250");
  vb::ScopedScriptedPrompts p;
  Start();
  EXPECT_EQ(testenv::ReadFile(library), "<STYLES/>");
  EXPECT_EQ(settings::Run().PrintDPI, 300);
}

TEST_F(ShellTest, FirstDialogFollowsPartnerAndFlag) {
  struct Case {
    const char* partner;
    const char* kal;
    const char* vbFlag;
    const char* dialog;
  } cases[] = {{"studio", "0", "1", "frmWizard"},   {"studio", "1", "0", "frmSample"},
               {"studio", "", "True", "frmSample"}, {"studio", "", "01", "frmSample"},
               {"quend", "1", "0", "frmWizard"},    {"quend", "0", "1", "frmSample"}};
  for (const auto& c : cases) {
    SetUp();
    WriteLanguageFile(c.partner, "");
    const QString app = QString(c.partner) == "quend" ? "Album Studio Home" : "Album Studio";
    if (*c.kal) vb::SaveSetting(app, "Settings", "KAL", c.kal);
    vb::SaveSetting(app, "Settings", "VB", c.vbFlag);
    vb::ScopedScriptedPrompts p;
    Start();
    EXPECT_EQ(Modals(*p), QStringList{c.dialog}) << c.partner << " KAL=" << c.kal << " VB=" << c.vbFlag;
    TearDown();
  }
}

TEST_F(ShellTest, UpdateCheckAgainstTheWebService) {
  // A reply that is not XML as the service writes it gets the parse-error box, with the
  // place and the reason the reading stopped at, and start-up goes on.
  const auto notXml = [](const char* line, const char* pos, const char* text, const char* reason) {
    return QString(
               "The file could not be read.\n\nLine: %1\nPosition: %2\nText: %3\nError code: "
               "-1072898103\nReason: %4")
        .arg(line, pos, text, reason)
        .toStdString();
  };
  struct Case {
    const char* reply;
    int boxStyle;  // -1: no box
    std::string box;
    bool quits;
    const char* refused;  // what the error log says of a refused reply: "line column reason"
  } cases[] = {
      {"<UPDATE TYPE=\"REQUIRED\">Please install 3.0</UPDATE>", vb::vbCritical, "Please install 3.0", true,
       ""},
      {"<UPDATE TYPE=\"NOTREQUIRED\">Version 3.0 is out</UPDATE>", vb::vbExclamation, "Version 3.0 is out",
       false, ""},
      {"<UPDATE TYPE=\"OK\"></UPDATE>", -1, "", false, ""},
      {"<UPDATE TYPE=\"REQUIRED\">cut off", vb::vbCritical,
       notXml("1", "32", "<UPDATE TYPE=\"REQUIRED\">cut off", "no element found"), false,
       "1 32 no element found"},
      {"Service unavailable", vb::vbCritical, notXml("1", "1", "Service unavailable", "syntax error"), false,
       "1 1 syntax error"},
      {" \r\n", vb::vbCritical, notXml("2", "1", "", "no element found"), false, "2 1 no element found"},
      // A document type could name TYPE's value: the reply is refused, and the log says why.
      {"<!DOCTYPE U [<!ENTITY a \"REQUIRED\">]><U TYPE=\"&a;\">Update</U>", vb::vbCritical,
       notXml("1", "13", "<!DOCTYPE U [<!ENTITY a \"REQUIRED\">]><U TYPE=\"&a;\">Update</U>",
              "a document type"),
       false, "1 13 a document type"},
      // So is an encoding the reading does not know.
      {"<?xml version=\"1.0\" encoding=\"KOI8-R\"?><U TYPE=\"REQUIRED\">x</U>", vb::vbCritical,
       notXml("1", "31", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><U TYPE=\"REQUIRED\">x</U>",
              "unknown encoding"),
       false, "1 31 unknown encoding"}};
  for (const auto& c : cases) {
    SetUp();
    testenv::LocalWebService ws({"--update-reply", c.reply});
    ASSERT_TRUE(ws.running());
    WriteLanguageFile("studio", ws.endpoint());
    vb::ScopedScriptedPrompts p;
    frmBrenvix& w = Start();
    const auto boxes = p->Shown("MsgBox");
    if (c.boxStyle < 0) {
      EXPECT_TRUE(boxes.empty()) << c.reply;
    } else {
      ASSERT_EQ(boxes.size(), 1u) << c.reply;
      EXPECT_EQ(boxes[0].text.toStdString(), c.box);
      EXPECT_EQ(boxes[0].style, c.boxStyle);
      EXPECT_EQ(boxes[0].title, "Album Studio");
    }
    QStringList refusals;
    if (oErrorDOM().hasChildNodes())
      for (const vb::XmlNode& e : oErrorDOM().root().children("REFUSED")) {
        EXPECT_EQ(e.attr("SUB"), "frmAbout:UpdateCheck");
        refusals << e.attr("LINE") + ' ' + e.attr("COLUMN") + ' ' + e.attr("REASON");
      }
    EXPECT_EQ(refusals.join('|').toStdString(), c.refused) << c.reply;
    EXPECT_EQ(Shell().QuitRequested, c.quits);
    EXPECT_EQ(w.isVisible(), !c.quits) << c.reply;
    // A required update ends the start before the second stage of the texts.
    EXPECT_EQ(Texts().frmBrenvix_mnuSave_Caption.isEmpty(), c.quits) << c.reply;
    EXPECT_EQ(Texts().AppName, "Album Studio");
    if (c.quits) {
      EXPECT_EQ(calls, QStringList{"OpenBrowser https://www.albumstudio.example/"});
      EXPECT_TRUE(Modals(*p).isEmpty());
      EXPECT_TRUE(FontList().isEmpty());
    } else {
      EXPECT_TRUE(calls.isEmpty());
      EXPECT_EQ(Modals(*p), QStringList{"frmSample"}) << c.reply;
    }
    bool asked = false;
    for (const auto& r : ws.Requests())
      if (r.value("action").toString() == "UPDATECHECK2") asked = true;
    EXPECT_TRUE(asked);
    TearDown();
  }
}

TEST_F(ShellTest, SavePromptMatrixForNewOpenCloseAndExit) {
  struct Command {
    const char* name;
    const char* item;    // of the File menu
    const char* goesOn;  // the window or state that shows the command went on
  } commands[] = {{"new", "mnuNew", "frmNew1"},
                  {"open", "mnuOpen", "OpenFile"},
                  {"close", "mnuClose", "closed"},
                  {"exit", "mnuExit", "exited"}};
  struct Answer {
    int answer;
    bool saveOk;
    bool saves, goesOn;
  } answers[] = {{vb::vbYes, true, true, true},
                 {vb::vbYes, false, true, false},  // a failed save stops the command
                 {vb::vbNo, true, false, true},
                 {vb::vbCancel, true, false, false}};
  for (const auto& cmd : commands) {
    for (const auto& a : answers) {
      SetUp();
      vb::ScopedScriptedPrompts p;
      frmBrenvix& w = Start();
      p->ClearShown();
      OpenChangedAlbum();
      w.ShowCommandStates();
      if (!a.saveOk) MakeSaveFail();
      p->AnswerMsgBox(a.answer);
      ASSERT_TRUE(testmenu::Choose(w, "mnuFile", {cmd.item})) << cmd.name;
      const auto boxes = p->Shown("MsgBox");
      // A failed save adds its error box.
      ASSERT_EQ(boxes.size(), a.saves && !a.saveOk ? 2u : 1u) << cmd.name;
      EXPECT_EQ(boxes[0].text, "The album Holiday has been changed. Do you want to save the changes?");
      EXPECT_EQ(boxes[0].style, vb::vbYesNoCancel);
      const bool saveTried = Saved() || (boxes.size() == 2 && boxes[1].text.contains(AlbumFile()));
      EXPECT_EQ(saveTried, a.saves) << cmd.name << " " << a.answer;
      bool wentOn = Modals(*p).contains(cmd.goesOn) || !p->Shown(cmd.goesOn).empty();
      if (QString(cmd.goesOn) == "closed") wentOn = album::Album().AlbumName.isEmpty();
      if (QString(cmd.goesOn) == "exited") wentOn = !w.isVisible();
      EXPECT_EQ(wentOn, a.goesOn) << cmd.name << " answer " << a.answer << " save " << a.saveOk;
      if (!a.goesOn) {
        EXPECT_EQ(album::Album().AlbumName, "Holiday");
      }
      TearDown();
    }
  }
}

TEST_F(ShellTest, NoPromptWithoutAChangedAlbum) {
  vb::ScopedScriptedPrompts p;
  frmBrenvix& w = Start();
  ASSERT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuNew"}));
  album::Album().AlbumName = "Saved";
  album::Album().AlbumSaved = true;
  ASSERT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuOpen"}));
  EXPECT_TRUE(p->Shown("MsgBox").empty());
  EXPECT_TRUE(w.close());  // the window's own close
}

TEST_F(ShellTest, CloseDisablesTheAlbumCommands) {
  vb::ScopedScriptedPrompts p;
  frmBrenvix& w = Start();
  album::Album().AlbumName = "Holiday";
  album::Album().CurPage = 3;
  w.ShowCommandStates();
  w.SelectTab(2);
  ASSERT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuClose"}));
  for (const char* n : {"mnuFirst", "mnuPrevious", "mnuNext", "mnuLast", "mnuChangePages",
                        "mnuChangeBackgrounds", "mnuChangeBorders", "mnuStandardStyle", "mnuSave",
                        "mnuSaveAs", "mnuClose", "mnuOrder", "mnuBatch1", "mnuBatch2"})
    EXPECT_FALSE(w.mnu(n)->isEnabled()) << n;
  for (const char* n : {"mnuNew", "mnuOpen", "mnuRefresh", "mnuExit", "mnuWizard", "mnuThumbnails",
                        "mnuSettings", "mnuAbout", "mnuFile", "mnuHelp"})
    EXPECT_TRUE(w.mnu(n)->isEnabled()) << n;
  for (int i : {4, 6, 7, 10, 11}) EXPECT_FALSE(w.ToolButton(i)->isEnabled()) << i;
  for (int i : {1, 2, 3, 8}) EXPECT_TRUE(w.ToolButton(i)->isEnabled()) << i;
  EXPECT_EQ(w.SelectedTabKey(), "tab1");
  EXPECT_EQ(album::Album().CurPage, 0);
  EXPECT_EQ(w.windowTitle(), "Album Studio");
  for (QScrollBar* b : {w.vsbPage, w.vsbStyle}) {
    EXPECT_EQ(b->maximum(), 0);
    EXPECT_FALSE(b->isEnabled());
  }
  EXPECT_FALSE(w.IsBusy());
}

TEST_F(ShellTest, SaveAsRefusesForbiddenNamesAndCopiesOnlyJpgFiles) {
  vb::ScopedScriptedPrompts p;
  frmBrenvix& w = Start();
  OpenChangedAlbum("Old");
  w.ShowCommandStates();
  const QString dir = album::Album().AlbumsDir;
  for (const char* n : {"_1.jpg", "PHOTO.JPG", "b.jpeg", "notes.txt", "Old.aml"})
    testenv::WriteFile(dir + "Old/" + n, "x");
  p->AnswerText("a:b");
  p->AnswerMsgBox(vb::vbOK);
  p->AnswerText("New");
  ASSERT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuSaveAs"}));
  const auto inputs = p->Shown("InputBox");
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[1].answer, "New");
  const auto boxes = p->Shown("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].style, vb::vbCritical);
  QStringList copied = QDir(dir + "New").entryList(QDir::Files);
  copied.sort();
  EXPECT_EQ(copied, (QStringList{"New.aml", "PHOTO.JPG", "_1.jpg"}));  // the pictures, and the album saved
  EXPECT_EQ(album::Album().AlbumName, "New");
  EXPECT_TRUE(Saved("New"));

  // The unchanged name, or an empty answer, ends it with nothing done.
  p->ClearShown();
  QFile::remove(AlbumFile("New"));
  p->AnswerText("New");
  ASSERT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuSaveAs"}));
  p->AnswerText("");
  ASSERT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuSaveAs"}));
  EXPECT_FALSE(Saved("New"));
  EXPECT_TRUE(p->Shown("MsgBox").empty());
}

// Save As checks the new name as a new album does: a leading dot is refused with the box
// of the characters a name cannot hold, and a name may start with a blank and end in a dot.
TEST_F(ShellTest, SaveAsTakesANameWithALeadingBlankAndATrailingDot) {
  const auto tidy = qScopeGuard([] {
    for (const char* made : {"Old", " New."}) TakeAway(testenv::Home() + "/Documents/My Albums/" + made);
  });
  vb::ScopedScriptedPrompts p;
  frmBrenvix& w = Start();
  OpenChangedAlbum("Old");
  w.ShowCommandStates();
  p->AnswerText(".New");
  p->AnswerMsgBox(vb::vbOK);
  p->AnswerText(" New.");
  ASSERT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuSaveAs"}));
  const auto boxes = p->Shown("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, GetFromINI("frmBrenvix", "Rename1") + "\n\\ / : * ? \" < > |");
  EXPECT_EQ(album::Album().AlbumName, " New.");
  EXPECT_TRUE(album::Album().AlbumSaved);
  EXPECT_TRUE(Saved(" New."));
  EXPECT_FALSE(QFileInfo::exists(album::Album().AlbumsDir + ".New"));
}

// A Save As whose album file cannot be written leaves the album under the new name and
// caption (the caption made anew: no change mark), with the box of a failed save, and as
// saved or unsaved as it was: the old album stays exactly as it was last saved. An album
// with unsaved changes is still asked about at its close, and its next save writes the new
// album, never the old one; one saved before closes without a question. The save fails
// at the sync of the copied pictures, at the album file's own write or at its check value.
TEST_F(ShellTest, SaveAsThatCannotSaveKeepsTheNewNameAndTheNextSaveWritesTheNewAlbum) {
  const QString dir = testenv::Home() + "/Documents/My Albums/";
  const QString failedSave = "Error saving DOM to '" + dir + "New/New.aml'.";
  const struct {
    const char* at;
    const char* step;  // the step of the fault hook that fails
    int nth;           // ... the nth such step once the album file is being written (0: before)
    bool changed;      // the album has unsaved changes before the command
    QString box;
  } cases[] = {
      {"the copies' sync", "copies", 0, true, failedSave},
      {"the album file's sync", "sync", 1, true, failedSave},
      {"the check value's store", "sync", 2, true,
       dir + "New/New.aml could not be saved: its check value could not be stored with the program's "
             "settings (is that disk full?). Nothing was changed on the disk."},
      {"the album file's sync, the album saved before", "sync", 1, false, failedSave},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    SetUp();
    vb::ScopedScriptedPrompts p;
    frmBrenvix& w = Start();
    OpenChangedAlbum("Old");
    QDir(dir + "New").removeRecursively();
    album::Product().AlbumFormat = "A4";
    w.ShowCommandStates();
    testenv::WriteFile(dir + "Old/01.jpg", "picture");
    ASSERT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuSave"}));
    ASSERT_TRUE(Saved("Old"));
    const QByteArray oldFile = testenv::ReadFile(AlbumFile("Old"));
    const QString oldRecord = album::ReadCrcRecord(AlbumFile("Old"));
    if (c.changed) {
      // A change not saved before the command.
      album::Album().oDOM.root().setAttr("BACKGROUND", "Changed.jpg");
      album::DOMChanged();
    }

    const std::thread::id window = std::this_thread::get_id();
    int seen = 0;
    vb::SetFileFaultHook([&](const char* step) {
      if (QByteArray(step) != c.step || std::this_thread::get_id() != window) return 0;
      const QStringList entries = QDir(dir + "New").entryList(QDir::Files | QDir::Hidden);
      if (entries.filter(".aml").isEmpty() == (c.nth > 0)) return 0;
      return ++seen == std::max(c.nth, 1) ? EIO : 0;
    });
    p->AnswerText("New");
    const bool chosen = testmenu::Choose(w, "mnuFile", {"mnuSaveAs"});
    vb::SetFileFaultHook({});
    ASSERT_TRUE(chosen);
    const auto boxes = p->Shown("MsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.box);
    EXPECT_EQ(album::Album().AlbumName, "New");
    EXPECT_EQ(album::AlbumPath(), AlbumFile("New"));
    EXPECT_EQ(w.windowTitle(), "Album Studio - New (A4 - 297x210mm)");
    EXPECT_EQ(album::Album().AlbumSaved, !c.changed);
    EXPECT_FALSE(Saved("New"));
    EXPECT_TRUE(QFileInfo::exists(dir + "New/01.jpg"));

    p->ClearShown();
    if (c.changed) {
      // The next save writes the new album, with the change; the old one is as it was.
      ASSERT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuSave"}));
      EXPECT_TRUE(p->Shown("MsgBox").empty());
      EXPECT_TRUE(Saved("New"));
      EXPECT_TRUE(album::Album().AlbumSaved);
      EXPECT_EQ(w.windowTitle(), "Album Studio - New (A4 - 297x210mm)");
      EXPECT_TRUE(testenv::ReadFile(AlbumFile("New")).contains("BACKGROUND=\"Changed.jpg\""));
    } else {
      // Nothing is unsaved: the close asks nothing.
      ASSERT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuClose"}));
      EXPECT_TRUE(p->Shown("MsgBox").empty());
      EXPECT_TRUE(album::Album().AlbumName.isEmpty());
      EXPECT_FALSE(Saved("New"));
    }
    EXPECT_EQ(testenv::ReadFile(AlbumFile("Old")), oldFile);
    EXPECT_EQ(album::ReadCrcRecord(AlbumFile("Old")), oldRecord);
    for (const char* made : {"Old", "New"}) QDir(dir + made).removeRecursively();
    TearDown();
  }
}

// Save As copies the pictures without a sync each and brings them to the disk with one
// sync of the file system before the album file that names them is written. When that
// sync fails no album file is written: the album takes the new name, still changed, with
// the box of a failed save, and the next save syncs the copies before it writes the file.
TEST_F(ShellTest, SaveAsSyncsItsCopiesOnceBeforeTheAlbumFile) {
  vb::ScopedScriptedPrompts p;
  frmBrenvix& w = Start();
  OpenChangedAlbum("Unsaved");
  w.ShowCommandStates();
  const QString dir = album::Album().AlbumsDir;
  for (const char* n : {"_1.jpg", "_2.jpg", "01.jpg"}) testenv::WriteFile(dir + "Unsaved/" + n, n);
  // At each sync of copies in the window's thread: the pictures in the new album's folder,
  // and whether its album file is being written.
  struct Sync {
    int pictures;
    bool albumFile;
  };
  std::vector<Sync> syncs;
  QString folder;
  bool fail = false;
  const std::thread::id window = std::this_thread::get_id();
  const vb::FileFaultHook hook = [&](const char* step) {
    if (QByteArray(step) != "copies" || std::this_thread::get_id() != window) return 0;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    syncs.push_back({int(entries.filter(QRegularExpression("^[^.].*\\.jpg$")).size()),
                     !entries.filter(".aml").isEmpty()});
    return fail ? EIO : 0;
  };
  vb::SetFileFaultHook(hook);
  folder = dir + "Synced";
  p->AnswerText("Synced");
  EXPECT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuSaveAs"}));
  std::vector<int> beforeAlbumFile;
  for (const Sync& s : syncs)
    if (!s.albumFile) beforeAlbumFile.push_back(s.pictures);
  EXPECT_EQ(beforeAlbumFile, std::vector<int>{3});
  EXPECT_TRUE(p->Shown("MsgBox").empty());
  EXPECT_EQ(album::Album().AlbumName, "Synced");
  EXPECT_TRUE(Saved("Synced"));

  // The sync fails.
  album::Album().AlbumSaved = false;
  folder = dir + "Unsynced";
  fail = true;
  p->AnswerText("Unsynced");
  EXPECT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuSaveAs"}));
  vb::SetFileFaultHook({});
  const auto boxes = p->Shown("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error saving DOM to '" + dir + "Unsynced/Unsynced.aml'.");
  EXPECT_EQ(album::Album().AlbumName, "Unsynced");
  EXPECT_FALSE(album::Album().AlbumSaved);
  EXPECT_FALSE(Saved("Unsynced"));
  // The next save: the copies once more, then the album file.
  syncs.clear();
  fail = false;
  vb::SetFileFaultHook(hook);
  EXPECT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuSave"}));
  vb::SetFileFaultHook({});
  beforeAlbumFile.clear();
  for (const Sync& s : syncs)
    if (!s.albumFile) beforeAlbumFile.push_back(s.pictures);
  EXPECT_EQ(beforeAlbumFile, std::vector<int>{3});
  EXPECT_TRUE(Saved("Unsynced"));
  EXPECT_TRUE(album::Album().AlbumSaved);
  for (const char* made : {"Unsaved", "Synced", "Unsynced"}) QDir(dir + made).removeRecursively();
}

// Save As to the name of a folder the user made beforehand, holding no album file, copies
// into it, also where the name is a link to a folder (reached through the link as album
// folders are): every picture and the album file land in the folder the link names, with no
// box. A picture there that already is the old album's own file (a hard link) counts as
// copied and stays.
TEST_F(ShellTest, SaveAsIntoAFolderReachedThroughALinkCopiesIntoTheFolderItNames) {
  vb::ScopedScriptedPrompts p;
  frmBrenvix& w = Start();
  const QStringList pictures = {"01.jpg", "_1.jpg", "_2.jpg"};
  struct Case {
    const char* what;
    bool linked;    // the new name is a link to the folder
    bool hardLink;  // the folder holds the old album's _1.jpg under its own name
  } cases[] = {
      {"a link to an empty folder", true, false},
      {"a link to a folder holding a hard link of a picture", true, true},
      {"a folder holding a hard link of a picture", false, true},
  };
  const testenv::ScratchDir reached("saveasreached");
  int row = 0;
  const auto tidy = qScopeGuard([&] {
    TakeAway(testenv::Home() + "/Documents/My Albums/Former");
    for (int i = 1; i <= row; ++i)
      TakeAway(testenv::Home() + "/Documents/My Albums/Reached" + QString::number(i));
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(testenv::Home() + "/Documents/My Albums/Former").removeRecursively();  // fresh pictures
    OpenChangedAlbum("Former");
    w.ShowCommandStates();
    const QString dir = album::Album().AlbumsDir, name = "Reached" + QString::number(++row);
    for (const QString& f : pictures) testenv::WriteFile(dir + "Former/" + f, "picture " + f.toUtf8());
    const QString folder = c.linked ? reached.path() + "/" + name : dir + name;
    ASSERT_TRUE(QDir().mkpath(folder));
    if (c.linked) {
      ASSERT_TRUE(QFile::link(folder, dir + name));
    }
    if (c.hardLink) {
      ASSERT_EQ(::link(QFile::encodeName(dir + "Former/_1.jpg").constData(),
                       QFile::encodeName(folder + "/_1.jpg").constData()),
                0);
    }
    p->ClearShown();
    p->AnswerText(name);
    ASSERT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuSaveAs"}));
    EXPECT_TRUE(p->Shown("MsgBox").empty());
    QStringList got = QDir(folder).entryList(QDir::Files);
    got.sort();
    EXPECT_EQ(got, (QStringList{"01.jpg", name + ".aml", "_1.jpg", "_2.jpg"}));
    for (const QString& f : pictures) EXPECT_EQ(testenv::ReadFile(folder + "/" + f), "picture " + f.toUtf8());
    if (c.hardLink) {
      struct stat old {
      }, copy{};
      ASSERT_EQ(::stat(QFile::encodeName(dir + "Former/_1.jpg").constData(), &old), 0);
      ASSERT_EQ(::stat(QFile::encodeName(folder + "/_1.jpg").constData(), &copy), 0);
      EXPECT_EQ(copy.st_ino, old.st_ino);
    }
    EXPECT_EQ(QFileInfo(dir + name).isSymLink(), c.linked);
    EXPECT_EQ(album::Album().AlbumName, name);
    EXPECT_TRUE(album::Album().AlbumSaved);
  }
}

// Another process of the user's moves the new album's folder away at any moment of Save
// As, from the folder's making to the album file's rename, and puts in its place a link to
// a folder of the user's (or changes the link that the new name was). Nothing is ever
// written through the link: the copies go into the folder held or nowhere, no album is
// made of that name (the box of a failed save, then the name is asked again) and the old
// album stays open as it was, so that the next save writes the old album's own file.
TEST_F(ShellTest, SaveAsNeverWritesTheAlbumFileThroughALinkPutInItsFoldersPlace) {
  vb::ScopedScriptedPrompts p;
  frmBrenvix& w = Start();
  const QStringList pictures = {"01.jpg", "_1.jpg", "_2.jpg"};
  const QString dir = testenv::Home() + "/Documents/My Albums/";
  const std::thread::id window = std::this_thread::get_id();
  auto former = [&] {
    QDir(dir + "Former").removeRecursively();  // fresh pictures
    OpenChangedAlbum("Former");
    w.ShowCommandStates();
    for (const QString& f : pictures) testenv::WriteFile(dir + "Former/" + f, "picture " + f.toUtf8());
  };
  auto entries = [](const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  };
  struct Case {
    const char* what;
    bool linked;  // the new name was a link to a folder before the command
  } cases[] = {{"a new folder", false}, {"a folder reached through a link, the link changed", true}};
  const testenv::ScratchDir probed("saveasprobe");
  QStringList made = {"Former"};  // in the albums folder, taken away at the end
  const auto tidy = qScopeGuard([&] {
    for (const QString& m : std::as_const(made)) TakeAway(dir + m);
  });
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The steps the window's thread meets in a Save As that nothing disturbs, up to the
    // album file's rename: each step's name and its count so far.
    std::vector<std::pair<QByteArray, int>> steps;
    {
      former();
      const QString name = "Probe" + QString::number(++row), target = dir + name;
      made << name;
      if (c.linked) {
        ASSERT_TRUE(QDir().mkpath(probed.path() + "/" + name));
        ASSERT_TRUE(QFile::link(probed.path() + "/" + name, target));
      }
      QHash<QByteArray, int> seen;
      vb::SetFileFaultHook([&](const char* step) {
        if (std::this_thread::get_id() == window && !QFileInfo::exists(target + "/" + name + ".aml"))
          steps.emplace_back(step, ++seen[step]);
        return 0;
      });
      p->AnswerText(name);
      const bool chosen = testmenu::Choose(w, "mnuFile", {"mnuSaveAs"});
      vb::SetFileFaultHook({});
      ASSERT_TRUE(chosen);
      ASSERT_TRUE(Saved(name));
      ASSERT_FALSE(steps.empty());
      ASSERT_EQ(steps.back().first, "rename");  // the album file's
      if (!c.linked) {
        // Before the folder has its name there is nothing to swap.
        const auto made =
            std::find_if(steps.begin(), steps.end(), [](const auto& s) { return s.first == "made"; });
        ASSERT_NE(made, steps.end());
        steps.erase(steps.begin(), made);
      }
    }
    for (const auto& [step, nth] : steps) {
      SCOPED_TRACE(step.toStdString() + " " + std::to_string(nth));
      former();
      const QString n = QString::number(++row), name = "Swapped" + n, target = dir + name;
      const testenv::ScratchDir user("saveasvictim"), reachedBefore("saveasreachedbefore");
      const QString moved = dir + "moved" + n, victim = user.path();
      const auto swappedGone = qScopeGuard([&] {
        TakeAway(target);
        TakeAway(moved);
      });
      testenv::WriteFile(victim + "/_1.jpg", "victim");
      if (c.linked) {
        ASSERT_TRUE(QFile::link(reachedBefore.path(), target));
      }
      int count = 0;
      bool swapped = false;
      vb::SetFileFaultHook([&](const char* at) {
        if (std::this_thread::get_id() != window || swapped || at != step || ++count < nth) return 0;
        swapped = true;
        EXPECT_TRUE(QDir().rename(target, moved));  // a link moves as the link
        EXPECT_TRUE(QFile::link(victim, target));
        return 0;
      });
      p->ClearShown();
      p->AnswerText(name);  // asked again after the refusal, the empty queue cancels
      const bool chosen = testmenu::Choose(w, "mnuFile", {"mnuSaveAs"});
      vb::SetFileFaultHook({});
      ASSERT_TRUE(chosen);
      EXPECT_TRUE(swapped);
      EXPECT_EQ(p->Shown("InputBox").size(), 2u);
      QStringList boxes;
      for (const vb::ShownPrompt& box : p->Shown("MsgBox")) boxes << box.text;
      EXPECT_EQ(boxes, QStringList{"Error saving DOM to '" + target + "/" + name + ".aml'."});
      EXPECT_EQ(album::Album().AlbumName, "Former");
      EXPECT_FALSE(album::Album().AlbumSaved);
      EXPECT_EQ(entries(victim), QStringList{"_1.jpg"});
      EXPECT_EQ(testenv::ReadFile(victim + "/_1.jpg"), "victim");
      // The copies made before the swap are in the folder held, whole; nothing else is.
      const QString held = c.linked ? QFileInfo(moved).symLinkTarget() : moved;
      for (const QString& f : entries(held)) {
        EXPECT_TRUE(pictures.contains(f)) << f.toStdString();
        EXPECT_EQ(testenv::ReadFile(held + "/" + f), "picture " + f.toUtf8());
      }

      // The next save writes the old album's file, in its own folder.
      ASSERT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuSave"}));
      EXPECT_TRUE(Saved("Former"));
      EXPECT_TRUE(album::Album().AlbumSaved);
      EXPECT_EQ(entries(victim), QStringList{"_1.jpg"});
      EXPECT_EQ(testenv::ReadFile(victim + "/_1.jpg"), "victim");
      EXPECT_TRUE(QDir(held).entryList({"*.aml"}, QDir::Files | QDir::Hidden).isEmpty());
    }
  }
}

// Save As takes only the folder it made or found. A folder of the user's renamed onto the
// folder it has just made is not that folder: nothing is copied into it nor written there,
// the name is asked again with one box, and the old album stays open. Nothing in the folder
// made is replaced: a file put there meanwhile is not the album's. A folder found at the
// name that cannot be opened goes on as a failing save: a box for each picture not copied,
// the failed save's box, the new name and its caption kept. The album keeps the folder that
// holds its pictures and never holds the new name's by its path: the next saves fail with
// their box while that folder still cannot be opened, and with a link to a folder of the
// user's put at the name. Once the folder found there opens, it is the album's: the next
// save goes on into it, with the album's pictures, and the next Save As carries them.
TEST_F(ShellTest, SaveAsTakesOnlyTheFolderItMadeOrFound) {
  vb::ScopedScriptedPrompts p;
  frmBrenvix& w = Start();
  const QString dir = testenv::Home() + "/Documents/My Albums/";
  const QStringList pictures = {"01.jpg", "_1.jpg"};
  const auto tidy = qScopeGuard([&] {
    for (const char* m : {"Former", "Renamed", "Renamed2", "Closed", "Closed-away", "Carried"})
      TakeAway(dir + m);
  });
  const auto former = [&] {
    QDir(dir + "Former").removeRecursively();
    OpenChangedAlbum("Former");
    album::Product().AlbumFormat = "A4";
    w.ShowCommandStates();
    for (const QString& f : pictures) testenv::WriteFile(dir + "Former/" + f, "picture " + f.toUtf8());
  };
  const auto boxes = [&] {
    QStringList texts;
    for (const vb::ShownPrompt& box : p->Shown("MsgBox")) texts << box.text;
    return texts;
  };
  const std::thread::id window = std::this_thread::get_id();

  // The user's folder renamed onto the one just made.
  former();
  const testenv::ScratchDir user("saveasrenamed");
  testenv::WriteFile(user.path() + "/mine/_1.jpg", "mine");
  vb::SetFileFaultHook([&](const char* step) {
    if (std::this_thread::get_id() == window && std::strcmp(step, "made") == 0) {
      EXPECT_EQ(::rename(QFile::encodeName(user.path() + "/mine").constData(),
                         QFile::encodeName(dir + "Renamed").constData()),
                0);
    }
    return 0;
  });
  p->AnswerText("Renamed");  // asked again after the refusal, the empty queue cancels
  bool chosen = testmenu::Choose(w, "mnuFile", {"mnuSaveAs"});
  vb::SetFileFaultHook({});
  ASSERT_TRUE(chosen);
  EXPECT_EQ(p->Shown("InputBox").size(), 2u);
  EXPECT_EQ(boxes(), QStringList{"Error saving DOM to '" + dir + "Renamed/Renamed.aml'."});
  EXPECT_EQ(album::Album().AlbumName, "Former");
  EXPECT_EQ(QDir(dir + "Renamed").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"_1.jpg"});
  EXPECT_EQ(testenv::ReadFile(dir + "Renamed/_1.jpg"), "mine");
  ASSERT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuSave"}));
  EXPECT_TRUE(Saved("Former"));

  // A file of the user's put into the folder just made: no copy replaces it (its box), and the
  // album is saved there all the same.
  former();
  p->ClearShown();
  vb::SetFileFaultHook([&](const char* step) {
    if (std::this_thread::get_id() == window && std::strcmp(step, "made") == 0)
      testenv::WriteFile(dir + "Renamed2/_1.jpg", "mine");
    return 0;
  });
  p->AnswerText("Renamed2");
  chosen = testmenu::Choose(w, "mnuFile", {"mnuSaveAs"});
  vb::SetFileFaultHook({});
  ASSERT_TRUE(chosen);
  EXPECT_EQ(boxes(), QStringList{"Error copying file '" + dir + "Former/_1.jpg'."});
  EXPECT_EQ(testenv::ReadFile(dir + "Renamed2/_1.jpg"), "mine");
  EXPECT_EQ(testenv::ReadFile(dir + "Renamed2/01.jpg"), "picture 01.jpg");
  EXPECT_TRUE(Saved("Renamed2"));

  // A folder there that cannot be opened (as one without rights, or with no handle left).
  former();
  p->ClearShown();
  testenv::WriteFile(dir + "Closed/other.txt", "the user's");
  vb::SetFileFaultHook([&](const char* step) { return std::strcmp(step, "hold") == 0 ? EACCES : 0; });
  p->AnswerText("Closed");
  chosen = testmenu::Choose(w, "mnuFile", {"mnuSaveAs"});
  vb::SetFileFaultHook({});
  ASSERT_TRUE(chosen);
  EXPECT_EQ(p->Shown("InputBox").size(), 1u);
  EXPECT_EQ(boxes(), (QStringList{"Error copying file '" + dir + "Former/01.jpg'.",
                                  "Error copying file '" + dir + "Former/_1.jpg'.",
                                  "Error saving DOM to '" + dir + "Closed/Closed.aml'."}));
  EXPECT_EQ(album::Album().AlbumName, "Closed");
  EXPECT_EQ(w.windowTitle(), "Album Studio - Closed (A4 - 297x210mm)");
  EXPECT_FALSE(album::Album().AlbumSaved);
  const QString saveBox = "Error saving DOM to '" + dir + "Closed/Closed.aml'.";
  const QStringList closedEntries = {"other.txt"};
  const auto entries = [](const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  };
  // The folder still cannot be opened.
  p->ClearShown();
  vb::SetFileFaultHook([&](const char* step) { return std::strcmp(step, "hold") == 0 ? EMFILE : 0; });
  chosen = testmenu::Choose(w, "mnuFile", {"mnuSave"});
  vb::SetFileFaultHook({});
  ASSERT_TRUE(chosen);
  EXPECT_EQ(boxes(), QStringList{saveBox});
  EXPECT_FALSE(Saved("Closed"));
  EXPECT_FALSE(album::Album().AlbumSaved);
  EXPECT_EQ(entries(dir + "Closed"), closedEntries);
  // A link to a folder of the user's at the name, the folder found there moved away.
  const testenv::ScratchDir linked("saveasclosedlink");
  testenv::WriteFile(linked.path() + "/01.jpg", "the user's picture");
  ASSERT_TRUE(QDir().rename(dir + "Closed", dir + "Closed-away"));
  ASSERT_TRUE(QFile::link(linked.path(), dir + "Closed"));
  p->ClearShown();
  ASSERT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuSave"}));
  EXPECT_EQ(boxes(), QStringList{saveBox});
  EXPECT_EQ(entries(linked.path()), QStringList{"01.jpg"});
  EXPECT_EQ(testenv::ReadFile(linked.path() + "/01.jpg"), "the user's picture");
  EXPECT_EQ(entries(dir + "Closed-away"), closedEntries);
  // The folder found at the name back, and open now.
  ASSERT_TRUE(QFile::remove(dir + "Closed"));
  ASSERT_TRUE(QDir().rename(dir + "Closed-away", dir + "Closed"));
  p->ClearShown();
  ASSERT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuSave"}));
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_TRUE(Saved("Closed"));
  EXPECT_TRUE(album::Album().AlbumSaved);
  EXPECT_EQ(album::ReadCrcRecord(AlbumFile("Closed")), album::GetFileCRC(AlbumFile("Closed")));
  for (const QString& f : pictures)
    EXPECT_EQ(testenv::ReadFile(dir + "Closed/" + f), "picture " + f.toUtf8());
  EXPECT_EQ(testenv::ReadFile(dir + "Closed/other.txt"), "the user's");
  // The next Save As carries the album's own pictures.
  p->ClearShown();
  p->AnswerText("Carried");
  ASSERT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuSaveAs"}));
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_TRUE(Saved("Carried"));
  for (const QString& f : pictures)
    EXPECT_EQ(testenv::ReadFile(dir + "Carried/" + f), "picture " + f.toUtf8());
}

TEST_F(ShellTest, OrdersSaveFirstAndStopOnFailureOrRefusal) {
  struct Case {
    const char* pageType;
    const char* order;
    bool saved, saveOk, leafsOk;
    bool dialog, saves;
  } cases[] = {
      {"20A4", "", false, true, true, true, true},    {"20A4", "", true, true, true, true, false},
      {"20A4", "", false, false, true, false, true},  // failed save: no order dialog
      {"20A4", "", false, true, false, false, false}, {"SAMPLE", "123", false, true, true, false, false},
      {"SAMPLE", "", false, true, true, true, true}};
  for (const auto& c : cases) {
    SetUp();
    vb::ScopedScriptedPrompts p;
    frmBrenvix& w = Start();
    p->ClearShown();
    OpenChangedAlbum();
    album::Album().PageType = c.pageType;
    album::Album().AlbumSaved = c.saved;
    vb::XmlNode root = album::Album().oDOM.createRoot("ALBUM");
    root.setAttr("ORDER", QString(c.order));
    if (!c.leafsOk) {
      // An empty leaf, and the user does not order it so.
      for (const char* nr : {"1", "2"}) root.appendChild("PAGE").setAttr("NR", nr);
      p->AnswerMsgBox(vb::vbNo);
    }
    if (!c.saveOk) MakeSaveFail();
    w.ShowCommandStates();
    ASSERT_TRUE(testmenu::Choose(w, "mnuFile", {"mnuOrder", "mnuOrderCD"})) << c.pageType;
    EXPECT_EQ(Modals(*p).contains("frmOrderCD"), c.dialog) << c.pageType << " " << c.order;
    const auto boxes = p->Shown("MsgBox");
    const bool saveTried = Saved() || (!boxes.empty() && boxes.back().text.contains(AlbumFile()));
    EXPECT_EQ(saveTried, c.saves) << c.pageType;
    // The sample's refusal, the empty-leaf question, a failed save's error.
    const size_t expected = (QString(c.order).isEmpty() ? 0 : 1) + (c.leafsOk ? 0 : 1) + (c.saveOk ? 0 : 1);
    EXPECT_EQ(boxes.size(), expected) << c.pageType;
    TearDown();
  }
}

TEST_F(ShellTest, BusyStateBlocksEveryCommand) {
  vb::ScopedScriptedPrompts p;
  frmBrenvix& w = Start();
  p->ClearShown();
  {
    vb::BusyScope busy;
    EXPECT_TRUE(QApplication::overrideCursor());
    for (const char* n : {"mnuFile", "mnuPage", "mnuOptions", "mnuHelp", "mnuEditFigure"})
      EXPECT_FALSE(w.mnu(n)->isEnabled()) << n;
    EXPECT_FALSE(w.FT1->isEnabled());
    // Toolbar, shortcuts and menu items start nothing while busy.
    ClickToolButton(w, 2);
    w.mnu("mnuNew")->trigger();
    w.mnu("mnuWizard")->trigger();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_PageDown);
    EXPECT_TRUE(Modals(*p).isEmpty());
  }
  EXPECT_FALSE(QApplication::overrideCursor());
  for (const char* n : {"mnuFile", "mnuPage", "mnuOptions", "mnuHelp", "mnuEditFigure"})
    EXPECT_TRUE(w.mnu(n)->isEnabled()) << n;
  EXPECT_TRUE(w.FT1->isEnabled());
  ClickToolButton(w, 2);
  w.mnu("mnuWizard")->trigger();
  QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Modals(*p), (QStringList{"frmNew1", "frmWizard", "frmNew1"}));
}

TEST_F(ShellTest, ToolbarDispatchesByIndex) {
  vb::ScopedScriptedPrompts p;
  frmBrenvix& w = Start();
  p->ClearShown();
  OpenChangedAlbum();
  album::Album().AlbumSaved = true;
  w.ShowCommandStates();
  for (int i = 1; i <= 11; ++i)
    if (i != 1 && i != 8) ClickToolButton(w, i);
  EXPECT_EQ(Modals(*p), (QStringList{"frmNew1", "frmOrderInternet", "frmOrderCD"}));
  EXPECT_EQ(p->Shown("OpenFile").size(), 1u);
  EXPECT_TRUE(Saved());
  // Disabled buttons run nothing.
  p->ClearShown();
  QFile::remove(AlbumFile());
  album::Album().AlbumName.clear();
  w.ShowCommandStates();
  ClickToolButton(w, 4);
  ClickToolButton(w, 10);
  EXPECT_FALSE(Saved());
  EXPECT_TRUE(Modals(*p).isEmpty());
}

TEST_F(ShellTest, ThumbnailsToggleStoresTicksAndRelaysThePanes) {
  vb::ScopedScriptedPrompts p;
  frmBrenvix& w = Start();
  QAction* thumbs = w.mnu("mnuThumbnails");
  EXPECT_TRUE(thumbs->isCheckable());
  EXPECT_TRUE(thumbs->isChecked());
  ASSERT_TRUE(testmenu::Choose(w, "mnuOptions", {"mnuThumbnails"}));
  EXPECT_EQ(Stored("Thumbnails"), "False");
  EXPECT_FALSE(thumbs->isChecked());
  EXPECT_FALSE(w.IkThumb1->isVisible());
  EXPECT_FALSE(w.picResize->isVisible());
  EXPECT_EQ(w.TabStrip1->x(), 0);
  EXPECT_EQ(w.TabStrip1->width(), w.width());
  ASSERT_TRUE(testmenu::Choose(w, "mnuOptions", {"mnuThumbnails"}));
  EXPECT_EQ(Stored("Thumbnails"), "True");
  EXPECT_TRUE(thumbs->isChecked());
  EXPECT_TRUE(w.IkThumb1->isVisible());
  EXPECT_GT(w.TabStrip1->x(), 0);
}

// The style strip's toggle shows its tick as the setting stands, from the start on.
TEST_F(ShellTest, StylesToggleTicksAsTheSettingStands) {
  vb::ScopedScriptedPrompts p;
  frmBrenvix& w = Start();
  EXPECT_TRUE(w.mnu("mnuStyles")->isCheckable());
  EXPECT_TRUE(w.mnu("mnuStyles")->isChecked());
  ASSERT_TRUE(testmenu::Choose(w, "mnuOptions", {"mnuStyles"}));
  EXPECT_EQ(Stored("Styles"), "False");
  EXPECT_FALSE(w.mnu("mnuStyles")->isChecked());
  EXPECT_FALSE(w.picStyles->isVisible());
  shell::DestroyMainWindow();
  ResetProgramState();
  WireProgram();
  frmBrenvix& again = Start();
  EXPECT_FALSE(again.mnu("mnuStyles")->isChecked());
  EXPECT_TRUE(again.mnu("mnuThumbnails")->isChecked());
}

TEST_F(ShellTest, CoordinateCommandsWriteTheAnswerAsTyped) {
  vb::ScopedScriptedPrompts p;
  ovtest::FreshOverview();
  frmBrenvix& w = Start();
  w.resize(1100, 760);
  ShowPageLarge(ovtest::FixtureAlbum("TwoSidedA4"));
  // Box 1 taken into the edit frame, whose menu holds the coordinate commands.
  QWidget* box = ovtest::M().frmPicPage[1].Widget();
  QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {}, box->mapTo(&w, box->rect().center()));
  ASSERT_EQ(placement::picDynTag(), "PI1");
  placement::SetCoordText("txtBottom", "7,5");
  // A right click on the frame choosing `item` (captioned with its name here), then `answer`.
  const auto choose = [&](const char* item, const char* answer) {
    w.mnu(item)->setText(item);
    p->AnswerPopup(item);
    p->AnswerText(answer);
    QWidget* frame = placement::Dyn().picDyn->Widget();
    QTest::mouseClick(w.windowHandle(), Qt::RightButton, {}, frame->mapTo(&w, frame->rect().center()));
    ASSERT_FALSE(p->Shown("Popup").empty()) << item;
    EXPECT_EQ(p->Shown("Popup").back().answer, item);
  };
  p->ClearShown();
  choose("mnuChangeWidth", "12,5mm");
  choose("mnuChangeBottom", "");
  EXPECT_EQ(placement::CoordText("txtWidth"), "12,5mm");
  EXPECT_EQ(placement::CoordText("txtBottom"), "7,5");
  CloseShownMainWindow();
  const auto inputs = p->Shown("InputBox");
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[0].text, Txt("frmBrenvix", "ChangetxtWidth"));
  EXPECT_EQ(inputs[1].text, Txt("frmBrenvix", "ChangetxtBottom"));
  EXPECT_EQ(inputs[0].title, "Album Studio");
}

TEST_F(ShellTest, PagesCommandOnlyForAlbumsThatCanGrow) {
  vb::ScopedScriptedPrompts p;
  frmBrenvix& w = Start();
  struct Case {
    const char* pageType;
    bool opens;
  } cases[] = {{"20A4P", true}, {"30A5R", true}, {"40LUX", true},  {"KAL", false},
               {"KALP", false}, {"CRD1", false}, {"POSTER", false}};
  for (const auto& c : cases) {
    p->ClearShown();
    album::Album().PageType = c.pageType;
    album::Album().AlbumName = "Holiday";
    album::SetAlbumSpecs();
    w.ShowCommandStates();
    testmenu::Choose(w, "mnuPage", {"mnuChangePages"});
    EXPECT_EQ(Modals(*p), c.opens ? QStringList{"frmPages"} : QStringList()) << c.pageType;
  }
  EXPECT_TRUE(p->Shown("MsgBox").empty());
}

TEST_F(ShellTest, HelpAndPricePagesFollowPartnerAndLanguage) {
  struct Case {
    const char* partner;
    const char* language;
    const char* pricesCaption;  // "" = hidden
    const char* help;           // page opened by F1, "" = none
    const char* prices;
  } cases[] = {
      {"product", "NL", "Album Studio Plus prijzen", "help.htm", "lang/nl/prijzen.htm"},
      {"product", "fr", "Album Studio Plus prix", "aide.htm", "lang/fr/prijzen.htm"},
      {"product", "de", "", "", ""},
      {"studio", "nl", "", "https://www.albumstudio.example/", ""},
  };
  for (const auto& c : cases) {
    SetUp();
    WriteLanguageFile(c.partner, "");
    QByteArray ini = testenv::ReadFile(vb::ProgramFile("Text.ini"));
    ini.replace("sLanguage=en", QByteArray("sLanguage=") + c.language);
    testenv::WriteFile(vb::ProgramFile("Text.ini"), ini);
    vb::ClearIniCache();
    vb::ScopedScriptedPrompts p;
    frmBrenvix& w = Start();
    EXPECT_EQ(w.mnu("mnuPrices")->isVisible(), *c.pricesCaption != 0) << c.partner << c.language;
    if (*c.pricesCaption) {
      EXPECT_EQ(w.mnu("mnuPrices")->text(), c.pricesCaption);
    }
    calls.clear();
    EXPECT_TRUE(testmenu::Choose(w, "mnuHelp", {"mnuSite"})) << c.partner << c.language;
    testmenu::Choose(w, "mnuHelp", {"mnuPrices"});
    ASSERT_EQ(calls.size(), (*c.help ? 1 : 0) + (*c.prices ? 1 : 0)) << c.partner << c.language;
    if (*c.help) {
      EXPECT_TRUE(calls[0].endsWith(c.help)) << calls[0].toStdString();
    }
    if (*c.prices) {
      EXPECT_TRUE(calls[1].endsWith(c.prices)) << calls[1].toStdString();
    }
    TearDown();
  }
}
