#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "common/detailed_picture.h"
#include "common/test_env.h"
#include "common/tiny_disk.h"
#include "platform/fs_util.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/reduced_copies.h"
#include "platform/vb_error.h"

using testenv::ErrorOf;

TEST(FsUtil, FileOperationsRaiseTheClassicNumbers) {
  const testenv::ScratchDir scratch("fs");
  const QString d = scratch.path();
  const QString a = d + "/a.jpg", b = d + "/b.jpg";
  testenv::WriteFile(a, "AAAA");
  EXPECT_TRUE(vb::FileExists(a));
  EXPECT_FALSE(vb::FileExists(d));
  EXPECT_TRUE(vb::FolderExists(d));
  EXPECT_FALSE(vb::FolderExists(a));
  EXPECT_FALSE(vb::FileExists(""));
  EXPECT_EQ(vb::FileLen(a), 4);

  struct Case {
    const char* what;
    std::function<void()> op;
    int error;
  };
  const std::vector<Case> cases = {
      {"copy missing source", [&] { vb::CopyFile(d + "/none.jpg", b); }, 53},
      {"copy into missing folder", [&] { vb::CopyFile(a, d + "/no/b.jpg"); }, 76},
      {"copy", [&] { vb::CopyFile(a, b); }, 0},
      {"copy over without overwrite", [&] { vb::CopyFile(a, b, false); }, 58},
      {"copy over a read-only file",
       [&] {
         QFile::setPermissions(b, QFileDevice::ReadOwner);
         vb::CopyFile(a, b);
       },
       70},
      {"copy over again once writable",
       [&] {
         QFile::setPermissions(b, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
         vb::CopyFile(a, b);
       },
       0},
      {"copy onto itself", [&] { vb::CopyFile(b, d + "/../" + QFileInfo(d).fileName() + "/b.jpg"); }, 70},
      {"copy onto a link to itself",
       [&] {
         QFile::link(b, d + "/link.jpg");
         vb::CopyFile(b, d + "/link.jpg");
       },
       70},
      {"copy of a file the kernel makes up as it is read",
       [&] {
         vb::CopyFile("/proc/version", d + "/version.txt");
         if (testenv::ReadFile(d + "/version.txt") != testenv::ReadFile("/proc/version")) vb::Raise(5);
       },
       0},
      {"move onto existing", [&] { vb::MoveFile(a, b); }, 58},
      {"move missing", [&] { vb::MoveFile(d + "/none.jpg", d + "/c.jpg"); }, 53},
      {"move", [&] { vb::MoveFile(b, d + "/c.jpg"); }, 0},
      {"delete missing", [&] { vb::DeleteFile(b); }, 53},
      {"length of missing", [&] { vb::FileLen(b); }, 53},
      {"create existing folder", [&] { vb::CreateFolder(d); }, 58},
      {"create folder", [&] { vb::CreateFolder(d + "/x/y"); }, 0},
      {"delete folder", [&] { vb::DeleteFolder(d + "/x"); }, 0},
      {"delete missing folder", [&] { vb::DeleteFolder(d + "/x"); }, 76},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.op), c.error) << c.what;
  EXPECT_EQ(testenv::ReadFile(d + "/c.jpg"), "AAAA");
  EXPECT_FALSE(vb::FileExists(b));
}

// A folder goes as `rm -r` takes it: a link met inside goes as a link, a link in the
// folder's own place goes as a link, and what they name stays whole.
TEST(FsUtil, DeletingAFolderNeverFollowsALink) {
  const QString d = testenv::NewDir("fsdeletelinks");
  const QString outside = d + "/outside", alone = d + "/alone.jpg";
  testenv::WriteFile(outside + "/photo.jpg", "original");
  testenv::WriteFile(outside + "/sub/deep.jpg", "deep");
  testenv::WriteFile(alone, "alone");
  auto outsideWhole = [&] {
    QStringList left;
    for (const QString& f : {QString("/photo.jpg"), QString("/sub/deep.jpg")})
      left << QString::fromUtf8(testenv::ReadFile(outside + f));
    left << QString::fromUtf8(testenv::ReadFile(alone));
    return left == QStringList({"original", "deep", "alone"});
  };

  // Inside: a read-only file, a subfolder, links to a folder and to a file, a link that
  // names nothing.
  const QString tree = d + "/tree";
  testenv::WriteFile(tree + "/a.jpg", "a");
  testenv::WriteFile(tree + "/sub/b.jpg", "b");
  ASSERT_TRUE(QFile::setPermissions(tree + "/sub/b.jpg", QFileDevice::ReadOwner));
  ASSERT_TRUE(QFile::link(outside, tree + "/sub/to-folder"));
  ASSERT_TRUE(QFile::link(alone, tree + "/to-file"));
  ASSERT_TRUE(QFile::link(d + "/none", tree + "/dangling"));
  EXPECT_EQ(ErrorOf([&] { vb::DeleteFolder(tree + "/"); }), 0);
  EXPECT_FALSE(QFileInfo::exists(tree));
  EXPECT_TRUE(outsideWhole());

  // The folder itself a link: the link goes, what it names stays.
  for (const QString& target : {outside, d + "/none"}) {
    SCOPED_TRACE(target.toStdString());
    ASSERT_TRUE(QFile::link(target, d + "/top"));
    EXPECT_EQ(ErrorOf([&] { vb::DeleteFolder(d + "/top"); }), 0);
    EXPECT_FALSE(QFileInfo(d + "/top").isSymLink());
    EXPECT_TRUE(outsideWhole());
  }
  // A file is no folder.
  EXPECT_EQ(ErrorOf([&] { vb::DeleteFolder(alone); }), 76);
  EXPECT_TRUE(outsideWhole());
}

