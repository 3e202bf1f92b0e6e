#include "overview/miniatures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "overview/overview.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/picture_cache.h"
#include "platform/imaging/reduced_copies.h"
#include "platform/imaging/thumb_cache.h"

namespace overview {
namespace {

constexpr int kCacheQuality = 90;

QSize AtLeastOne(QSize box) {
  return QSize(std::max(1, box.width()), std::max(1, box.height()));
}

// A miniature decoded from its file; given the file's `stamp` (its size and time as the
// request found them), a decode at the smallest scale is kept for the page view too.
QImage LoadOne(const MiniatureRequest& r, const imaging::ThumbCacheEntry* stamp) {
  const QSize box = AtLeastOne(r.box);
  if (!stamp) return MiniatureOf(imaging::LoadPicture(r.path, box), box);
  const quint64 generation = imaging::Reduced().Generation();
  return MiniatureOf(imaging::LoadKeepingReduced(r.path, box, *stamp, generation), box);
}

bool Cacheable(QSize box) {
  return box.width() <= kMiniatureCacheBound && box.height() <= kMiniatureCacheBound;
}

// A cached miniature is used only when it decodes and is no larger than its box.
QImage FromCache(const QByteArray& jpeg, QSize box) {
  const QSize s = imaging::JpegSize(jpeg);
  if (!s.isValid() || s.width() > box.width() || s.height() > box.height()) return {};
  const QImage img = imaging::DecodeJpeg(jpeg);
  if (img.isNull() || img.width() > box.width() || img.height() > box.height()) return {};
  return img;
}

std::function<void(const QString&)>& OrderObserver() {
  static std::function<void(const QString&)> f;
  return f;
}

}  // namespace

QImage MiniatureOf(const QImage& picture, QSize box) {
  box = AtLeastOne(box);
  // Keep no more pixels than the control shows.
  if (picture.width() > box.width() || picture.height() > box.height())
    return picture.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return picture;
}

struct MiniatureLoader::Work {
  std::vector<MiniatureRequest> requests;
  QString folder;  // with a trailing "/", "" without a cache
  std::vector<QImage> out;
  // Cache entries of the requests for files of the folder: what is kept, and what the
  // decodes add.
  std::vector<QString> keys;
  std::vector<imaging::ThumbCacheEntry> entries;
  std::vector<char> fresh, done;
  std::vector<QImage> shown;  // the miniatures of the cached requests, shared with `out`
  imaging::ThumbCache old;
  QHash<QString, imaging::ThumbCacheEntry> stamps;  // of the folder's files, by name
  std::mutex lock;
  std::condition_variable finished;
  size_t next = 0;
  bool stopped = false;
  std::vector<std::thread> pool;
  bool written = false;

  void One(size_t i) {
    Decode(i);
    if (!keys[i].isEmpty()) shown[i] = out[i];
  }

  void Decode(size_t i) {
    const MiniatureRequest& r = requests[i];
    // The cached miniature, read here (off the caller's thread) and checked.
    if (!keys[i].isEmpty()) entries[i].jpeg = old.Find(keys[i], entries[i]);
    if (!entries[i].jpeg.isEmpty()) {
      out[i] = FromCache(entries[i].jpeg, AtLeastOne(r.box));
      if (!out[i].isNull()) {
        // A picture whose copy the file of copies lacks (the file was lost, or a stop
        // came between the writes of the two files) has its decode made once more for
        // it, as at the album's first open; one that makes no copy is not decoded.
        const QSize box = AtLeastOne(r.box);
        if (!imaging::Reduced().Has(r.path, entries[i]) && imaging::DecodesAtSmallestScale(r.path, box))
          imaging::LoadKeepingReduced(r.path, box, entries[i], imaging::Reduced().Generation());
        return;
      }
    }
    out[i] = LoadOne(r, keys[i].isEmpty() ? nullptr : &entries[i]);
    if (!keys[i].isEmpty() && entries[i].size >= 0 && !out[i].isNull()) {
      entries[i].jpeg = imaging::EncodeJpeg(out[i], kCacheQuality);
      fresh[i] = 1;
    } else {
      entries[i].jpeg.clear();
    }
  }

  // Takes up the next request and does it, with `hold` (locked on `lock`) released
  // meanwhile; false when every request was taken up.
  bool DoNext(std::unique_lock<std::mutex>& hold) {
    if (next >= requests.size()) return false;
    const size_t i = next++;
    if (OrderObserver()) OrderObserver()(requests[i].path);
    hold.unlock();
    One(i);
    hold.lock();
    done[i] = 1;
    finished.notify_all();
    return true;
  }

