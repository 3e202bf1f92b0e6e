// The open album holds its folder from its open, its making or its Save As until it is
// closed: through the shown main window, what the program writes for the album goes into
// that folder or nowhere, also when another process of the user's puts a link to a folder
// of the user's in the album folder's place.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/cls_crc.h"
#include "app/text_table.h"
#include "common/copy_name_faults.h"
#include "common/menu_bar.h"
#include "mainform/album_answers.h"
#include "picture/frm_picture_processor.h"
#include "platform/fs_util.h"
#include "platform/ini_file.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_editor_fixture.h"
#include "wizard/wizard.h"

using namespace ovtest;
using picture::PictureProcessor;

namespace {

// The pictures of a folder (the files whose names end in "jpg"), by name, with their bytes.
QMap<QString, QByteArray> Pictures(const QString& folder) {
  QMap<QString, QByteArray> pictures;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
    if (name.toLower().endsWith("jpg")) pictures[name] = testenv::ReadFile(folder + "/" + name);
  return pictures;
}

// A copy of a folder, as a restore gives it (`cp -a`).
void CopyFolder(const QString& from, const QString& to) {
  ASSERT_EQ(QProcess::execute("cp", {"-a", from, to}), 0);
}

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

// Renames as the system does (onto an empty folder too), a link as the link.
void RenameEntry(const QString& from, const QString& to) {
  ASSERT_EQ(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0)
      << from.toStdString() << " " << std::strerror(errno);
}

}  // namespace

class AlbumFolderWindow : public PictureEditorWindow {
 protected:
  // Thumbnail `thumb` of the browser placed into box `box` of page 1 through the editor's
  // OK: its copy waits for the disk until the next save.
  void Place(int thumb, int box) {
    DragOntoBox(thumb, box);
    ASSERT_TRUE(picture::PictureProcessorLoaded() && PictureProcessor().isVisible());
    Click(PictureProcessor().cmdOK);
    ASSERT_FALSE(picture::PictureProcessorLoaded() && PictureProcessor().isVisible());
  }
  // Save As from the File menu, with `name` typed (a name asked again finds the queue empty
  // and cancels); the boxes it showed.
  QStringList SaveAs(const QString& name) {
    prompts_->ClearShown();
    prompts_->AnswerText(name);
    EXPECT_TRUE(testmenu::Choose(shell::MainWindow(), "mnuFile", {"mnuSaveAs"}));
    return Boxes();
  }
  QStringList Boxes() {
    QStringList boxes;
    for (const vb::ShownPrompt& box : prompts_->Shown("MsgBox")) boxes << box.text;
    return boxes;
  }
  // The album page 1 shown with a picture just placed in box 2 as "_1.jpg".
  void OpenWithACopyWaiting() {
    OpenPageOne();
    WriteJpeg(pics_ + "/a.jpg", 400, 300, Qt::red);
    Place(1, 2);
    ASSERT_EQ(Box(1, 2).attr("FILE"), "_1.jpg");
    ASSERT_FALSE(album::Album().Folder.Waiting().empty());
  }
  // Ctrl+S with the copy "_1.jpg" waiting, the album's folder moved to `moved` and `there`
  // what its path leads to now. Saved: no box, the album file naming the copy written there
  // and recorded, the copy carried there from the folder moved. Refused: the save's box, and
  // nothing of `there` changed. The folder moved keeps its album file, unless `there` is it.
  void SaveAndExpect(bool saved, const QString& there, const QString& moved) {
    const QString name = QFileInfo(file_).fileName();
    const QStringList entries = Entries(there);
    const QMap<QString, QByteArray> pictures = Pictures(there);
    const QByteArray thereFile = testenv::ReadFile(there + "/" + name),
                     movedFile = testenv::ReadFile(moved + "/" + name);
    prompts_->ClearShown();
    CtrlS();
    if (saved) {
      EXPECT_EQ(Boxes(), QStringList());
      EXPECT_TRUE(album::Album().AlbumSaved);
      EXPECT_EQ(album::ReadCrcRecord(file_), album::GetFileCRC(file_));
      EXPECT_TRUE(testenv::ReadFile(there + "/" + name).contains("FILE=\"_1.jpg\""));
      EXPECT_EQ(testenv::ReadFile(there + "/_1.jpg"), testenv::ReadFile(moved + "/_1.jpg"));
    } else {
      EXPECT_EQ(Boxes(), QStringList{"Error saving DOM to '" + file_ + "'."});
      EXPECT_FALSE(album::Album().AlbumSaved);
      EXPECT_EQ(Entries(there), entries);
      EXPECT_EQ(Pictures(there), pictures);
      EXPECT_EQ(testenv::ReadFile(there + "/" + name), thereFile);
    }
    if (QFileInfo(there).canonicalFilePath() != QFileInfo(moved).canonicalFilePath()) {
      EXPECT_EQ(testenv::ReadFile(moved + "/" + name), movedFile);
    }
  }
};

