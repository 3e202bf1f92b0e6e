#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "common/detailed_picture.h"
#include "common/no_handles_left.h"
#include "common/test_env.h"
#include "platform/fs_util.h"
#include "platform/imaging/cache_folder.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/picture_cache.h"
#include "platform/imaging/reduced_copies.h"
#include "platform/imaging/shown_pictures.h"

using namespace imaging;

namespace {

// A 1600 x 1200 photo-like picture; its 1/8 decode is 200 x 150.
QByteArray Detailed(int seed) {
  return EncodeJpeg(testenv::PhotoLikePicture(1600, 1200, seed), 90);
}

class ReducedCopiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reduced().Clear();
    path_ = testenv::NewDir("reduced") + "/a.jpg";
    testenv::WriteFile(path_, Detailed(0));
  }
  void TearDown() override { Reduced().Clear(); }
  // The file's smallest-scale decode kept, as a decode begun now keeps it.
  static void KeepDecode(const QString& path) {
    const ThumbCacheEntry stamp = StampOf(path);
    const quint64 generation = Reduced().Generation();
    bool smallest = false;
    const QImage decode = LoadPicture(path, QSize(40, 30), nullptr, &smallest);
    ASSERT_TRUE(smallest);
    Reduced().Keep(path, stamp, decode, generation);
  }
  void KeepDecode() { KeepDecode(path_); }
  QString path_;
};

}  // namespace

TEST(ReducedDecode, OnlyAJpegDecodeAtTheSmallestScaleSaysSo) {
  const QString dir = testenv::NewDir("smallest") + "/";
  testenv::WriteFile(dir + "a.jpg", Detailed(0));
  QImage(800, 600, QImage::Format_RGB32).save(dir + "a.png");
  struct Case {
    const char* file;
    QSize box;
    bool smallest;
    QSize decoded;
  } cases[] = {
      {"a.jpg", {40, 30}, true, {200, 150}},    {"a.jpg", {200, 150}, true, {200, 150}},
      {"a.jpg", {220, 170}, false, {400, 300}}, {"a.jpg", {}, false, {1600, 1200}},
      {"a.png", {20, 15}, false, {20, 15}},
  };
  for (const Case& c : cases) {
    bool smallest = !c.smallest;
    const QImage img = LoadPicture(dir + c.file, c.box, nullptr, &smallest);
    EXPECT_EQ(smallest, c.smallest) << c.file << " " << c.box.width();
    EXPECT_EQ(img.size(), c.decoded) << c.file << " " << c.box.width();
  }
}

// A box no larger than the copy is drawn from it as the file draws it at that size; a
// larger one is not served.
TEST_F(ReducedCopiesTest, ServesOnlyBoxesUpToItsSizeAsTheFileShowsThem) {
  KeepDecode();
  ASSERT_EQ(Reduced().Count(), 1);
  // Served: a channel of a pixel on average at most `mean` levels off the file's (the
  // copy is stored as a JPEG at quality 90 with the colour at half resolution).
  struct Case {
    QSize px;
    bool served;
    double mean;
  } cases[] = {{{200, 150}, true, 2},
               {{120, 90}, true, 2},
               {{37, 150}, true, 2},
               {{201, 150}, false, 0},
               {{100, 151}, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px.width() << "x" << c.px.height());
    const QImage shown = Reduced().Shown(path_, c.px);
    ASSERT_EQ(!shown.isNull(), c.served);
    if (!c.served) continue;
    const QImage file = LoadShownPicture(path_, c.px);
    ASSERT_EQ(shown.size(), c.px);
    EXPECT_LE(testenv::MeanChannelDifference(shown, file), c.mean);
  }
}

