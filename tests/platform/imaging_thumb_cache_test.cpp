// The cache file's writes cost what changed: a write of a file the cache was read from
// extends it with the entries that changed and a new index, never writing over what it
// held; whatever a stop or a damage leaves of an extension is read as the last complete
// content or refused; only the very file read, as read, is extended.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/crafted_cache_file.h"
#include "common/detailed_picture.h"
#include "common/no_handles_left.h"
#include "common/test_env.h"
#include "platform/fs_util.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/thumb_cache.h"

using namespace imaging;

namespace {

constexpr int kBox = 256;
constexpr qint64 kTrailer = 28;
constexpr qint64 kIndexHead = 8;
using Entries = QHash<QString, ThumbCacheEntry>;

QString Name(int i) {
  return QString("p%1.jpg").arg(i);
}
// An entry whose stamp and picture follow from `seed`.
ThumbCacheEntry Entry(int seed) {
  return {1000 + seed, seed, 2 * seed, quint64(seed),
          EncodeJpeg(testenv::PhotoLikePicture(48 + seed % 5, 36, seed), 90)};
}
// The bytes an index record of `name` takes.
qint64 Record(const QString& name) {
  return 4 + name.toUtf8().size() + 32 + 16;
}
quint64 Inode(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

// What the bytes give a reader: the entries whose data passes its check; false when the
// bytes are refused.
bool Served(const QByteArray& bytes, Entries* out) {
  return ThumbCache::Decode(bytes, kBox, out);
}
::testing::AssertionResult Same(const Entries& got, const Entries& want) {
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << got.size() << " entries, not " << want.size();
  for (auto it = want.cbegin(); it != want.cend(); ++it) {
    const auto g = got.constFind(it.key());
    if (g == got.cend() || !SameStamp(*g, *it) || g->jpeg != it->jpeg)
      return ::testing::AssertionFailure() << it.key().toStdString() << " differs";
  }
  return ::testing::AssertionSuccess();
}

// A cache file of `count` entries written whole, and the entries it holds.
Entries WriteWhole(const QString& path, int count) {
  ThumbCache c;
  Entries e;
  for (int i = 0; i < count; ++i) {
    e.insert(Name(i), Entry(i));
    c.Put(Name(i), Entry(i));
  }
  EXPECT_TRUE(c.Write(path, kBox));
  return e;
}

// Reads the file at `path`, changes the entries `changed` (new pictures and stamps), adds
// `added`, leaves `left` out, and writes it; `entries` follows.
bool Change(const QString& path, Entries& entries, const std::vector<int>& changed,
            const std::vector<int>& added, const std::vector<int>& left, int round = 1) {
  ThumbCache c;
  if (!c.Read(path, kBox)) return false;
  for (int i : changed) {
    c.Put(Name(i), Entry(100 * round + i));
    entries.insert(Name(i), Entry(100 * round + i));
  }
  for (int i : added) {
    c.Put(Name(i), Entry(i));
    entries.insert(Name(i), Entry(i));
  }
  for (int i : left) {
    c.Remove(Name(i));
    entries.remove(Name(i));
  }
  return c.Write(path, kBox);
}

class CacheFileWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = testenv::NewDir(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/cache.dat";
  }
  QString path_;
};

}  // namespace