// Ctrl+S while the album's folder is moved away and a link to a folder of the user's is put
// in its place, before the save or at any step of it: nothing is written into the user's
// folder, the save fails as a failing save does (its box, the change mark and the check
// value as they were) and a copy not yet synced still waits. With the folder back, the next
// save syncs what waits and writes the album file.
TEST_F(AlbumFolderWindow, ASaveWhosePathLeadsElsewhereWritesNothingThereAndFailsAsASaveDoes) {
  const std::thread::id window = std::this_thread::get_id();
  // The steps the window's thread meets in a save that nothing disturbs.
  std::vector<std::pair<QByteArray, int>> steps = {{"before the save", 0}};
  {
    ASSERT_NO_FATAL_FAILURE(OpenWithACopyWaiting());
    QHash<QByteArray, int> seen;
    vb::SetFileFaultHook([&](const char* step) {
      if (std::this_thread::get_id() == window) steps.emplace_back(step, ++seen[step]);
      return 0;
    });
    CtrlS();
    vb::SetFileFaultHook({});
    ASSERT_TRUE(album::Album().AlbumSaved);
    ASSERT_EQ(steps.back().first, "rename");  // the album file's
  }
  for (const auto& [step, nth] : steps) {
    SCOPED_TRACE(step.toStdString() + " " + std::to_string(nth));
    ASSERT_NO_FATAL_FAILURE(OpenWithACopyWaiting());
    const QString dir = AlbumDir().chopped(1), moved = dir + "-moved";
    const QByteArray oldFile = testenv::ReadFile(file_);
    const QString oldRecord = album::ReadCrcRecord(file_);
    const testenv::ScratchDir user("savevictim");
    const QString victim = user.path(), name = QFileInfo(file_).fileName();
    testenv::WriteFile(victim + "/_1.jpg", "victim");
    testenv::WriteFile(victim + "/" + name.toUtf8(), "victim's album");
    bool swapped = false;
    QByteArrayList after;  // the steps met after the swap
    const auto swap = [&] {
      swapped = true;
      RenameEntry(dir, moved);
      ASSERT_TRUE(QFile::link(victim, dir));
    };
    if (nth == 0) swap();
    int count = 0;
    vb::SetFileFaultHook([&](const char* at) {
      if (std::this_thread::get_id() != window) return 0;
      if (swapped)
        after << at;
      else if (at == step && ++count == nth)
        swap();
      return 0;
    });
    prompts_->ClearShown();
    CtrlS();
    vb::SetFileFaultHook({});
    ASSERT_TRUE(swapped);
    QStringList boxes;
    for (const vb::ShownPrompt& box : prompts_->Shown("MsgBox")) boxes << box.text;
    EXPECT_EQ(boxes, QStringList{"Error saving DOM to '" + file_ + "'."});
    EXPECT_FALSE(album::Album().AlbumSaved);
    EXPECT_TRUE(shell::MainWindow().windowTitle().endsWith(album::ChangeMark()));
    EXPECT_EQ(album::ReadCrcRecord(file_), oldRecord);
    EXPECT_EQ(Entries(victim), (QStringList{name, "_1.jpg"}));
    EXPECT_EQ(testenv::ReadFile(victim + "/_1.jpg"), "victim");
    EXPECT_EQ(testenv::ReadFile(victim + "/" + name), "victim's album");
    // The album's own folder keeps its album file and the copy, and nothing staged.
    EXPECT_EQ(testenv::ReadFile(moved + "/" + name), oldFile);
    EXPECT_TRUE(Entries(moved).contains("_1.jpg"));
    EXPECT_TRUE(Entries(moved).filter(".album-studio-").isEmpty()) << Entries(moved).join(' ').toStdString();
    // Up to the copies' sync nothing of the album file is written: not staged, not recorded.
    if (step == "before the save" || step == "copies") {
      EXPECT_FALSE(after.contains("write")) << after.join(' ').toStdString();
    }

    // The folder back in its place: the next save syncs the copy that still waits.
    ASSERT_TRUE(QFile::remove(dir));
    RenameEntry(moved, dir);
    int syncs = 0;
    vb::SetFileFaultHook([&](const char* at) {
      if (std::this_thread::get_id() == window && std::strcmp(at, "copies") == 0) ++syncs;
      return 0;
    });
    prompts_->ClearShown();
    CtrlS();
    vb::SetFileFaultHook({});
    EXPECT_TRUE(prompts_->Shown("MsgBox").empty());
    EXPECT_TRUE(album::Album().AlbumSaved);
    EXPECT_TRUE(testenv::ReadFile(file_).contains("FILE=\"_1.jpg\""));
    EXPECT_EQ(syncs > 0, step == "before the save");
  }
}

