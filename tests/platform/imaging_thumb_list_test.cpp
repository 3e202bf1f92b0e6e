#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include <unistd.h>

#include "common/crafted_cache_file.h"
#include "common/crafted_jpeg.h"
#include "common/exif_fixture.h"
#include "common/test_env.h"
#include "platform/imaging/cls_resolution.h"
#include "platform/imaging/exif_orientation.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/thumb_cache.h"
#include "platform/imaging/thumb_list.h"

using namespace imaging;

namespace {

void MakePicture(const QString& path, QColor colour, QSize size = QSize(320, 240)) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(colour);
  ASSERT_TRUE(img.save(path)) << path.toStdString();
}

void SetTime(const QString& path, const QDateTime& t) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
}

// A folder of pictures of every kind, plus files and a folder the list leaves out.
QString PictureFolder(const QString& name) {
  const QString dir = testenv::NewDir(name);
  MakePicture(dir + "/b.jpg", Qt::red);
  MakePicture(dir + "/A.png", Qt::green);
  MakePicture(dir + "/c.bmp", Qt::blue);
  MakePicture(dir + "/d.JPEG", Qt::yellow, QSize(3000, 2000));
  testenv::CopyFixture("browser/marked.gif", dir + "/e.gif");
  testenv::WriteFile(dir + "/notes.txt", "text");
  MakePicture(dir + "/.hidden.jpg", Qt::white);
  QDir(dir).mkdir("sub.jpg");
  MakePicture(dir + "/sub.jpg/inner.jpg", Qt::black);
  return dir;
}

// The events of a list whose clock moves on by the progress pace at every look, as when
// each thumbnail takes that long: the progress event comes for every thumbnail.
struct Recorder {
  QList<int> info, progress;
  QStringList names;
  explicit Recorder(ThumbList& list) {
    list.SetProgressClock([t = int64_t(0)]() mutable { return t += kProgressPaceMs; });
    QObject::connect(&list, &ThumbList::ThumbInfo, [this](const QString&, const QString& file, int i, int) {
      info << i;
      names << file;
    });
    QObject::connect(&list, &ThumbList::Progress,
                     [this](const QString&, const QString&, int v) { progress << v; });
  }
};

using testenv::Be32;
using testenv::Be64;

bool Near(QRgb c, QColor want) {
  return std::abs(qRed(c) - want.red()) < 40 && std::abs(qGreen(c) - want.green()) < 40 &&
         std::abs(qBlue(c) - want.blue()) < 40;
}

void Load(ThumbList& list, const QString& dir) {
  list.SetFolder(dir);
  list.SetCacheFile(dir + "/thumbnail.dat");
  list.ReadFolder();
  list.MakeThumbs();
}

// The list shown as a grid of 3 by 3 thumbnails, loaded with the folder.
void ShowGrid(ThumbList& list, const QString& dir) {
  list.resize(300, 300);
  list.SetColumns(3);
  list.SetRows(3);
  list.show();
  Load(list, dir);
}

}  // namespace