// A write after few changes adds their data, an index of them alone and a trailer after
// what the file held, in the same file; a write that leaves an entry out adds an index of
// every entry; once the bytes no entry uses would pass half of the file, it is written
// whole, as small as it can be.
TEST_F(CacheFileWrites, AWriteAddsWhatChangedUntilUnusedBytesPassHalfTheFile) {
  // What an extension adds: the data of the entries `changed`, an index of `indexed` and
  // a trailer.
  auto grown = [](const Entries& entries, const QStringList& changed, const QStringList& indexed) {
    qint64 n = kTrailer + kIndexHead;
    for (const QString& name : indexed) n += Record(name);
    for (const QString& name : changed) n += entries[name].jpeg.size();
    return n;
  };
  Entries entries = WriteWhole(path_, 40);
  const QByteArray first = testenv::ReadFile(path_);
  const quint64 inode = Inode(path_);
  ASSERT_TRUE(Change(path_, entries, {3, 7}, {40}, {}));
  const QByteArray second = testenv::ReadFile(path_);
  const QStringList changed{Name(3), Name(7), Name(40)};
  EXPECT_TRUE(second.startsWith(first));
  EXPECT_EQ(second.size() - first.size(), grown(entries, changed, changed));
  EXPECT_EQ(Inode(path_), inode);
  Entries read;
  ASSERT_TRUE(Served(second, &read));
  EXPECT_TRUE(Same(read, entries));
  ASSERT_TRUE(Change(path_, entries, {}, {}, {5}));
  const QByteArray third = testenv::ReadFile(path_);
  EXPECT_TRUE(third.startsWith(second));
  EXPECT_EQ(third.size() - second.size(), grown(entries, {}, entries.keys()));
  ASSERT_TRUE(Served(third, &read));
  EXPECT_TRUE(Same(read, entries));
  // Round after round: each write extends the file with what changed (and at times an
  // index of every entry, so that a reader never reads a long run of indexes) or writes
  // it whole and compact, and the file never holds more than twice what its entries need.
  int whole = 0, alone = 0;
  for (int round = 2; round < 60; ++round) {
    SCOPED_TRACE(round);
    const QByteArray before = testenv::ReadFile(path_);
    QStringList names;
    for (int i : {round % 40, (round * 7) % 40, (round * 13) % 40})
      if (i != 5 && !names.contains(Name(i))) names << Name(i);
    std::vector<int> ids;
    for (const QString& n : names) ids.push_back(n.mid(1).section('.', 0, 0).toInt());
    ASSERT_TRUE(Change(path_, entries, ids, {}, {}, round));
    const QByteArray after = testenv::ReadFile(path_);
    const qint64 compact = ThumbCache::Encode(entries, kBox).size();
    if (after.startsWith(before)) {
      const qint64 added = after.size() - before.size();
      if (added == grown(entries, names, names))
        ++alone;
      else
        EXPECT_EQ(added, grown(entries, names, entries.keys()));
      EXPECT_LE(after.size(), 2 * compact);
    } else {
      EXPECT_EQ(after.size(), compact);
      ++whole;
    }
    ASSERT_TRUE(Served(after, &read));
    EXPECT_TRUE(Same(read, entries));
  }
  EXPECT_GT(whole, 0);
  EXPECT_GT(alone, whole);
}

// A file cut off at any byte of an extension (as a kill leaves it) reads as it was
// before the extension, and whole as after it; a byte flipped anywhere in the extension
// costs at most that entry (in its data) or reads as before (in its index or trailer).
// A cut into the content of a file written whole is refused.
TEST_F(CacheFileWrites, AnExtensionCutOrFlippedAnywhereReadsAsBeforeOrAfterIt) {
  Entries before = WriteWhole(path_, 6);
  const qint64 start = QFileInfo(path_).size();
  Entries after = before;
  ASSERT_TRUE(Change(path_, after, {1, 4}, {6}, {}));
  const QByteArray bytes = testenv::ReadFile(path_);
  const qint64 indexLength = qFromBigEndian<uint32_t>(bytes.constData() + bytes.size() - kTrailer + 8);
  const qint64 dataEnd = bytes.size() - kTrailer - indexLength;
  ASSERT_LT(start, dataEnd);
  Entries read;
  for (qint64 cut = start; cut <= bytes.size(); ++cut) {
    SCOPED_TRACE(testing::Message() << "cut at " << cut);
    ASSERT_TRUE(Served(bytes.left(cut), &read));
    EXPECT_TRUE(Same(read, cut == bytes.size() ? after : before));
  }
  for (qint64 at = start; at < bytes.size(); ++at) {
    SCOPED_TRACE(testing::Message() << "flipped at " << at);
    QByteArray flipped = bytes;
    flipped[at] = char(flipped[at] ^ 0x10);
    ASSERT_TRUE(Served(flipped, &read));
    if (at >= dataEnd) {
      EXPECT_TRUE(Same(read, before));
      continue;
    }
    // One of the entries the extension added fails its check; the rest are served.
    ASSERT_EQ(read.size(), after.size() - 1);
    Entries rest = after;
    for (const QString& name : after.keys())
      if (!read.contains(name)) {
        EXPECT_TRUE(name == Name(1) || name == Name(4) || name == Name(6)) << name.toStdString();
        rest.remove(name);
      }
    EXPECT_TRUE(Same(read, rest));
  }
  for (qint64 cut = kTrailer; cut < start; cut += 97) EXPECT_FALSE(Served(bytes.left(cut), &read)) << cut;
}

