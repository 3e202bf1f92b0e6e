/*
 * Keeps the page view's decoded pictures in a map keyed by file and box size. Fresh finds an entry
 * whose file stamp still matches, or posts a decode that writes into the entry's shared picture
 * and byte count. Take asks for the current page with urgent work and waits; Prefetch asks on a
 * worker for pages ahead. KeepOnly and Clear bump a round counter, which stops prefetch workers
 * that are still running. OldestUse and DropOldest let the picture cache trim finished pictures,
 * but never those of the last Take.
 */
#include "platform/imaging/shown_pictures.h"

#include <algorithm>
#include <atomic>

#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/picture_cache.h"
#include "platform/imaging/reduced_copies.h"
#include "platform/imaging/thumb_cache.h"
#include "platform/work_pool.h"

namespace imaging {

namespace {

// The miniature covers the box when it is at least as large on both sides. For example, a 256x192
// miniature covers a 200x150 box but not a 300x150 one.
bool Covers(const ShownRequest& r) {
  return !r.miniature.isNull() && r.px.width() <= r.miniature.width() &&
         r.px.height() <= r.miniature.height();
}

}  // namespace

struct ShownPictures::Entry {
  ThumbCacheEntry stamp;  // the file's size and time when the decode began
  // Held by shared pointers so the posted work can still write them after its entry has been
  // erased.
  std::shared_ptr<QImage> picture = std::make_shared<QImage>();  // written by the decode
  // Its bytes, set once the decode ended.
  std::shared_ptr<std::atomic<qint64>> bytes = std::make_shared<std::atomic<qint64>>(0);
  quint64 used = 0;  // when last asked for (NextUse)
  vb::WorkTicket work;
};

QImage LoadShownPicture(const QString& path, QSize px) {
  return StretchedTo(LoadPicture(path, px), px);
}

QImage FromMiniature(const ShownRequest& r) {
  return Covers(r) ? StretchedTo(r.miniature, r.px) : QImage();
}

// The file is stat'ed before the lock is taken, so the lock is never held across disk access.
ShownPictures::EntryPtr ShownPictures::Fresh(const ShownRequest& r, bool urgent, const quint64* round) {
  const QString key = SizedKey(r.path, r.px);
  const ThumbCacheEntry stamp = StampOf(r.path);
  std::lock_guard<std::mutex> hold(lock_);
  if (round && *round != round_) return nullptr;
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    const Entry& e = *it->second;
    if (imaging::SameStamp(e.stamp, stamp)) {
      it->second->used = NextUse();
      return it->second;
    }
    vb::CancelWork(e.work);
    entries_.erase(it);
  }
  auto e = std::make_shared<Entry>();
  e->stamp = stamp;
  e->used = NextUse();
  e->work = vb::PostWork(
      [out = e->picture, bytes = e->bytes, path = r.path, px = r.px, stamp,
       generation = Reduced().Generation()] {
        *out = Reduced().Shown(path, px);
        // The decode is kept (at most twice the box) for the next draws of the file.
        if (out->isNull()) *out = StretchedTo(LoadKeepingReduced(path, px, stamp, generation, true), px);
        *bytes = std::max<qint64>(1, out->sizeInBytes());
        // Trim runs after the byte count is set, so the budget includes this picture.
        Pictures().Trim();
      },
      urgent);
  // A missing file gets a stamp that no later stamp matches, so its entry is not stored and the
  // next request looks at the file again.
  if (stamp.size >= 0) entries_.emplace(key, e);
  return e;
}

void ShownPictures::Prefetch(const std::vector<ShownRequest>& requests) {
  // The files are looked at and the decodes posted by a worker too: the caller only
  // posts this one work. It stops where a KeepOnly or Clear came after it.
  quint64 round = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    round = round_;
  }
  // The worker stops at the first request that Fresh refuses because the round has moved on.
  vb::PostWork([this, requests, round] {
    for (const ShownRequest& r : requests)
      if (!Covers(r) && !Fresh(r, false, &round)) return;
  });
}

std::vector<QImage> ShownPictures::Take(const std::vector<ShownRequest>& requests) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // `current_` is set before any decode starts, so a Trim triggered by these decodes cannot drop
    // this page's pictures.
    current_.clear();
    for (const ShownRequest& r : requests) current_.insert(SizedKey(r.path, r.px));
  }
  std::vector<QImage> out(requests.size());
  std::vector<EntryPtr> wait(requests.size());
  for (size_t i = 0; i < requests.size(); ++i) {
    out[i] = FromMiniature(requests[i]);
    if (out[i].isNull()) wait[i] = Fresh(requests[i], true);
  }
  for (size_t i = 0; i < requests.size(); ++i) {
    if (!wait[i]) continue;
    vb::WaitWork(wait[i]->work);
    out[i] = *wait[i]->picture;
  }
  return out;
}

void ShownPictures::KeepOnly(const std::vector<ShownRequest>& requests) {
  std::set<QString> keep;
  for (const ShownRequest& r : requests) keep.insert(SizedKey(r.path, r.px));
  std::lock_guard<std::mutex> hold(lock_);
  // Outdated prefetch workers see the new round and stop posting decodes.
  ++round_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (keep.count(it->first)) {
      ++it;
    } else {
      vb::CancelWork(it->second->work);
      it = entries_.erase(it);
    }
  }
}

void ShownPictures::Forget(const QString& path) {
  const QString prefix = SizedKeyPrefix(path);
  std::lock_guard<std::mutex> hold(lock_);
  // Keys that share the prefix lie next to each other in the map. The trailing newline keeps
  // "a.jpg2" from matching a forget of "a.jpg".
  for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.startsWith(prefix);) {
    vb::CancelWork(it->second->work);
    it = entries_.erase(it);
  }
}

void ShownPictures::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  ++round_;
  current_.clear();
  for (auto& [key, e] : entries_) vb::CancelWork(e->work);
  entries_.clear();
}

int ShownPictures::Count() const {
  std::lock_guard<std::mutex> hold(lock_);
  return int(entries_.size());
}

qint64 ShownPictures::Bytes() const {
  std::lock_guard<std::mutex> hold(lock_);
  qint64 sum = 0;
  for (const auto& [key, e] : entries_) sum += *e->bytes;
  return sum;
}

quint64 ShownPictures::OldestUse() const {
  std::lock_guard<std::mutex> hold(lock_);
  quint64 oldest = 0;
  for (const auto& [key, e] : entries_)
    if (*e->bytes > 0 && !current_.count(key) && (oldest == 0 || e->used < oldest)) oldest = e->used;
  return oldest;
}

void ShownPictures::DropOldest() {
  std::lock_guard<std::mutex> hold(lock_);
  auto oldest = entries_.end();
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (*it->second->bytes > 0 && !current_.count(it->first) &&
        (oldest == entries_.end() || it->second->used < oldest->second->used))
      oldest = it;
  // Only finished entries are picked, so there is no work left to cancel.
  if (oldest != entries_.end()) entries_.erase(oldest);
}

}  // namespace imaging