TEST(ThumbList, ShowsThePictureFilesWithEventsInOrder) {
  const QString dir = PictureFolder("show");
  ThumbList list;
  Recorder rec(list);
  int lastCount = 0;
  QObject::connect(&list, &ThumbList::ThumbInfo, [&](const QString& folder, const QString&, int, int count) {
    EXPECT_EQ(folder, dir);
    lastCount = count;
  });
  Load(list, dir);
  const QStringList expected{"A.png", "b.jpg", "c.bmp", "d.JPEG", "e.gif"};
  EXPECT_EQ(rec.names, expected);
  EXPECT_EQ(rec.info, (QList<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(rec.progress, (QList<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(lastCount, 5);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_TRUE(list.HasThumbnail(i)) << i;
    EXPECT_EQ(list.FileAt(i), expected[i - 1]);
  }
  EXPECT_EQ(list.FileAt(6), "");
  list.SetCurrentIndex(4);
  EXPECT_EQ(list.CurrentFile(), "d.JPEG");
}

// Progress is told as often as the eye can follow, not per thumbnail: a folder loaded
// within the pace tells it once, at the end; another event comes once the pace passed.
TEST(ThumbList, ProgressComesAtItsPaceAndAtTheEnd) {
  const QString dir = PictureFolder("pace");
  ThumbList list;
  QList<int> progress;
  QObject::connect(&list, &ThumbList::Progress,
                   [&](const QString&, const QString&, int v) { progress << v; });
  int64_t now = 0;
  int passesAt = 0;  // the thumbnail whose description takes the pace, 0: none
  QObject::connect(&list, &ThumbList::ThumbInfo, [&](const QString&, const QString&, int index, int) {
    if (index == passesAt) now += kProgressPaceMs;
  });
  list.SetProgressClock([&] { return now; });
  Load(list, dir);
  EXPECT_EQ(progress, QList<int>{5});
  progress.clear();
  passesAt = 2;
  Load(list, dir);
  EXPECT_EQ(progress, (QList<int>{2, 5}));
}

// Each thumbnail keeps the size its picture's header gives (as shown) while the picture's
// file stays as the list found it; a cache file keeps it with the thumbnail, under the
// thumbnail's check, and an older cache file without it still serves its thumbnails.
TEST(ThumbList, KeepsEachPicturesHeaderSizeWithItsThumbnail) {
  const QString dir = testenv::NewDir("kept_header");
  QDir(dir).removeRecursively();
  QDir().mkpath(dir);
  MakePicture(dir + "/a.jpg", Qt::red, QSize(320, 240));
  QImage upright(QSize(120, 160), QImage::Format_RGB32);
  upright.fill(Qt::green);
  testenv::WriteFile(dir + "/b.jpg", testenv::WithOrientation(EncodeJpeg(upright, 85), 6, false));
  MakePicture(dir + "/c.png", Qt::blue, QSize(300, 200));
  testenv::WriteFile(dir + "/d.jpg", "no picture");
  const QList<QSize> headers = {{320, 240}, {160, 120}, {300, 200}, {0, 0}};
  const auto kept = [&](const ThumbList& list) {
    QList<QSize> sizes;
    for (int i = 1; i <= list.Count(); ++i)
      sizes << list.KeptHeaderSize(i, StampOf(dir + "/" + list.FileAt(i)));
    return sizes;
  };
  const QString cacheFile = dir + "/thumbnail.dat";
  {
    ThumbList list;
    Load(list, dir);
    EXPECT_EQ(kept(list), headers);
    ASSERT_TRUE(list.WriteCache());
  }
  // An older cache file: thumbnails without the size. They serve; the sizes are read.
  QHash<QString, ThumbCacheEntry> older;
  for (const char* name : {"a.jpg", "b.jpg", "c.png"}) {
    ThumbCacheEntry e = StampOf(dir + "/" + name);
    e.jpeg = EncodeJpeg(MakeThumbnail(dir + "/" + name, kThumbBox), 85);
    older.insert(name, e);
  }
  testenv::WriteFile(cacheFile, ThumbCache::Encode(older, kThumbBox));
  {
    ThumbList list;
    Load(list, dir);
    EXPECT_EQ(list.LastDecoded(), QStringList{"d.jpg"});
    EXPECT_EQ(kept(list), headers);
  }
  // A kept size is taken from the cache file while its entry passes its check; a damaged
  // one fails the check, and its thumbnail and size are made anew.
  older["a.jpg"].jpeg =
      WithJpegAppSegment(older["a.jpg"].jpeg, 0xEF, "ASHEADER", testenv::Be32(7) + testenv::Be32(5));
  QByteArray file = ThumbCache::Encode(older, kThumbBox);
  testenv::WriteFile(cacheFile, file);
  {
    ThumbList list;
    Load(list, dir);
    EXPECT_EQ(list.LastDecoded(), QStringList{"d.jpg"});
    EXPECT_EQ(list.KeptHeaderSize(1, StampOf(dir + "/a.jpg")), QSize(7, 5));
  }
  const qsizetype at = file.indexOf("ASHEADER");
  ASSERT_GT(at, 0);
  file[at + 8 + 3] = char(70);  // a width of 70
  testenv::WriteFile(cacheFile, file);
  {
    ThumbList list;
    Load(list, dir);
    EXPECT_EQ(list.LastDecoded(), QStringList({"a.jpg", "d.jpg"}));
    EXPECT_EQ(kept(list), headers);
    // A picture changed after the list read the folder has no size kept for it.
    MakePicture(dir + "/a.jpg", Qt::red, QSize(200, 100));
    EXPECT_FALSE(list.KeptHeaderSize(1, StampOf(dir + "/a.jpg")).isValid());
    EXPECT_EQ(list.KeptHeaderSize(2, StampOf(dir + "/b.jpg")), QSize(160, 120));
  }
  QDir(dir).removeRecursively();
}

TEST(ThumbList, CacheFileRedecodesOnlyChangedAndAddedPictures) {
  const QString dir = PictureFolder("cache");
  {
    ThumbList list;
    Load(list, dir);
    EXPECT_EQ(list.LastDecoded().size(), 5);
    ASSERT_TRUE(list.WriteCache());
  }
  ASSERT_TRUE(QFile::exists(dir + "/thumbnail.dat"));
  {
    ThumbList list;
    Load(list, dir);
    EXPECT_TRUE(list.LastDecoded().isEmpty());
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(list.HasThumbnail(i));
  }
  // Touch one picture, rewrite another, add one and remove one.
  SetTime(dir + "/b.jpg", QDateTime::currentDateTimeUtc().addSecs(60));
  MakePicture(dir + "/c.bmp", Qt::cyan, QSize(100, 100));
  MakePicture(dir + "/f.jpg", Qt::magenta);
  QFile::remove(dir + "/A.png");
  ThumbList list;
  Load(list, dir);
  EXPECT_EQ(list.LastDecoded(), (QStringList{"b.jpg", "c.bmp", "f.jpg"}));
  ASSERT_TRUE(list.WriteCache());
  ThumbCache cache;
  ASSERT_TRUE(cache.Read(dir + "/thumbnail.dat", kThumbBox));
  EXPECT_EQ(cache.Count(), 5);  // the removed picture is gone from the file
  EXPECT_FALSE(cache.Find("d.JPEG", StampOf(dir + "/d.JPEG")).isEmpty());
  EXPECT_FALSE(cache.Holds("A.png", StampOf(dir + "/A.png")));
}

TEST(ThumbList, UnreadablePictureIsListedWithoutThumbnailAndTriedAgain) {
  const QString dir = testenv::NewDir("unreadable");
  testenv::WriteFile(dir + "/a.jpg", QByteArray("\xFF\xD8\xFF\xE0 not really", 16));
  MakePicture(dir + "/b.png", Qt::red);
  ThumbList list;
  Load(list, dir);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_FALSE(list.HasThumbnail(1));
  EXPECT_TRUE(list.HasThumbnail(2));
  ASSERT_TRUE(list.WriteCache());
  ThumbList again;
  Load(again, dir);
  EXPECT_EQ(again.LastDecoded(), QStringList({"a.jpg"}));
}

// A picture whose data ends early or is damaged, in any format the list offers, is
// listed without a thumbnail: none is made from its grey or black rest.
TEST(ThumbList, DamagedPicturesGetNoThumbnail) {
  const QString dir = testenv::NewDir("damaged-thumbs");
  const std::vector<testenv::DamagedPicture> damaged = testenv::DamagedPictures();
  for (const testenv::DamagedPicture& d : damaged) testenv::WriteFile(dir + "/" + d.file, d.data);
  MakePicture(dir + "/z.png", Qt::red);
  ThumbList list;
  Load(list, dir);
  ASSERT_EQ(list.Count(), int(damaged.size()) + 1);
  for (int i = 1; i <= list.Count(); ++i)
    EXPECT_EQ(list.HasThumbnail(i), list.FileAt(i) == "z.png") << list.FileAt(i).toStdString();
}

TEST(ThumbList, DamagedOrForeignCacheFileIsIgnored) {
  const QString dir = PictureFolder("damaged");
  {
    ThumbList list;
    Load(list, dir);
    ASSERT_TRUE(list.WriteCache());
  }
  const QByteArray good = testenv::ReadFile(dir + "/thumbnail.dat");
  // The trailer: index offset, index length, entry count, index CRC, mark.
  const qsizetype tail = good.size() - 28;
  const uint32_t indexLength = qFromBigEndian<uint32_t>(good.constData() + tail + 8);
  const QByteArray index = good.mid(tail - indexLength, indexLength);
  auto withTrailer = [&](const QByteArray& body, const QByteArray& idx, uint32_t count) {
    return body + idx + Be64(quint64(body.size())) + Be32(uint32_t(idx.size())) + Be32(count) +
           Be32(Crc32(idx.constData(), size_t(idx.size()))) + "ASTHUMBS";
  };
  const QByteArray body = good.left(tail - indexLength);
  // One entry "n" claiming `length` bytes at offset 16, its index sound.
  auto claiming = [&](uint32_t length) {
    const QByteArray idx = Be32(1) + "n" + QByteArray(32, '\0') + Be64(16) + Be32(length) + Be32(0);
    return withTrailer(body, idx, 1);
  };
  QImage one(8, 8, QImage::Format_RGB32);
  one.fill(Qt::red);
  QByteArray flipped = good;
  flipped[tail - indexLength + 2] = char(flipped[tail - indexLength + 2] ^ 0x10);
  // A file without the cache's mark is not the program's: it is read as no cache and
  // left as it is; a damaged cache file is written afresh. Bytes after a complete content
  // are what a write that extends the file leaves when it is stopped: the content is read.
  struct Case {
    const char* name;
    QByteArray bytes;
    bool ours;
    bool read = false;
  } cases[] = {{"truncated", good.left(good.size() - 7), true},
               {"garbage", QByteArray(500, 'x'), false},
               {"empty", QByteArray(), false},
               {"trailing bytes", good + "zz", true, true},
               {"other thumbnail size",
                ThumbCache::Encode({{"b.jpg", {1, 2, 3, 4, EncodeJpeg(one, 80)}}}, kThumbBox / 2), true},
               {"index damaged", flipped, true},
               // Counts and lengths beyond what the file holds.
               {"entry count", withTrailer(body, index, 0xFFFFFFFF), true},
               {"index length", good.left(tail + 8) + Be32(0x7FFFFFFF) + good.mid(tail + 12), true},
               {"name length", withTrailer(body, Be32(0x7FFFFFFF) + QByteArray(60, 'n'), 1), true},
               {"JPEG length", claiming(0xFFFFFF00), true},
               {"JPEG past the data", claiming(uint32_t(body.size())), true}};
  for (const auto& c : cases) {
    testenv::WriteFile(dir + "/thumbnail.dat", c.bytes);
    ThumbList list;
    Load(list, dir);
    EXPECT_EQ(list.LastDecoded().size(), c.read ? 0 : 5) << c.name;
    EXPECT_TRUE(list.HasThumbnail(5)) << c.name;
    EXPECT_EQ(list.WriteCache(), c.ours) << c.name;
    EXPECT_EQ(testenv::ReadFile(dir + "/thumbnail.dat"), c.ours && !c.read ? good : c.bytes) << c.name;
  }
}

// A thumbnail.dat of a chain of indexes that no write makes (a long chain of small ones,
// a sparse file of large ones) is refused: every picture is decoded, and the file, which
// carries the cache's mark, is written afresh.
TEST(ThumbList, ACacheFileOfAChainNoWriteMakesIsMadeAgain) {
  const QString dir = PictureFolder("chains"), file = dir + "/thumbnail.dat";
  {
    ThumbList list;
    Load(list, dir);
    ASSERT_TRUE(list.WriteCache());
  }
  const QByteArray good = testenv::ReadFile(file);
  struct Case {
    const char* what;
    std::function<bool()> make;
  } cases[] = {
      {"8 MB of chained indexes of 8 bytes",
       [&] {
         testenv::WriteChainOfSmallIndexes(file, good.left(16), 8 << 20);
         return true;
       }},
      {"a sparse file of 20 chained indexes of 32 MB",
       [&] { return testenv::WriteSparseChainOfBigIndexes(file, good.left(16), 20, 32 << 20); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.make());
    ThumbList list;
    Load(list, dir);
    EXPECT_EQ(list.LastDecoded().size(), 5);
    EXPECT_TRUE(list.HasThumbnail(5));
    EXPECT_TRUE(list.WriteCache());
    EXPECT_EQ(testenv::ReadFile(file), good);
  }
}

// A picture folder may be writable by others. While another thread swaps a link to a file
// of the user's in another folder in and out of the cache file's name, thousands of cache
// writes never write that file, nor leave anything in its folder.
TEST(ThumbList, CacheWritesNeverFollowALinkSwappedIntoTheirPlace) {
  const testenv::ScratchDir scratch("swapped"), scratchNotes("swappednotes");
  const QString dir = scratch.path(), notesDir = scratchNotes.path();
  const QString file = dir + "/thumbnail.dat", notes = notesDir + "/notes.txt";
  const QByteArray notesText = "my own notes\n";
  testenv::WriteFile(notes, notesText);
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  ThumbCache cache;
  cache.Put("b.jpg", {1, 2, 3, 4, EncodeJpeg(red, 80)});
  ASSERT_TRUE(cache.Write(file, kThumbBox));
  ASSERT_TRUE(QFile::copy(file, dir + "/.sound"));
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    const QByteArray name = QFile::encodeName(file), sound = QFile::encodeName(dir + "/.sound"),
                     spare = QFile::encodeName(dir + "/.spare"), link = QFile::encodeName(dir + "/.link"),
                     target = QFile::encodeName(notes);
    // The name holds by turns a cache file the program wrote and the link.
    while (!stop) {
      if (::symlink(target.constData(), link.constData()) == 0)
        (void)::rename(link.constData(), name.constData());
      if (::link(sound.constData(), spare.constData()) == 0)
        (void)::rename(spare.constData(), name.constData());
      std::this_thread::yield();
    }
  });
  int written = 0;
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < 20000 && clock.elapsed() < 5000; ++i) written += cache.Write(file, kThumbBox);
  stop = true;
  swapper.join();
  EXPECT_GT(written, 0);
  EXPECT_EQ(testenv::ReadFile(notes), notesText);
  EXPECT_EQ(QDir(notesDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"notes.txt"});
}

// A cache entry whose JPEG header claims a huge picture is never decoded: the
// thumbnail is made again from the picture and the entry replaced.
TEST(ThumbList, CachedThumbnailLargerThanAThumbnailIsMadeAgain) {
  const QString dir = testenv::NewDir("huge");
  MakePicture(dir + "/a.jpg", Qt::red);
  MakePicture(dir + "/b.jpg", Qt::blue);
  {
    ThumbList list;
    Load(list, dir);
    ASSERT_TRUE(list.WriteCache());
  }
  QImage small(16, 16, QImage::Format_RGB32);
  small.fill(Qt::blue);
  QByteArray huge = EncodeJpeg(small, 80);
  const qsizetype frame = huge.indexOf("\xFF\xC0");
  ASSERT_GT(frame, 0);
  huge.replace(frame + 5, 4, QByteArray("\x4E\x20\x4E\x20", 4));  // 20000 x 20000
  ASSERT_EQ(JpegSize(huge), QSize(20000, 20000));
  const ThumbCacheEntry b = StampOf(dir + "/b.jpg");
  ThumbCache crafted;
  ASSERT_TRUE(crafted.Read(dir + "/thumbnail.dat", kThumbBox));
  ThumbCacheEntry e = b;
  e.jpeg = huge;
  crafted.Put("b.jpg", e);
  ASSERT_TRUE(crafted.Write(dir + "/thumbnail.dat", kThumbBox));

  ThumbCache read;
  ASSERT_TRUE(read.Read(dir + "/thumbnail.dat", kThumbBox));
  EXPECT_TRUE(read.Holds("b.jpg", b));
  EXPECT_TRUE(read.Find("b.jpg", b).isEmpty());
  ThumbList list;
  Load(list, dir);
  EXPECT_EQ(list.LastDecoded(), QStringList({"b.jpg"}));
  EXPECT_TRUE(list.HasThumbnail(2));
  ASSERT_TRUE(list.WriteCache());
  ASSERT_TRUE(read.Read(dir + "/thumbnail.dat", kThumbBox));
  EXPECT_EQ(JpegSize(read.Find("b.jpg", b)), QSize(160, 120));
}

// A damaged cached thumbnail is left out without taking the good ones after it with
// it: the cache written from what was read reads back the same.
TEST(ThumbList, DamagedCachedThumbnailLeavesTheOthersReadable) {
  QImage small(12, 8, QImage::Format_RGB32);
  small.fill(Qt::red);
  const QByteArray good = EncodeJpeg(small, 80);
  QByteArray damaged = good;
  const qsizetype table = damaged.indexOf("\xFF\xC4");
  ASSERT_GT(table, 0);
  damaged[table + 4] = 0x7F;  // a Huffman table index out of range
  ASSERT_FALSE(JpegSize(damaged).isValid());
  EXPECT_EQ(JpegSize(good), QSize(12, 8));
  EXPECT_TRUE(DecodeJpeg(damaged, {}).isNull());
  EXPECT_EQ(DecodeJpeg(good, {}).size(), QSize(12, 8));

  QHash<QString, ThumbCacheEntry> entries{{"a.jpg", {1, 2, 3, 4, good}}, {"b.jpg", {5, 6, 7, 8, damaged}}};
  QHash<QString, ThumbCacheEntry> read;
  ASSERT_TRUE(ThumbCache::Decode(ThumbCache::Encode(entries, kThumbBox), kThumbBox, &read));
  ASSERT_EQ(read.keys(), QStringList({"a.jpg"}));
  QHash<QString, ThumbCacheEntry> again;
  ASSERT_TRUE(ThumbCache::Decode(ThumbCache::Encode(read, kThumbBox), kThumbBox, &again));
  ASSERT_EQ(again.keys(), QStringList({"a.jpg"}));
  EXPECT_EQ(again["a.jpg"].jpeg, good);
}

// Only a bounded number of thumbnails is kept decoded; one scrolled back into view
// is decoded again and shows its own picture.
TEST(ThumbList, DecodedThumbnailsStayBoundedAndShowAgainWhenScrolledBack) {
  const QString dir = testenv::NewDir("scroll");
  const int count = 300;
  auto colour = [&](int index) -> QColor {
    if (index == 1) return Qt::red;
    if (index == count) return Qt::magenta;
    return index % 2 ? Qt::blue : Qt::green;
  };
  for (int i = 1; i <= count; ++i)
    MakePicture(dir + QString("/p%1.png").arg(i, 3, 10, QChar('0')), colour(i), QSize(64, 64));
  ThumbList list;
  ShowGrid(list, dir);
  ASSERT_LT(list.DecodedLimit(), count);
  auto shows = [&](int index) {
    const QImage screen = list.viewport()->grab().toImage();
    return Near(screen.pixel(list.CellRect(index).center()), colour(index));
  };
  EXPECT_TRUE(shows(1) && shows(2) && shows(3));
  const int rowHeight = list.CellRect(4).top() - list.CellRect(1).top();
  for (int y = 0; y <= list.verticalScrollBar()->maximum(); y += rowHeight) {
    list.SetScrollPixels(y);
    list.viewport()->grab();
    EXPECT_LE(list.DecodedCount(), list.DecodedLimit());
  }
  list.SetScrollPixels(list.verticalScrollBar()->maximum());
  EXPECT_TRUE(shows(count) && shows(count - 1));
  list.SetScrollPixels(0);
  for (int i = 1; i <= 9; ++i) EXPECT_TRUE(shows(i)) << i;
  EXPECT_LE(list.DecodedCount(), list.DecodedLimit());
}

TEST(ThumbList, CancelStopsTheLoadingAndTheNextLoadRunsWhole) {
  const QString dir = PictureFolder("cancel");
  ThumbList list;
  Recorder rec(list);
  QObject::connect(&list, &ThumbList::Progress, [&](const QString&, const QString&, int v) {
    if (v == 2) list.SetCancel(true);
  });
  Load(list, dir);
  EXPECT_EQ(rec.progress, (QList<int>{1, 2}));
  EXPECT_EQ(list.Count(), 2);
  ASSERT_TRUE(list.WriteCache());
  // The flag is left set by the program; the next folder loads entirely.
  QObject::disconnect(&list, &ThumbList::Progress, nullptr, nullptr);
  Load(list, dir);
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.LastDecoded().size(), 3);  // the two made before the cancel came from the cache
  ASSERT_TRUE(list.WriteCache());

  // A cancel while loading from the cache loses none of its thumbnails.
  QObject::connect(&list, &ThumbList::Progress, [&](const QString&, const QString&, int v) {
    if (v == 1) list.SetCancel(true);
  });
  Load(list, dir);
  EXPECT_EQ(list.Count(), 1);
  ASSERT_TRUE(list.WriteCache());
  QObject::disconnect(&list, &ThumbList::Progress, nullptr, nullptr);
  Load(list, dir);
  EXPECT_EQ(list.Count(), 5);
  EXPECT_TRUE(list.LastDecoded().isEmpty());
}

