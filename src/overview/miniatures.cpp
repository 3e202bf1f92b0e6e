#include "overview/miniatures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "overview/overview.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/picture_cache.h"
#include "platform/imaging/reduced_copies.h"
#include "platform/imaging/thumb_cache.h"
#include "platform/program_folder.h"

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

// The cache of the album folder last opened, kept between the open and the stores.
struct Store {
  QMutex lock;
  QString folder;  // with a trailing "/"
  imaging::ThumbCache cache;
  bool dirty = false;
  // The miniatures the overview shows, as decoded (shared with its controls), are kept
  // by the picture cache.
  void Show(const QString& path, QSize box, const imaging::ThumbCacheEntry& stamp, const QImage& img) {
    imaging::Pictures().KeepMiniature(path, box, stamp, img);
  }
};
Store& TheStore() {
  static Store s;
  return s;
}

QString WithSlash(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The program's cache folder of the user: $XDG_CACHE_HOME (by default ~/.cache) and the
// name of the user's data folder.
QString UserCachePath() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (base.isEmpty()) base = QDir::homePath() + QLatin1String("/.cache");
  return base + QLatin1Char('/') + QFileInfo(vb::UserDataPath()).fileName();
}

// The user's cache folder of an album folder's caches.
QString CacheFolderOf(const QString& folder) {
  const QString absolute = WithSlash(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
  const QByteArray id = QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha1).toHex();
  return UserCachePath() + QLatin1String("/albums/") + QLatin1String(id) + QLatin1Char('/');
}

// Makes the album folder's cache folder, for this user only; false when it cannot be.
bool MakeCacheFolder(const QString& folder) {
  const QString base = UserCachePath();
  if (!QDir().mkpath(CacheFolderOf(folder))) return false;
  for (const QString& made : {base, base + QLatin1String("/albums")})
    QFile::setPermissions(made, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return true;
}

// The name of a file directly in the folder, "" for any other file.
std::function<void(const QString&)>& OrderObserver() {
  static std::function<void(const QString&)> f;
  return f;
}

}  // namespace

QString FolderCacheFile(const QString& folder, const char* name) {
  return CacheFolderOf(folder) + QLatin1String(name);
}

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
  imaging::ThumbCache old, oldReduced;
  QHash<QString, imaging::ThumbCacheEntry> stamps;  // of the folder's files, by name
  std::mutex lock;
  std::condition_variable finished;
  size_t next = 0;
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
      if (!out[i].isNull()) return;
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
  w.folder = cacheFolder.isEmpty() ? QString() : WithSlash(cacheFolder);
  w.out.resize(n);
  w.keys.resize(n);
  w.entries.resize(n);
  w.fresh.assign(n, 0);
  w.done.assign(n, 0);
  w.shown.resize(n);
  if (!w.folder.isEmpty()) {
    // Only the indexes: each entry is read when its request is taken up.
    w.old.Read(FolderCacheFile(w.folder, kMiniatureCacheName), kMiniatureCacheBound);
    // The reduced copies' file, once a write of it under way (the last close's) is done.
    imaging::Reduced().WaitSaved();
    const QString reducedFile = FolderCacheFile(w.folder, kReducedCacheName);
    w.oldReduced.Read(reducedFile, imaging::kReducedCopyBound);
    // The file's reduced copies, for the page view.
    imaging::Reduced().Attach(w.folder, w.oldReduced, reducedFile);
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
  while (!w.done[i])
    if (!w.DoNext(hold)) w.finished.wait(hold, [&] { return w.done[i] != 0; });
  return std::move(w.out[i]);
}

