// The album folders' cache folders: made whole on any file system, and swept off the
// window's thread without holding the program's end.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "common/test_env.h"
#include "platform/fs_util.h"
#include "platform/imaging/cache_folder.h"
#include "platform/imaging/picture_cache.h"

namespace {

// What lies at a path, as the listing shows it: "" nothing, "link", "file:<bytes>", or
// "folder:<its names>".
QString Entry(const QString& path) {
  const QFileInfo fi(path);
  if (fi.isSymLink()) return "link";
  if (fi.isDir()) return "folder:" + QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(",");
  if (fi.exists()) return "file:" + QString::fromUtf8(testenv::ReadFile(path));
  return "";
}

}  // namespace

// A rename that never replaces, by the kernel's flag and where the file system refuses
// the flag (EINVAL, as the fault hook answers it): a file or a folder takes a free name,
// and nothing that holds anything is ever replaced, whichever road is taken. Only an
// empty folder may be taken by a folder without the flag.
TEST(RenameNoReplace, NeverReplacesWhatHoldsAnythingWithOrWithoutTheFlag) {
  struct Case {
    const char* what;
    bool folder;         // the entry renamed is a folder holding a record, else a file
    const char* target;  // what lies at the name: "", "file", "link", "folder", "empty"
    bool renamed;        // by the flag
    bool renamedWithout;
  };
  const std::vector<Case> cases = {
      {"a file to a free name", false, "", true, true},
      {"a file onto a file", false, "file", false, false},
      {"a file onto a link", false, "link", false, false},
      {"a file onto a folder", false, "folder", false, false},
      {"a folder to a free name", true, "", true, true},
      {"a folder onto a file", true, "file", false, false},
      {"a folder onto a link to a folder", true, "link", false, false},
      {"a folder onto a folder that holds a file", true, "folder", false, false},
      {"a folder onto an empty folder", true, "empty", false, true},
  };
  for (const bool refused : {false, true}) {
    int asked = 0;
    if (refused)
      vb::SetFileFaultHook(
          [&](const char* step) { return QByteArray(step) == "noreplace" ? (++asked, EINVAL) : 0; });
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (refused ? ", the flag refused" : ", by the flag"));
      const testenv::ScratchDir scratch("noreplace"), user("named");
      const QString d = scratch.path(), from = d + "/from", to = d + "/to", named = user.path();
      testenv::WriteFile(named + "/mine.txt", "the user's");
      if (c.folder) {
        testenv::WriteFile(from + "/folder", "record");
      } else {
        testenv::WriteFile(from, "new");
      }
      const QByteArray target(c.target);
      if (target == "file") testenv::WriteFile(to, "old");
      if (target == "link") {
        ASSERT_TRUE(QFile::link(named, to));
      }
      if (target == "folder") testenv::WriteFile(to + "/kept.txt", "old");
      if (target == "empty") {
        ASSERT_TRUE(QDir().mkpath(to));
      }
      const QString was = Entry(to), moving = Entry(from);
      const int dir = ::open(QFile::encodeName(d).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      ASSERT_GE(dir, 0);
      const bool renamed = vb::RenameNoReplaceAt(dir, "from", "to");
      ::close(dir);
      const bool expected = refused ? c.renamedWithout : c.renamed;
      EXPECT_EQ(renamed, expected);
      EXPECT_EQ(Entry(to), expected ? moving : was);
      EXPECT_EQ(Entry(from), expected ? QString() : moving);
      EXPECT_EQ(Entry(named + "/mine.txt"), "file:the user's");
    }
    vb::SetFileFaultHook({});
    EXPECT_EQ(asked, refused ? int(cases.size()) : 0);
  }
}

// The program's end begins while a sweep of stale cache folders is under way: the sweep
// stops at its next folder, so that the end waits for one folder, not for them all, and
// the next sweep (the album list filled again) takes the rest.
TEST(CacheFolderSweep, TheEndStopsASweepUnderWayAtItsNextFolder) {
  constexpr int kStale = 5;
  imaging::PictureCache cache;
  cache.SweepCacheFolders({});  // what earlier cases left
  cache.WaitSwept();
  // Cache folders of album folders gone.
  const QString root = imaging::CacheRoot() + "/";
  QStringList stale;
  for (int k = 0; k < kStale; ++k) {
    stale << QString(40, QChar('a' + k));
    testenv::WriteFile(root + stale.last() + "/folder", "/gone/" + QByteArray::number(k) + "/");
  }
  auto left = [&] {
    int n = 0;
    for (const QString& s : std::as_const(stale)) n += QFileInfo::exists(root + s);
    return n;
  };
  ASSERT_EQ(left(), kStale);

  // The sweep is held at its first removal (the open of the folder it removes) until the
  // end has begun.
  const std::thread::id main = std::this_thread::get_id();
  std::mutex m;
  std::condition_variable met;
  bool atFirst = false;
  std::atomic<int> removals{0};
  std::atomic<bool> heldTooLong{false};
  vb::SetFileFaultHook([&](const char* step) {
    if (std::this_thread::get_id() == main || QByteArray(step) != "open" || ++removals > 1) return 0;
    {
      std::lock_guard<std::mutex> hold(m);
      atFirst = true;
    }
    met.notify_all();
    // (A guard against a hang should the end never begin.)
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!cache.Ending())
      if (std::chrono::steady_clock::now() > until) {
        heldTooLong = true;
        break;
      } else {
        std::this_thread::yield();
      }
    return 0;
  });
  cache.SweepCacheFolders({});
  {
    std::unique_lock<std::mutex> hold(m);
    met.wait(hold, [&] { return atFirst; });
  }
  std::thread ending([&] { cache.End(); });
  ending.join();
  EXPECT_FALSE(heldTooLong);
  EXPECT_EQ(removals, 1);
  EXPECT_EQ(left(), kStale - 1);
  EXPECT_FALSE(cache.Ending());

  // The next sweep takes the rest.
  cache.SweepCacheFolders({});
  cache.WaitSwept();
  vb::SetFileFaultHook({});
  EXPECT_EQ(removals, kStale);
  EXPECT_EQ(left(), 0);
}