// The copies waiting for the disk belong to the album that placed them: a close drops them
// with the album, and so do the open of another album and the making of a new one, whose
// saves sync nothing of them.
TEST_F(AlbumFolderWindow, TheCopiesWaitingGoWithTheirAlbum) {
  const std::thread::id window = std::this_thread::get_id();
  int syncs = 0;
  const vb::FileFaultHook countSyncs = [&](const char* at) {
    if (std::this_thread::get_id() == window && std::strcmp(at, "copies") == 0) ++syncs;
    return 0;
  };
  struct EndHook {
    ~EndHook() { vb::SetFileFaultHook({}); }
  } endHook;

  // Closed without saving.
  ASSERT_NO_FATAL_FAILURE(OpenWithACopyWaiting());
  prompts_->AnswerMsgBox(vb::vbNo);
  shell::MainWindow().mnuClose_Click();
  ASSERT_TRUE(album::Album().AlbumName.isEmpty());
  EXPECT_TRUE(album::Album().Folder.Waiting().empty());
  EXPECT_FALSE(album::Album().Folder.Held());

  // Another album opened, then saved.
  ASSERT_NO_FATAL_FAILURE(OpenWithACopyWaiting());
  OpenPageOne();
  syncs = 0;
  vb::SetFileFaultHook(countSyncs);
  CtrlS();
  vb::SetFileFaultHook({});
  EXPECT_TRUE(album::Album().AlbumSaved);
  EXPECT_EQ(syncs, 0);

  // A new album made, which is saved at once.
  ASSERT_NO_FATAL_FAILURE(OpenWithACopyWaiting());
  syncs = 0;
  vb::SetFileFaultHook(countSyncs);
  ASSERT_TRUE(ovtest::CreateNewAlbum("20A4", "P"));
  vb::SetFileFaultHook({});
  EXPECT_EQ(album::Album().AlbumName, "New20A4");
  EXPECT_TRUE(album::Album().AlbumSaved);
  EXPECT_EQ(syncs, 0);
}

