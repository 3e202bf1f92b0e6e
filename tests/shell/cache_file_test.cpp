// The album's cache files (miniatures and reduced copies) are outside input: whatever
// another program left in their place (damaged, a link to a file of the user's, a named
// pipe, counts and lengths beyond the file, a flipped byte, two entries swapped), the
// album opens at once and every box shows its own picture, in the overview and in the
// page view; a link's target is never written. A picture replaced by another program
// with the same size and modification time shows as it is now.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTest>
#include <QtEndian>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "album/album_file.h"
#include "album/page_plan.h"
#include "common/detailed_picture.h"
#include "overview/miniatures.h"
#include "overview/overview_test_util.h"
#include "pageview/page_view.h"
#include "photo_album.h"
#include "platform/imaging/jpeg_codec.h"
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
  for (qsizetype at = tail - indexLength; at < tail;) {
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
  // An album of kPages pages of kBoxes boxes, each box a 1600 x 1200 picture of its own.
  void Write() { dir_ = phototest::WritePhotoAlbum("Caches", 10, kPages, kBoxes); }
  static QString Name(int p, int b) { return phototest::BoxPicture(p, b); }
  QString CacheFile(const char* name) const { return overview::FolderCacheFile(dir_, name); }
  void ClickTab(int index) {
    QTabBar* tabs = shell::MainWindow().TabStrip1Tabs;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    QCoreApplication::processEvents();
  }
  // Closes the album; its reduced copies made since the open are written by then.
  void Close() {
    ClickTab(0);
    shell::MainWindow().CloseOpenAlbum();
    imaging::Reduced().WaitSaved();
  }
  // Opens the album; the overview's miniatures and then the page view's boxes of every
  // page are as their files show them now.
  void ExpectEveryBoxAsItsFile() {
    ASSERT_TRUE(shell::OpenAlbumFile(dir_ + "Caches.aml"));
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
  QString dir_;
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
             Be32(1) + "n" + QByteArray(32, '\0') + Be64(16) + Be32(0x7FFFFFFF) + Be32(0);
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
      {"a flipped byte in an entry",
       [](const QString& f) {
         QByteArray b = testenv::ReadFile(f);
         for (const Record& r : Records(b)) b[qsizetype(r.offset + r.length / 2)] ^= 0x20;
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
  ASSERT_TRUE(shell::OpenAlbumFile(dir_ + "Caches.aml"));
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
  ASSERT_TRUE(shell::OpenAlbumFile(dir_ + "Caches.aml"));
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
