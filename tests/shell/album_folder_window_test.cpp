// The open album holds its folder from its open, its making or its Save As until it is
// closed: through the shown main window, what the program writes for the album goes into
// that folder or nowhere, also when another process of the user's puts a link to a folder
// of the user's in the album folder's place.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "album/album_file.h"
#include "album/album_state.h"
#include "app/text_table.h"
#include "picture/frm_picture_processor.h"
#include "platform/fs_util.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_editor_fixture.h"

using namespace ovtest;
using picture::PictureProcessor;

namespace {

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
  void SaveByKey() {
    auto& w = shell::MainWindow();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(w.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
  }
  // The album page 1 shown with a picture just placed in box 2 as "_1.jpg".
  void OpenWithACopyWaiting() {
    OpenPageOne();
    WriteJpeg(pics_ + "/a.jpg", 400, 300, Qt::red);
    Place(1, 2);
    ASSERT_EQ(Box(1, 2).attr("FILE"), "_1.jpg");
    ASSERT_FALSE(album::Album().Folder.Waiting().empty());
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
    SaveByKey();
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
    SaveByKey();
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
    SaveByKey();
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
  SaveByKey();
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
