#pragma once
// The thumbnail cache file of a picture folder ("thumbnail.dat"): per picture file
// its name, size and modification time with its thumbnail as JPEG data. An entry is
// valid only while the file has that size and time, so a changed, added or removed
// picture is decoded again and nothing else.
//
// Layout (all numbers big-endian):
//   "ASTHUMBS" | u32 version (1) | u32 thumbnail box | u32 entry count
//   entry: u32 name length | name (UTF-8) | i64 file size | i64 modification time
//          (ms since the epoch, UTC) | u32 JPEG length | JPEG data

#include <QByteArray>
#include <QHash>
#include <QSize>
#include <QString>

#include <cstdint>

namespace imaging {

struct ThumbCacheEntry {
  qint64 size = -1;
  qint64 mtimeMs = 0;
  QByteArray jpeg;  // the thumbnail, JPEG encoded
};

// The key of a file's picture at a size: the file's name (or path) and the size (a
// name holds no line break). Every key of one name starts with SizedKeyPrefix(name).
QString SizedKey(const QString& name, QSize box);
QString SizedKeyPrefix(const QString& name);
// The name of a file directly in `folder` (with a trailing "/"), as a folder's cache
// keys it; empty for a file elsewhere.
QString NameIn(const QString& folder, const QString& path);
// A file's size and modification time as an entry holds them (no JPEG data); size -1
// when the path is no file.
ThumbCacheEntry StampOf(const QString& path);

class ThumbCache {
 public:
  // Reads a cache file made for thumbnails of `box` pixels. A missing, damaged or
  // foreign file, or one of another box size, gives an empty cache; returns whether
  // the file was read. An entry whose data is no JPEG of at most `box` by `box`
  // pixels (by its header) is left out, as if the file had none.
  bool Read(const QString& path, int box);
  // Writes the cache atomically; returns success.
  bool Write(const QString& path, int box) const;

  // The thumbnail of a file when the cached one is still valid for that size and time.
  const ThumbCacheEntry* Find(const QString& name, qint64 size, qint64 mtimeMs) const;
  void Put(const QString& name, ThumbCacheEntry entry) { entries_.insert(name, std::move(entry)); }
  void Clear() { entries_.clear(); }
  int Count() const { return int(entries_.size()); }
  const QHash<QString, ThumbCacheEntry>& Entries() const { return entries_; }

  static QByteArray Encode(const QHash<QString, ThumbCacheEntry>& entries, int box);
  static bool Decode(const QByteArray& bytes, int box, QHash<QString, ThumbCacheEntry>* entries);

 private:
  QHash<QString, ThumbCacheEntry> entries_;
};

}  // namespace imaging