TEST(ThumbList, SortByNameOrDate) {
  const QString dir = testenv::NewDir("sort");
  const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-3);
  const char* names[] = {"b.jpg", "a.jpg", "C.jpg"};
  const int ageSecs[] = {10, 30, 20};
  for (int i = 0; i < 3; ++i) {
    MakePicture(dir + "/" + names[i], Qt::gray, QSize(20, 20));
    SetTime(dir + "/" + names[i], base.addSecs(ageSecs[i]));
  }
  ThumbList list;
  list.SetSortMode(1);
  Load(list, dir);
  EXPECT_EQ(QStringList({list.FileAt(1), list.FileAt(2), list.FileAt(3)}),
            QStringList({"a.jpg", "b.jpg", "C.jpg"}));
  list.SetSortMode(2);
  Load(list, dir);
  EXPECT_EQ(QStringList({list.FileAt(1), list.FileAt(2), list.FileAt(3)}),
            QStringList({"b.jpg", "C.jpg", "a.jpg"}));
}

TEST(ThumbList, MarkingColourIsGivenPerInformationEvent) {
  const QString dir = PictureFolder("mark");
  ThumbList list;
  QString marked = "b.jpg";
  QObject::connect(&list, &ThumbList::ThumbInfo, [&](const QString&, const QString& file, int, int) {
    if (file == marked) list.SetMarkColor(200 + 100 * 256 + 100 * 65536);
  });
  Load(list, dir);
  EXPECT_EQ(list.MarkColorAt(2), 200 + 100 * 256 + 100 * 65536);
  EXPECT_EQ(list.MarkColorAt(1), 0);
  marked = "c.bmp";
  list.Redraw();
  EXPECT_EQ(list.MarkColorAt(2), 0);
  EXPECT_EQ(list.MarkColorAt(3), 200 + 100 * 256 + 100 * 65536);
}

