#pragma once
// The one owner of what the program keeps of picture files' pixels besides the files: the
// reduced copies (ReducedCopies), the pictures of the page view's boxes decoded ahead
// (ShownPictures) and the miniatures the overview shows. All three hold an entry only for
// its file as one stamp found it (size, modification and change time, inode: see
// ThumbCacheEntry); a file the program writes, moves or deletes is announced here once
// (Forget) and every store forgets it; closing the album clears them all at once (Clear).
// The reduced copies held in memory and the shown pictures share one budget of
// kPicturesBudget bytes: past it, the least recently used of them goes, apart from the
// pictures of the page shown now (Trim).

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <mutex>

#include "platform/imaging/reduced_copies.h"
#include "platform/imaging/shown_pictures.h"
#include "platform/imaging/thumb_cache.h"

namespace imaging {

inline constexpr qint64 kPicturesBudget = 128ll << 20;

// The next step of the clock both stores mark an entry's last use with.
quint64 NextUse();

class PictureCache {
 public:
  // Listens to the file layer's changes (Forget) while it lives.
  PictureCache();
  ~PictureCache();

  ReducedCopies& Copies() { return copies_; }
  ShownPictures& Shown() { return shown_; }

  // The miniature the overview shows of `path` in a control of `box` pixels, made of the
  // file as `stamp` found it.
  void KeepMiniature(const QString& path, QSize box, const ThumbCacheEntry& stamp, const QImage& miniature);
  // That miniature while the file is as `now` finds it; null otherwise.
  QImage Miniature(const QString& path, QSize box, const ThumbCacheEntry& now) const;
  // Forgets every miniature (the overview is built anew).
  void ForgetMiniatures();

  // The program wrote, moved or deleted the file.
  void Forget(const QString& path);
  // The album closed: nothing of its pictures stays.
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
  ReducedCopies copies_;
  ShownPictures shown_;
  mutable std::mutex lock_;
  std::mutex trimming_;  // one Trim at a time
  std::atomic<qint64> budget_{kPicturesBudget};
  QHash<QString, HeldMiniature> miniatures_;  // by SizedKey(path, box)
};

// The program's one.
PictureCache& Pictures();

}  // namespace imaging