// An extension that fails at any write or sync leaves the file as it was.
TEST_F(CacheFileWrites, AnExtensionThatFailsLeavesTheFileAsItWas) {
  struct Case {
    const char* step;
    int failing;  // the failing call of that step
  } cases[] = {{"write", 1}, {"write", 2}, {"write", 4}, {"write", 5}, {"sync", 1}, {"sync", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.step << " " << c.failing);
    QFile::remove(path_);
    Entries entries = WriteWhole(path_, 6);
    const QByteArray was = testenv::ReadFile(path_);
    int calls = 0;
    vb::SetFileFaultHook(
        [&](const char* step) { return QByteArray(step) == c.step && ++calls == c.failing ? EIO : 0; });
    Entries changed = entries;
    const bool written = Change(path_, changed, {1, 4}, {6}, {});
    vb::SetFileFaultHook({});
    EXPECT_FALSE(written);
    EXPECT_EQ(testenv::ReadFile(path_), was);
  }
}

// Only the very file the cache was read from, as it was read, is extended: a link put in
// its place is never written through (nor replaced), and a file replaced or grown since
// is written whole.
TEST_F(CacheFileWrites, OnlyTheFileAsItWasReadIsExtended) {
  const QString dir = QFileInfo(path_).absolutePath();
  const QString notes = testenv::NewDir("writes-notes") + "/notes.txt";
  const QByteArray notesText = "my own notes\n";
  testenv::WriteFile(notes, notesText);
  // A second name of the cache file, in a folder of the user's.
  const QString other = QFileInfo(notes).absolutePath() + "/kept.dat";
  enum Outcome { kExtended, kWrittenWhole, kRefused };
  struct Case {
    const char* what;
    std::function<void()> meanwhile;  // between the read and the write
    Outcome outcome;
  } cases[] = {
      {"as it was read", [] {}, kExtended},
      {"replaced by another cache file",
       [&] {
         ASSERT_TRUE(QFile::copy(path_, dir + "/other"));
         ASSERT_TRUE(QFile::remove(path_));
         ASSERT_TRUE(QFile::rename(dir + "/other", path_));
       },
       kWrittenWhole},
      {"grown since",
       [&] {
         QFile f(path_);
         ASSERT_TRUE(f.open(QIODevice::Append));
         f.write("grown");
       },
       kWrittenWhole},
      {"a link to a file of the user's",
       [&] {
         ASSERT_TRUE(QFile::remove(path_));
         ASSERT_TRUE(QFile::link(notes, path_));
       },
       kRefused},
      {"a hard link of it elsewhere",
       [&] {
         ASSERT_EQ(::link(QFile::encodeName(path_).constData(), QFile::encodeName(other).constData()), 0);
       },
       kWrittenWhole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(path_);
    QFile::remove(other);
    Entries entries = WriteWhole(path_, 6);
    ThumbCache cache;
    ASSERT_TRUE(cache.Read(path_, kBox));
    c.meanwhile();
    const QByteArray before = testenv::ReadFile(path_);
    const quint64 inode = Inode(path_);
    cache.Put(Name(2), Entry(202));
    entries.insert(Name(2), Entry(202));
    // As in the program's own cache folder (no mark asked of a file in the way).
    EXPECT_EQ(cache.Write(path_, kBox, false), c.outcome != kRefused);
    EXPECT_EQ(testenv::ReadFile(notes), notesText);
    if (QFileInfo::exists(other)) {
      EXPECT_EQ(testenv::ReadFile(other), before);
    }
    if (c.outcome == kRefused) {
      EXPECT_TRUE(QFileInfo(path_).isSymLink());
      continue;
    }
    const QByteArray after = testenv::ReadFile(path_);
    EXPECT_EQ(Inode(path_) == inode && after.startsWith(before), c.outcome == kExtended);
    Entries read;
    ASSERT_TRUE(Served(after, &read));
    EXPECT_TRUE(Same(read, entries));
  }
  // A file read as it was before a stopped extension is written whole.
  QFile::remove(path_);
  Entries entries = WriteWhole(path_, 6);
  {
    QFile f(path_);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(QByteArray(300, '\x5A'));
  }
  ThumbCache cache;
  ASSERT_TRUE(cache.Read(path_, kBox));
  EXPECT_EQ(cache.Count(), 6);
  cache.Put(Name(2), Entry(202));
  entries.insert(Name(2), Entry(202));
  ASSERT_TRUE(cache.Write(path_, kBox));
  EXPECT_EQ(testenv::ReadFile(path_), ThumbCache::Encode(entries, kBox));
}

namespace {

// A figure of this process's /proc file `file`: the value of the line starting `field`.
qint64 ProcFigure(const char* file, const QByteArray& field) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
  return -1;
}
// The bytes this process has read from files so far, and its reads, as the system counts them.
qint64 BytesReadByThisProcess() {
  return ProcFigure("/proc/self/io", "rchar:");
}
qint64 ReadsByThisProcess() {
  return ProcFigure("/proc/self/io", "syscr:");
}
// The most memory this process has held since the last ResetPeakMemory, in bytes.
bool ResetPeakMemory() {
  QFile f("/proc/self/clear_refs");
  return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}
qint64 PeakMemory() {
  return ProcFigure("/proc/self/status", "VmHWM:") * 1024;
}
qint64 Memory() {
  return ProcFigure("/proc/self/status", "VmRSS:") * 1024;
}

// A trailer ending at `end` whose index of `length` bytes ends where it begins, and fails
// its check.
QByteArray FalseTrailer(qint64 end, qint64 length) {
  return testenv::Be64(quint64(end - kTrailer - length)) + testenv::Be32(uint32_t(length)) +
         testenv::Be32(0) + testenv::Be32(0xDEADBEEF) + "ASTHUMBS";
}

}  // namespace

