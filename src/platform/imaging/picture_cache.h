#pragma once
// The one owner of what the program keeps of the open album's picture files besides the
// files: the reduced copies (ReducedCopies), the pictures of the page view's boxes decoded
// ahead (ShownPictures), the miniatures the overview shows, and the album folder's cache
// files (cache_folder.h) they are kept in between opens. Its life follows the open
// album's: Open finds (or makes) the album folder's cache folder, once, and takes its
// cache files (closing the album opened before), Close writes what was made since they
// were read and keeps nothing of the album's pictures in memory, End closes and waits for
// every write it started and for a sweep under way, which stops at its next folder (the
// program's end, before anything static goes), MoveTo follows the album to a new folder
// that holds copies of its pictures (save as), RemoveCache takes a deleted album's cache
// folder away and SweepCacheFolders those of album folders gone otherwise. Every write of
// a cache file and every sweep runs off the calling thread, one after another.
//
// Every store holds an entry only for its file as one stamp found it (size,
// modification and change time, inode: see ThumbCacheEntry); a file the program writes,
// moves or deletes is announced here once (Forget) and every store forgets it, at the
// cost of a look-up. The reduced copies held in memory and the shown pictures share one
// budget of kPicturesBudget bytes: past it, the least recently used of them goes, apart
// from the pictures of the page shown now (Trim).

#include <QHash>
#include <QImage>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <future>
#include <mutex>
#include <optional>

#include "platform/fs_util.h"
#include "platform/imaging/cache_carry.h"
#include "platform/imaging/reduced_copies.h"
#include "platform/imaging/shown_pictures.h"
#include "platform/imaging/thumb_cache.h"

namespace imaging {

inline constexpr qint64 kPicturesBudget = 128ll << 20;
// Miniatures with a longer side are not kept in the miniature file (a control never
// shows one that big).
inline constexpr int kMiniatureCacheBound = 1024;

// The next step of the clock both stores mark an entry's last use with.
quint64 NextUse();

// Copies of picture files in the new album folder `toFolder` (a joined album's, an album
// saved under a new name) take over their sources' miniatures and reduced copies
// (CacheCarry), so that its open decodes none of them; what a cache folder held
// for that folder before goes.
void CarryPictureCaches(const FileCopies& copies, const QString& toFolder);

class PictureCache {
 public:
  // Listens to the file layer's changes (Forget) while it lives.
  PictureCache();
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  ReducedCopies& Copies() { return copies_; }
  ShownPictures& Shown() { return shown_; }

  // The album of `folder` opens: the album open before closes (Close), a write of its
  // cache files under way ends, and the folder's cache files are taken (their indexes
  // only). Nothing happens when `folder` is the open one.
  void Open(const QString& folder);
  // The open album's folder (with a trailing "/"), "" when none.
  QString Folder() const;
  // The album closes: the miniatures stored and the copies made since its cache files
  // were written are written to them (the copies on the thread of the writes), and
  // nothing of its pictures stays in memory.
  void Close();
  // The program ends: Close, and every write and sweep started ends before this returns;
  // a sweep stops at its next folder (the next one takes the rest).
  void End();
  // Whether an End is under way.
  bool Ending() const;
  // Waits until no write of the cache files is under way.
  void WaitWritten();
  // The open album is now the album of `folder`, whose files `copied` are copies of the
  // open folder's files of the same names: the open folder's cache files are written, and
  // what they hold of each copied file's picture, while it holds for that file and the
  // copy has its size, is carried over to the copy in `folder`'s cache files (keyed by
  // the copy's stamp); then `folder` opens (as Open does alone when none was open).
  void MoveTo(const QString& folder, const QStringList& copied);
  // An album folder was deleted: its cache folder `cacheFolder` (CacheFolderOf, taken
  // while the folder was there) goes too, after a write of it under way; its album closes
  // first when it is the open one, under whatever path it was opened.
  void RemoveCache(const QString& cacheFolder);
  // The cache folders that serve no album folder any more go (see imaging::
  // SweepCacheFolders; `albumFolders` are the albums folder's albums), never the open
  // album's: on a thread of their own, after a sweep under way, without waiting for
  // writes (the caller goes on at once).
  void SweepCacheFolders(const QStringList& albumFolders);
  // Waits until no sweep is under way.
  void WaitSwept();

