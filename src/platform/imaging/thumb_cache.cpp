#include "platform/imaging/thumb_cache.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <QtEndian>

#include <algorithm>

#include "platform/fs_util.h"
#include "platform/imaging/jpeg_codec.h"

namespace imaging {

namespace {

constexpr char kMagic[8] = {'A', 'S', 'T', 'H', 'U', 'M', 'B', 'S'};
constexpr uint32_t kVersion = 1;

void Put32(QByteArray& out, uint32_t v) {
  char b[4];
  qToBigEndian(v, b);
  out.append(b, 4);
}
void Put64(QByteArray& out, qint64 v) {
  char b[8];
  qToBigEndian(v, b);
  out.append(b, 8);
}

// Reads fields of a stream, each bounded by what is left of it, so that a damaged or
// crafted file never makes the reader take more than the file holds. Any overrun
// marks the whole file bad.
struct Reader {
  QIODevice& d;
  const qint64 end = d.size();
  bool ok = true;
  qint64 Left() const { return end - d.pos(); }
  QByteArray Bytes(qint64 n) {
    if (!ok || n < 0 || Left() < n) {
      ok = false;
      return {};
    }
    QByteArray v = d.read(n);
    ok = v.size() == n;
    return v;
  }
  uint32_t U32() {
    const QByteArray b = Bytes(4);
    return ok ? qFromBigEndian<uint32_t>(b.constData()) : 0;
  }
  qint64 I64() {
    const QByteArray b = Bytes(8);
    return ok ? qFromBigEndian<qint64>(b.constData()) : 0;
  }
};

// The fixed part of an entry: name length, size, time and JPEG length.
constexpr qint64 kEntryFixed = 4 + 8 + 8 + 4;

// A cached thumbnail is a JPEG no larger than the box, by its header: anything else
// is dropped before it could be decoded.
bool FitsBox(const QByteArray& jpeg, int box) {
  const QSize s = JpegSize(jpeg);
  return s.isValid() && s.width() <= box && s.height() <= box;
}

bool DecodeFrom(QIODevice& in, int box, QHash<QString, ThumbCacheEntry>* entries) {
  entries->clear();
  Reader r{in};
  if (r.Bytes(8) != QByteArray(kMagic, 8) || r.U32() != kVersion || r.U32() != uint32_t(box)) return false;
  const uint32_t count = r.U32();
  if (!r.ok || count > r.Left() / kEntryFixed) return false;
  QHash<QString, ThumbCacheEntry> read;
  for (uint32_t i = 0; i < count && r.ok; ++i) {
    const QString name = QString::fromUtf8(r.Bytes(r.U32()));
    ThumbCacheEntry e;
    e.size = r.I64();
    e.mtimeMs = r.I64();
    e.jpeg = r.Bytes(r.U32());
    if (r.ok && FitsBox(e.jpeg, box)) read.insert(name, std::move(e));
  }
  if (!r.ok || r.Left() != 0) return false;
  *entries = std::move(read);
  return true;
}

}  // namespace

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
  const QFileInfo f(path);
  ThumbCacheEntry e;
  if (!f.isFile()) return e;
  e.size = f.size();
  e.mtimeMs = f.lastModified().toMSecsSinceEpoch();
  return e;
}

QByteArray ThumbCache::Encode(const QHash<QString, ThumbCacheEntry>& entries, int box) {
  QStringList names = entries.keys();
  std::sort(names.begin(), names.end());  // the same content gives the same file
  QByteArray out(kMagic, 8);
  Put32(out, kVersion);
  Put32(out, uint32_t(box));
  Put32(out, uint32_t(names.size()));
  for (const QString& name : names) {
    const ThumbCacheEntry& e = entries[name];
    const QByteArray n = name.toUtf8();
    Put32(out, uint32_t(n.size()));
    out += n;
    Put64(out, e.size);
    Put64(out, e.mtimeMs);
    Put32(out, uint32_t(e.jpeg.size()));
    out += e.jpeg;
  }
  return out;
}

bool ThumbCache::Decode(const QByteArray& bytes, int box, QHash<QString, ThumbCacheEntry>* entries) {
  QBuffer in;
  in.setData(bytes);
  in.open(QIODevice::ReadOnly);
  return DecodeFrom(in, box, entries);
}

bool ThumbCache::Read(const QString& path, int box) {
  entries_.clear();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  return DecodeFrom(f, box, &entries_);
}

bool ThumbCache::Write(const QString& path, int box) const {
  return vb::WriteFileAtomic(path, Encode(entries_, box));
}

const ThumbCacheEntry* ThumbCache::Find(const QString& name, qint64 size, qint64 mtimeMs) const {
  auto it = entries_.constFind(name);
  if (it == entries_.constEnd() || it->size != size || it->mtimeMs != mtimeMs || it->jpeg.isEmpty())
    return nullptr;
  return &*it;
}

}  // namespace imaging
