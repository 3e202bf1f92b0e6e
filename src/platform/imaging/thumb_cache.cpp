#include "platform/imaging/thumb_cache.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "platform/fs_util.h"
#include "platform/imaging/jpeg_codec.h"

namespace imaging {

namespace {

constexpr char kMagic[8] = {'A', 'S', 'T', 'H', 'U', 'M', 'B', 'S'};
constexpr uint32_t kVersion = 3;
constexpr qint64 kHeader = 8 + 4 + 4;
constexpr qint64 kTrailer = 8 + 4 + 4 + 4 + 8;
// An index entry without its name; every name has at least one byte.
constexpr qint64 kIndexFixed = 4 + 8 + 8 + 8 + 8 + 8 + 4 + 4;
// What an index holds before its records: where the content it extends ends.
constexpr qint64 kIndexHead = 8;
// The index of a folder of a hundred thousand pictures takes a few MB; a larger one is
// no file the program wrote.
constexpr qint64 kMostIndexBytes = 32ll << 20;
// An extension's index holds the entries it adds alone while the indexes a reader reads
// in turn stay within this many of them and this many times one index of every entry.
constexpr int kMostChain = 1024;
constexpr qint64 kChainShare = 2;
// The most bytes one extension of a file adds (entries' data, index and trailer): a
// reader that finds no complete content at a file's end looks this far back for the
// last one. A write that would add more writes the file whole.
constexpr qint64 kMostExtension = 64ll << 20;
// A file is written whole rather than extended when the bytes no entry of it uses
// (earlier indexes and trailers, entries replaced or left out) would pass this share of it.
constexpr qint64 kUnusedShareDivisor = 2;  // half
// The bytes read at a time while looking back for a complete content.
constexpr qint64 kScanBlock = 1ll << 20;
// A reading asks for a trailer or an index and reads down to this many bytes below its
// end at once, so that small indexes and trailers side by side cost a read a block; and
// a file is taken to hold at least this many bytes (a small file may hold no block).
constexpr qint64 kReadBlock = 64ll << 10;
// The indexes one reading takes, over every content it tries: one chain as a writer makes
// it, and as many again for the false trailers that a stopped write may leave after it.
constexpr int kMostLinks = 2 * kMostChain;

// The most bytes a JPEG of at most box x box pixels takes (three bytes a pixel, far
// above what the program's encodes make, and room for its header).
qint64 MostJpegBytes(int box) {
  return 3ll * box * box + 65536;
}

void Put32(QByteArray& out, uint32_t v) {
  char b[4];
  qToBigEndian(v, b);
  out.append(b, 4);
}
void Put64(QByteArray& out, quint64 v) {
  char b[8];
  qToBigEndian(v, b);
  out.append(b, 8);
}

// The stamp fields as the index stores them.
QByteArray StampBytes(const ThumbCacheEntry& e) {
  QByteArray out;
  Put64(out, quint64(e.size));
  Put64(out, quint64(e.mtimeNs));
  Put64(out, quint64(e.ctimeNs));
  Put64(out, e.inode);
  return out;
}

// The check of an entry's name and stamp, which its data's check goes on from.
uint32_t KeyCrc(const QByteArray& name, const ThumbCacheEntry& stamp) {
  const QByteArray fields = StampBytes(stamp);
  return Crc32(fields.constData(), size_t(fields.size()), Crc32(name.constData(), size_t(name.size())));
}

// An entry's check: its name, stamp and data.
uint32_t EntryCrc(const QByteArray& name, const ThumbCacheEntry& stamp, const QByteArray& jpeg) {
  return Crc32(jpeg.constData(), size_t(jpeg.size()), KeyCrc(name, stamp));
}

// The check `crc` of an entry of `length` bytes of data stored as `from` with `fromStamp`,
// carried over to the same data stored as `to` with `toStamp`, without the data: a CRC of
// two parts is the first's moved on by the second's length, added to the second's.
uint32_t Rekeyed(uint32_t crc, const QByteArray& from, const ThumbCacheEntry& fromStamp, const QByteArray& to,
                 const ThumbCacheEntry& toStamp, uint32_t length) {
  const z_off_t n = z_off_t(length);
  const uLong data = uLong(crc) ^ ::crc32_combine(KeyCrc(from, fromStamp), 0, n);
  return uint32_t(::crc32_combine(KeyCrc(to, toStamp), data, n));
}

qint64 Ns(const struct timespec& t) {
  return qint64(t.tv_sec) * 1000000000ll + t.tv_nsec;
}

// Opens a cache file, `name` in the folder open as `folder` (AT_FDCWD: `name` is a path),
// as outside input: no link followed, no wait on a pipe or device, and only a regular
// file of this user. -1 otherwise; `st` gets its status.
int OpenCacheFile(int folder, const char* name, struct stat* st) {
  const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode) || st->st_uid != ::geteuid()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The bytes a cache file holds on disk, as a reading of it counts them: a file with a hole
// (a sparse file, which no write of the program makes) holds its blocks alone; any other
// file (one whose blocks are not yet counted, or compressed, or on a file system that
// tells no holes) its size.
qint64 HeldBytes(int fd, const struct stat& st) {
  const qint64 blocks = qint64(st.st_blocks) * 512;
  if (blocks >= st.st_size) return st.st_size;
  const off_t hole = ::lseek(fd, 0, SEEK_HOLE);
  if (hole < 0 || hole >= st.st_size) return st.st_size;
  return std::min<qint64>(st.st_size, std::max(blocks, kReadBlock));
}

}  // namespace

// The bytes of a cache file: an open file (read with pread, from any thread) or bytes
// in memory; or a scratch file that entries' data is appended to while it is read.
struct ThumbCache::Source {
  int fd = -1;
  QByteArray bytes;
  // Of a scratch file: the bytes given out so far (an entry's are written before it is
  // taken, so none is read before its bytes are there).
  std::atomic<qint64> size{0};
  int box = 0;  // the thumbnail box it was read for
  // Of a cache file read: its path as given, its device and inode, and where the content
  // read ends (its size, unless a stopped write left bytes after it).
  QString path;
  qint64 device = -1, inode = -1, end = 0;
  // Of that content: the indexes a reader reads in turn (with their trailers), their
  // bytes, and the names of its entries.
  int chain = 0;
  qint64 chainBytes = 0;
  QStringList names;
  ~Source() {
    if (fd >= 0) ::close(fd);
  }
  // `n` bytes at `offset`, all of them or none.
  QByteArray At(qint64 offset, qint64 n) const {
    const qint64 size = this->size.load();
    if (offset < 0 || n < 0 || offset > size || n > size - offset) return {};
    if (fd < 0) return bytes.mid(offset, n);
    QByteArray out(n, Qt::Uninitialized);
    return vb::ReadAt(fd, out.data(), n, offset) ? out : QByteArray();
  }
};

// An entry's data as a write stores it, with its check.
struct ThumbCache::Payload {
  QByteArray data;
  uint32_t crc = 0;
};

// One reading of a cache file's indexes, bounded whatever the file claims, by `held` (the
// bytes the file holds on disk) plus one index: in the bytes it reads from the file and in
// the bytes it looks at (checks and parses), each; and in the indexes it takes, over every
// content it tries. Once a bound is passed, nothing more is read. The bytes read last stay
// at hand, with a block below what was asked for: the next ask lies below (a content's
// indexes are read newest first), and is often in it.
struct ThumbCache::Reading {
  Reading(const Source& source, qint64 held)
      : s(source), readLeft(held + std::min(held, kMostIndexBytes)), lookLeft(readLeft) {}