TEST(ThumbList, SelectionByIndexAndByMouse) {
  const QString dir = PictureFolder("select");
  ThumbList list;
  list.resize(400, 300);
  list.SetColumns(2);
  list.SetRows(2);
  list.show();
  Load(list, dir);
  list.Select(3);
  EXPECT_TRUE(list.IsSelected(3));
  EXPECT_EQ(list.SelectedFile(), "c.bmp");
  list.SetSelected(1, true);
  EXPECT_TRUE(list.IsSelected(1) && list.IsSelected(3) && !list.IsSelected(2));
  list.Select(0);
  EXPECT_EQ(list.SelectedFile(), "");

  QList<std::pair<int, int>> presses;  // button, shift
  QObject::connect(&list, &ThumbList::MouseDown, [&](int b, int s, int, int) { presses.append({b, s}); });
  auto centre = [&](int i) { return list.CellRect(i).center(); };
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre(2));
  EXPECT_EQ(list.SelectedFile(), "b.jpg");
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, centre(1));
  EXPECT_TRUE(list.IsSelected(1) && list.IsSelected(2));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(4));
  EXPECT_TRUE(!list.IsSelected(0) && list.IsSelected(1) && list.IsSelected(4) && !list.IsSelected(5));
  QTest::mouseClick(list.viewport(), Qt::RightButton, {}, centre(3));
  EXPECT_TRUE(list.IsSelected(3));  // the press keeps the selection it falls in
  EXPECT_EQ(list.SelectedFile(), "c.bmp");
  EXPECT_EQ(presses, (QList<std::pair<int, int>>{{1, 0}, {1, 2}, {1, 1}, {2, 0}}));

  // Hover names the thumbnail under the pointer, or none.
  QList<std::pair<QString, int>> hovers;
  QObject::connect(&list, &ThumbList::ThumbHover, [&](const QString&, const QString& f, int i) {
    hovers.append({f, i});
  });
  QTest::mouseMove(list.viewport(), centre(2));
  EXPECT_EQ(hovers.last(), std::make_pair(QString("b.jpg"), 2));
  list.Select(5);  // scrolls the fifth into view; the cell after it is empty
  QTest::mouseMove(list.viewport(), list.CellRect(5).center() + QPoint(list.CellRect(5).width(), 0));
  EXPECT_EQ(hovers.last(), std::make_pair(QString(), 0));

  // The wheel under the resting pointer names the thumbnail it scrolled there.
  list.SetScrollPixels(0);
  const QPoint resting = centre(1);
  QTest::mouseMove(list.viewport(), resting);
  QWheelEvent wheel(resting, list.viewport()->mapToGlobal(resting), {}, QPoint(0, -240), Qt::NoButton, {},
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(list.viewport(), &wheel);
  const int under = list.IndexAt(resting);
  ASSERT_NE(under, 1);
  EXPECT_EQ(hovers.last(), std::make_pair(list.FileAt(under), under));
}

TEST(ThumbList, ViewRowAndPosition) {
  const QString dir = testenv::NewDir("view");
  for (int i = 0; i < 30; ++i)
    MakePicture(dir + QString("/p%1.png").arg(i, 2, 10, QChar('0')), Qt::gray, QSize(8, 8));
  ThumbList list;
  ShowGrid(list, dir);
  EXPECT_EQ(list.ViewPosition(), 3);  // the top row is row 1
  list.SetViewRow(4);
  list.Refresh();
  EXPECT_EQ(list.ViewPosition() / list.Columns(), 4);
  EXPECT_EQ(list.IndexAt(list.CellRect(10).center()), 10);
  list.SetScrollPixels(0);
  EXPECT_EQ(list.ViewPosition(), 3);
}
