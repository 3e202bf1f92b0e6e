#include "platform/imaging/thumb_cache.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

#include "platform/fs_util.h"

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

// Reads bounded fields; any overrun marks the whole file bad.
struct Reader {
  const QByteArray& d;
  qsizetype p = 0;
  bool ok = true;
  bool Need(qsizetype n) {
    if (!ok || n < 0 || d.size() - p < n) ok = false;
    return ok;
  }
  uint32_t U32() {
    if (!Need(4)) return 0;
    const uint32_t v = qFromBigEndian<uint32_t>(d.constData() + p);
    p += 4;
    return v;
  }
  qint64 I64() {
    if (!Need(8)) return 0;
    const qint64 v = qFromBigEndian<qint64>(d.constData() + p);
    p += 8;
    return v;
  }
  QByteArray Bytes(uint32_t n) {
    if (!Need(qsizetype(n))) return {};
    QByteArray v = d.mid(p, n);
    p += n;
    return v;
  }
};

}  // namespace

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
  entries->clear();
  if (bytes.size() < 20 || memcmp(bytes.constData(), kMagic, 8) != 0) return false;
  Reader r{bytes, 8};
  if (r.U32() != kVersion || r.U32() != uint32_t(box)) return false;
  const uint32_t count = r.U32();
  QHash<QString, ThumbCacheEntry> read;
  for (uint32_t i = 0; i < count && r.ok; ++i) {
    const QString name = QString::fromUtf8(r.Bytes(r.U32()));
    ThumbCacheEntry e;
    e.size = r.I64();
    e.mtimeMs = r.I64();
    e.jpeg = r.Bytes(r.U32());
    if (r.ok) read.insert(name, std::move(e));
  }
  if (!r.ok || r.p != bytes.size()) return false;
  *entries = std::move(read);
  return true;
}

bool ThumbCache::Read(const QString& path, int box) {
  entries_.clear();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  return Decode(f.readAll(), box, &entries_);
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
