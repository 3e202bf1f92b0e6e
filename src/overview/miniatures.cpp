#include "overview/miniatures.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/thumb_cache.h"

namespace overview {
namespace {

constexpr int kCacheQuality = 90;

QSize AtLeastOne(QSize box) {
  return QSize(std::max(1, box.width()), std::max(1, box.height()));
}

QImage LoadOne(const MiniatureRequest& r) {
  const QSize box = AtLeastOne(r.box);
  return MiniatureOf(imaging::LoadPicture(r.path, box), box);
}

// An entry's key: the file name and the miniature's size (a name holds no line break).
QString Key(const QString& name, QSize box) {
  return name + QLatin1Char('\n') + QString::number(box.width()) + QLatin1Char('x') +
         QString::number(box.height());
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
};
Store& TheStore() {
  static Store s;
  return s;
}

QString WithSlash(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The name of a file directly in the folder, "" for any other file.
QString NameIn(const QString& folder, const QString& path) {
  if (folder.isEmpty() || !path.startsWith(folder)) return {};
  const QString name = path.mid(folder.size());
  return name.isEmpty() || name.contains(QLatin1Char('/')) ? QString() : name;
}

imaging::ThumbCacheEntry Stamp(const QString& path) {
  const QFileInfo f(path);
  imaging::ThumbCacheEntry e;
  if (!f.isFile()) return e;
  e.size = f.size();
  e.mtimeMs = f.lastModified().toMSecsSinceEpoch();
  return e;
}

}  // namespace

QImage MiniatureOf(const QImage& picture, QSize box) {
  box = AtLeastOne(box);
  // Keep no more pixels than the control shows.
  if (picture.width() > box.width() || picture.height() > box.height())
    return picture.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return picture;
}

std::vector<QImage> LoadMiniatures(const std::vector<MiniatureRequest>& requests, const QString& cacheFolder) {
  std::vector<QImage> out(requests.size());

  // Cache entries of the requests for files of the folder: what is kept, and what the
  // decodes add.
  const QString folder = cacheFolder.isEmpty() ? QString() : WithSlash(cacheFolder);
  std::vector<QString> keys(requests.size());
  std::vector<imaging::ThumbCacheEntry> entries(requests.size());
  std::vector<char> fresh(requests.size(), 0);
  imaging::ThumbCache old;
  if (!folder.isEmpty()) {
    old.Read(folder + QLatin1String(kMiniatureCacheName), kMiniatureCacheBound);
    for (size_t i = 0; i < requests.size(); ++i) {
      const QString name = NameIn(folder, requests[i].path);
      if (name.isEmpty() || !Cacheable(AtLeastOne(requests[i].box))) continue;
      keys[i] = Key(name, AtLeastOne(requests[i].box));
      entries[i] = Stamp(requests[i].path);
      if (const imaging::ThumbCacheEntry* e = old.Find(keys[i], entries[i].size, entries[i].mtimeMs))
        entries[i].jpeg = e->jpeg;
    }
  }

  auto one = [&](size_t i) {
    const MiniatureRequest& r = requests[i];
    if (!entries[i].jpeg.isEmpty()) {
      out[i] = FromCache(entries[i].jpeg, AtLeastOne(r.box));
      if (!out[i].isNull()) return;
    }
    out[i] = LoadOne(r);
    if (!keys[i].isEmpty() && entries[i].size >= 0 && !out[i].isNull()) {
      entries[i].jpeg = imaging::EncodeJpeg(out[i], kCacheQuality);
      fresh[i] = 1;
    } else {
      entries[i].jpeg.clear();
    }
  };
  const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
  const size_t workers = std::min<size_t>({static_cast<size_t>(hw), size_t(8), std::max<size_t>(1, requests.size())});
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < requests.size(); i = next++) one(i);
  };
  std::vector<std::thread> pool;
  for (size_t t = 1; t < workers; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();

  if (!folder.isEmpty()) {
    Store& s = TheStore();
    QMutexLocker hold(&s.lock);
    s.folder = folder;
    s.cache.Clear();
    bool changed = false;
    for (size_t i = 0; i < requests.size(); ++i) {
      if (keys[i].isEmpty() || entries[i].jpeg.isEmpty()) continue;
      changed = changed || fresh[i];
      s.cache.Put(keys[i], entries[i]);
    }
    // An entry no request used any more is left out too.
    s.dirty = changed || s.cache.Count() != old.Count();
    hold.unlock();
    WriteMiniatureCache();
  }
  return out;
}

void StoreMiniature(const QString& path, QSize box, const QImage& miniature) {
  Store& s = TheStore();
  QMutexLocker hold(&s.lock);
  box = AtLeastOne(box);
  const QString name = NameIn(s.folder, path);
  if (name.isEmpty() || miniature.isNull() || !Cacheable(box) || miniature.width() > box.width() ||
      miniature.height() > box.height())
    return;
  imaging::ThumbCacheEntry e = Stamp(path);
  if (e.size < 0) return;
  e.jpeg = imaging::EncodeJpeg(miniature, kCacheQuality);
  if (e.jpeg.isEmpty()) return;
  s.cache.Put(Key(name, box), std::move(e));
  s.dirty = true;
}

void WriteMiniatureCache() {
  Store& s = TheStore();
  QMutexLocker hold(&s.lock);
  if (!s.dirty || s.folder.isEmpty()) return;
  // A folder that cannot take the file (read-only media) just opens by decoding.
  s.cache.Write(s.folder + QLatin1String(kMiniatureCacheName), kMiniatureCacheBound);
  s.dirty = false;
}

}  // namespace overview
