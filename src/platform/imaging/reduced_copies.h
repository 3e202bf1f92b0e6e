#pragma once
// The pictures of JPEG files as their smallest DCT-scale decode (1/8) gave them, kept
// JPEG encoded: a box shown no larger than such a copy is drawn from it, as it would
// be from the file (whose decode for that box is the same 1/8 decode), at a fraction of
// the cost. The copies are the decodes the program made anyway (the miniatures of an
// album's first open, the page view's boxes) and those an earlier open stored in the
// album folder's cache file of reduced copies, of which only the index is held: a copy
// is read from the file when a box is drawn from it, its check passed. A copy holds only
// while its file keeps the stamp it had when its decode began; the program forgets a
// file's copy when it writes, moves or deletes the file. The copies held in memory take
// at most kReducedCopiesBudget bytes: past that, the least recently used goes.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <deque>
#include <mutex>

#include "platform/imaging/thumb_cache.h"

namespace imaging {

inline constexpr qint64 kReducedCopiesBudget = 128ll << 20;

class ReducedCopies {
 public:
  // Where a decode begins: a copy it makes is kept only when its file was not forgotten since.
  quint64 Generation() const;
  // Keeps `decode`, the smallest-scale decode of `path` as it was by `stamp`, begun at
  // `generation`.
  void Keep(const QString& path, const ThumbCacheEntry& stamp, const QImage& decode, quint64 generation);
  // The copies of the files of `folder` (with a trailing "/") that its cache file holds
  // (`file`, as read): every copy of a file elsewhere goes, and a held copy that the file
  // holds as it is leaves memory.
  void Attach(const QString& folder, const ThumbCache& file);
  // The file's picture stretched to `px`, from its copy while the file is as it was and
  // the copy no smaller than `px`; null otherwise.
  QImage Shown(const QString& path, QSize px) const;
  // The copies of the files of `stamps` (name in the attached folder -> the file's stamp)
  // as the folder's cache file is to hold them; `changed` tells whether that differs from
  // the attached file.
  ThumbCache In(const QHash<QString, ThumbCacheEntry>& stamps, bool* changed) const;
  void Forget(const QString& path);
  void Clear();
  // The files with a copy, in memory or in the attached file.
  int Count() const;
  // The bytes of the copies held in memory.
  qint64 Bytes() const;
  // Keeps no copy while set (the anchor of a benchmark: an open without copies).
  void KeepNone(bool none);

 private:
  struct Copy {
    ThumbCacheEntry entry;
    quint64 used = 0;  // when last kept or drawn from
  };
  // With lock_ held:
  bool ForgottenSince(const QString& path, quint64 generation) const;
  void Forgotten(const QString& path);  // "" for every file
  void Drop(QHash<QString, Copy>::iterator it);

  mutable std::mutex lock_;
  mutable QHash<QString, Copy> copies_;
  mutable quint64 clock_ = 0;
  qint64 bytes_ = 0;
  QString folder_;  // of the attached file
  ThumbCache file_;
  bool keepNone_ = false;
  quint64 generation_ = 0;  // one step a file forgotten
  std::deque<QString> forgotten_;
};

// The program's one (PictureCache's).
ReducedCopies& Reduced();

// Decodes `path` for `box` (as LoadPicture); a decode at the smallest scale is kept as
// the file's copy, for the file as `stamp` found it when the request began at `generation`.
QImage LoadKeepingReduced(const QString& path, QSize box, const ThumbCacheEntry& stamp, quint64 generation);

}  // namespace imaging