  // `n` bytes at `offset`, all or none.
  QByteArray At(qint64 offset, qint64 n) {
    const qint64 size = s.size.load();
    if (spent || offset < 0 || n < 0 || offset > size || n > size - offset) return {};
    if (n > lookLeft) return Spend();
    lookLeft -= n;
    const qint64 end = offset + n;
    if (offset < lo || end > lo + window.size()) {
      // Read down to a block below the end (not into the header unless asked), up to the
      // bytes at hand when they hold the top of what is asked for.
      const bool topHeld = end > lo && end <= lo + window.size();
      const qint64 to = topHeld ? lo : end;
      if (to - offset > readLeft) return Spend();
      const qint64 from = std::max(std::min(offset, std::max(kHeader, end - kReadBlock)), to - readLeft);
      QByteArray bytes = s.At(from, to - from);
      if (bytes.size() != to - from) return {};
      readLeft -= to - from;
      if (topHeld) bytes += window.left(end - lo);
      window = std::move(bytes);
      lo = from;
    }
    // An index asked for alone is handed over as it was read, not copied.
    return offset == lo && n == window.size() ? window : window.mid(offset - lo, n);
  }
  // Counts an index taken; false once there were as many as one reading takes.
  bool TakeLink() {
    if (linksLeft <= 0) {
      Spend();
      return false;
    }
    --linksLeft;
    return true;
  }
  QByteArray Spend() {
    spent = true;
    window.clear();
    return {};
  }