// A folder found inside and swapped for a link between DeleteFolder's look at it and its
// open (another process of the user's) is removed as the link: what it names stays whole.
TEST(FsUtil, AFolderSwappedForALinkWhileDeletedGoesAsTheLink) {
  const testenv::ScratchDir scratch("fsdeleteswap");
  const QString d = scratch.path();
  const QString tree = d + "/tree", victim = d + "/victim";
  testenv::WriteFile(tree + "/a.jpg", "a");
  testenv::WriteFile(tree + "/sub/b.jpg", "b");
  testenv::WriteFile(victim + "/photo.jpg", "mine");
  testenv::WriteFile(victim + "/inner/deep.jpg", "deep");
  int opens = 0;
  vb::SetFileFaultHook([&](const char* step) {
    // The first open is the tree's own, the second that of its one subfolder, just looked at.
    if (QByteArray(step) == "open" && ++opens == 2) {
      EXPECT_TRUE(QDir().rename(tree + "/sub", d + "/moved"));
      EXPECT_TRUE(QFile::link(victim, tree + "/sub"));
    }
    return 0;
  });
  const int error = ErrorOf([&] { vb::DeleteFolder(tree); });
  vb::SetFileFaultHook({});
  EXPECT_GE(opens, 2);
  EXPECT_EQ(error, 0);
  EXPECT_FALSE(QFileInfo::exists(tree));
  EXPECT_EQ(testenv::ReadFile(victim + "/photo.jpg"), "mine");
  EXPECT_EQ(testenv::ReadFile(victim + "/inner/deep.jpg"), "deep");
}

// A copy into a folder held open goes below its handle: into that folder after it was
// moved away and a link put in its place, never through the link. Without overwrite no
// entry is replaced, also one that takes the name while the copy is written; with it a
// link at the name is replaced, and what it names stays.
TEST(FsUtil, ACopyIntoAHeldFolderNeverGoesThroughALink) {
  const testenv::ScratchDir scratch("fsheld");
  const QString d = scratch.path();
  const QString source = d + "/source.jpg", victim = d + "/victim", moved = d + "/moved";
  testenv::WriteFile(source, "copy");
  testenv::WriteFile(victim + "/a.jpg", "mine");
  ASSERT_TRUE(QDir().mkpath(d + "/album"));
  const vb::HeldFolder held(d + "/album");
  ASSERT_TRUE(held.IsOpen());
  ASSERT_TRUE(QDir().rename(d + "/album", moved));
  ASSERT_TRUE(QFile::link(victim, d + "/album"));
  EXPECT_FALSE(vb::HeldFolder(d + "/album").IsOpen());  // a link in a folder's place is not held

  QStringList told;
  {
    const vb::FileChangeListening listening =
        vb::ListenToFileChanges([&](const QString& path) { told << path; });
    EXPECT_EQ(ErrorOf([&] { vb::CopyFileInto(source, held, "a.jpg", false, false); }), 0);
  }
  EXPECT_EQ(told, QStringList{d + "/album/a.jpg"});
  EXPECT_EQ(testenv::ReadFile(moved + "/a.jpg"), "copy");
  EXPECT_EQ(ErrorOf([&] { vb::CopyFileInto(source, held, "a.jpg", false, false); }), 58);
  vb::SetFileFaultHook([&](const char* step) {
    if (QByteArray(step) == "rename") testenv::WriteFile(moved + "/late.jpg", "late");
    return 0;
  });
  EXPECT_EQ(ErrorOf([&] { vb::CopyFileInto(source, held, "late.jpg", false, false); }), 58);
  vb::SetFileFaultHook({});
  EXPECT_EQ(testenv::ReadFile(moved + "/late.jpg"), "late");
  ASSERT_TRUE(QFile::link(victim + "/a.jpg", moved + "/link.jpg"));
  EXPECT_EQ(ErrorOf([&] { vb::CopyFileInto(source, held, "link.jpg", true); }), 0);
  EXPECT_FALSE(QFileInfo(moved + "/link.jpg").isSymLink());
  EXPECT_EQ(testenv::ReadFile(moved + "/link.jpg"), "copy");
  EXPECT_TRUE(held.Remove("late.jpg"));
  // A copy's sync passes over a name gone or taken by a link since: nothing of it to keep.
  ASSERT_TRUE(QFile::link(victim + "/a.jpg", moved + "/linked.jpg"));
  EXPECT_TRUE(held.Sync({"a.jpg", "linked.jpg", "missing.jpg"}, false));
  EXPECT_TRUE(held.Remove("linked.jpg"));
  EXPECT_EQ(QDir(moved).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            (QStringList{"a.jpg", "link.jpg"}));
  EXPECT_EQ(QDir(victim).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"a.jpg"});
  EXPECT_EQ(testenv::ReadFile(victim + "/a.jpg"), "mine");
}

// A folder reached through a link is held as the link led at the open: it is at its path
// while that link leads there, and no more once the link names another folder. A file
// there that already is the source counts as the copy. A folder held goes only from its
// own place (a link there is not it) and only when empty.
TEST(FsUtil, AFolderHeldThroughALinkAndItsRemovalWhenEmpty) {
  const testenv::ScratchDir scratch("fsheldlink");
  const QString d = scratch.path();
  const QString real = d + "/real", other = d + "/other", path = d + "/album";
  testenv::WriteFile(real + "/a.jpg", "a");
  ASSERT_TRUE(QDir().mkpath(other));
  ASSERT_TRUE(QFile::link(real, path));
  EXPECT_FALSE(vb::HeldFolder(path).IsOpen());
  const vb::HeldFolder held(path, vb::HeldFolder::Link::kFollow);
  ASSERT_TRUE(held.IsOpen());
  EXPECT_TRUE(held.IsAt(path));
  EXPECT_TRUE(held.IsAt(path + "/"));
  bool copied = true;
  EXPECT_EQ(ErrorOf([&] { copied = vb::CopyFileInto(real + "/a.jpg", held, "a.jpg", false); }), 0);
  EXPECT_FALSE(copied);
  EXPECT_EQ(testenv::ReadFile(real + "/a.jpg"), "a");
  EXPECT_FALSE(held.RemoveIfEmpty());  // its place is a link
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(QFile::link(other, path));
  EXPECT_FALSE(held.IsAt(path));
  EXPECT_TRUE(QFileInfo(real).isDir());

  const QString made = d + "/made";
  ASSERT_TRUE(QDir().mkpath(made));
  const vb::HeldFolder own(made);
  testenv::WriteFile(made + "/mine.jpg", "mine");
  EXPECT_FALSE(own.RemoveIfEmpty());
  EXPECT_EQ(testenv::ReadFile(made + "/mine.jpg"), "mine");
  // Moved away, and an empty folder put in its place: neither goes.
  ASSERT_TRUE(QFile::remove(made + "/mine.jpg"));
  ASSERT_TRUE(QDir().rename(made, d + "/away"));
  ASSERT_TRUE(QDir().mkpath(made));
  EXPECT_FALSE(own.RemoveIfEmpty());
  EXPECT_TRUE(QFileInfo(made).isDir());
  EXPECT_TRUE(QFileInfo(d + "/away").isDir());
  ASSERT_TRUE(QDir().rmdir(made));
  ASSERT_TRUE(QDir().rename(d + "/away", made));
  EXPECT_TRUE(own.RemoveIfEmpty());
  EXPECT_FALSE(QFileInfo::exists(made));
}