  // The miniature file of the open album as Open read it or the overview last stored it.
  ThumbCache MiniatureFile() const;
  // The open album's overview was built: `miniatures` is what its miniature file is to
  // hold (`changed` when that differs from the file), `stamps` the stamps of the folder's
  // pictures (by name). The miniature file is written when changed, and the reduced
  // copies' file with the copies of those pictures, off the calling thread.
  void Opened(const ThumbCache& miniatures, bool changed, const QHash<QString, ThumbCacheEntry>& stamps);
  // The miniature file's entry of `name` (a file of the open folder) at `box`, while it
  // holds for the file as `now` finds it; empty otherwise.
  QByteArray StoredMiniature(const QString& name, QSize box, const ThumbCacheEntry& now) const;
  // Stores a miniature of the file `name` of the open folder (`entry` with its data).
  void StoreMiniature(const QString& name, QSize box, ThumbCacheEntry entry);
  // Writes the miniature file when something was stored since it was read or written,
  // off the calling thread (after a write under way): it is extended with what was
  // stored, and the miniatures stay tied to it.
  void WriteMiniatures();

  // The miniature the overview shows of `path` in a control of `box` pixels, made of the
  // file as `stamp` found it.
  void KeepMiniature(const QString& path, QSize box, const ThumbCacheEntry& stamp, const QImage& miniature);
  // That miniature while the file is as `now` finds it; null otherwise.
  QImage Miniature(const QString& path, QSize box, const ThumbCacheEntry& now) const;
  // Forgets every miniature (the overview is built anew).
  void ForgetMiniatures();

  // The program wrote, moved or deleted the file.
  void Forget(const QString& path);
  // Forgets everything held in memory (the copies made since the cache file was written
  // are written to it first).
  void Clear();
  // While the held copies and the shown pictures take more than kPicturesBudget bytes,
  // the least recently used of them goes (not the page shown now).
  void Trim();
  // The budget Trim keeps to (kPicturesBudget unless a test sets another).
  void SetBudget(qint64 bytes);

 private:
  struct HeldMiniature {
    ThumbCacheEntry stamp;
    QImage picture;
  };
  // A write of the miniature file: what it is to hold, where, and of which miniature file.
  struct MiniatureWrite {
    ThumbCache file;
    QString path;
    quint64 version = 0;
  };
  // With lock_ held: what the miniature file is to hold now (the mark cleared).
  MiniatureWrite TakeMiniaturesLocked();
  // With lock_ held: queues a write of the miniature file after the one under way, of
  // `write`, or (none given) of what it holds when the write begins.
  void QueueMiniatureWriteLocked(std::optional<MiniatureWrite> write);
  // Writes; then the miniature file, while it is the one written, is taken as the file
  // holds it, with what was stored meanwhile.
  void WriteOut(const MiniatureWrite& write);
  // With lock_ held: the miniature file is another (Open, Close, Opened).
  void NewMiniatureFileLocked(ThumbCache file, bool stored);
  // The copies are declared first: they go last, once their writes ended.
  ReducedCopies copies_;
  ShownPictures shown_;
  mutable std::mutex lock_;
  std::mutex trimming_;  // one Trim at a time
  std::atomic<qint64> budget_{kPicturesBudget};
  // The miniatures shown, by file and then by size: a file is forgotten at one look-up.
  QHash<QString, QHash<QString, HeldMiniature>> miniatures_;
  QString folder_;       // of the open album, with a trailing "/"
  QString cacheFolder_;  // its cache folder, as Open found it
  ThumbCache miniatureFile_;
  quint64 miniatureVersion_ = 0;                // one step each time miniatureFile_ is another
  bool miniaturesStored_ = false;               // the miniature file is to be written
  QSet<QString> storedSince_;                   // the miniatures stored since a write took the file
  bool miniatureWriteQueued_ = false;           // a write that takes the file when it begins waits
  std::shared_future<void> miniaturesWritten_;  // the last write queued
  std::future<void> swept_;
  std::atomic<bool> ending_{false};    // End is under way: sweeps stop
  vb::FileChangeListening listening_;  // for its whole life
};

// The program's one.
PictureCache& Pictures();

}  // namespace imaging
