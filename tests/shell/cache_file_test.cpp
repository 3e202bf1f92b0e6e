// The album's cache files (miniatures and reduced copies) are outside input: whatever
// another program left in their place (damaged, a link to a file of the user's, a named
// pipe, counts and lengths beyond the file, a flipped byte, two entries swapped), the
// album opens at once and every box shows its own picture, in the overview and in the
// page view; a link's target is never written. A picture replaced by another program
// with the same size and modification time shows as it is now. A close writes what
// changed, and a file of copies lost to a kill or a damage is made again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTabBar>
#include <QTest>
#include <QtEndian>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "album/album_file.h"
#include "album/page_plan.h"
#include "common/crafted_cache_file.h"
#include "common/detailed_picture.h"
#include "overview/miniatures.h"
#include "overview/overview_test_util.h"
#include "pageview/page_view.h"
#include "photo_album.h"
#include "platform/fs_util.h"
#include "platform/imaging/cache_folder.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/picture_cache.h"
#include "platform/imaging/reduced_copies.h"
#include "platform/imaging/shown_pictures.h"
#include "platform/imaging/thumb_cache.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"
#include "shell/shown_main_window.h"

using namespace ovtest;

namespace {

constexpr int kPages = 3, kBoxes = 2;
constexpr qint64 kTrailer = 28;

using testenv::Be32;
using testenv::Be64;

// An index entry of a cache file: where its data's offset, length and check lie.
struct Record {
  qsizetype fields;  // position of the offset, length and CRC (16 bytes)
  quint64 offset;
  uint32_t length;
};
std::vector<Record> Records(const QByteArray& f) {
  const qsizetype tail = f.size() - kTrailer;
  const uint32_t indexLength = qFromBigEndian<uint32_t>(f.constData() + tail + 8);
  std::vector<Record> out;
  // The index's head (where the content it extends ends) comes before its records.
  for (qsizetype at = tail - indexLength + 8; at < tail;) {
    const uint32_t n = qFromBigEndian<uint32_t>(f.constData() + at);
    const qsizetype fields = at + 4 + n + 32;
    out.push_back({fields, qFromBigEndian<quint64>(f.constData() + fields),
                   qFromBigEndian<uint32_t>(f.constData() + fields + 8)});
    at = fields + 16;
  }
  return out;
}
// The file with its index's check made right again, as a careful forger would.
QByteArray Resealed(QByteArray f) {
  const qsizetype tail = f.size() - kTrailer;
  const uint32_t indexLength = qFromBigEndian<uint32_t>(f.constData() + tail + 8);
  const uint32_t crc = imaging::Crc32(f.constData() + tail - indexLength, indexLength);
  f.replace(tail + 16, 4, Be32(crc));
  return f;
}

class CacheFiles : public ShownMainWindow {
 protected:
  // An album of kPages pages of kBoxes boxes, each box a 1600 x 1200 picture of its own,
  // in a folder of that name (one that this process did not write into before, for a
  // test that needs one).
  void Write(const QString& name = "Caches") {
    name_ = name;
    dir_ = phototest::WritePhotoAlbum(name, 10, kPages, kBoxes);
  }
  static QString Name(int p, int b) { return phototest::BoxPicture(p, b); }
  QString CacheFile(const char* name) const { return overview::FolderCacheFile(dir_, name); }
  QString Album() const { return dir_ + name_ + ".aml"; }
  // The file of copies as read now (its entries' data not read).
  imaging::ThumbCache Copies() const {
    imaging::ThumbCache c;
    c.Read(CacheFile(overview::kReducedCacheName), imaging::kReducedCopyBound);
    return c;
  }
  // The temporary files that writes into the album's cache folder left there.
  QStringList Leftovers() const {
    return QDir(imaging::CacheFolderOf(dir_))
        .entryList({"*.album-studio-write-*"}, QDir::Files | QDir::Hidden | QDir::System);
  }
  // The page view of page 1 zoomed in: its boxes are drawn larger than their copies, and
  // their decodes become the copies.
  void ZoomIntoPageOne() {
    ClickTab(0);
    album::SetCurPage(1);
    ClickTab(1);
    QTest::mouseClick(pageview::Controls().cmdZoomIn, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  void ClickTab(int index) {
    QTabBar* tabs = shell::MainWindow().TabStrip1Tabs;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    QCoreApplication::processEvents();
  }
  // Closes the album; its reduced copies made since the open are written by then.
  void Close() {
    ClickTab(0);
    shell::MainWindow().CloseOpenAlbum();
    imaging::Pictures().WaitWritten();
  }
  // Opens the album; the overview's miniatures and then the page view's boxes of every
  // page are as their files show them now.
  void ExpectEveryBoxAsItsFile() {
    ASSERT_TRUE(shell::OpenAlbumFile(Album()));
    for (int p = 1; p <= kPages; ++p)
      for (int b = 1; b <= kBoxes; ++b) {
        SCOPED_TRACE(Name(p, b).toStdString());
        const QImage shown = M().picPage((p - 1) * album::PicSlots() + b).Picture();
        ASSERT_FALSE(shown.isNull());
        const QImage file =
            overview::MiniatureOf(imaging::LoadPicture(dir_ + Name(p, b), shown.size()), shown.size());
        ASSERT_EQ(file.size(), shown.size());
        EXPECT_LE(testenv::MeanChannelDifference(shown, file), 3);
      }
    album::SetCurPage(1);
    ClickTab(1);
    for (int p = 1; p <= kPages; ++p) {
      if (p > 1) {
        QTest::mouseClick(pageview::Controls().cmdNext, Qt::LeftButton);
        QCoreApplication::processEvents();
      }
      ASSERT_EQ(album::PageShownLarge(), p);
      for (int b = 1; b <= kBoxes; ++b) {
        SCOPED_TRACE(Name(p, b).toStdString() + " in the page view");
        const QImage shown = M().picPage((p - 1) * album::PicSlots() + b).Picture();
        ASSERT_FALSE(shown.isNull());
        const QImage file = imaging::LoadShownPicture(dir_ + Name(p, b), shown.size());
        ASSERT_EQ(file.size(), shown.size());
        EXPECT_LE(testenv::MeanChannelDifference(shown, file), 3);
      }
    }
  }
  QString dir_, name_;
};

}  // namespace

TEST_F(CacheFiles, WhateverLiesInTheirPlaceEveryBoxShowsItsOwnPicture) {
  Write();
  const QString notes = dir_ + "notes.txt";
  const QByteArray notesText = "my own notes\n";
  testenv::WriteFile(notes, notesText);
  struct Case {
    const char* what;
    std::function<void(const QString& file)> damage;
    bool rewritten;  // the cache file is written afresh after the open
  } cases[] = {
      {"damaged", [](const QString& f) { testenv::WriteFile(f, QByteArray(5000, '\xA7')); }, true},
      {"a link to a file of the user's",
       [&](const QString& f) {
         QFile::remove(f);
         ASSERT_TRUE(QFile::link(notes, f));
       },
       false},
      {"a named pipe",
       [](const QString& f) {
         QFile::remove(f);
         ASSERT_EQ(::mkfifo(QFile::encodeName(f).constData(), 0600), 0);
       },
       false},
      {"an entry count past the file",
       [](const QString& f) {
         QByteArray b = testenv::ReadFile(f);
         b.replace(b.size() - kTrailer + 12, 4, Be32(0xFFFFFFF0));
         testenv::WriteFile(f, b);
       },
       true},
      {"an entry of 2 GB over a sparse file",
       [](const QString& f) {
         const QByteArray head = testenv::ReadFile(f).left(16);
         const QByteArray index =
             Be64(0) + Be32(1) + "n" + QByteArray(32, '\0') + Be64(16) + Be32(0x7FFFFFFF) + Be32(0);
         const qint64 size = 2ll << 30;
         QFile::remove(f);
         QFile out(f);
         ASSERT_TRUE(out.open(QIODevice::WriteOnly));
         out.write(head);
         ASSERT_TRUE(out.resize(size - index.size() - kTrailer));
         ASSERT_TRUE(out.seek(size - index.size() - kTrailer));
         out.write(index + Be64(quint64(size - index.size() - kTrailer)) + Be32(uint32_t(index.size())) +
                   Be32(1) + Be32(imaging::Crc32(index.constData(), size_t(index.size()))) + "ASTHUMBS");
       },
       true},
      {"a chain of small indexes",
       [](const QString& f) { testenv::WriteChainOfSmallIndexes(f, testenv::ReadFile(f).left(16), 8 << 20); },
       true},
      {"a sparse file of a chain of large indexes",
       [](const QString& f) {
         ASSERT_TRUE(testenv::WriteSparseChainOfBigIndexes(f, testenv::ReadFile(f).left(16), 20, 32 << 20));
       },
       true},
      {"a flipped byte in an entry",
       [](const QString& f) {
         QByteArray b = testenv::ReadFile(f);
         for (const Record& r : Records(b)) b[qsizetype(r.offset + r.length / 2)] ^= 0x20;
         testenv::WriteFile(f, b);
       },
       true},
      {"a thousand false trailers after it",
       [](const QString& f) {
         // Each names an index of 1 MB ending where it begins, whose check fails: read
         // one by one, they would cost a GB.
         QByteArray b = testenv::ReadFile(f) + QByteArray(1 << 20, '\0');
         for (int k = 0; k < 1000; ++k) {
           const qint64 end = b.size() + kTrailer;
           b += Be64(quint64(end - kTrailer - (1 << 20))) + Be32(1 << 20) + Be32(0) + Be32(0xDEADBEEF) +
                "ASTHUMBS";
         }
         testenv::WriteFile(f, b);
       },
       true},
      {"two entries swapped",
       [](const QString& f) {
         QByteArray b = testenv::ReadFile(f);
         const std::vector<Record> r = Records(b);
         ASSERT_GE(r.size(), 2u);
         const QByteArray first = b.mid(r[0].fields, 16), second = b.mid(r[1].fields, 16);
         b.replace(r[0].fields, 16, second);
         b.replace(r[1].fields, 16, first);
         testenv::WriteFile(f, Resealed(b));
       },
       true},
  };
  // The first open writes the cache files the cases start from.
  ASSERT_TRUE(shell::OpenAlbumFile(Album()));
  Close();
  const QString files[] = {CacheFile(overview::kMiniatureCacheName), CacheFile(overview::kReducedCacheName)};
  for (const QString& f : files) ASSERT_TRUE(QFileInfo(f).isFile()) << f.toStdString();
  QHash<QString, QByteArray> sound;
  for (const QString& f : files) sound.insert(f, testenv::ReadFile(f));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString& f : files) {
      QFile::remove(f);
      testenv::WriteFile(f, sound[f]);
      c.damage(f);
    }
    ExpectEveryBoxAsItsFile();
    Close();
    EXPECT_EQ(testenv::ReadFile(notes), notesText);
    for (const QString& f : files) {
      const QFileInfo fi(f);
      EXPECT_EQ(fi.isFile() && !fi.isSymLink(), c.rewritten) << f.toStdString();
      if (c.rewritten) {
        imaging::ThumbCache read;
        EXPECT_TRUE(read.Read(f, f.endsWith(overview::kReducedCacheName) ? imaging::kReducedCopyBound
                                                                         : overview::kMiniatureCacheBound))
            << f.toStdString();
        EXPECT_EQ(read.Count(), kPages * kBoxes) << f.toStdString();
      }
    }
  }
}