// A folder made is held as the folder made, never another: nothing at its name is
// replaced, and a folder of the user's renamed into its name once it was made (or a link
// put there) is not it. A new file in a held folder never replaces an entry that takes its
// name while it is written. What a making stopped before its rename left goes at the next
// making there.
TEST(FsUtil, AFolderMadeIsHeldAsMadeAndANewFileNeverReplaces) {
  const testenv::ScratchDir scratch("fsmade");
  const QString d = scratch.path();
  const auto made = vb::HeldFolder::Make(d + "/album");
  ASSERT_TRUE(made->IsOpen());
  EXPECT_TRUE(made->Made());
  EXPECT_TRUE(made->IsAt(d + "/album"));
  EXPECT_EQ(QDir(d).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"album"});

  // Its name taken: by a folder, a link, a file.
  testenv::WriteFile(d + "/file", "mine");
  ASSERT_TRUE(QFile::link(d + "/album", d + "/link"));
  for (const char* taken : {"album", "link", "file"}) {
    const auto again = vb::HeldFolder::Make(d + "/" + taken);
    EXPECT_FALSE(again->IsOpen()) << taken;
    EXPECT_EQ(again->Error(), EEXIST) << taken;
  }
  EXPECT_EQ(testenv::ReadFile(d + "/file"), "mine");

  // The user's folder renamed onto the empty folder just made.
  testenv::WriteFile(d + "/users/_1.jpg", "users");
  const QString other = d + "/other";
  std::unique_ptr<vb::HeldFolder> swapped;
  vb::SetFileFaultHook([&](const char* step) {
    if (QByteArray(step) == "made") {
      EXPECT_EQ(::rename(QFile::encodeName(d + "/users").constData(), QFile::encodeName(other).constData()),
                0);
    }
    return 0;
  });
  swapped = vb::HeldFolder::Make(other);
  vb::SetFileFaultHook({});
  ASSERT_TRUE(swapped->IsOpen());
  EXPECT_FALSE(swapped->IsAt(other));
  EXPECT_FALSE(swapped->Has("_1.jpg"));

  // A new file whose name an entry takes while it is written: that entry stays.
  vb::SetFileFaultHook([&](const char* step) {
    if (QByteArray(step) == "rename") testenv::WriteFile(d + "/album/_1.jpg", "taken");
    return 0;
  });
  const vb::NewFile written =
      vb::WriteNewFile(*made, "_1.jpg", [](const vb::FileWriter& write) { return write("copy", 4); });
  vb::SetFileFaultHook({});
  EXPECT_EQ(written, vb::NewFile::kTaken);
  EXPECT_EQ(testenv::ReadFile(d + "/album/_1.jpg"), "taken");
  EXPECT_EQ(vb::WriteNewFile(*made, "_2.jpg", [](const vb::FileWriter& write) { return write("copy", 4); }),
            vb::NewFile::kWritten);
  QByteArray read;
  EXPECT_TRUE(made->Read("_2.jpg", read));
  EXPECT_EQ(read, "copy");

  // A making stopped before its rename, in a folder not looked at yet.
  const QString stopped = d + "/albums/.x.album-studio-folder-0123456789abcdef.tmp";
  ASSERT_TRUE(QDir().mkpath(stopped));
  const auto fresh = vb::HeldFolder::Make(d + "/albums/y");
  EXPECT_TRUE(fresh->IsOpen());
  EXPECT_FALSE(QFileInfo::exists(stopped));
}

// The leftovers of stopped writes are looked for in every folder once, however the file
// system tells one folder from another: without a time of birth a folder is known by its
// last change that was not the program's own, so a hundred writes look once and a folder
// made again in its place (on the inode the removed one had) is looked at again; a folder
// the program removes is forgotten; a failing look at the folder's times still looks. A
// young leftover goes unless a writer is between making its file and locking it.
TEST(FsUtil, LeftoversAreLookedForInEveryFolderMadeAgainOnEveryFileSystem) {
  const testenv::ScratchDir scratch("fslooks");
  const QString d = scratch.path(), source = d + "/source.jpg";
  testenv::WriteFile(source, "picture");
  const auto leftover = [](const QString& folder) {
    return folder + "/._1.jpg.album-studio-write-0123456789abcdef.tmp";
  };
  struct Case {
    const char* what;
    const char* fault;  // the step of the look that the file system answers so
    bool removedByUs;   // the folder removed by the program, else outside it
  } cases[] = {
      {"no time of birth, removed outside", "birth", false},
      {"no time of birth, removed by the program", "birth", true},
      {"the times cannot be read", "statx", false},
  };
  const auto endHook = qScopeGuard([] { vb::SetFileFaultHook({}); });
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString folder = d + "/folder" + QString::number(++row);
    ASSERT_TRUE(QDir().mkpath(folder));
    vb::SetFileFaultHook([&](const char* step) { return QByteArray(step) == c.fault ? ENOTSUP : 0; });
    const qint64 before = vb::LeftoverFolderScans();
    testenv::WriteFile(leftover(folder), "left");
    {
      const vb::HeldFolder held(folder);
      for (int i = 1; i <= 100; ++i)
        vb::CopyFileInto(source, held, "_" + QString::number(i) + ".jpg", true, false);
    }
    EXPECT_FALSE(QFileInfo::exists(leftover(folder)));
    if (QByteArray(c.fault) != "statx") {
      EXPECT_EQ(vb::LeftoverFolderScans() - before, 1);
    }
    // Made again, on the inode the removed folder had where the file system gives it.
    struct stat old {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &old), 0);
    bool sameInode = false;
    for (int tries = 0; tries < 20 && !sameInode; ++tries) {
      if (c.removedByUs)
        vb::DeleteFolder(folder);
      else
        ASSERT_TRUE(QDir(folder).removeRecursively());
      ASSERT_TRUE(QDir().mkpath(folder));
      struct stat now {};
      ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &now), 0);
      sameInode = now.st_ino == old.st_ino;
    }
    testenv::WriteFile(leftover(folder), "left");
    ASSERT_TRUE(vb::WriteFileAtomic(folder + "/album.aml", "<ALBUM/>"));
    vb::SetFileFaultHook({});
    EXPECT_FALSE(QFileInfo::exists(leftover(folder)))
        << (sameInode ? "on the same inode" : "on another inode");
  }

  // A writer in the moment between making its file and locking it holds the folder shared:
  // a young file of the pattern may be its own, and stays; an old one goes.
  const QString busy = d + "/busy";
  testenv::WriteFile(leftover(busy), "young");
  const QString old = busy + "/._2.jpg.album-studio-write-0123456789abcdef.tmp";
  testenv::WriteFile(old, "old");
  const timespec twoMinutesAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(old).constData(), twoMinutesAgo, 0), 0);
  const int writer = ::open(QFile::encodeName(busy).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_SH), 0);
  ASSERT_TRUE(vb::WriteFileAtomic(busy + "/album.aml", "<ALBUM/>"));
  ::close(writer);
  EXPECT_TRUE(QFileInfo::exists(leftover(busy)));
  EXPECT_FALSE(QFileInfo::exists(old));
}