  void Run() {
    std::unique_lock<std::mutex> hold(lock);
    while (DoNext(hold)) {
    }
  }
};

MiniatureLoader::MiniatureLoader(std::vector<MiniatureRequest> requests, const QString& cacheFolder)
    : work_(std::make_unique<Work>()) {
  Work& w = *work_;
  const size_t n = requests.size();
  w.requests = std::move(requests);
  w.folder = imaging::WithSlash(cacheFolder);
  w.out.resize(n);
  w.keys.resize(n);
  w.entries.resize(n);
  w.fresh.assign(n, 0);
  w.done.assign(n, 0);
  w.shown.resize(n);
  if (!w.folder.isEmpty()) {
    // The album's cache files (their indexes only: each entry is read when its request
    // is taken up), the reduced copies for the page view.
    imaging::Pictures().Open(w.folder);
    w.old = imaging::Pictures().MiniatureFile();
    for (size_t i = 0; i < n; ++i) {
      const QString name = imaging::NameIn(w.folder, w.requests[i].path);
      if (name.isEmpty() || !Cacheable(AtLeastOne(w.requests[i].box))) continue;
      w.keys[i] = imaging::SizedKey(name, AtLeastOne(w.requests[i].box));
      w.entries[i] = imaging::StampOf(w.requests[i].path);
      if (w.entries[i].size >= 0) w.stamps.insert(name, w.entries[i]);
    }
  }
  const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
  const size_t workers = std::min<size_t>({size_t(hw), size_t(8), n});
  for (size_t t = 0; t < workers; ++t) w.pool.emplace_back([&w] { w.Run(); });
}

MiniatureLoader::~MiniatureLoader() {
  Finish();
}

size_t MiniatureLoader::Count() const {
  return work_->requests.size();
}

const MiniatureRequest& MiniatureLoader::Request(size_t i) const {
  return work_->requests.at(i);
}

QImage MiniatureLoader::Take(size_t i) {
  Work& w = *work_;
  if (i >= w.requests.size()) return {};
  std::unique_lock<std::mutex> hold(w.lock);
  // The caller decodes too while it waits, rather than sit idle.
  while (!w.done[i] && !w.stopped)
    if (!w.DoNext(hold)) w.finished.wait(hold, [&] { return w.done[i] != 0 || w.stopped; });
  return w.done[i] ? std::move(w.out[i]) : QImage();
}

void MiniatureLoader::Stop() {
  Work& w = *work_;
  {
    std::lock_guard<std::mutex> hold(w.lock);
    w.next = w.requests.size();
    w.stopped = true;
  }
  w.finished.notify_all();
  for (std::thread& t : w.pool) t.join();
  w.pool.clear();
  w.written = true;
}

void MiniatureLoader::Finish() {
  Work& w = *work_;
  for (std::thread& t : w.pool) t.join();
  w.pool.clear();
  if (w.folder.isEmpty() || w.written) return;
  w.written = true;
  imaging::PictureCache& pictures = imaging::Pictures();
  // Another album opened meanwhile: these miniatures are not its.
  if (pictures.Folder() != w.folder) return;
  pictures.ForgetMiniatures();
  imaging::ThumbCache file;
  bool changed = false;
  for (size_t i = 0; i < w.requests.size(); ++i) {
    if (!w.shown[i].isNull())
      pictures.KeepMiniature(w.requests[i].path, AtLeastOne(w.requests[i].box), w.entries[i],
                             std::exchange(w.shown[i], {}));
    if (w.keys[i].isEmpty() || w.entries[i].jpeg.isEmpty()) continue;
    changed = changed || w.fresh[i];
    // A miniature read from the file stays tied to it, where it lies: the file's next
    // write adds only what is new.
    if (w.fresh[i] || !file.Carry(w.keys[i], w.old, w.keys[i], w.entries[i]))
      file.Put(w.keys[i], w.entries[i]);
  }
  // An entry no request used any more is left out too.
  pictures.Opened(file, changed || file.Count() != w.old.Count(), w.stamps);
}

std::vector<QImage> LoadMiniatures(const std::vector<MiniatureRequest>& requests,
                                   const QString& cacheFolder) {
  MiniatureLoader loader(requests, cacheFolder);
  std::vector<QImage> out(requests.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = loader.Take(i);
  loader.Finish();
  return out;
}

void SetMiniatureOrderObserver(std::function<void(const QString& path)> observer) {
  OrderObserver() = std::move(observer);
}

void StoreMiniature(const QString& path, QSize box, const QImage& miniature) {
  imaging::PictureCache& pictures = imaging::Pictures();
  box = AtLeastOne(box);
  const QString name = imaging::NameIn(pictures.Folder(), path);
  if (name.isEmpty() || miniature.isNull() || !Cacheable(box) || miniature.width() > box.width() ||
      miniature.height() > box.height())
    return;
  imaging::ThumbCacheEntry e = imaging::StampOf(path);
  if (e.size < 0) return;
  pictures.KeepMiniature(path, box, e, miniature);
  e.jpeg = imaging::EncodeJpeg(miniature, kCacheQuality);
  if (!e.jpeg.isEmpty()) pictures.StoreMiniature(name, box, std::move(e));
}

QImage CurrentMiniature(const QString& path, QSize box) {
  box = AtLeastOne(box);
  imaging::PictureCache& pictures = imaging::Pictures();
  const imaging::ThumbCacheEntry now = imaging::StampOf(path);
  // The very miniature shown before, while the file is as it was.
  if (const QImage shown = pictures.Miniature(path, box, now); !shown.isNull()) return shown;
  const QString name = imaging::NameIn(pictures.Folder(), path);
  if (const QByteArray jpeg = name.isEmpty() ? QByteArray() : pictures.StoredMiniature(name, box, now);
      !jpeg.isEmpty()) {
    const QImage cached = FromCache(jpeg, box);
    if (!cached.isNull()) return cached;
  }
  const QImage made = LoadOne({path, box}, &now);
  StoreMiniature(path, box, made);
  return made;
}

void WriteMiniatureCache() {
  imaging::Pictures().WriteMiniatures();
}

void ResetOverviewState() {
  // Whatever album was open closes, and its writes end.
  imaging::Pictures().End();
  OrderObserver() = {};
}

}  // namespace overview
