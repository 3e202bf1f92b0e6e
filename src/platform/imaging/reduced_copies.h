#pragma once
// The pictures of JPEG files as their smallest DCT-scale decode (1/8) gave them, kept
// JPEG encoded: a box shown no larger than such a copy is drawn from it, as it would
// be from the file (whose decode for that box is the same 1/8 decode), at a fraction of
// the cost. The copies are the decodes the program made anyway (the miniatures of an
// album's first open, the page view's boxes) and those an earlier open stored beside
// the album folder's miniature cache. An entry holds only while its file keeps the size
// and modification time it had when its decode began; the program forgets a file's copy
// when it writes, moves or deletes the file. The copies take at most
// kReducedCopiesBudget bytes: past that, a box decodes its file.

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
  // Keeps an encoded copy as it was stored (a cache file's entry).
  void Put(const QString& path, ThumbCacheEntry entry);
  // The file's picture stretched to `px`, from its copy while the file is as it was and
  // the copy no smaller than `px`; null otherwise.
  QImage Shown(const QString& path, QSize px) const;
  // The encoded copies of the files directly in `folder` (with a trailing "/"), by name.
  ThumbCache In(const QString& folder) const;
  // Drops every copy of a file outside `folder` (another album's).
  void KeepOnlyIn(const QString& folder);
  void Forget(const QString& path);
  void Clear();
  int Count() const;
  qint64 Bytes() const;

 private:
  // With lock_ held:
  bool Add(const QString& path, ThumbCacheEntry entry);
  bool ForgottenSince(const QString& path, quint64 generation) const;
  void Forgotten(const QString& path);  // "" for every file

  mutable std::mutex lock_;
  QHash<QString, ThumbCacheEntry> copies_;
  qint64 bytes_ = 0;
  quint64 generation_ = 0;  // one step a file forgotten
  std::deque<QString> forgotten_;
};

// The program's one.
ReducedCopies& Reduced();

// Decodes `path` for `box` (as LoadPicture); a decode at the smallest scale is kept as
// the file's copy, for the file as `stamp` found it when the request began at `generation`.
QImage LoadKeepingReduced(const QString& path, QSize box, const ThumbCacheEntry& stamp, quint64 generation);

}  // namespace imaging