TEST(FsUtil, AtomicWriteReplacesWholeOrNothing) {
  const QString d = testenv::NewDir("fsatomic");
  const QString p = d + "/f.txt";
  ASSERT_TRUE(vb::WriteFileAtomic(p, "first version"));
  ASSERT_TRUE(vb::WriteFileAtomic(p, "2"));
  EXPECT_EQ(testenv::ReadFile(p), "2");
  EXPECT_FALSE(vb::WriteFileAtomic(d + "/missing/f.txt", "x"));
  EXPECT_FALSE(vb::WriteFileAtomic(d, "x"));  // a folder
  // No temporary files are left behind.
  EXPECT_EQ(QDir(d).entryList(QDir::Files | QDir::Hidden), QStringList{"f.txt"});
}

// The writes into one folder look for the leftovers of stopped writes once: a hundred
// copies into a fresh folder read it once, and so do later writes there. Of what a stopped
// write may have left, only a regular file of the program's own name pattern goes; a link
// of that name, and the file it names, stay, and so does a folder of that name. A folder
// removed and made again at the same path is another, looked at again.
TEST(FsUtil, ManyWritesIntoAFolderLookForLeftoversOnce) {
  const testenv::ScratchDir scratch("fsleftovers");
  const QString d = scratch.path();
  const QString source = d + "/source.jpg";
  testenv::WriteFile(source, "picture");
  const QString copies = d + "/copies";
  ASSERT_TRUE(QDir().mkpath(copies));
  const QString leftover = copies + "/._7.jpg.album-studio-write-0123456789abcdef.tmp";
  const QString link = copies + "/._8.jpg.album-studio-write-0123456789abcdef.tmp";
  const QString folder = copies + "/._9.jpg.album-studio-write-0123456789abcdef.tmp";
  testenv::WriteFile(leftover, "left");
  ASSERT_TRUE(QFile::link(source, link));
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const QString& f : {leftover, link, folder}) {
    const timespec twoMinutesAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(f).constData(), twoMinutesAgo, AT_SYMLINK_NOFOLLOW), 0);
  }

  const qint64 before = vb::LeftoverFolderScans();
  const vb::HeldFolder held(copies);
  for (int i = 1; i <= 100; ++i)
    vb::CopyFileInto(source, held, "_" + QString::number(i) + ".jpg", true, false);
  EXPECT_EQ(vb::LeftoverFolderScans() - before, 1);
  EXPECT_FALSE(QFileInfo::exists(leftover));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(testenv::ReadFile(source), "picture");
  EXPECT_TRUE(QFileInfo(folder).isDir());
  ASSERT_TRUE(vb::WriteFileAtomic(copies + "/album.aml", "<ALBUM/>"));
  EXPECT_EQ(vb::LeftoverFolderScans() - before, 1);
  // Nothing of the writes themselves is left.
  EXPECT_EQ(QDir(copies).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 102);

  ASSERT_TRUE(QDir(copies).removeRecursively());
  ASSERT_TRUE(QDir().mkpath(copies));
  testenv::WriteFile(leftover, "left");
  const timespec twoMinutesAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(leftover).constData(), twoMinutesAgo, 0), 0);
  ASSERT_TRUE(vb::WriteFileAtomic(copies + "/album.aml", "<ALBUM/>"));
  EXPECT_EQ(vb::LeftoverFolderScans() - before, 2);
  EXPECT_FALSE(QFileInfo::exists(leftover));
}

TEST(FsUtil, AtomicWriteOnAFullDiskKeepsTheOldFile) {
  testenv::TinyDisk disk("fsfull");
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  const QString p = disk.Dir() + "/f.aml", c = disk.Dir() + "/c.jpg";
  const QString source = testenv::NewDir("fsfullsrc") + "/s.jpg";
  testenv::WriteFile(source, QByteArray(3000, 's'));
  ASSERT_TRUE(vb::WriteFileAtomic(p, "old"));
  vb::CopyFile(source, c);
  // A move onto another file system copies and removes the source.
  const QString moved = testenv::NewDir("fsfullmove") + "/m.jpg";
  testenv::WriteFile(moved, "moved");
  QStringList told;
  {
    const vb::FileChangeListening listening =
        vb::ListenToFileChanges([&](const QString& path) { told << path; });
    vb::MoveFile(moved, disk.Dir() + "/m.jpg");
  }
  EXPECT_EQ(told, (QStringList{moved, disk.Dir() + "/m.jpg"}));
  EXPECT_FALSE(vb::FileExists(moved));
  EXPECT_EQ(testenv::ReadFile(disk.Dir() + "/m.jpg"), "moved");
  vb::DeleteFile(disk.Dir() + "/m.jpg");
  disk.Fill();
  // Small writes fail too, although they fit a write buffer that is only flushed at the end.
  for (int size : {1, 3000, 16 * 1024, 100 * 1024}) {
    QString why;
    EXPECT_FALSE(vb::WriteFileAtomic(p, QByteArray(size, 'x'), &why)) << size;
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(testenv::ReadFile(p), "old");
  }
  testenv::WriteFile(source, "new");
  EXPECT_EQ(ErrorOf([&] { vb::CopyFile(source, c); }), 75);
  EXPECT_EQ(testenv::ReadFile(c), QByteArray(3000, 's'));
  // A move onto the full disk (another file system: a copy) keeps the source.
  EXPECT_EQ(ErrorOf([&] { vb::MoveFile(source, disk.Dir() + "/m.jpg"); }), 75);
  EXPECT_EQ(testenv::ReadFile(source), "new");
  EXPECT_EQ(QDir(disk.Dir()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"c.jpg", "f.aml", "filler"}));
}