// Trailers are outside input too: a file of false trailers, each naming an index that
// passes every cheap check and fails its CRC, is refused having read no more than the
// file's size and one index, however many trailers it holds. (Read one by one, the
// first case reads 100 indexes of 4 MB, the second 37,000 of 16 KB.)
TEST_F(CacheFileWrites, FalseTrailersAreRefusedHavingReadTheFileAndOneIndexAtMost) {
  struct Case {
    const char* what;
    qint64 zeros;   // bytes after the header before the trailers
    int trailers;   // how many
    qint64 length;  // the index each names
  } cases[] = {
      {"a hundred trailers naming indexes of 4 MB", 4 << 20, 100, 4 << 20},
      {"1 MB of trailers naming indexes of 16 KB", 16 << 10, (1 << 20) / int(kTrailer), 16 << 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray file = ThumbCache::Encode({}, kBox).left(16);
    file += QByteArray(c.zeros, '\0');
    for (int k = 0; k < c.trailers; ++k) file += FalseTrailer(file.size() + kTrailer, c.length);
    testenv::WriteFile(path_, file);
    const qint64 before = BytesReadByThisProcess();
    ASSERT_GE(before, 0);
    ThumbCache cache;
    EXPECT_FALSE(cache.Read(path_, kBox));
    const qint64 read = BytesReadByThisProcess() - before;
    EXPECT_LE(read, file.size() + std::min<qint64>(file.size(), 32 << 20) + 4096);
  }
}

// Chains of indexes are outside input too: a long chain of small indexes (read link by
// link, two reads each, millions of them) and a sparse file of a chain of large indexes
// (each held at once) are refused at a few reads, reading a small part of what the file
// holds on disk, and holding little; a file the program then writes in their place reads.
TEST_F(CacheFileWrites, ChainsOfIndexesAreRefusedAtAFewReadsHoldingLittle) {
  const QByteArray head = ThumbCache::Encode({}, kBox).left(16);
  struct Case {
    const char* what;
    std::function<void()> make;
    qint64 mostBytesRead;  // <= 0: that many times the bytes the file holds on disk
  } cases[] = {
      {"64 MB of chained indexes of 8 bytes",
       [&] { testenv::WriteChainOfSmallIndexes(path_, head, 64 << 20); }, 2 << 20},
      {"a sparse file of 20 chained indexes of 32 MB",
       [&] { ASSERT_TRUE(testenv::WriteSparseChainOfBigIndexes(path_, head, 20, 32 << 20)); }, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path_).constData(), &st), 0);
    const qint64 onDisk = qint64(st.st_blocks) * 512;
    ASSERT_TRUE(ResetPeakMemory());
    const qint64 memory = Memory(), bytes = BytesReadByThisProcess(), reads = ReadsByThisProcess();
    ASSERT_GE(bytes, 0);
    ASSERT_GE(reads, 0);
    ThumbCache cache;
    EXPECT_FALSE(cache.Read(path_, kBox));
    const qint64 bytesRead = BytesReadByThisProcess() - bytes, readsMade = ReadsByThisProcess() - reads;
    const qint64 held = PeakMemory() - memory;
    // The figures' own reads of /proc are among them.
    EXPECT_LE(readsMade, 12);
    EXPECT_LE(bytesRead, c.mostBytesRead > 0 ? c.mostBytesRead : -c.mostBytesRead * onDisk);
    EXPECT_LE(held, 16 << 20);
    ThumbCache made;
    made.Put(Name(1), Entry(1));
    ASSERT_TRUE(made.Write(path_, kBox));
    Entries read;
    ASSERT_TRUE(Served(testenv::ReadFile(path_), &read));
    EXPECT_TRUE(Same(read, {{Name(1), Entry(1)}}));
    QFile::remove(path_);
  }
}