// Save As carries the album's own pictures, the copy still waiting for the disk among them,
// from the folder the album holds, wherever its path leads now: the folder renamed away (a
// failed save's box said the album could not be saved there) with nothing, an empty folder or
// a link to a folder of the user's at the old name. The new album holds them byte for byte,
// and nothing of the user's folder.
TEST_F(AlbumFolderWindow, SaveAsCarriesTheAlbumsOwnPicturesWhereverItsFolderWent) {
  const char* rows[] = {"nothing", "an empty folder", "a link to the user's folder"};
  int row = 0;
  for (const char* at : rows) {
    SCOPED_TRACE(std::string("at the old name: ") + at);
    ASSERT_NO_FATAL_FAILURE(OpenWithACopyWaiting());
    const QString dir = AlbumDir().chopped(1), moved = dir + "-moved";
    const QMap<QString, QByteArray> own = Pictures(dir);
    ASSERT_TRUE(own.contains("_1.jpg"));
    RenameEntry(dir, moved);
    const testenv::ScratchDir user("saveasuser");
    testenv::WriteFile(user.path() + "/01.jpg", "the user's own");
    if (row == 1) {
      ASSERT_TRUE(QDir().mkpath(dir));
    } else if (row == 2) {
      ASSERT_TRUE(QFile::link(user.path(), dir));
    }
    const QString name = "Rescue" + QString::number(++row), to = QFileInfo(dir).path() + "/" + name;
    EXPECT_EQ(SaveAs(name), QStringList());
    EXPECT_EQ(album::Album().AlbumName, name);
    EXPECT_TRUE(album::Album().AlbumSaved);
    EXPECT_EQ(Pictures(to), own);
    EXPECT_TRUE(testenv::ReadFile(to + "/" + name + ".aml").contains("FILE=\"_1.jpg\""));
    EXPECT_EQ(Entries(user.path()), QStringList{"01.jpg"});
    EXPECT_EQ(testenv::ReadFile(user.path() + "/01.jpg"), "the user's own");
    CloseShownMainWindow();
    Show({});
  }
}

// A folder whose pictures cannot be listed gives a box, never a silent album without its
// pictures: Save As from it names the folder, and the album is saved all the same.
TEST_F(AlbumFolderWindow, SaveAsFromAFolderThatCannotBeListedSaysSo) {
  ASSERT_NO_FATAL_FAILURE(OpenWithACopyWaiting());
  const QString from = AlbumDir(), to = QFileInfo(from.chopped(1)).path() + "/Unlisted";
  QStringList boxes;
  {
    const testenv::CopyNameFaults unlisted(from, true);
    boxes = SaveAs("Unlisted");
  }
  EXPECT_EQ(boxes, QStringList{"Error copying file '" + from + "'."});
  EXPECT_EQ(album::Album().AlbumName, "Unlisted");
  EXPECT_TRUE(QFileInfo::exists(to + "/Unlisted.aml"));
}