// Another program writes a picture anew with the same size and modification time: the
// overview and the page view show the new picture, not the cached one.
TEST_F(CacheFiles, APictureReplacedWithTheSameSizeAndTimeShowsAsItIsNow) {
  Write();
  ASSERT_TRUE(shell::OpenAlbumFile(Album()));
  Close();
  const QString path = dir_ + Name(1, 1);
  const QByteArray old = testenv::ReadFile(path);
  QByteArray replaced = imaging::EncodeJpeg(testenv::PhotoLikePicture(1600, 1200, 77), 40);
  ASSERT_LT(replaced.size(), old.size());
  replaced.append(QByteArray(old.size() - replaced.size(), '\0'));  // after the picture's end
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));  // the same file, written over
    ASSERT_EQ(f.write(replaced), replaced.size());
  }
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
  struct stat after {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
  ASSERT_EQ(after.st_size, before.st_size);
  ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  ExpectEveryBoxAsItsFile();
}

namespace {

// What a child process (this test program run again: KilledWriter) is told.
constexpr char kKillAlbum[] = "ALBUM_STUDIO_TEST_KILL_ALBUM";
constexpr char kKillCache[] = "ALBUM_STUDIO_TEST_KILL_CACHE";
constexpr char kKillAt[] = "ALBUM_STUDIO_TEST_KILL_AT";

// Runs KilledWriter in a process of its own on the album with this process's cache
// folder; true when it was killed.
bool KilledWriting(const QString& album, const char* when) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kKillAlbum, album);
  env.insert(kKillCache, qEnvironmentVariable("XDG_CACHE_HOME"));
  env.insert(kKillAt, when);
  env.insert("TMPDIR", testenv::NewDir("killed-child"));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CacheFiles.KilledWriter"});
  return child.waitForFinished(60000) && child.exitStatus() == QProcess::CrashExit;
}

}  // namespace