// A reading holds one index at a time: a real chain of large indexes (every byte on the
// disk, within the read bounds) listing a few names over and over is read index by index,
// holding what one index takes, not what the chain takes; once read whole, the chain is
// refused (its indexes take more than twice one index of its three entries).
TEST_F(CacheFileWrites, AReadingOfAChainOfLargeIndexesHoldsOneIndexAtATime) {
  constexpr int kIndexes = 6;
  constexpr qint64 kIndexBytes = 2 << 20;
  const QByteArray head = ThumbCache::Encode({}, kBox).left(16);
  testenv::WriteChainOfBigIndexes(path_, head, kIndexes, kIndexBytes, Entry(1).jpeg);
  ASSERT_GE(QFileInfo(path_).size(), kIndexes * (kIndexBytes - 64));
  ASSERT_TRUE(ResetPeakMemory());
  const qint64 memory = Memory(), bytes = BytesReadByThisProcess();
  ASSERT_GE(bytes, 0);
  ThumbCache cache;
  EXPECT_FALSE(cache.Read(path_, kBox));
  [[maybe_unused]] const qint64 held = PeakMemory() - memory;
  const qint64 bytesRead = BytesReadByThisProcess() - bytes;
  // Every index was read (the read bounds did not end the reading before the memory could
  // tell), and what was held at once stays near one index (its bytes, joined once from two
  // reads, are parsed in place): the chain's six would pass it.
  EXPECT_GE(bytesRead, kIndexes * (kIndexBytes - 64));
#ifndef __SANITIZE_ADDRESS__  // whose allocator keeps what is freed aside for a while
  EXPECT_LE(held, 3 * kIndexBytes) << held / 1024 << " KB held";
#endif
  QFile::remove(path_);
}

// A write whose result cannot be handed back (no file handle is left once the file is
// written) never reports success with nothing handed back: the cache as the file holds
// it, or a failure, and then the cache keeps what it held; either way, the next write of
// the cache in hand keeps every entry.
TEST_F(CacheFileWrites, AWriteWhoseResultCannotBeHandedBackKeepsWhatTheCacheHeld) {
  struct Case {
    const char* what;
    bool read;  // the cache was read from the file (which is extended), else written whole
  } cases[] = {{"extended", true}, {"written whole", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(path_);
    Entries entries = WriteWhole(path_, 6);
    ThumbCache cache;
    if (c.read) {
      ASSERT_TRUE(cache.Read(path_, kBox));
    } else {
      for (int i = 0; i < 6; ++i) cache.Put(Name(i), Entry(i));
    }
    cache.Put(Name(2), Entry(202));
    entries.insert(Name(2), Entry(202));
    // Once the write's own handles are closed, none is left.
    testenv::NoHandlesLeftAfterAWrite noHandles;
    ThumbCache written;
    const bool ok = cache.Write(path_, kBox, true, &written);
    ASSERT_TRUE(noHandles.End());
    if (ok) {
      EXPECT_EQ(written.Count(), 6);
    }
    ThumbCache& kept = ok ? written : cache;
    EXPECT_EQ(kept.Count(), 6);
    kept.Put(Name(3), Entry(303));
    entries.insert(Name(3), Entry(303));
    ASSERT_TRUE(kept.Write(path_, kBox));
    Entries read;
    ASSERT_TRUE(Served(testenv::ReadFile(path_), &read));
    EXPECT_TRUE(Same(read, entries));
  }
}