// A save where the album's path leads to the album's own folder again: the folder put back
// as a copy of itself (a restore, a disk mounted again: a real folder holding the album file
// as last saved, or for an album never saved here, as it was read), before or after a
// picture was placed, or a link made again to the folder itself. The save goes on without a
// box, into that folder, the copy still waiting carried into it. A link to a copy of the
// folder, or a copy whose album file changed, is not the album's: the save's box, and nothing
// written there.
TEST_F(AlbumFolderWindow, ASaveIntoTheAlbumsOwnFolderPutBackAtItsPathGoesOn) {
  struct Case {
    const char* what;
    bool copiedBeforePlacing;  // the copy lacks the copy waiting
    int put;                   // 0 the copy, 1 a link to the folder itself, 2 a link to the copy,
                               // 3 the copy with its album file changed
    bool saved;
    bool recorded = true;  // saved here once before: its CRC record names its file
  } cases[] = {
      {"a copy made after the picture was placed", false, 0, true},
      {"a copy made before the picture was placed", true, 0, true},
      {"a link made again to the folder itself", false, 1, true},
      {"a link to a copy", false, 2, false},
      {"a copy whose album file changed", false, 3, false},
      {"a copy of an album never saved here", false, 0, true, false},
      {"a copy of an album never saved here, its album file changed", false, 3, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenPageOne();
    if (c.recorded) {
      CtrlS();  // the album file as last saved, with its record
      ASSERT_TRUE(album::Album().AlbumSaved);
    }
    ASSERT_EQ(album::ReadCrcRecord(file_).isEmpty(), !c.recorded);
    const QString dir = AlbumDir().chopped(1), moved = dir + "-moved", copy = dir + "-copy";
    if (c.copiedBeforePlacing) {
      ASSERT_NO_FATAL_FAILURE(CopyFolder(dir, copy));
    }
    WriteJpeg(pics_ + "/a.jpg", 400, 300, Qt::red);
    ASSERT_NO_FATAL_FAILURE(Place(1, 2));
    ASSERT_EQ(Box(1, 2).attr("FILE"), "_1.jpg");
    if (!c.copiedBeforePlacing) {
      ASSERT_NO_FATAL_FAILURE(CopyFolder(dir, copy));
    }
    RenameEntry(dir, moved);
    if (c.put == 1) {
      ASSERT_TRUE(QFile::link(moved, dir));
    } else if (c.put == 2) {
      ASSERT_TRUE(QFile::link(copy, dir));
    } else {
      if (c.put == 3) testenv::WriteFile(copy + "/" + QFileInfo(file_).fileName(), "<ALBUM/>");
      RenameEntry(copy, dir);
    }
    SaveAndExpect(c.saved, c.put == 2 ? copy : dir, moved);
    CloseShownMainWindow();
    Show({});
  }
}

// An album opened through a link in the albums folder: that link, still there or made again
// to the same place (here by a relative text), is the way to the album's folder. A save
// after the folder behind it was put back as a copy of itself goes on without a box, into
// that copy, the copy still waiting carried into it. The link turned to a copy elsewhere, or
// an empty folder or a folder of the user's behind it, is not the album's: the save's box,
// and nothing written there.
TEST_F(AlbumFolderWindow, ASaveThroughTheLinkTheAlbumWasOpenedByGoesOnIntoItsFolderPutBack) {
  enum Behind { kTheCopy, kAnEmptyFolder, kTheUsersFolder };
  enum Way { kTheLink, kTheLinkMadeAgain, kALinkToTheCopy };
  struct Case {
    const char* what;
    Behind behind;  // what lies at the link's place once the folder there was moved away
    Way way;        // what lies at the album's path
    bool saved;
  } cases[] = {
      {"a copy behind the link", kTheCopy, kTheLink, true},
      {"a copy behind the link made again", kTheCopy, kTheLinkMadeAgain, true},
      {"the link turned to a copy elsewhere", kTheCopy, kALinkToTheCopy, false},
      {"an empty folder behind the link", kAnEmptyFolder, kTheLink, false},
      {"a folder of the user's behind the link", kTheUsersFolder, kTheLink, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    file_ = ovtest::FixtureAlbum("TwoSidedA4");
    const QString dir = AlbumDir().chopped(1), name = QFileInfo(file_).fileName();
    const QString outside = testenv::NewDir(QString("outside%1").arg(++n)), real = outside + "/TwoSidedA4";
    const QString moved = real + "-moved", copy = outside + "/copy";
    RenameEntry(dir, real);
    ASSERT_TRUE(QFile::link(real, dir));
    ShowPageLarge(file_);
    CtrlS();  // the album file as last saved, with its record
    ASSERT_TRUE(album::Album().AlbumSaved);
    WriteJpeg(pics_ + "/a.jpg", 400, 300, Qt::red);
    ASSERT_NO_FATAL_FAILURE(Place(1, 2));
    ASSERT_EQ(Box(1, 2).attr("FILE"), "_1.jpg");
    ASSERT_NO_FATAL_FAILURE(CopyFolder(real, copy));
    RenameEntry(real, moved);
    if (c.way == kALinkToTheCopy) {
      ASSERT_TRUE(QFile::remove(dir));
      ASSERT_TRUE(QFile::link(copy, dir));
    } else if (c.behind == kTheCopy) {
      RenameEntry(copy, real);
    } else if (c.behind == kAnEmptyFolder) {
      ASSERT_TRUE(QDir().mkpath(real));
    } else {
      const QString user = testenv::NewDir(QString("user%1").arg(n));
      for (const QString& f : {name, QString("_1.jpg")}) testenv::WriteFile(user + "/" + f, "the user's");
      RenameEntry(user, real);
    }
    if (c.way == kTheLinkMadeAgain) {
      ASSERT_TRUE(QFile::remove(dir));
      const QByteArray relative = QFile::encodeName(QDir(QFileInfo(dir).path()).relativeFilePath(real));
      ASSERT_FALSE(relative.startsWith('/'));
      ASSERT_EQ(::symlink(relative.constData(), QFile::encodeName(dir).constData()), 0)
          << std::strerror(errno);
    }
    SaveAndExpect(c.saved, c.way == kALinkToTheCopy ? copy : real, moved);
    CloseShownMainWindow();
    Show({});
  }
}

// An album whose folder could not be held when it was opened or made (no rights, or no
// handle left: the fault hook's "hold" answering EACCES or EMFILE) never saves through a
// link to a folder of the user's put at its name: the save's box, and nothing written there.
// With its own folder back at its name, which can be held now, the save goes on into it.
TEST_F(AlbumFolderWindow, AnAlbumWhoseFolderCouldNotBeHeldSavesOnlyIntoThatFolder) {
  struct Case {
    const char* what;
    int error;
  } cases[] = {{"an album opened", EACCES}, {"a new album made", EMFILE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vb::SetFileFaultHook([&c](const char* step) { return std::strcmp(step, "hold") == 0 ? c.error : 0; });
    const auto endHook = qScopeGuard([] { vb::SetFileFaultHook({}); });
    if (c.error == EACCES) {
      OpenPageOne();
    } else {
      // The folder of the album's name is there, as the user made it.
      album::AlbumState& st = album::Album();
      st.AlbumsDir = testenv::NewDir("madealbums") + "/";
      st.PageType = "20A4";
      st.CoverType = "P";
      ASSERT_TRUE(QDir().mkpath(st.AlbumsDir + "Made"));
      std::shared_ptr<vb::HeldFolder> found;
      ASSERT_TRUE(mainform::CreateAlbumFolder("Made", &found));
      shell::MakeNewAlbum("Made", found);
      file_ = album::AlbumPath();
    }
    vb::SetFileFaultHook({});
    ASSERT_EQ(album::Album().Folder.Held(), nullptr);
    const QString dir = AlbumDir().chopped(1), moved = dir + "-moved";
    const QStringList own = Entries(dir);
    const testenv::ScratchDir user("heldnotvictim");
    testenv::WriteFile(user.path() + "/_1.jpg", "the user's");
    RenameEntry(dir, moved);
    ASSERT_TRUE(QFile::link(user.path(), dir));
    prompts_->ClearShown();
    CtrlS();
    EXPECT_EQ(Boxes(), QStringList{"Error saving DOM to '" + file_ + "'."});
    EXPECT_EQ(Entries(user.path()), QStringList{"_1.jpg"});
    EXPECT_EQ(testenv::ReadFile(user.path() + "/_1.jpg"), "the user's");
    EXPECT_EQ(Entries(moved), own);

    ASSERT_TRUE(QFile::remove(dir));
    RenameEntry(moved, dir);
    prompts_->ClearShown();
    CtrlS();
    EXPECT_EQ(Boxes(), QStringList());
    EXPECT_TRUE(album::Album().AlbumSaved);
    EXPECT_EQ(album::ReadCrcRecord(file_), album::GetFileCRC(file_));
    EXPECT_NE(album::Album().Folder.Held(), nullptr);
    CloseShownMainWindow();
    Show({});
  }
}

// A picture placed while the album's path leads to no folder of its own: nothing is written
// there, and the box names the copy's file, the first free name of the album's folder.
TEST_F(AlbumFolderWindow, APlacementWithNowhereToWriteNamesTheCopysFile) {
  ASSERT_NO_FATAL_FAILURE(OpenWithACopyWaiting());
  const QString dir = AlbumDir().chopped(1);
  RenameEntry(dir, dir + "-moved");
  const testenv::ScratchDir user("placeuser");
  ASSERT_TRUE(QFile::link(user.path(), dir));
  prompts_->ClearShown();
  DragOntoBox(1, 3);
  ASSERT_TRUE(picture::PictureProcessorLoaded() && PictureProcessor().isVisible());
  Click(PictureProcessor().cmdOK);
  EXPECT_EQ(Boxes().filter("Error"), QStringList{"Error saving JPEG file '" + AlbumDir() + "_2.jpg'."});
  EXPECT_TRUE(Entries(user.path()).isEmpty());
  EXPECT_EQ(Box(1, 3).attr("FILE"), "");
}

namespace {
constexpr char kSecondRunAlbum[] = "ALBUM_TEST_SECOND_RUN_ALBUM";
}  // namespace

// Run by the test below as a second run of the program, sharing the first one's settings:
// it opens the album (refused or not) and shows the album list of the albums folder that
// holds it.
TEST(SecondRun, DISABLED_OpensTheAlbumAndShowsTheAlbumList) {
  const QString file = qEnvironmentVariable(kSecondRunAlbum);
  ASSERT_FALSE(file.isEmpty());
  vb::ScopedScriptedPrompts prompts;
  vb::ClearIniCache();
  LoadTextTableStage1();
  LoadTextTableStage2();
  (void)album::LoadAlbum(file);
  album::Album().AlbumsDir = QFileInfo(QFileInfo(file).absolutePath()).absolutePath() + "/";
  wizard::StartDialog();  // its load lists the albums
}

// A second run of the program that opens the album or shows the album list at any step of a
// save of the first (Ctrl+S, a placement then Ctrl+S, Save As) leaves the save under way
// alone: the save goes on without a box, its file and record agree, nothing staged is left,
// and nothing refuses the album's next open. The album is saved again and again, the second
// run started at the first step the window's thread meets in the first save, at the second
// in the next, and so on, until a save meets fewer steps.
TEST_F(AlbumFolderWindow, ASecondRunNeverUndoesOrFailsASaveUnderWay) {
  const std::thread::id window = std::this_thread::get_id();
  struct Row {
    const char* what;
    std::function<void()> open;
    std::function<void(int k)> before;   // what the user does before the k-th save
    std::function<QString(int k)> save;  // the k-th save; the album file it writes
  } rows[] = {
      {"Ctrl+S", [&] { OpenPageOne(); }, [](int) {},
       [&](int) {
         CtrlS();
         return file_;
       }},
      {"a placement then Ctrl+S", [&] { OpenPageOne(); },
       [&](int k) {
         WriteJpeg(pics_ + QString("/p%1.jpg").arg(k, 3, 10, QChar('0')), 400, 300, Qt::red);
         Place(k, 2);
       },
       [&](int) {
         CtrlS();
         return file_;
       }},
      // The album's pictures but the copy waiting go first: each Save As copies that one.
      {"Save As",
       [&] {
         OpenWithACopyWaiting();
         for (const char* f : {"01.jpg", "02.jpg", "03.jpg", "bad.jpg"}) QFile::remove(AlbumDir() + f);
       },
       [](int) {},
       [&](int k) {
         const QString name = "Second" + QString::number(k);
         EXPECT_EQ(SaveAs(name), QStringList());
         return album::AlbumPath(album::Album().AlbumsDir, name);
       }},
  };
  const auto endHook = qScopeGuard([] { vb::SetFileFaultHook({}); });
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_NO_FATAL_FAILURE(row.open());
    for (int k = 1; k < 200; ++k) {
      ASSERT_NO_FATAL_FAILURE(row.before(k));
      QString saved;
      int met = 0, ran = -2;
      QByteArray step;
      vb::SetFileFaultHook([&](const char* at) {
        if (std::this_thread::get_id() == window && ++met == k) {
          step = at;
          ran = testenv::RunAsAnotherRun("SecondRun.DISABLED_OpensTheAlbumAndShowsTheAlbumList",
                                         {QString(kSecondRunAlbum) + "=" + saved});
        }
        return 0;
      });
      // The file the save writes, known before it begins (Save As takes the name typed).
      saved = row.what == QByteArray("Save As")
                  ? album::AlbumPath(album::Album().AlbumsDir, "Second" + QString::number(k))
                  : file_;
      prompts_->ClearShown();
      EXPECT_EQ(QDir::cleanPath(row.save(k)), QDir::cleanPath(saved));
      vb::SetFileFaultHook({});
      if (met < k) break;  // every step of the save had its second run
      SCOPED_TRACE("step " + std::to_string(k) + ": " + step.toStdString());
      EXPECT_EQ(ran, 0);
      EXPECT_EQ(Boxes(), QStringList()) << Boxes().join('|').toStdString();
      EXPECT_TRUE(album::Album().AlbumSaved);
      EXPECT_FALSE(shell::MainWindow().windowTitle().endsWith(album::ChangeMark()));
      EXPECT_EQ(album::ReadCrcRecord(saved), album::GetFileCRC(saved));
      EXPECT_TRUE(Entries(QFileInfo(saved).absolutePath()).filter(".album-studio-").isEmpty());
      // Its open is refused by no one: file and record agree.
      EXPECT_TRUE(album::RefuseAlbumFile(saved).ok());
    }
  }
}