// A copy holds for the file as it was: not once the file changed on the disk, nor once
// the program wrote it (even at the same size and time), nor when that write came while
// the copy was being decoded.
TEST_F(ReducedCopiesTest, ACopyHoldsOnlyForItsFileAsItWas) {
  struct Case {
    const char* what;
    std::function<void(const QString&)> change;
  } cases[] = {
      {"changed by another program",
       [](const QString& p) {
         QFile f(p);
         ASSERT_TRUE(f.open(QIODevice::Append));
         f.write("x");
       }},
      {"written by the program", [](const QString& p) { Reduced().Forget(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testenv::WriteFile(path_, Detailed(0));
    KeepDecode();
    ASSERT_FALSE(Reduced().Shown(path_, {100, 75}).isNull());
    c.change(path_);
    EXPECT_TRUE(Reduced().Shown(path_, {100, 75}).isNull());
  }
  // A decode under way when its file was written is not kept; another file's is.
  const QString other = path_ + ".b.jpg";
  testenv::WriteFile(other, Detailed(7));
  const quint64 generation = Reduced().Generation();
  const QImage decode = LoadPicture(path_, {40, 30}), otherDecode = LoadPicture(other, {40, 30});
  Reduced().Forget(path_);
  Reduced().Keep(path_, StampOf(path_), decode, generation);
  Reduced().Keep(other, StampOf(other), otherDecode, generation);
  EXPECT_TRUE(Reduced().Shown(path_, {100, 75}).isNull());
  EXPECT_FALSE(Reduced().Shown(other, {100, 75}).isNull());
}

// A page-view box larger than the file's copy is decoded from the file once: that
// decode, at most twice the box, becomes the copy, so the next draw of the box is served
// from it, as the file shows it; a smaller draw leaves a larger copy as it is. The copies
// made so are written to the cache file when the album closes and served from it after.
TEST_F(ReducedCopiesTest, ABoxDrawnLargerThanItsCopyIsServedFromItsCopyNextTime) {
  const QString folder = QFileInfo(path_).absolutePath() + "/";
  const QString cacheFile = testenv::NewDir("reduced-cache") + "/reduced.dat";
  Reduced().Attach(folder, ThumbCache(), cacheFile);
  KeepDecode();  // 200 x 150, as the album's open makes it
  struct Draw {
    QSize box;
    QSize largestServed;  // afterwards
  } draws[] = {
      {{300, 225}, {400, 300}},  // decoded at 1/4: 400 x 300
      {{100, 75}, {400, 300}},   // the larger copy stays
      {{700, 525}, {800, 600}},  // decoded at 1/2
  };
  for (const Draw& d : draws) {
    SCOPED_TRACE(testing::Message() << d.box.width());
    const bool fromCopy = !Reduced().Shown(path_, d.box).isNull();
    if (!fromCopy) LoadKeepingReduced(path_, d.box, StampOf(path_), Reduced().Generation(), true);
    const QImage shown = Reduced().Shown(path_, d.box);
    ASSERT_FALSE(shown.isNull());
    EXPECT_LE(testenv::MeanChannelDifference(shown, LoadShownPicture(path_, d.box)), 2);
    EXPECT_FALSE(Reduced().Shown(path_, d.largestServed).isNull());
    EXPECT_TRUE(Reduced().Shown(path_, d.largestServed + QSize(1, 0)).isNull());
  }
  // Written at the close; the next open serves the box from the file without a decode.
  Reduced().Clear();
  Reduced().WaitSaved();
  ThumbCache file;
  ASSERT_TRUE(file.Read(cacheFile, kReducedCopyBound));
  Reduced().Attach(folder, file, cacheFile);
  const long long decodes = PictureFileDecodes();
  EXPECT_FALSE(Reduced().Shown(path_, {800, 600}).isNull());
  EXPECT_EQ(PictureFileDecodes(), decodes);
}

// A draw's decode larger than twice its box is kept reduced to twice the box.
TEST_F(ReducedCopiesTest, ACopyMadeByADrawIsAtMostTwiceItsBox) {
  struct Case {
    QSize box, copy;
  } cases[] = {
      {{100, 75}, {200, 150}},  // the 1/8 decode, twice the box
      {{60, 45}, {120, 90}},    // the 1/8 decode reduced
      {{40, 150}, {80, 150}},   // reduced across only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.box.width() << "x" << c.box.height());
    Reduced().Clear();
    LoadKeepingReduced(path_, c.box, StampOf(path_), Reduced().Generation(), true);
    EXPECT_FALSE(Reduced().Shown(path_, c.copy).isNull());
    EXPECT_TRUE(Reduced().Shown(path_, c.copy + QSize(1, 0)).isNull());
    EXPECT_TRUE(Reduced().Shown(path_, c.copy + QSize(0, 1)).isNull());
  }
}

// The held copies and the shown pictures share one budget: past it, the least recently
// used of them goes, never a picture of the page shown now.
TEST_F(ReducedCopiesTest, CopiesAndShownPicturesShareOneBudgetAroundThePageShown) {
  const QString dir = QFileInfo(path_).absolutePath() + "/";
  std::vector<ShownRequest> pages[2];
  for (int i = 0; i < 4; ++i) {
    testenv::WriteFile(dir + QString("p%1.jpg").arg(i), Detailed(i + 1));
    pages[i / 2].push_back({dir + QString("p%1.jpg").arg(i), {300, 225}, {}});
  }
  struct Case {
    qint64 budget;
    int held;  // shown pictures held after both pages
  } cases[] = {{kPicturesBudget, 4}, {800000, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.budget);
    Pictures().Clear();
    Pictures().SetBudget(c.budget);
    for (const auto& page : pages)
      for (const QImage& shown : Shown().Take(page)) ASSERT_EQ(shown.size(), QSize(300, 225));
    EXPECT_LE(Reduced().Bytes() + Shown().Bytes(), c.budget);
    EXPECT_EQ(Shown().Count(), c.held);
    // The page shown now is still held: taken again without a decode.
    const long long decodes = PictureFileDecodes();
    Shown().Take(pages[1]);
    EXPECT_EQ(PictureFileDecodes(), decodes);
  }
  Pictures().SetBudget(kPicturesBudget);
}

// A copy's write to the disk holds no other thread back: while the write of one copy
// stalls (a slow disk), another file's copy is drawn and another copy is kept and drawn;
// the stalled copy is drawn from only once its bytes are written.
TEST_F(ReducedCopiesTest, AStalledWriteOfACopyHoldsNoOtherThreadBack) {
  const QString dir = QFileInfo(path_).absolutePath() + "/";
  const QString b = dir + "b.jpg", c = dir + "c.jpg";
  testenv::WriteFile(b, Detailed(3));
  testenv::WriteFile(c, Detailed(4));
  Reduced().Attach(dir, ThumbCache(), testenv::NewDir("stalled-cache") + "/reduced.dat");
  KeepDecode(b);
  ASSERT_FALSE(Reduced().Shown(b, {100, 75}).isNull());
  // Every write off this thread waits until released, for at most 10 s.
  std::mutex m;
  std::condition_variable cv;
  bool stalled = false, released = false, timedOut = false;
  const std::thread::id main = std::this_thread::get_id();
  vb::SetFileFaultHook([&](const char*) {
    if (std::this_thread::get_id() == main) return 0;
    std::unique_lock<std::mutex> l(m);
    stalled = true;
    cv.notify_all();
    cv.wait(l, [&] { return released; });
    return 0;
  });
  struct Unhook {
    ~Unhook() { vb::SetFileFaultHook({}); }
  } unhook;
  auto release = [&] {
    std::lock_guard<std::mutex> l(m);
    released = true;
    cv.notify_all();
  };
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> l(m);
    if (!cv.wait_for(l, std::chrono::seconds(10), [&] { return released; })) {
      timedOut = true;
      released = true;
      cv.notify_all();
    }
  });
  std::thread slow([&] { KeepDecode(path_); });
  {
    std::unique_lock<std::mutex> l(m);
    EXPECT_TRUE(cv.wait_for(l, std::chrono::seconds(10), [&] { return stalled; }));
  }
  EXPECT_FALSE(Reduced().Shown(b, {100, 75}).isNull());
  KeepDecode(c);
  EXPECT_FALSE(Reduced().Shown(c, {100, 75}).isNull());
  EXPECT_TRUE(Reduced().Shown(path_, {100, 75}).isNull());
  {
    std::lock_guard<std::mutex> l(m);
    EXPECT_FALSE(timedOut) << "held behind the stalled write";
  }
  release();
  slow.join();
  watchdog.join();
  EXPECT_FALSE(Reduced().Shown(path_, {100, 75}).isNull());
}

// A joined album's pictures take over their sources' reduced copies: a copy that holds for
// its source is kept for the picture's copy and drawn from there as the file draws it; a
// source changed since gives none. The joined folder gets a file of copies only when
// every source folder had one (else its first open makes them).
TEST_F(ReducedCopiesTest, AJoinsPicturesTakeOverTheirSourcesCopies) {
  const testenv::ScratchDir joinedDir("joined"), autumn("autumn"), book("book"), otherDir("other"),
      aloneDir("joined-alone");
  // The cache folders of the test's folders go with them.
  const auto tidy = qScopeGuard([&] {
    Reduced().WaitSaved();
    for (const testenv::ScratchDir* f : {&joinedDir, &autumn, &book, &otherDir, &aloneDir})
      RemoveCacheFolder(CacheFolderOf(f->path()));
  });
  std::vector<std::pair<QString, QString>> pairs;
  const QString joined = joinedDir.path() + "/";
  int seed = 10;
  for (const testenv::ScratchDir* side : {&autumn, &book}) {
    const QString dir = side->path() + "/";
    ASSERT_FALSE(MakeCacheFolder(dir).isEmpty());
    Reduced().Attach(dir, ThumbCache(), FolderCacheFile(dir, kReducedCacheName));
    for (const char* name : {"p1.jpg", "p2.jpg"}) {
      testenv::WriteFile(dir + name, Detailed(++seed));
      KeepDecode(dir + name);
      pairs.push_back({dir + name, joined + QString("_%1.jpg").arg(pairs.size() + 1)});
    }
    Reduced().Clear();
    Reduced().WaitSaved();
  }
  // The last source changed after its copy was made (the same size, another picture).
  const QByteArray changed = testenv::ReadFile(pairs.back().first);
  testenv::WriteFile(pairs.back().first, testenv::ReadFile(pairs.front().first).left(changed.size()));
  for (const auto& [from, copy] : pairs) {
    ASSERT_TRUE(QFile::copy(from, copy));
  }
  EXPECT_EQ(CacheCarry(pairs, joined).Carry(kReducedCacheName, kReducedCopyBound), 3);
  ThumbCache file;
  ASSERT_TRUE(file.Read(FolderCacheFile(joined, kReducedCacheName), kReducedCopyBound));
  Reduced().Attach(joined, file, FolderCacheFile(joined, kReducedCacheName));
  for (size_t i = 0; i < pairs.size(); ++i) {
    SCOPED_TRACE(i);
    const QImage shown = Reduced().Shown(pairs[i].second, {100, 75});
    ASSERT_EQ(shown.isNull(), i + 1 == pairs.size());
    if (!shown.isNull()) {
      EXPECT_LE(testenv::MeanChannelDifference(shown, LoadShownPicture(pairs[i].second, {100, 75})), 2);
    }
  }
  Reduced().Clear();
  // A source folder without a file of copies: the joined folder gets none, also when an
  // album folder of its path that went outside the program left one, which would pass
  // for the new album's and keep its open from making them.
  const QString other = otherDir.path() + "/", alone = aloneDir.path() + "/";
  testenv::WriteFile(other + "p.jpg", Detailed(30));
  ASSERT_TRUE(QFile::copy(other + "p.jpg", alone + "_1.jpg"));
  pairs.push_back({other + "p.jpg", alone + "_1.jpg"});
  ASSERT_FALSE(MakeCacheFolder(alone).isEmpty());
  ASSERT_TRUE(
      QFile::copy(FolderCacheFile(joined, kReducedCacheName), FolderCacheFile(alone, kReducedCacheName)));
  CarryPictureCaches(pairs, alone);
  EXPECT_FALSE(QFileInfo::exists(FolderCacheFile(alone, kReducedCacheName)));
}

// A write of the file of copies whose result cannot be handed back (no file handle left
// once the file is written) loses no copy: the copies the file held before stay, and the
// next write holds every copy.
TEST_F(ReducedCopiesTest, AWriteWhoseResultCannotBeHandedBackLosesNoCopy) {
  const QString folder = QFileInfo(path_).absolutePath() + "/", other = folder + "b.jpg";
  testenv::WriteFile(other, Detailed(5));
  const QString cacheFile = testenv::NewDir("reduced-handles") + "/reduced.dat";
  const QHash<QString, ThumbCacheEntry> stamps{{"a.jpg", StampOf(path_)}, {"b.jpg", StampOf(other)}};
  // The file holds the copy of a.jpg alone, and is attached as read.
  Reduced().Attach(folder, ThumbCache(), cacheFile, false);
  KeepDecode();
  Reduced().Clear();
  Reduced().WaitSaved();
  ThumbCache file;
  ASSERT_TRUE(file.Read(cacheFile, kReducedCopyBound));
  ASSERT_EQ(file.Count(), 1);
  Reduced().Attach(folder, file, cacheFile);
  KeepDecode(other);
  // Once the write's own handles are closed, none is left.
  testenv::NoHandlesLeftAfterAWrite noHandles;
  Reduced().SaveLater(stamps);
  Reduced().WaitSaved();
  ASSERT_TRUE(noHandles.End());
  EXPECT_EQ(Reduced().Count(), 2);
  Reduced().Clear();
  Reduced().WaitSaved();
  ASSERT_TRUE(file.Read(cacheFile, kReducedCopyBound));
  EXPECT_EQ(file.Count(), 2);
}