  const Source& s;
  qint64 readLeft, lookLeft;
  int linksLeft = kMostLinks;
  bool spent = false;
  qint64 lo = 0;
  QByteArray window;  // the file's bytes from `lo` on
};

namespace {

// Reads the fields of an index, each bounded by what is left of it; any overrun marks
// the whole index bad.
struct Fields {
  const QByteArray& b;
  qint64 pos = 0;
  bool ok = true;
  qint64 Left() const { return b.size() - pos; }
  const char* Take(qint64 n) {
    if (!ok || n < 0 || Left() < n) {
      ok = false;
      return nullptr;
    }
    const char* p = b.constData() + pos;
    pos += n;
    return p;
  }
  uint32_t U32() {
    const char* p = Take(4);
    return p ? qFromBigEndian<uint32_t>(p) : 0;
  }
  quint64 U64() {
    const char* p = Take(8);
    return p ? qFromBigEndian<quint64>(p) : 0;
  }
};

// An entry's record in the index.
void PutRecord(QByteArray& index, const QByteArray& name, const ThumbCacheEntry& stamp, quint64 offset,
               uint32_t length, uint32_t crc) {
  Put32(index, uint32_t(name.size()));
  index += name;
  index += StampBytes(stamp);
  Put64(index, offset);
  Put32(index, length);
  Put32(index, crc);
}

// The trailer of `index`, of `count` records, written at `indexAt`.
QByteArray Trailer(quint64 indexAt, const QByteArray& index, uint32_t count) {
  QByteArray tail;
  Put64(tail, indexAt);
  Put32(tail, uint32_t(index.size()));
  Put32(tail, count);
  Put32(tail, Crc32(index.constData(), size_t(index.size())));
  tail.append(kMagic, 8);
  return tail;
}

// Whether an entry's data can be stored in a cache file of `box`.
bool Storable(const QByteArray& name, const QByteArray& jpeg, int box) {
  return !jpeg.isEmpty() && !name.isEmpty() && jpeg.size() <= MostJpegBytes(box);
}

// An index's head: where the content it extends ends (0: it holds every entry).
QByteArray IndexHead(qint64 extends) {
  QByteArray index;
  Put64(index, quint64(extends));
  return index;
}

// Writes a cache file's bytes through `write`: the header, each entry's data as `data`
// gives it (its stamp, data and check; false: left out), the index and the trailer.
template <class Write, class Data>
bool WriteCache(const QStringList& names, int box, const Write& write, const Data& data) {
  QByteArray head(kMagic, 8);
  Put32(head, kVersion);
  Put32(head, uint32_t(box));
  if (!write(head)) return false;
  quint64 offset = quint64(kHeader);
  QByteArray index = IndexHead(0);
  uint32_t count = 0;
  for (const QString& name : names) {
    const ThumbCacheEntry* e = nullptr;
    QByteArray jpeg;
    uint32_t crc = 0;
    const QByteArray n = name.toUtf8();
    if (!data(name, n, &e, &jpeg, &crc) || !Storable(n, jpeg, box)) continue;
    if (!write(jpeg)) return false;
    PutRecord(index, n, *e, offset, uint32_t(jpeg.size()), crc);
    offset += quint64(jpeg.size());
    ++count;
  }
  if (index.size() > kMostIndexBytes) return false;
  return write(index) && write(Trailer(offset, index, count));
}

}  // namespace

uint32_t Crc32(const char* data, size_t size, uint32_t previous) {
  // zlib's: the same CRC, many bytes a step.
  return uint32_t(::crc32_z(previous, reinterpret_cast<const Bytef*>(data), size));
}

bool SameStamp(const ThumbCacheEntry& a, const ThumbCacheEntry& b) {
  return a.size >= 0 && a.size == b.size && a.mtimeNs == b.mtimeNs && a.ctimeNs == b.ctimeNs &&
         a.inode == b.inode;
}

QString SizedKeyPrefix(const QString& name) {
  return name + QLatin1Char('\n');
}

QString NameIn(const QString& folder, const QString& path) {
  if (folder.isEmpty() || !path.startsWith(folder)) return {};
  const QString name = path.mid(folder.size());
  return name.isEmpty() || name.contains(QLatin1Char('/')) ? QString() : name;
}

QString SizedKey(const QString& name, QSize box) {
  return SizedKeyPrefix(name) + QString::number(box.width()) + QLatin1Char('x') +
         QString::number(box.height());
}

ThumbCacheEntry StampOf(const QString& path) {
  return StampAt(AT_FDCWD, path);
}

ThumbCacheEntry StampAt(int folder, const QString& path) {
  ThumbCacheEntry e;
  struct stat st {};
  if (path.isEmpty() || ::fstatat(folder, QFile::encodeName(path).constData(), &st, 0) != 0 ||
      !S_ISREG(st.st_mode))
    return e;
  e.size = st.st_size;
  e.mtimeNs = Ns(st.st_mtim);
  e.ctimeNs = Ns(st.st_ctim);
  e.inode = quint64(st.st_ino);
  return e;
}

bool MayWriteCacheFile(int folder, const char* name, bool markNeeded) {
  struct stat st {};
  if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
  if (!markNeeded) return true;
  const int fd = OpenCacheFile(folder, name, &st);
  if (fd < 0) return false;
  char mark[8] = {};
  const bool ours = ::pread(fd, mark, 8, 0) == 8 && std::equal(mark, mark + 8, kMagic);
  ::close(fd);
  return ours;
}

bool ThumbCache::TakeContentAt(const std::shared_ptr<Source>& source, int box, qint64 end, Reading* reading,
                               QHash<QString, Held>* taken) {
  const Source& s = *source;
  Reading& r = *reading;
  taken->clear();
  // The content's indexes, newest first: each extends the content that ends where its head
  // says, before it (so the walk ends), down to one that holds every entry. Each is parsed
  // as it is met and let go; of a name, the newest index's entry is taken.
  int chain = 0;
  qint64 chainBytes = 0;
  // The bytes one index of every entry taken would take.
  qint64 whole = kIndexHead;
  for (qint64 at = end;;) {
    if (at < kHeader + kTrailer || at > s.size || chain >= kMostChain || !r.TakeLink()) return false;
    const QByteArray tail = r.At(at - kTrailer, kTrailer);
    if (tail.size() != kTrailer || !tail.endsWith(QByteArray(kMagic, 8))) return false;
    Fields t{tail};
    const quint64 indexAt = t.U64();
    const qint64 indexBytes = t.U32();
    const uint32_t count = t.U32(), crc = t.U32();
    // The index must fill the bytes between the data and the trailer exactly, and hold no
    // more entries than it has room for: a count or length past the file is refused here,
    // before anything else is read. A writer's indexes of one content, with their
    // trailers, take no more than twice one index of every entry, which takes no more than
    // the most an index holds.
    const qint64 dataEnd = at - kTrailer - indexBytes;
    if (indexBytes > kMostIndexBytes || indexBytes < kIndexHead || dataEnd < kHeader ||
        indexAt != quint64(dataEnd) || count > (indexBytes - kIndexHead) / (kIndexFixed + 1) ||
        chainBytes + indexBytes + kTrailer > kChainShare * (kMostIndexBytes + kTrailer))
      return false;
    const QByteArray index = r.At(dataEnd, indexBytes);
    if (index.size() != indexBytes || Crc32(index.constData(), size_t(index.size())) != crc) return false;
    Fields f{index};
    const quint64 extends = f.U64();
    if (extends != 0 && (extends < quint64(kHeader + kTrailer) || extends > quint64(dataEnd))) return false;
    ++chain;
    chainBytes += indexBytes + kTrailer;
    for (uint32_t i = 0; i < count && f.ok; ++i) {
      const uint32_t nameLength = f.U32();
      const char* name = f.Take(nameLength);
      Held held;
      held.entry.size = qint64(f.U64());
      held.entry.mtimeNs = qint64(f.U64());
      held.entry.ctimeNs = qint64(f.U64());
      held.entry.inode = f.U64();
      const quint64 offset = f.U64();
      held.length = f.U32();
      held.crc = f.U32();
      if (!f.ok || nameLength == 0 || offset < quint64(kHeader) || held.length > MostJpegBytes(box) ||
          offset + held.length > quint64(dataEnd))
        return false;
      QString key = QString::fromUtf8(name, int(nameLength));
      if (taken->contains(key)) continue;  // a newer entry of the name was taken
      whole += kIndexFixed + nameLength;
      if (whole > kMostIndexBytes) return false;
      held.offset = qint64(offset);
      held.source = source;
      held.sourceName = QByteArray(name, int(nameLength));
      held.sourceStamp = held.entry;
      taken->insert(std::move(key), std::move(held));
    }
    if (!f.ok || f.Left() != 0) return false;
    if (extends == 0) break;
    at = qint64(extends);
  }
  if (chainBytes > kChainShare * (whole + kTrailer)) return false;
  source->end = end;
  source->chain = chain;
  source->chainBytes = chainBytes;
  source->names = taken->keys();
  return true;
}

bool ThumbCache::TakeIndex(const std::shared_ptr<Source>& source, int box, qint64 held) {
  const Source& s = *source;
  const qint64 size = s.size;
  if (size < kHeader + kTrailer) return false;
  Reading r(s, held);
  const QByteArray head = r.At(0, kHeader);
  if (head.size() != kHeader || !head.startsWith(QByteArray(kMagic, 8))) return false;
  Fields h{head, 8};
  if (h.U32() != kVersion || h.U32() != uint32_t(box)) return false;
  QHash<QString, Held> taken;
  auto take = [&](qint64 end) {
    if (!TakeContentAt(source, box, end, &r, &taken)) return false;
    entries_ = std::move(taken);
    return true;
  };
  if (take(size)) return true;
  // No complete content ends at the file's end: a write that extends the file stopped
  // midway (or the end is damaged). The last complete content before it is taken: the
  // latest trailer whose indexes check, looked for back from the end as far as one
  // extension reaches, while the reading's bounds last.
  const QByteArray magic(kMagic, 8);
  const qint64 lowest = std::max(kHeader + kTrailer, size - kMostExtension);
  for (qint64 hi = size - 1; hi >= lowest && !r.spent;) {
    // The ends lo..hi: a trailer ending at e has its mark at e - 8.
    const qint64 lo = std::max(lowest, hi - kScanBlock + 1);
    const QByteArray b = r.At(lo - 8, hi - lo + 8);
    if (b.isEmpty()) return false;
    std::vector<qint64> ends;
    for (qsizetype j = b.indexOf(magic); j >= 0; j = b.indexOf(magic, j + 1)) ends.push_back(lo + j);
    for (auto e = ends.rbegin(); e != ends.rend() && !r.spent; ++e)
      if (take(*e)) return true;
    hi = lo - 1;
  }
  return false;
}

bool ThumbCache::Read(const QString& path, int box) {
  entries_.clear();
  auto source = std::make_shared<Source>();
  struct stat st {};
  source->fd = OpenCacheFile(AT_FDCWD, QFile::encodeName(path).constData(), &st);
  if (source->fd < 0) return false;
  source->size = st.st_size;
  source->box = box;
  source->path = path;
  source->device = qint64(st.st_dev);
  source->inode = qint64(st.st_ino);
  return TakeIndex(source, box, HeldBytes(source->fd, st));
}

QByteArray ThumbCache::DataOf(const Held& h) {
  if (!h.entry.jpeg.isEmpty() || !h.source) return h.entry.jpeg;
  const QByteArray data = h.source->At(h.offset, h.length);
  if (data.size() != qint64(h.length) || data.isEmpty() ||
      EntryCrc(h.sourceName, h.sourceStamp, data) != h.crc)
    return {};
  // A cached thumbnail is a JPEG no larger than the box: anything else is dropped before
  // it could be decoded.
  const QSize s = JpegSize(data);
  if (!s.isValid() || s.width() > h.source->box || s.height() > h.source->box) return {};
  return data;
}

bool ThumbCache::PayloadOf(const Held& h, const QByteArray& name, int box, Payload* out) {
  if (!h.entry.jpeg.isEmpty() || !h.source) {
    out->data = h.entry.jpeg;
    out->crc = EntryCrc(name, h.entry, out->data);
  } else {
    // As it lies in its file, its check carried over to its name and stamp here.
    if (h.length == 0 || qint64(h.length) > MostJpegBytes(box)) return false;
    out->data = h.source->At(h.offset, h.length);
    if (out->data.size() != qint64(h.length)) return false;
    out->crc = h.sourceName == name && StampBytes(h.sourceStamp) == StampBytes(h.entry)
                   ? h.crc
                   : Rekeyed(h.crc, h.sourceName, h.sourceStamp, name, h.entry, h.length);
  }
  return Storable(name, out->data, box);
}

bool ThumbCache::InPlace(const Held& h, const QByteArray& name, const Source* file) {
  return h.source.get() == file && h.entry.jpeg.isEmpty() && h.sourceName == name &&
         StampBytes(h.sourceStamp) == StampBytes(h.entry);
}

vb::Extension ThumbCache::Extend(const QString& path, int box, const QStringList& names, ThumbCache* written,
                                 bool* unreadable) const {
  // The file at `path` as this cache read it, when its content ends at its end.
  std::shared_ptr<const Source> file;
  for (const Held& h : entries_)
    if (h.source && h.source->fd >= 0 && h.source->path == path && h.source->box == box &&
        h.source->end == h.source->size) {
      file = h.source;
      break;
    }
  if (!file) return vb::Extension::kRefused;
  // Its entries stay where they are; the others' data, a new index and a new trailer are
  // added after its content, unless the bytes no entry uses would then pass the share.
  struct Stored {
    const QString* key;
    const Held* held;
    QByteArray name;  // UTF-8
    bool inPlace;     // where the file holds it already
  };
  std::vector<Stored> stored;
  stored.reserve(size_t(names.size()));
  qint64 data = 0, added = 0, whole = kIndexHead, delta = kIndexHead;
  for (const QString& name : names) {
    const Held& h = *entries_.constFind(name);
    QByteArray n = name.toUtf8();
    const bool inPlace = InPlace(h, n, file.get());
    const qint64 record = kIndexFixed + n.size(), length = DataLength(name);
    data += length;
    whole += record;
    if (!inPlace) {
      delta += record;
      added += length;
    }
    stored.push_back({&name, &h, std::move(n), inPlace});
  }
  // No content of more entries than one index holds is made: a reader refuses it.
  if (whole > kMostIndexBytes) return vb::Extension::kRefused;
  // The index holds only what this write adds while every entry of the file stays (a later
  // entry of a name replaces the earlier) and the indexes a reader reads in turn stay
  // within their bounds; else it holds every entry.
  bool alone =
      file->chain < kMostChain && file->chainBytes + delta + kTrailer <= kChainShare * (whole + kTrailer);
  for (qsizetype i = 0; alone && i < file->names.size(); ++i) alone = entries_.contains(file->names[i]);
  const qint64 index = alone ? delta : whole;
  const qint64 from = file->end, after = from + added + index + kTrailer;
  const qint64 used = kHeader + data + index + kTrailer + (alone ? file->chainBytes : 0);
  if (added + index + kTrailer > kMostExtension || kUnusedShareDivisor * (after - used) > after)
    return vb::Extension::kRefused;
  // Where each entry lies once written (those kept where they are, and those added), its
  // length and its check.
  struct Placed {
    qint64 offset = 0;
    uint32_t length = 0, crc = 0;
  };
  std::vector<Placed> placed(stored.size());
  qint64 end = after;  // where the new content ends
  // The file as it will be, read through a handle of its own, taken first: a write whose
  // result could not be handed back (no handle left) is not made.
  auto now = std::make_shared<Source>();
  if (written && (now->fd = ::fcntl(file->fd, F_DUPFD_CLOEXEC, 0)) < 0) return vb::Extension::kFailed;
  const QFileInfo fi(path);
  const vb::Extension done = vb::ExtendOwnFile(
      fi.absolutePath(), fi.fileName(),
      [&](qint64 device, qint64 inode, qint64 size) {
        return device == file->device && inode == file->inode && size == file->size;
      },
      [&](const vb::FileWriter& write, QByteArray* last) {
        QByteArray ix = IndexHead(alone ? from : 0);
        uint32_t count = 0;
        quint64 at = quint64(from);
        for (size_t k = 0; k < stored.size(); ++k) {
          const Stored& e = stored[k];
          const Held& h = *e.held;
          if (e.inPlace) {
            if (!alone) PutRecord(ix, e.name, h.entry, quint64(h.offset), h.length, h.crc);
            count += alone ? 0 : 1;
            placed[k] = {h.offset, h.length, h.crc};
            continue;
          }
          Payload p;
          if (!PayloadOf(h, e.name, box, &p)) {
            // Left out, its file's entry would show through: this write stops, and the
            // file is written whole.
            *unreadable = true;
            return false;
          }
          if (!write(p.data.constData(), p.data.size())) return false;
          PutRecord(ix, e.name, h.entry, at, uint32_t(p.data.size()), p.crc);
          placed[k] = {qint64(at), uint32_t(p.data.size()), p.crc};
          at += quint64(p.data.size());
          ++count;
        }
        if (ix.size() > kMostIndexBytes || !write(ix.constData(), ix.size())) return false;
        *last = Trailer(at, ix, count);
        end = qint64(at) + ix.size() + last->size();
        return true;
      });
  if (done != vb::Extension::kDone || !written) return done;
  // The cache as the file now holds it, read from there, of the new size.
  now->size = end;
  now->box = box;
  now->path = file->path;
  now->device = file->device;
  now->inode = file->inode;
  now->end = end;
  now->chain = alone ? file->chain + 1 : 1;
  now->chainBytes = index + kTrailer + (alone ? file->chainBytes : 0);
  now->names = names;
  ThumbCache taken;
  for (size_t k = 0; k < stored.size(); ++k) {
    const Stored& e = stored[k];
    Held h = *e.held;
    if (!e.inPlace) {
      h.length = placed[k].length;
      h.crc = placed[k].crc;
      h.sourceName = e.name;
      h.sourceStamp = h.entry;
      h.sourceStamp.jpeg.clear();
      h.entry.jpeg.clear();
    }
    h.offset = placed[k].offset;
    h.source = now;
    taken.entries_.insert(*e.key, std::move(h));
  }
  *written = std::move(taken);
  return done;
}

bool ThumbCache::Write(const QString& path, int box, bool markNeeded, ThumbCache* written) const {
  QStringList names = entries_.keys();
  std::sort(names.begin(), names.end());  // the same content gives the same file
  bool unreadable = false;
  switch (Extend(path, box, names, written, &unreadable)) {
    case vb::Extension::kDone:
      return true;
    case vb::Extension::kFailed:
      if (!unreadable) return false;
      break;
    case vb::Extension::kRefused:
      break;
  }
  const QFileInfo fi(path);
  const bool ok = vb::WriteOwnFile(
      fi.absolutePath(), fi.fileName(),
      [&](const vb::FileWriter& writer) {
        return WriteCache(
            names, box, [&](const QByteArray& b) { return writer(b.constData(), b.size()); },
            [&](const QString& name, const QByteArray& n, const ThumbCacheEntry** e, QByteArray* jpeg,
                uint32_t* crc) {
              const Held& h = *entries_.constFind(name);
              Payload p;
              if (!PayloadOf(h, n, box, &p)) return false;
              *e = &h.entry;
              *jpeg = std::move(p.data);
              *crc = p.crc;
              return true;
            });
      },
      [&](int folder, const char* name) { return MayWriteCacheFile(folder, name, markNeeded); });
  // The file as written, read anew; when it cannot be (no handle left), the write is
  // reported failed, and the caller keeps what it held.
  if (ok && written && !written->Read(path, box)) {
    written->Clear();
    return false;
  }
  return ok;
}

QByteArray ThumbCache::Encode(const QHash<QString, ThumbCacheEntry>& entries, int box) {
  QStringList names = entries.keys();
  std::sort(names.begin(), names.end());
  QByteArray out;
  WriteCache(
      names, box,
      [&](const QByteArray& b) {
        out += b;
        return true;
      },
      [&](const QString& name, const QByteArray& n, const ThumbCacheEntry** e, QByteArray* jpeg,
          uint32_t* crc) {
        const auto it = entries.constFind(name);
        *e = &*it;
        *jpeg = it->jpeg;
        *crc = EntryCrc(n, *it, *jpeg);
        return true;
      });
  return out;
}

bool ThumbCache::Decode(const QByteArray& bytes, int box, QHash<QString, ThumbCacheEntry>* entries) {
  entries->clear();
  auto source = std::make_shared<Source>();
  source->bytes = bytes;
  source->size = bytes.size();
  source->box = box;
  ThumbCache c;
  if (!c.TakeIndex(source, box, source->size)) return false;
  for (auto it = c.entries_.cbegin(); it != c.entries_.cend(); ++it) {
    ThumbCacheEntry e = it->entry;
    e.jpeg = c.DataOf(*it);
    if (!e.jpeg.isEmpty()) entries->insert(it.key(), std::move(e));
  }
  return true;
}

bool ThumbCache::Holds(const QString& name, const ThumbCacheEntry& now) const {
  const auto it = entries_.constFind(name);
  return it != entries_.cend() && SameStamp(it->entry, now);
}

QByteArray ThumbCache::Find(const QString& name, const ThumbCacheEntry& now) const {
  const auto it = entries_.constFind(name);
  if (it == entries_.cend() || !SameStamp(it->entry, now)) return {};
  return DataOf(*it);
}

qint64 ThumbCache::DataLength(const QString& name) const {
  const auto it = entries_.constFind(name);
  if (it == entries_.cend()) return 0;
  return it->source ? qint64(it->length) : it->entry.jpeg.size();
}

const ThumbCacheEntry* ThumbCache::Stamp(const QString& name) const {
  const auto it = entries_.constFind(name);
  return it == entries_.cend() ? nullptr : &it->entry;
}

std::shared_ptr<ThumbCache::Source> ThumbCache::NewScratch(const QString& folder, int box) {
  const QByteArray dir = QFile::encodeName(folder);
  int fd = ::open(dir.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    // A file system without unnamed files: a name of its own, taken away at once.
    const int d = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) return nullptr;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      const QByteArray name = ".scratch-" + QByteArray::number(quint64(::getpid())) + "-" +
                              QByteArray::number(QRandomGenerator::global()->generate64(), 16);
      fd = ::openat(d, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd >= 0)
        ::unlinkat(d, name.constData(), 0);
      else if (errno != EEXIST)
        break;
    }
    ::close(d);
    if (fd < 0) return nullptr;
  }
  auto s = std::make_shared<Source>();
  s->fd = fd;
  s->box = box;
  return s;
}