TEST(FsUtil, AtomicWriteFailingAtAnyStepKeepsTheOldFile) {
  const QString d = testenv::NewDir("fsfault");
  const QString p = d + "/f.txt", c = d + "/c.jpg", source = d + "/s.jpg";
  testenv::WriteFile(source, "new copy");
  ASSERT_TRUE(vb::WriteFileAtomic(p, "old"));
  ASSERT_TRUE(vb::WriteFileAtomic(c, "old copy"));
  const vb::HeldFolder held(d);
  for (const char* failing : {"write", "sync", "rename"}) {
    SCOPED_TRACE(failing);
    // The sync of copies left to be synced later is one of its own.
    const QByteArray syncOfCopies = QByteArray(failing) == "sync" ? "copies" : failing;
    vb::SetFileFaultHook(
        [&](const char* step) { return QByteArray(step) == failing || step == syncOfCopies ? EIO : 0; });
    EXPECT_FALSE(vb::WriteFileAtomic(p, "new"));
    EXPECT_FALSE(vb::WriteOwnFile(d, "f.txt", [](const vb::FileWriter& write) { return write("new", 3); }));
    EXPECT_EQ(ErrorOf([&] { vb::CopyFile(source, c); }), 75);
    // A copy left to be synced later is just as whole or absent; the later sync fails.
    const bool unsyncedFails = QByteArray(failing) != "sync";
    EXPECT_EQ(ErrorOf([&] { vb::CopyFileInto(source, held, "c.jpg", true, false); }), unsyncedFails ? 75 : 0);
    EXPECT_EQ(held.Sync({}, true), unsyncedFails);
    EXPECT_EQ(held.Sync({"c.jpg"}, false), unsyncedFails);
    vb::SetFileFaultHook({});
    if (!unsyncedFails) {
      ASSERT_TRUE(vb::WriteFileAtomic(c, "old copy"));
    }
    EXPECT_EQ(testenv::ReadFile(p), "old");
    EXPECT_EQ(testenv::ReadFile(c), "old copy");
    EXPECT_EQ(QDir(d).entryList(QDir::Files | QDir::Hidden), (QStringList{"c.jpg", "f.txt", "s.jpg"}));
  }
  // The replacement keeps the old file's permissions.
  QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
  ASSERT_TRUE(vb::WriteFileAtomic(p, "new"));
  EXPECT_EQ(testenv::ReadFile(p), "new");
  EXPECT_EQ(QFile::permissions(p) & 0x7077,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
}

// A whole file is read into one buffer sized from its size, never grown into a second
// copy at its end; a file that grows or shrinks while read is read as it then is; a file
// past the bound is refused before anything of it is read.
TEST(FsUtil, ReadsAFileIntoOneBufferOfItsSize) {
  const QString d = testenv::NewDir("fsread");
  const QString p = d + "/f.bin";
  const QByteArray big(3'000'000, 'b');
  struct Case {
    const char* name;
    QByteArray file;
    std::function<void()> whileRead;  // done between the size's reading and the reading
    qint64 bound;
    bool read;
    QByteArray expected;
  } cases[] = {
      {"empty", "", {}, -1, true, ""},
      {"big", big, {}, -1, true, big},
      {"at the bound", big, {}, big.size(), true, big},
      {"past the bound", big, {}, big.size() - 1, false, ""},
      {"grows", big, [&] { testenv::WriteFile(p, big + big + "end"); }, -1, true, big + big + "end"},
      {"grows past the bound", big, [&] { testenv::WriteFile(p, big + big); }, big.size() + 10, false, ""},
      {"shrinks", big, [&] { testenv::WriteFile(p, "short"); }, -1, true, "short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool vector : {false, true}) {
      testenv::WriteFile(p, c.file);
      vb::SetFileFaultHook([&](const char* step) {
        if (c.whileRead && QByteArray(step) == "read") c.whileRead();
        return 0;
      });
      const qint64 before = vb::FileBytesRead();
      bool ok = false;
      QByteArray got;
      qsizetype capacity = 0;
      if (vector) {
        std::vector<char> buffer;
        ok = vb::ReadFileInto(p, buffer, c.bound);
        got = QByteArray(buffer.data(), qsizetype(buffer.size()));
        capacity = qsizetype(buffer.capacity());
      } else {
        ok = vb::ReadFileBytes(p, got, c.bound);
        capacity = got.capacity();
      }
      vb::SetFileFaultHook({});
      EXPECT_EQ(ok, c.read);
      EXPECT_EQ(got, c.expected);
      // The size read once and one byte more: no second copy of the file.
      if (!c.whileRead) {
        if (c.read) {
          EXPECT_LE(capacity, c.file.size() + 1);
        } else {
          EXPECT_EQ(vb::FileBytesRead() - before, 0);
        }
      }
    }
  }
  // A file of the kernel's own, whose size says 0, is read to its end.
  QByteArray version;
  ASSERT_TRUE(vb::ReadFileBytes("/proc/version", version));
  EXPECT_EQ(version, testenv::ReadFile("/proc/version"));
  EXPECT_FALSE(vb::ReadFileBytes(d, version));
  EXPECT_FALSE(vb::ReadFileBytes(d + "/missing", version));
}

// A replacement in two steps: staging leaves the target as it was, with the checks and
// the permissions of the target; the commit puts the staged bytes in its place, through a
// link to the file the link names; a link found at the staged name is replaced, not followed.
TEST(FsUtil, AStagedFileReplacesItsTargetOnlyWhenCommitted) {
  const testenv::ScratchDir scratch("fsstaged"), other("fsstagedother");
  const QString d = scratch.path();
  const QString p = d + "/f.aml", staged = d + "/.f.aml.album-studio-staged", link = d + "/link.aml";
  ASSERT_TRUE(vb::WriteFileAtomic(p, "old"));
  QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
  const QString elsewhere = other.path() + "/x";
  testenv::WriteFile(elsewhere, "not mine");
  ASSERT_TRUE(QFile::link(elsewhere, staged));
  ASSERT_TRUE(vb::StageFile(p, staged, "new"));
  EXPECT_EQ(testenv::ReadFile(p), "old");
  EXPECT_EQ(testenv::ReadFile(elsewhere), "not mine");
  EXPECT_FALSE(QFileInfo(staged).isSymLink());
  EXPECT_EQ(QFile::permissions(staged) & 0x7077,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
  ASSERT_TRUE(QFile::link(p, link));
  ASSERT_TRUE(vb::CommitStaged(staged, link));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(testenv::ReadFile(p), "new");
  EXPECT_FALSE(QFileInfo::exists(staged));
  EXPECT_FALSE(vb::CommitStaged(staged, p));  // nothing staged
  // A target that may not be replaced is refused before anything is written.
  QFile::setPermissions(p, QFileDevice::ReadOwner);
  EXPECT_FALSE(vb::StageFile(p, staged, "newer"));
  EXPECT_FALSE(QFileInfo::exists(staged));
  QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(QDir(d).entryList(QDir::Files | QDir::Hidden), (QStringList{"f.aml", "link.aml"}));
}

// A file staged below a folder held takes its name below that folder's handle, wherever the
// folder's path leads by then: the folder moved away and a link to a folder of the user's,
// holding files of the same names, put in its place leaves the user's files as they were.
TEST(FsUtil, AStagedFileInAHeldFolderTakesItsNameThereWhereverItsPathLeads) {
  const testenv::ScratchDir scratch("fsstagedheld"), user("fsstageduser");
  const QString album = scratch.path() + "/album", moved = scratch.path() + "/moved";
  const QString file = album + "/a.aml", staged = album + "/.a.aml.album-studio-staged";
  testenv::WriteFile(file, "old");
  testenv::WriteFile(user.path() + "/a.aml", "the user's");
  testenv::WriteFile(user.path() + "/.a.aml.album-studio-staged", "the user's staged");
  const vb::HeldFolder held(album);
  ASSERT_TRUE(vb::StageFile(file, staged, "new", nullptr, &held));
  ASSERT_TRUE(QDir().rename(album, moved));
  ASSERT_TRUE(QFile::link(user.path(), album));
  EXPECT_TRUE(vb::CommitStaged(staged, file, nullptr, {}, &held));
  EXPECT_EQ(testenv::ReadFile(moved + "/a.aml"), "new");
  EXPECT_EQ(QDir(moved).entryList(QDir::Files | QDir::Hidden), QStringList{"a.aml"});
  EXPECT_EQ(testenv::ReadFile(user.path() + "/a.aml"), "the user's");
  EXPECT_EQ(testenv::ReadFile(user.path() + "/.a.aml.album-studio-staged"), "the user's staged");
}

// A staged file stays its save's until it has its name. While the save holds it, a settle
// cannot take it; once it has its name there is nothing left to take. What a stopped save
// left is taken, read and removed by a settle, and a new save waits for the settle rather
// than replace the file it holds, then replaces it. A settle removes the staged name only
// while it still names the file it took.
TEST(FsUtil, AStagedFileStaysItsSavesUntilItHasItsName) {
  const testenv::ScratchDir scratch("fsstagedlock");
  const QString d = scratch.path(), p = d + "/f.aml", staged = d + "/.f.aml.album-studio-staged";
  ASSERT_TRUE(vb::WriteFileAtomic(p, "old"));
  const auto endHook = qScopeGuard([] { vb::SetFileFaultHook({}); });
  {
    vb::StagedLock save, settle;
    ASSERT_TRUE(vb::StageFile(p, staged, "new", nullptr, nullptr, &save));
    EXPECT_EQ(vb::TakeStaged(staged, &settle), vb::Staged::kBusy);
    EXPECT_FALSE(settle.Held());
    EXPECT_EQ(testenv::ReadFile(staged), "new");
    ASSERT_TRUE(vb::CommitStaged(staged, p));
    EXPECT_EQ(vb::TakeStaged(staged, &settle), vb::Staged::kNone);
  }
  EXPECT_EQ(testenv::ReadFile(p), "new");

  ASSERT_TRUE(vb::StageFile(p, staged, "stopped"));  // its save stopped: nothing holds it
  vb::StagedLock settle;
  ASSERT_EQ(vb::TakeStaged(staged, &settle), vb::Staged::kTaken);
  QByteArray bytes;
  ASSERT_TRUE(settle.Read(bytes, 1 << 20));
  EXPECT_EQ(bytes, "stopped");
  int tries = 0;
  QByteArrayList seen;  // the staged file's bytes at each try of the new save
  vb::SetFileFaultHook([&](const char* step) {
    if (std::strcmp(step, "noreplace") != 0) return 0;
    seen << testenv::ReadFile(staged);
    if (++tries == 3) settle.Release();
    return 0;
  });
  vb::StagedLock save;
  EXPECT_TRUE(vb::StageFile(p, staged, "newer", nullptr, nullptr, &save));
  vb::SetFileFaultHook({});
  EXPECT_EQ(seen.mid(0, 3), (QByteArrayList{"stopped", "stopped", "stopped"}));
  EXPECT_EQ(testenv::ReadFile(staged), "newer");
  save.Release();

  ASSERT_EQ(vb::TakeStaged(staged, &settle), vb::Staged::kTaken);
  testenv::WriteFile(d + "/other", "another save's");
  ASSERT_EQ(::rename(QFile::encodeName(d + "/other").constData(), QFile::encodeName(staged).constData()), 0);
  EXPECT_FALSE(settle.Remove());
  EXPECT_EQ(testenv::ReadFile(staged), "another save's");
  settle.Release();
  ASSERT_EQ(vb::TakeStaged(staged, &settle), vb::Staged::kTaken);
  EXPECT_TRUE(settle.Remove());
  EXPECT_EQ(QDir(d).entryList(QDir::Files | QDir::Hidden), QStringList{"f.aml"});
}

// A file of the program's own is written in the folder the program names, never through a
// link: a link in its place is replaced by the file, and the file the link names, in
// another folder, stays as it was. A check that refuses what lies there writes nothing.
TEST(FsUtil, AnOwnFileReplacesALinkInItsPlace) {
  const testenv::ScratchDir scratch("fsown"), scratchOther("fsownother");
  const QString d = scratch.path(), other = scratchOther.path();
  const QString file = d + "/cache.dat", notes = other + "/notes.txt";
  testenv::WriteFile(notes, "my notes");
  ASSERT_TRUE(QFile::link(notes, file));
  auto write = [&](const QString& folder, const QString& name, const QByteArray& bytes,
                   const vb::OwnFileCheck& check = {}) {
    return vb::WriteOwnFile(
        folder, name, [&](const vb::FileWriter& w) { return w(bytes.constData(), bytes.size()); }, check);
  };
  ASSERT_TRUE(write(d, "cache.dat", "cache bytes"));
  EXPECT_FALSE(QFileInfo(file).isSymLink());
  EXPECT_EQ(testenv::ReadFile(file), "cache bytes");
  EXPECT_EQ(testenv::ReadFile(notes), "my notes");
  EXPECT_FALSE(write(d, "cache.dat", "refused", [](int, const char*) { return false; }));
  EXPECT_FALSE(write(d + "/missing", "cache.dat", "x"));
  EXPECT_FALSE(write(d, "../" + QFileInfo(other).fileName() + "/notes.txt", "x"));
  EXPECT_EQ(testenv::ReadFile(file), "cache bytes");
  EXPECT_EQ(testenv::ReadFile(notes), "my notes");
  EXPECT_EQ(QDir(d).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"cache.dat"});
  EXPECT_EQ(QDir(other).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"notes.txt"});
}

