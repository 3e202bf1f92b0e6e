#pragma once
// The thumbnail cache file of a picture folder ("thumbnail.dat", and the program's own
// miniature and reduced-copy caches in the same format): per picture file its name and
// stamp (size, modification and change time in nanoseconds, inode) with its thumbnail as
// JPEG data. An entry is valid only while the file has that stamp, so a changed, added,
// removed or replaced picture (even one of the same size and modification time) is
// decoded again and nothing else.
//
// A cache file is outside input: it is opened without following a link and without
// blocking, and read only when it is a regular file of this user; a header, index or
// length that does not fit the bytes the file holds refuses the whole file, and every
// entry's JPEG data carries a CRC-32 that is checked before it is used. One reading of a
// file is bounded, whatever the file claims, by what it holds on disk (a sparse file is
// taken at the bytes it holds, not at its size): the bytes it reads and the bytes it
// checks each stay within what it holds plus one index, its reads within the indexes a
// writer chains and as many again (small indexes and trailers side by side are read a
// block at a time), and what it holds to one index at a time, each parsed as it is met,
// newest first, keeping only the names not yet taken. A file that would need more (a
// thousand false trailers, a long chain of small indexes, a chain of large ones) is
// refused, and made again where it is the program's own. A file in the cache's place that
// the program did not write (a link, a pipe, another user's file, a file without the
// cache's mark) is never written over.
//
// Layout (all numbers big-endian):
//   "ASTHUMBS" | u32 version (3) | u32 thumbnail box
//   the entries' JPEG data, anywhere before the indexes (bytes no entry uses may lie between)
//   then one content after another, each an index and its trailer:
//   index: u64 where the content it extends ends (0: the index holds every entry), then
//          per entry: u32 name length | name (UTF-8) | i64 file size | i64 modification
//          time (ns since the epoch) | i64 change time (ns) | u64 inode | u64 offset of
//          the JPEG data | u32 its length | u32 CRC-32 of the name, the four stamp
//          fields (as stored) and the JPEG data
//   trailer: u64 index offset | u32 index length | u32 entry count | u32 CRC-32 of the
//          index | "ASTHUMBS"
// The index comes last so that the file is written entry by entry, in one pass; a reader
// takes the index at once and each entry's data only when it is wanted.
//
// A write of a file the cache was read from extends it rather than write it whole: the
// entries it keeps stay where they are, and the data of the others, an index of those
// others alone (on top of the content it extends: a later entry of a name replaces the
// earlier) and a trailer follow its content. So a write costs what changed, not what the
// file holds. The index holds every entry instead when an entry was left out, or when
// the indexes a reader would read in turn would pass twice one index of every entry (or a
// thousand indexes); a reader refuses a chain past those bounds, or of more entries than
// one index may hold, which no write makes. The file is written whole when the bytes no
// entry uses (earlier contents' data and indexes no longer read) would pass half of it,
// or it is not as it was read. A write that extends a file is synced before its trailer
// is written, and a stop midway (a kill) leaves the last complete content with bytes
// after it: a reader that finds no complete content at a file's end takes the latest one
// before it (within the most bytes one extension adds), and the next write writes the
// file whole.

#include <QByteArray>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

#include "platform/fs_util.h"

namespace imaging {

struct ThumbCacheEntry {
  qint64 size = -1;
  qint64 mtimeNs = 0;
  qint64 ctimeNs = 0;
  quint64 inode = 0;
  QByteArray jpeg;  // the thumbnail, JPEG encoded
};

// Whether two stamps are of the same file as it was (size, both times, inode); never
// for a stamp of no file.
bool SameStamp(const ThumbCacheEntry& a, const ThumbCacheEntry& b);

// The key of a file's picture at a size: the file's name (or path) and the size (a
// name holds no line break). Every key of one name starts with SizedKeyPrefix(name).
QString SizedKey(const QString& name, QSize box);
QString SizedKeyPrefix(const QString& name);
// The name of a file directly in `folder` (with a trailing "/"), as a folder's cache
// keys it; empty for a file elsewhere.
QString NameIn(const QString& folder, const QString& path);
// A file's stamp as an entry holds it (no JPEG data); size -1 when the path is no file.
ThumbCacheEntry StampOf(const QString& path);
// The same of `path` relative to the folder open as `folder` (a link followed), which
// spares the look-up of the folder's own path for each of many files in it.
ThumbCacheEntry StampAt(int folder, const QString& path);

// CRC-32 (IEEE) of bytes; `previous` the CRC of the bytes before them.
uint32_t Crc32(const char* data, size_t size, uint32_t previous = 0);

// Whether the program may write a cache file `name` in the folder open as `folder`:
// nothing is there, or a regular file of this user (a link is not followed) that (with
// `markNeeded`) carries the cache's mark. The mark is needed in a folder of the user's (a
// picture folder); in the program's own cache folder any regular file of the user is the
// program's.
bool MayWriteCacheFile(int folder, const char* name, bool markNeeded = true);

class ThumbCache {
 public:
  // Reads a cache file's index, made for thumbnails of `box` pixels; the entries' data
  // is read when asked for. A missing, damaged, foreign or unsafe file, or one of another
  // box size, gives an empty cache; returns whether the file was taken.
  bool Read(const QString& path, int box);
  // Writes the cache, entry by entry; returns success. Data held in another file is
  // copied over as it lies there, unread by any check: its check goes with it, carried
  // over to the entry's name and stamp (a damaged entry stays one, and is refused when
  // it is used). The file the cache was read from, as it was read, is extended
  // (vb::ExtendOwnFile: see the top); else it is written whole and atomically. A file in
  // the way that the program did not write is left alone (false): see MayWriteCacheFile.
  // The file is written in `path`'s folder without following a link (vb::WriteOwnFile):
  // a link put in its place meanwhile is replaced, never written through. `written`,
  // when given, then holds the cache as the file holds it (its entries read from there),
  // so that its next write costs what changed since; when it cannot be had (no file
  // handle left) the write reports failure, and the caller keeps what it held (its next
  // write finds the file changed since it was read, and writes it whole).
  bool Write(const QString& path, int box, bool markNeeded = true, ThumbCache* written = nullptr) const;

