#pragma once
// Reduced copies of picture files, kept JPEG encoded (one a file): a box shown no larger
// than a file's copy is drawn from it, as it would be from the file, at a fraction of
// the cost. The copies are the decodes the program made anyway: the smallest DCT-scale
// decode (1/8) of an album's first open (its miniatures), and the decode of a page-view
// box larger than that copy, at the size the box was drawn from (at most twice the box),
// which takes the smaller copy's place.
//
// The copies of the files of the album folder (the attached folder) live on the disk:
// those an earlier open or draw stored in the folder's cache file of reduced copies are
// held by their index only, and each copy made since is appended, as it is made, to a
// scratch file beside it (a file without a name, gone with its last reader), outside
// the lock of the copies' bookkeeping: a copy is taken once its bytes are there. A copy is
// read from one of the two when a box is drawn from it, its check passed. The cache file
// is written on a thread of its own with the copies of both (extended with those made
// since, or written whole: ThumbCache::Write): at the end of an album's open and when the
// album closes (the next open and the program's end wait for a write under way:
// WaitSaved). So no copy is lost before it is written, and the copies take no memory
// however many there are. The album's open makes each copy that the cache file lacks
// (it was missing or refused, or a write of it was stopped): see overview::MiniatureLoader.
//
// A copy of a file elsewhere (no album folder attached) is held in memory and shares the
// picture cache's budget with the shown pictures (PictureCache::Trim). A copy holds only
// while its file keeps the stamp it had when its decode began; the program forgets a
// file's copy when it writes, moves or deletes the file.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/imaging/thumb_cache.h"

namespace imaging {

// The box of the reduced copies' cache file: no copy is larger.
inline constexpr int kReducedCopyBound = 4096;

class ReducedCopies {
 public:
  ReducedCopies() = default;
  // Waits for a write of the cache file under way.
  ~ReducedCopies();
  ReducedCopies(const ReducedCopies&) = delete;
  ReducedCopies& operator=(const ReducedCopies&) = delete;

  // Where a decode begins: a copy it makes is kept only when its file was not forgotten since.
  quint64 Generation() const;
  // Keeps `decode`, a decode of `path` as it was by `stamp`, begun at `generation`, as
  // the file's copy unless the copy there is no smaller.
  void Keep(const QString& path, const ThumbCacheEntry& stamp, const QImage& decode, quint64 generation);
  // The copies of the files of `folder` (with a trailing "/") that its cache file holds
  // (`file`, as read from `filePath`, where the copies made later are written, and beside
  // which they wait in the scratch file; `read`: the file was read, not missing nor
  // refused): every copy of a file elsewhere goes, and a copy made since that the file
  // holds as it is leaves the scratch file.
  void Attach(const QString& folder, const ThumbCache& file, const QString& filePath, bool read = true);
  // Whether a copy of the file as `stamp` found it is held, made since or in the cache
  // file (its data not read).
  bool Has(const QString& path, const ThumbCacheEntry& stamp) const;
  // Writes the attached cache file with the copies of the files of `stamps` (name in the
  // attached folder -> the file's stamp), as they are now, when that changes it, on the
  // thread of the writes (after a write under way, and after `after` when given), and
  // takes the file written as attached.
  void SaveLater(const QHash<QString, ThumbCacheEntry>& stamps, std::shared_future<void> after = {});
  // Waits until no write of the cache file is under way.
  void WaitSaved();
  // The file's picture stretched to `px`, from its copy while the file is as it was and
  // the copy no smaller than `px`; null otherwise.
  QImage Shown(const QString& path, QSize px) const;
  void Forget(const QString& path);
  // Forgets every copy; the copies made since the cache file was written are written to
  // it first (on the thread of the writes: WaitSaved waits for it).
  void Clear();
  // The files with a copy, in memory, in the scratch file or in the attached file.
  int Count() const;
  // The copies made since the attached file was written (in memory or the scratch file).
  int Unwritten() const;
  // The bytes of the copies held in memory (none of the attached folder's).
  qint64 Bytes() const;
  // When the least recently used held copy was last kept or drawn from (0: none held),
  // and that copy forgotten.
  quint64 OldestUse() const;
  void DropOldest();
  // Keeps no copy while set (the anchor of a benchmark: an open without copies).
  void KeepNone(bool none);

 private:
  struct Copy {
    ThumbCacheEntry entry;
    quint64 used = 0;  // when last kept or drawn from (NextUse)
  };
  // A write of the cache file: what it is to hold, where, and for which attachment.
  struct Pending {
    QString folder, filePath;
    ThumbCache cache;
    quint64 attachment = 0;
    std::shared_future<void> after;  // what the write waits for first (another write)
  };
  // Writes `p` and attaches the file written while nothing else was attached since.
  void WriteOut(const Pending& p);
  // Starts writing `p` on the thread of the writes (after the write under way).
  void WriteLater(Pending p);
  // With lock_ held:
  // What the cache file is to hold: the copies of the files of `stamps` (name in the
  // attached folder -> the file's stamp); `changed` tells whether that differs from the
  // attached file.
  ThumbCache InLocked(const QHash<QString, ThumbCacheEntry>& stamps, bool* changed) const;
  // Every held copy and every entry of the attached file, each with its own stamp.
  QHash<QString, ThumbCacheEntry> KnownLocked() const;
  void AttachLocked(const QString& folder, const ThumbCache& file, const QString& filePath, bool read);
  QHash<QString, Copy>::iterator OldestLocked() const;
  bool ForgottenSince(const QString& path, quint64 generation) const;
  void Forgotten(const QString& path);  // "" for every file
  void Drop(QHash<QString, Copy>::iterator it);

  mutable std::mutex lock_;
  mutable QHash<QString, Copy> copies_;  // held in memory: files outside the attached folder
  qint64 bytes_ = 0;
  QString folder_;  // of the attached file
  ThumbCache file_;
  // The copies of the folder's files made since the file was written, by name; their
  // data lies in scratch_.
  ThumbCache fresh_;
  std::shared_ptr<ThumbCache::Source> scratch_;
  QString filePath_;
  bool fileRead_ = false;   // the attached file was read (not missing nor refused)
  quint64 attachment_ = 0;  // one step each Attach and Clear
  std::mutex saveLock_;     // held while a write of the cache file runs
  std::future<void> saved_;
  bool keepNone_ = false;
  quint64 generation_ = 0;  // one step a file forgotten
  std::deque<QString> forgotten_;
};

// The program's one (PictureCache's).
ReducedCopies& Reduced();

// Decodes `path` for `box` (as LoadPicture); a decode at the smallest scale is kept as
// the file's copy, for the file as `stamp` found it when the request began at
// `generation`. With `drawn` (a box is drawn at `box`) any decode is kept, reduced to at
// most twice the box.
QImage LoadKeepingReduced(const QString& path, QSize box, const ThumbCacheEntry& stamp, quint64 generation,
                          bool drawn = false);

}  // namespace imaging