// Each file a write, copy, move or delete changed is told to the listener once, by its
// absolute, clean path, however the caller named it; a write that failed, a staged file and
// a file of the program's own are not told.
TEST(FsUtil, EachChangedFileIsToldOnceByItsAbsolutePath) {
  const QString d = testenv::NewDir("fstold");
  testenv::WriteFile(d + "/a.jpg", "picture");
  const QString cwd = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(d));
  QStringList told;
  const vb::FileChangeListening listening =
      vb::ListenToFileChanges([&](const QString& path) { told << path; });
  const struct {
    const char* what;
    std::function<void()> change;
    QStringList told;
  } cases[] = {
      {"copy", [] { vb::CopyFile("a.jpg", "./b.jpg"); }, {d + "/b.jpg"}},
      {"move", [&] { vb::MoveFile(d + "//b.jpg", d + "/../fstold/c.jpg"); }, {d + "/b.jpg", d + "/c.jpg"}},
      {"delete", [] { vb::DeleteFile("c.jpg"); }, {d + "/c.jpg"}},
      {"write", [] { ASSERT_TRUE(vb::WriteFileAtomic("f.aml", "<ALBUM/>")); }, {d + "/f.aml"}},
      {"failed write", [] { ASSERT_FALSE(vb::WriteFileAtomic("none/f.aml", "<ALBUM/>")); }, {}},
      {"staged", [] { ASSERT_TRUE(vb::StageFile("f.aml", ".f.aml.staged", "<ALBUM />")); }, {}},
      {"committed", [] { ASSERT_TRUE(vb::CommitStaged(".f.aml.staged", "f.aml")); }, {d + "/f.aml"}},
      {"own file",
       [&] {
         ASSERT_TRUE(vb::WriteOwnFile(d, "cache.dat", [](const vb::FileWriter& w) { return w("c", 1); }));
       },
       {}},
  };
  for (const auto& c : cases) {
    told.clear();
    EXPECT_EQ(ErrorOf(c.change), 0) << c.what;
    EXPECT_EQ(told, c.told) << c.what;
  }
  ASSERT_TRUE(QDir::setCurrent(cwd));
}