  // Whether the entry of `name` is still valid for the file as `now` finds it.
  bool Holds(const QString& name, const ThumbCacheEntry& now) const;
  // The entry's thumbnail when it is still valid for `now` and its data passes its check
  // and is a JPEG of at most the box (by its header), read from the file when not held;
  // empty otherwise. Safe from several threads.
  QByteArray Find(const QString& name, const ThumbCacheEntry& now) const;
  // The bytes of an entry's data (not read); 0 when there is none.
  qint64 DataLength(const QString& name) const;
  // The stamp of an entry (its data not read); null when there is none.
  const ThumbCacheEntry* Stamp(const QString& name) const;
  QStringList Names() const { return entries_.keys(); }

  void Put(const QString& name, ThumbCacheEntry entry);
  // The entry of `name` alone (its data not read), for a look-up outside a lock.
  ThumbCache Pick(const QString& name) const;
  // Takes `from`'s entry of `fromName` as `name`'s, with `stamp` (its data stays where
  // it is until written). False when `from` has no such entry.
  bool Carry(const QString& name, const ThumbCache& from, const QString& fromName,
             const ThumbCacheEntry& stamp);
  void Remove(const QString& name) { entries_.remove(name); }
  void Clear() { entries_.clear(); }
  int Count() const { return int(entries_.size()); }

  // Every entry with its data, read and checked (tests and the fuzzing entries).
  static QByteArray Encode(const QHash<QString, ThumbCacheEntry>& entries, int box);
  static bool Decode(const QByteArray& bytes, int box, QHash<QString, ThumbCacheEntry>* entries);

  struct Source;  // an open cache file the data of entries is read from

  // A file without a name in `folder` (gone with its last user) that the data of entries
  // made for a cache of `box` pixels is appended to (Appended); null when none can be
  // made there.
  static std::shared_ptr<Source> NewScratch(const QString& folder, int box);
  // Appends `entry`'s data to `scratch` (at a place of its own: any number of threads at
  // once) and gives a cache of that one entry as `name`'s, its data read from there when
  // asked for (and copied from there when a cache is written), once its bytes are written;
  // an empty cache when they could not be. Take it with Carry.
  static ThumbCache Appended(const std::shared_ptr<Source>& scratch, const QString& name,
                             const ThumbCacheEntry& entry);

 private:
  struct Held {
    ThumbCacheEntry entry;  // its jpeg empty while the data lies in `source`
    std::shared_ptr<const Source> source;
    // Where the data lies in the source, and the entry's name and stamp there, which its
    // check covers with the data (a copy moved to another entry fails it).
    QByteArray sourceName;
    ThumbCacheEntry sourceStamp;
    qint64 offset = 0;
    uint32_t length = 0, crc = 0;
  };
  struct Payload;  // an entry's data as it is written, and its check
  struct Reading;  // one reading of a file's indexes, and what it may still cost
  static QByteArray DataOf(const Held& h);
  static bool PayloadOf(const Held& h, const QByteArray& name, int box, Payload* out);
  // Takes the entries of the source's last complete content, the source holding `held`
  // bytes on disk; false (nothing taken) when there is none, or finding it would cost
  // more than the bounds.
  bool TakeIndex(const std::shared_ptr<Source>& source, int box, qint64 held);
  // The entries of the content whose trailer ends at `end`, read through `reading`
  // (what it costs is taken off its bounds); false when none ends there.
  static bool TakeContentAt(const std::shared_ptr<Source>& source, int box, qint64 end, Reading* reading,
                            QHash<QString, Held>* taken);
  // Whether the entry, stored as `name`, lies in `file` as it is to be stored.
  static bool InPlace(const Held& h, const QByteArray& name, const Source* file);
  // Extends the file at `path` with the entries of `names` (sorted), when it is the file
  // the cache was read from, as read, and that costs less than writing it whole;
  // `written` (when given) then holds the cache as the file holds it (kFailed, the file
  // untouched, when no handle on it is left for that). `unreadable` is set when the data
  // of an entry to add could not be read (the file stays as it was).
  vb::Extension Extend(const QString& path, int box, const QStringList& names, ThumbCache* written,
                       bool* unreadable) const;

  QHash<QString, Held> entries_;
};

}  // namespace imaging