// The child's part of the kill tests below (skipped when run alone): the album opens, and
// the process is killed at the second write off the window's thread into the file of
// copies: "open", of the first open's write (while its temporary file is there); "close",
// of the close's extension of it, after two copies were made larger.
TEST_F(CacheFiles, KilledWriter) {
  const QString album = qEnvironmentVariable(kKillAlbum);
  if (album.isEmpty()) GTEST_SKIP() << "a child of the kill tests";
  qputenv("XDG_CACHE_HOME", qgetenv(kKillCache));
  const QString cacheFolder = imaging::CacheFolderOf(QFileInfo(album).absolutePath());
  const bool atClose = qgetenv(kKillAt) == "close";
  const std::thread::id window = std::this_thread::get_id();
  std::atomic<int> writes{0};
  std::atomic<bool> closing{false};
  vb::SetFileFaultHook([&](const char* step) {
    if (QByteArray(step) != "write" || std::this_thread::get_id() == window) return 0;
    const bool intoCopies =
        atClose ? closing.load()
                : !QDir(cacheFolder)
                       .entryList({".reduced.dat.album-studio-write-*"}, QDir::Files | QDir::Hidden)
                       .isEmpty();
    if (intoCopies && ++writes == 2) ::raise(SIGKILL);
    return 0;
  });
  ASSERT_TRUE(shell::OpenAlbumFile(album));
  imaging::Pictures().WaitWritten();
  const QString folder = QFileInfo(album).absolutePath() + "/";
  for (const QString& name : {Name(1, 1), Name(2, 2)})
    imaging::LoadKeepingReduced(folder + name, {800, 600}, imaging::StampOf(folder + name),
                                imaging::Reduced().Generation(), true);
  closing = true;
  Close();
  ADD_FAILURE() << "not killed";
}