void MiniatureLoader::Finish() {
  Work& w = *work_;
  for (std::thread& t : w.pool) t.join();
  w.pool.clear();
  if (w.folder.isEmpty() || w.written) return;
  w.written = true;
  Store& s = TheStore();
  QMutexLocker hold(&s.lock);
  s.folder = w.folder;
  s.cache.Clear();
  imaging::Pictures().ForgetMiniatures();
  bool changed = false;
  for (size_t i = 0; i < w.requests.size(); ++i) {
    if (!w.shown[i].isNull())
      s.Show(w.requests[i].path, AtLeastOne(w.requests[i].box), w.entries[i], std::exchange(w.shown[i], {}));
    if (w.keys[i].isEmpty() || w.entries[i].jpeg.isEmpty()) continue;
    changed = changed || w.fresh[i];
    s.cache.Put(w.keys[i], w.entries[i]);
  }
  // An entry no request used any more is left out too.
  s.dirty = changed || s.cache.Count() != w.old.Count();
  hold.unlock();
  WriteMiniatureCache();
  // The reduced copies beside the miniatures, in a file of their own, as the open made
  // them, entry by entry, off this thread; then the copies are read from it and leave
  // memory. The next open waits for that write.
  if (MakeCacheFolder(w.folder)) imaging::Reduced().SaveLater(w.stamps);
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
  Store& s = TheStore();
  QMutexLocker hold(&s.lock);
  box = AtLeastOne(box);
  const QString name = imaging::NameIn(s.folder, path);
  if (name.isEmpty() || miniature.isNull() || !Cacheable(box) || miniature.width() > box.width() ||
      miniature.height() > box.height())
    return;
  imaging::ThumbCacheEntry e = imaging::StampOf(path);
  if (e.size < 0) return;
  s.Show(path, box, e, miniature);
  e.jpeg = imaging::EncodeJpeg(miniature, kCacheQuality);
  if (e.jpeg.isEmpty()) return;
  s.cache.Put(imaging::SizedKey(name, box), std::move(e));
  s.dirty = true;
}

QImage CurrentMiniature(const QString& path, QSize box) {
  box = AtLeastOne(box);
  QByteArray jpeg;
  const imaging::ThumbCacheEntry now = imaging::StampOf(path);
  {
    Store& s = TheStore();
    QMutexLocker hold(&s.lock);
    const QString name = imaging::NameIn(s.folder, path);
    // The very miniature shown before, while the file is as it was.
    if (const QImage shown = imaging::Pictures().Miniature(path, box, now); !shown.isNull()) return shown;
    if (!name.isEmpty()) jpeg = s.cache.Find(imaging::SizedKey(name, box), now);
  }
  if (!jpeg.isEmpty()) {
    const QImage cached = FromCache(jpeg, box);
    if (!cached.isNull()) return cached;
  }
  const QImage made = LoadOne({path, box}, &now);
  StoreMiniature(path, box, made);
  return made;
}

void WriteMiniatureCache() {
  Store& s = TheStore();
  QMutexLocker hold(&s.lock);
  if (!s.dirty || s.folder.isEmpty()) return;
  // A cache that cannot be written just opens by decoding.
  if (MakeCacheFolder(s.folder))
    s.cache.Write(FolderCacheFile(s.folder, kMiniatureCacheName), kMiniatureCacheBound, false);
  s.dirty = false;
}

int CarryMiniatures(const std::vector<std::pair<QString, QString>>& copies, const QString& toFolder) {
  const QString to = WithSlash(toFolder);
  const QString toCache = FolderCacheFile(to, kMiniatureCacheName);
  imaging::ThumbCache carried;
  carried.Read(toCache, kMiniatureCacheBound);
  QHash<QString, imaging::ThumbCache> sources;  // by folder, each read once
  int count = 0;
  for (const auto& [from, copy] : copies) {
    const QFileInfo source(from);
    const QString folder = WithSlash(source.absolutePath());
    const QString name = source.fileName(), copyName = imaging::NameIn(to, copy);
    if (copyName.isEmpty()) continue;
    auto it = sources.find(folder);
    if (it == sources.end()) {
      it = sources.insert(folder, imaging::ThumbCache());
      it->Read(FolderCacheFile(folder, kMiniatureCacheName), kMiniatureCacheBound);
    }
    const imaging::ThumbCacheEntry stamp = imaging::StampOf(from), copyStamp = imaging::StampOf(copy);
    if (stamp.size < 0 || copyStamp.size != stamp.size) continue;
    // Every miniature size the source is cached at: "<name>\n<w>x<h>".
    const QString prefix = imaging::SizedKeyPrefix(name);
    for (const QString& key : it->Names()) {
      if (!key.startsWith(prefix) || !it->Holds(key, stamp)) continue;
      if (carried.Carry(copyName + key.mid(name.size()), *it, key, copyStamp)) ++count;
    }
  }
  if (count > 0 && MakeCacheFolder(to)) carried.Write(toCache, kMiniatureCacheBound, false);
  return count;
}

void ResetOverviewState() {
  Store& s = TheStore();
  {
    QMutexLocker hold(&s.lock);
    s.folder.clear();
    s.cache.Clear();
    s.dirty = false;
  }
  imaging::Pictures().Clear();
  OrderObserver() = {};
}

}  // namespace overview