// Every registration held is told of each change once, a moved one as before; one that
// ended is told no more, and the others go on.
TEST(FsUtil, EachRegistrationIsToldUntilItEnds) {
  const QString f = testenv::NewDir("fslisteners") + "/f.aml";
  QStringList a, b;
  vb::FileChangeListening first = vb::ListenToFileChanges([&](const QString& path) { a << path; });
  {
    const vb::FileChangeListening second = vb::ListenToFileChanges([&](const QString& path) { b << path; });
    ASSERT_TRUE(vb::WriteFileAtomic(f, "1"));
    EXPECT_EQ(a, QStringList{f});
    EXPECT_EQ(b, QStringList{f});
  }
  ASSERT_TRUE(vb::WriteFileAtomic(f, "2"));
  EXPECT_EQ(a, (QStringList{f, f}));
  EXPECT_EQ(b, QStringList{f});
  vb::FileChangeListening moved = std::move(first);
  EXPECT_FALSE(first.Listening());
  ASSERT_TRUE(vb::WriteFileAtomic(f, "3"));
  EXPECT_EQ(a.size(), 3);
  moved = vb::FileChangeListening();  // ends it
  ASSERT_TRUE(vb::WriteFileAtomic(f, "4"));
  EXPECT_EQ(a.size(), 3);
  EXPECT_EQ(b.size(), 1);
}