// Killed while the first open writes its file of copies: the next open makes the copies
// again and writes them, and the write's leftover goes when that open takes up the cache
// folder, also when that open first writes the folder's record of its album folder (a
// cache folder of an earlier version has none); the open after decodes nothing.
TEST_F(CacheFiles, AKillDuringTheFirstOpensWriteIsMadeGoodByTheNextOpen) {
  static int runs = 0;
  for (const bool recordKept : {true, false}) {
    SCOPED_TRACE(recordKept ? "its record kept" : "without its record");
    Write(QString("Killed%1").arg(++runs));
    ASSERT_TRUE(KilledWriting(Album(), "open"));
    EXPECT_TRUE(QFileInfo(CacheFile(overview::kMiniatureCacheName)).isFile());
    EXPECT_FALSE(QFileInfo::exists(CacheFile(overview::kReducedCacheName)));
    const QStringList left = Leftovers();
    ASSERT_EQ(left.size(), 1);
    const QString leftover = imaging::CacheFolderOf(dir_) + left[0];
    if (!recordKept) {
      ASSERT_TRUE(QFile::remove(imaging::CacheFolderOf(dir_) + "folder"));
    }
    const long long decodes = imaging::PictureFileDecodes();
    ASSERT_TRUE(shell::OpenAlbumFile(Album()));
    EXPECT_FALSE(QFileInfo::exists(leftover));  // the open's own write may be under way
    EXPECT_EQ(imaging::PictureFileDecodes() - decodes, kPages * kBoxes);
    Close();
    EXPECT_EQ(Copies().Count(), kPages * kBoxes);
    EXPECT_TRUE(Leftovers().isEmpty());
    const long long again = imaging::PictureFileDecodes();
    ASSERT_TRUE(shell::OpenAlbumFile(Album()));
    EXPECT_EQ(imaging::PictureFileDecodes(), again);
    Close();
    ExpectEveryBoxAsItsFile();
  }
}

