#include "platform/imaging/picture_cache.h"

#include "platform/fs_util.h"

namespace imaging {

quint64 NextUse() {
  static std::atomic<quint64> clock{0};
  return ++clock;
}

PictureCache::PictureCache() {
  vb::SetFileChangeListener([this](const QString& p) { Forget(p); });
}

PictureCache::~PictureCache() {
  vb::SetFileChangeListener({});
}

void PictureCache::SetBudget(qint64 bytes) {
  budget_ = bytes;
  Trim();
}

void PictureCache::Trim() {
  std::lock_guard<std::mutex> one(trimming_);
  while (copies_.Bytes() + shown_.Bytes() > budget_) {
    const quint64 copy = copies_.OldestUse(), shown = shown_.OldestUse();
    if (copy == 0 && shown == 0) return;  // only the page shown now is left
    if (shown == 0 || (copy != 0 && copy < shown)) {
      copies_.DropOldest();
    } else {
      shown_.DropOldest();
    }
  }
}

void PictureCache::KeepMiniature(const QString& path, QSize box, const ThumbCacheEntry& stamp,
                                 const QImage& miniature) {
  if (stamp.size < 0 || miniature.isNull()) return;
  ThumbCacheEntry s = stamp;
  s.jpeg.clear();
  std::lock_guard<std::mutex> hold(lock_);
  miniatures_.insert(SizedKey(path, box), {std::move(s), miniature});
}

QImage PictureCache::Miniature(const QString& path, QSize box, const ThumbCacheEntry& now) const {
  std::lock_guard<std::mutex> hold(lock_);
  const auto it = miniatures_.constFind(SizedKey(path, box));
  return it != miniatures_.cend() && SameStamp(it->stamp, now) ? it->picture : QImage();
}

void PictureCache::ForgetMiniatures() {
  std::lock_guard<std::mutex> hold(lock_);
  miniatures_.clear();
}

void PictureCache::Forget(const QString& path) {
  shown_.Forget(path);
  copies_.Forget(path);
  const QString prefix = SizedKeyPrefix(path);
  std::lock_guard<std::mutex> hold(lock_);
  for (auto it = miniatures_.begin(); it != miniatures_.end();)
    it = it.key().startsWith(prefix) ? miniatures_.erase(it) : std::next(it);
}

void PictureCache::Clear() {
  shown_.Clear();
  copies_.Clear();
  ForgetMiniatures();
}

PictureCache& Pictures() {
  static PictureCache p;
  return p;
}

ReducedCopies& Reduced() {
  return Pictures().Copies();
}

ShownPictures& Shown() {
  return Pictures().Shown();
}

}  // namespace imaging