// The picture cache listens for its whole life: a reduced copy of a file the program
// writes goes, whatever registrations came and went before.
TEST(FsUtil, AFileTheProgramWritesReachesThePictureCache) {
  imaging::ReducedCopies& copies = imaging::Reduced();
  copies.Clear();
  {
    const vb::FileChangeListening own = vb::ListenToFileChanges([](const QString&) {});
  }  // a test's own
  const QString p = testenv::NewDir("fscache") + "/a.jpg";
  const QByteArray picture = imaging::EncodeJpeg(testenv::PhotoLikePicture(800, 600, 1), 90);
  testenv::WriteFile(p, picture);
  const imaging::ThumbCacheEntry stamp = imaging::StampOf(p);
  const quint64 generation = copies.Generation();
  copies.Keep(p, stamp, imaging::LoadPicture(p, QSize(40, 30)), generation);
  ASSERT_EQ(copies.Count(), 1);
  ASSERT_FALSE(copies.Shown(p, QSize(40, 30)).isNull());
  ASSERT_TRUE(vb::WriteFileAtomic(p, picture));
  // Forgotten, not merely refused for the file's new stamp.
  EXPECT_EQ(copies.Count(), 0);
  EXPECT_TRUE(copies.Shown(p, QSize(40, 30)).isNull());
  copies.Clear();
}

// A registration ended is called no more once its end returns, while another thread's
// writes call it: what it refers to may go at once.
TEST(FsUtil, AListenerSetAsideIsCalledNoMore) {
  const QString d = testenv::NewDir("fslistener");
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    while (!stop) (void)vb::WriteFileAtomic(d + "/f.aml", "<ALBUM/>");
  });
  // Each round's listener refers to a record of its own, marked gone when the round is over.
  struct Round {
    std::atomic<bool> gone{false};
    std::atomic<int> calls{0};
  };
  std::vector<Round> rounds(100);
  std::atomic<int> callsAfterGone{0};
  for (Round& r : rounds) {
    vb::FileChangeListening listening = vb::ListenToFileChanges([&r, &callsAfterGone](const QString&) {
      ++r.calls;
      for (int i = 0; i < 3; ++i) {
        if (r.gone) ++callsAfterGone;
        std::this_thread::yield();
      }
    });
    while (r.calls == 0) std::this_thread::yield();
    listening.End();
    r.gone = true;
  }
  stop = true;
  writer.join();
  EXPECT_EQ(callsAfterGone, 0);
}

// The fault hook is asked from any thread that writes (the picture cache's writers): a hook
// replaced or removed while one of its calls is under way stays whole until that call
// returns, and its removal returns only then, so that what the hook refers to may go.
TEST(FsUtil, AFaultHookRemovedWaitsForItsCallsUnderWay) {
  const QString d = testenv::NewDir("fshook");
  std::atomic<bool> entered{false}, released{false}, removed{false}, removedDuringCall{false};
  vb::SetFileFaultHook([&](const char* step) {
    if (QByteArray(step) != "write" || entered.exchange(true)) return 0;
    while (!released) std::this_thread::yield();
    removedDuringCall = removed.load();
    return 0;
  });
  std::thread writer([&] { EXPECT_TRUE(vb::WriteFileAtomic(d + "/f.aml", "<ALBUM/>")); });
  while (!entered) std::this_thread::yield();
  std::thread remover([&] {
    vb::SetFileFaultHook({});
    removed = true;
  });
  // Time for a removal that does not wait to return; one that waits cannot.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  released = true;
  writer.join();
  remover.join();
  EXPECT_FALSE(removedDuringCall);
  EXPECT_TRUE(removed);
  EXPECT_EQ(testenv::ReadFile(d + "/f.aml"), "<ALBUM/>");
}

namespace {
constexpr char kSecondRunFolder[] = "ALBUM_TEST_SECOND_RUN_FOLDER";

// Another run of the program holds `folder` for the first time, as its open of an album
// there does (it looks for the leftovers of stopped writes); its exit code says whether it
// held it.
int HoldInAnotherRun(const QString& folder) {
  return testenv::RunAsAnotherRun("FsUtilSecondRun.DISABLED_HoldsTheFolder",
                                  {QString(kSecondRunFolder) + "=" + folder});
}

}  // namespace

// Run by the test below as another run of the program.
TEST(FsUtilSecondRun, DISABLED_HoldsTheFolder) {
  const QString folder = qEnvironmentVariable(kSecondRunFolder);
  ASSERT_FALSE(folder.isEmpty());
  const vb::HeldFolder held(folder, vb::HeldFolder::Link::kFollow);
  EXPECT_TRUE(held.IsOpen());
}

// A file being written stays its writer's until it has its name: another run that holds
// the folder for the first time in the moment between the file's making and its lock (the
// fault hook's "temp"), or between its close and its rename ("rename"), leaves it, and the
// write succeeds. Each of the writes that stage
// a file and rename it: the album file, a picture copied into the album's folder, a new
// picture written there.
TEST(FsUtil, AnotherRunsFirstHoldLeavesAFileBeingWritten) {
  const testenv::ScratchDir scratch("fssecondrun");
  const QString d = scratch.path(), source = d + "/source.jpg";
  testenv::WriteFile(source, "picture");
  struct Case {
    const char* what;
    std::function<bool(const QString& folder)> write;  // writes "x" in the folder
    const char* bytes;
  } cases[] = {
      {"the album file", [](const QString& f) { return vb::WriteFileAtomic(f + "/x", "<ALBUM/>"); },
       "<ALBUM/>"},
      {"a copy",
       [&](const QString& f) {
         const vb::HeldFolder held(f);
         return vb::CopyFileInto(source, held, "x", false);
       },
       "picture"},
      {"a new file",
       [](const QString& f) {
         const vb::HeldFolder held(f);
         return vb::WriteNewFile(held, "x", [](const vb::FileWriter& w) { return w("new", 3); }) ==
                vb::NewFile::kWritten;
       },
       "new"},
  };
  const auto endHook = qScopeGuard([] { vb::SetFileFaultHook({}); });
  int row = 0;
  for (const Case& c : cases)
    for (const char* at : {"temp", "rename"}) {
      SCOPED_TRACE(std::string(c.what) + " at " + at);
      const QString folder = d + "/album" + QString::number(++row);
      ASSERT_TRUE(QDir().mkpath(folder));
      const std::thread::id self = std::this_thread::get_id();
      int held = -2;
      vb::SetFileFaultHook([&](const char* step) {
        if (std::this_thread::get_id() == self && QByteArray(step) == at && held == -2)
          held = HoldInAnotherRun(folder);
        return 0;
      });
      EXPECT_TRUE(c.write(folder));
      vb::SetFileFaultHook({});
      EXPECT_EQ(held, 0);
      EXPECT_EQ(testenv::ReadFile(folder + "/x"), c.bytes);
      EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"x"});
    }
}