// Killed while the close extends the file of copies: the file reads as it was before
// that close, every box shows its own picture, and the next write writes it whole.
TEST_F(CacheFiles, AKillDuringAClosesWriteLeavesTheFileAsItWas) {
  Write();
  ASSERT_TRUE(shell::OpenAlbumFile(Album()));
  Close();
  const QByteArray before = testenv::ReadFile(CacheFile(overview::kReducedCacheName));
  ASSERT_TRUE(KilledWriting(Album(), "close"));
  const QByteArray after = testenv::ReadFile(CacheFile(overview::kReducedCacheName));
  EXPECT_GT(after.size(), before.size());
  EXPECT_TRUE(after.startsWith(before));
  EXPECT_EQ(Copies().Count(), kPages * kBoxes);
  const long long decodes = imaging::PictureFileDecodes();
  ASSERT_TRUE(shell::OpenAlbumFile(Album()));
  EXPECT_EQ(imaging::PictureFileDecodes(), decodes);
  Close();
  ExpectEveryBoxAsItsFile();
  ZoomIntoPageOne();
  ASSERT_EQ(imaging::Reduced().Unwritten(), kBoxes);
  Close();
  EXPECT_FALSE(testenv::ReadFile(CacheFile(overview::kReducedCacheName)).startsWith(before));
  EXPECT_EQ(Copies().Count(), kPages * kBoxes);
}