ThumbCache ThumbCache::Appended(const std::shared_ptr<Source>& scratch, const QString& name,
                                const ThumbCacheEntry& entry) {
  ThumbCache one;
  const QByteArray n = name.toUtf8();
  if (!scratch || scratch->fd < 0 || !Storable(n, entry.jpeg, scratch->box)) return one;
  Held h;
  h.entry = entry;
  h.entry.jpeg.clear();
  h.source = scratch;
  h.sourceName = n;
  h.sourceStamp = h.entry;
  h.length = uint32_t(entry.jpeg.size());
  h.crc = EntryCrc(n, h.entry, entry.jpeg);
  // A place of its own, given out at once: other appends are written beside it meanwhile.
  h.offset = scratch->size.fetch_add(entry.jpeg.size());
  if (!vb::WriteAt(scratch->fd, entry.jpeg.constData(), entry.jpeg.size(), h.offset)) return one;
  one.entries_.insert(name, std::move(h));
  return one;
}

ThumbCache ThumbCache::Pick(const QString& name) const {
  ThumbCache one;
  if (const auto it = entries_.constFind(name); it != entries_.cend()) one.entries_.insert(name, *it);
  return one;
}

void ThumbCache::Put(const QString& name, ThumbCacheEntry entry) {
  Held h;
  h.entry = std::move(entry);
  entries_.insert(name, std::move(h));
}

bool ThumbCache::Carry(const QString& name, const ThumbCache& from, const QString& fromName,
                       const ThumbCacheEntry& stamp) {
  const auto it = from.entries_.constFind(fromName);
  if (it == from.entries_.cend()) return false;
  Held h = *it;
  const QByteArray jpeg = h.entry.jpeg;
  h.entry = stamp;
  h.entry.jpeg = jpeg;
  entries_.insert(name, std::move(h));
  return true;
}

}  // namespace imaging