// A file of copies that is missing or refused is made again by the next open, once: the
// open after decodes nothing. An album whose pictures make no copy (smaller than 1/8 of
// their files' decodes) is not decoded for them, and gets a file that holds none.
TEST_F(CacheFiles, AMissingOrRefusedFileOfCopiesIsMadeAgainOnce) {
  struct Case {
    const char* what;
    bool tiny;  // pictures that make no copy
    std::function<void(const QString& file)> damage;
  } cases[] = {
      {"missing", false, [](const QString& f) { QFile::remove(f); }},
      {"cut", false, [](const QString& f) { testenv::WriteFile(f, testenv::ReadFile(f).chopped(3)); }},
      {"a bad index", false,
       [](const QString& f) {
         QByteArray b = testenv::ReadFile(f);
         b[b.size() - kTrailer - 5] = char(b[b.size() - kTrailer - 5] ^ 0x01);
         testenv::WriteFile(f, b);
       }},
      {"missing, of pictures that make no copy", true, [](const QString& f) { QFile::remove(f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write();
    if (c.tiny)
      for (int p = 1; p <= kPages; ++p)
        for (int b = 1; b <= kBoxes; ++b) QImage(40, 30, QImage::Format_RGB32).save(dir_ + Name(p, b), "PNG");
    ASSERT_TRUE(shell::OpenAlbumFile(Album()));
    Close();
    c.damage(CacheFile(overview::kReducedCacheName));
    const long long decodes = imaging::PictureFileDecodes();
    ASSERT_TRUE(shell::OpenAlbumFile(Album()));
    EXPECT_EQ(imaging::PictureFileDecodes() - decodes, c.tiny ? 0 : kPages * kBoxes);
    Close();
    EXPECT_EQ(Copies().Count(), c.tiny ? 0 : kPages * kBoxes);
    EXPECT_TRUE(QFileInfo(CacheFile(overview::kReducedCacheName)).isFile());
    const long long again = imaging::PictureFileDecodes();
    ASSERT_TRUE(shell::OpenAlbumFile(Album()));
    EXPECT_EQ(imaging::PictureFileDecodes(), again);
    Close();
  }
}

// A close after a few copies were made larger adds them, with a new index, to the file of
// copies it read: the file's bytes stay as they were, and it grows by no more. Cut or
// flipped at any entry of that addition, it reads as before it or right: every box
// shows its own picture.
TEST_F(CacheFiles, ACloseAddsTheCopiesItMadeAndADamagedAdditionIsReadRight) {
  Write();
  ASSERT_TRUE(shell::OpenAlbumFile(Album()));
  Close();
  const QString file = CacheFile(overview::kReducedCacheName);
  const QByteArray before = testenv::ReadFile(file);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
  const ino_t inode = st.st_ino;
  ASSERT_TRUE(shell::OpenAlbumFile(Album()));
  ZoomIntoPageOne();
  ASSERT_EQ(imaging::Reduced().Unwritten(), kBoxes);
  Close();
  const QByteArray after = testenv::ReadFile(file);
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
  EXPECT_EQ(st.st_ino, inode);
  ASSERT_TRUE(after.startsWith(before));
  const imaging::ThumbCache copies = Copies();
  qint64 made = 0;
  for (int b = 1; b <= kBoxes; ++b) made += copies.DataLength(Name(1, b));
  const qint64 index = qFromBigEndian<uint32_t>(after.constData() + after.size() - kTrailer + 8);
  EXPECT_EQ(after.size() - before.size(), made + index + kTrailer);
  // Each entry the close added, cut in its middle and flipped there; the new index.
  std::vector<Record> added;
  for (const Record& r : Records(after))
    if (qint64(r.offset) >= before.size()) added.push_back(r);
  ASSERT_EQ(added.size(), size_t(kBoxes));
  struct Damage {
    std::string what;
    QByteArray bytes;
  };
  std::vector<Damage> damages;
  for (const Record& r : added) {
    const qsizetype middle = qsizetype(r.offset + r.length / 2);
    damages.push_back({"cut in an entry at " + std::to_string(middle), after.left(middle)});
    QByteArray flipped = after;
    flipped[middle] = char(flipped[middle] ^ 0x20);
    damages.push_back({"flipped in an entry at " + std::to_string(middle), flipped});
  }
  damages.push_back({"cut in the index", after.left(after.size() - kTrailer - index / 2)});
  QByteArray badIndex = after;
  badIndex[after.size() - kTrailer - index / 2] ^= 0x04;
  damages.push_back({"flipped in the index", badIndex});
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    QFile::remove(file);
    testenv::WriteFile(file, d.bytes);
    ExpectEveryBoxAsItsFile();
    Close();
  }
}

// A file of copies that lacks copies of the album's pictures as they are now (the open
// after two pictures changed stopped between its writes of the miniatures and of the
// copies) is made whole by the next open: it decodes those two pictures alone, though
// their miniatures are kept, and the open after decodes nothing.
TEST_F(CacheFiles, CopiesTheFileOfCopiesLacksAreMadeByTheNextOpen) {
  Write();
  ASSERT_TRUE(shell::OpenAlbumFile(Album()));
  Close();
  const QString file = CacheFile(overview::kReducedCacheName);
  const QByteArray lacking = testenv::ReadFile(file);
  const QStringList changed{Name(1, 2), Name(3, 1)};
  for (const QString& name : changed)
    ASSERT_TRUE(
        imaging::SaveJpeg(testenv::PhotoLikePicture(1600, 1200, 77 + int(name.size())), dir_ + name, 90));
  ASSERT_TRUE(shell::OpenAlbumFile(Album()));
  Close();
  // As the stop left it: the miniatures of the changed pictures kept, their copies not.
  QFile::remove(file);
  testenv::WriteFile(file, lacking);
  const long long decodes = imaging::PictureFileDecodes();
  ASSERT_TRUE(shell::OpenAlbumFile(Album()));
  EXPECT_EQ(imaging::PictureFileDecodes() - decodes, changed.size());
  Close();
  const imaging::ThumbCache copies = Copies();
  EXPECT_EQ(copies.Count(), kPages * kBoxes);
  for (const QString& name : changed) EXPECT_TRUE(copies.Holds(name, imaging::StampOf(dir_ + name)));
  const long long again = imaging::PictureFileDecodes();
  ASSERT_TRUE(shell::OpenAlbumFile(Album()));
  EXPECT_EQ(imaging::PictureFileDecodes(), again);
  Close();
  ExpectEveryBoxAsItsFile();
}

// Another instance of the program fills its album list, which sweeps the cache folders of
// the albums it does not list, while this one opens an album from outside the albums
// folder for the first time (the sweep runs at the open's first write into the album's
// cache folder: that of its record). The new cache folder is never met without its
// record: it stays, and the open stores every copy it makes in it, however little memory
// the copies may take meanwhile.
TEST_F(CacheFiles, AnotherInstancesSweepDuringAFirstOpenLeavesItsCacheFolder) {
  Write("Elsewhere");
  imaging::Pictures().SetBudget(1);
  const QString id = QDir(imaging::CacheFolderOf(dir_)).dirName();
  std::atomic<bool> swept{false};
  vb::SetFileFaultHook([&](const char* step) {
    // The cache folder (or the one being made for it) is there: its record is written.
    if (QByteArray(step) == "write" && !swept &&
        !QDir(imaging::CacheRoot()).entryList({id + "*"}, QDir::Dirs | QDir::Hidden).isEmpty() &&
        !swept.exchange(true))
      imaging::SweepCacheFolders({}, QString());
    return 0;
  });
  const bool opened = shell::OpenAlbumFile(Album());
  Close();
  vb::SetFileFaultHook({});
  imaging::Pictures().SetBudget(imaging::kPicturesBudget);
  ASSERT_TRUE(opened);
  EXPECT_TRUE(swept);
  EXPECT_EQ(testenv::ReadFile(imaging::CacheFolderOf(dir_) + "folder"),
            QFile::encodeName(QDir(dir_).canonicalPath() + "/"));
  EXPECT_EQ(Copies().Count(), kPages * kBoxes);
  const long long decodes = imaging::PictureFileDecodes();
  ASSERT_TRUE(shell::OpenAlbumFile(Album()));
  EXPECT_EQ(imaging::PictureFileDecodes(), decodes);
  Close();
}

// The album's folder lies where the file system refuses the rename that never replaces
// (EINVAL: FUSE without it, some network mounts; the fault hook answers so at each such
// rename). Its first open still makes its cache folder, put in place with its record in
// it, and stores what it made there: the next open decodes nothing.
TEST_F(CacheFiles, WhereTheRenameThatNeverReplacesIsRefusedTheCacheFolderIsMadeAllTheSame) {
  static int run = 0;  // a folder of its own at each run: its cache folder is not there yet
  Write("NoReplace" + QString::number(++run));
  const QString cache = imaging::CacheFolderOf(dir_), id = QDir(cache).dirName();
  const QByteArray record = QFile::encodeName(QDir(dir_).canonicalPath() + "/");
  ASSERT_FALSE(QFileInfo::exists(cache));
  int refused = 0;
  QByteArray recordBeforeTheName;
  vb::SetFileFaultHook([&](const char* step) {
    if (QByteArray(step) != "noreplace") return 0;
    // The folder being made holds its record before it takes its name.
    if (!QFileInfo::exists(cache))
      for (const QString& making :
           QDir(imaging::CacheRoot()).entryList({id + ".new-*"}, QDir::Dirs | QDir::Hidden))
        recordBeforeTheName = testenv::ReadFile(imaging::CacheRoot() + "/" + making + "/folder");
    ++refused;
    return EINVAL;
  });
  const bool opened = shell::OpenAlbumFile(Album());
  Close();
  vb::SetFileFaultHook({});
  ASSERT_TRUE(opened);
  EXPECT_GE(refused, 1);
  EXPECT_EQ(recordBeforeTheName, record);
  EXPECT_EQ(testenv::ReadFile(cache + "folder"), record);
  EXPECT_EQ(QDir(imaging::CacheRoot()).entryList({id + "*"}, QDir::Dirs | QDir::Hidden), QStringList{id});
  EXPECT_EQ(Copies().Count(), kPages * kBoxes);
  const long long decodes = imaging::PictureFileDecodes();
  ASSERT_TRUE(shell::OpenAlbumFile(Album()));
  EXPECT_EQ(imaging::PictureFileDecodes(), decodes);
  Close();
}
