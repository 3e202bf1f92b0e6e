#include "platform/imaging/picture_cache.h"

#include "platform/fs_util.h"
#include "platform/imaging/cache_carry.h"
#include "platform/imaging/cache_folder.h"

namespace imaging {

namespace {

// The key of a file's miniature among its sizes.
QString SizeKey(QSize box) {
  return SizedKey(QString(), box);
}

}  // namespace

void CarryPictureCaches(const FileCopies& copies, const QString& toFolder) {
  // The folder is new: a cache folder found for it is that of an album folder of the same
  // path gone before, which would pass for this album's.
  RemoveCacheFolder(CacheFolderOf(toFolder));
  CacheCarry carry(copies, toFolder);
  carry.Carry(kMiniatureCacheName, kMiniatureCacheBound);
  carry.Carry(kReducedCacheName, kReducedCopyBound);
}

quint64 NextUse() {
  static std::atomic<quint64> clock{0};
  return ++clock;
}

PictureCache::PictureCache() {
  // Every file the program writes, moves or deletes is told here, once.
  listening_ = vb::ListenToFileChanges([this](const QString& p) { Forget(p); });
}

PictureCache::~PictureCache() {
  End();
  listening_.End();
}

void PictureCache::Open(const QString& folder) {
  const QString f = WithSlash(folder);
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (f.isEmpty() || f == folder_) return;
  }
  Close();
  // The last close's write of the folder's file ends before the file is read.
  copies_.WaitSaved();
  // Without a cache folder the album just opens by decoding. What writes into it that a
  // kill stopped left there goes now.
  const QString cache = CacheFolderOf(f);
  if (MakeCacheFolder(f)) vb::RemoveLeftoversIn(cache);
  ThumbCache miniatures, reduced;
  miniatures.Read(cache + QLatin1String(kMiniatureCacheName), kMiniatureCacheBound);
  const QString reducedFile = cache + QLatin1String(kReducedCacheName);
  const bool read = reduced.Read(reducedFile, kReducedCopyBound);
  copies_.Attach(f, reduced, reducedFile, read);
  std::lock_guard<std::mutex> hold(lock_);
  folder_ = f;
  cacheFolder_ = cache;
  miniatureFile_ = miniatures;
  miniaturesStored_ = false;
}

QString PictureCache::Folder() const {
  std::lock_guard<std::mutex> hold(lock_);
  return folder_;
}

void PictureCache::Close() {
  WriteMiniatures();
  Clear();
  std::lock_guard<std::mutex> hold(lock_);
  folder_.clear();
  cacheFolder_.clear();
  miniatureFile_.Clear();
  miniaturesStored_ = false;
}

void PictureCache::End() {
  Close();
  copies_.WaitSaved();
}

void PictureCache::MoveTo(const QString& folder, const QStringList& copied) {
  const QString from = Folder(), to = WithSlash(folder);
  if (!from.isEmpty() && to != from) {
    // The cache files as the open album leaves them, whole on the disk.
    Close();
    copies_.WaitSaved();
    FileCopies copies;
    for (const QString& name : copied) copies.emplace_back(from + name, to + name);
    CarryPictureCaches(copies, to);
  }
  Open(to);
}

void PictureCache::RemoveCache(const QString& cacheFolder) {
  bool open;
  {
    std::lock_guard<std::mutex> hold(lock_);
    open = !cacheFolder_.isEmpty() && cacheFolder_ == WithSlash(cacheFolder);
  }
  if (open) Close();
  copies_.WaitSaved();
  RemoveCacheFolder(cacheFolder);
}

void PictureCache::SweepCacheFolders(const QStringList& albumFolders) {
  copies_.WaitSaved();
  QString open;
  {
    std::lock_guard<std::mutex> hold(lock_);
    open = cacheFolder_;
  }
  imaging::SweepCacheFolders(albumFolders, open);
}

ThumbCache PictureCache::MiniatureFile() const {
  std::lock_guard<std::mutex> hold(lock_);
  return miniatureFile_;
}

void PictureCache::Opened(const ThumbCache& miniatures, bool changed,
                          const QHash<QString, ThumbCacheEntry>& stamps) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (folder_.isEmpty()) return;
    miniatureFile_ = miniatures;
    miniaturesStored_ = changed;
  }
  WriteMiniatures();
  // Then the copies are read from the file written.
  copies_.SaveLater(stamps);
}

QByteArray PictureCache::StoredMiniature(const QString& name, QSize box, const ThumbCacheEntry& now) const {
  ThumbCache one;
  {
    std::lock_guard<std::mutex> hold(lock_);
    one = miniatureFile_.Pick(SizedKey(name, box));
  }
  return one.Find(SizedKey(name, box), now);
}

void PictureCache::StoreMiniature(const QString& name, QSize box, ThumbCacheEntry entry) {
  std::lock_guard<std::mutex> hold(lock_);
  if (folder_.isEmpty() || name.isEmpty()) return;
  miniatureFile_.Put(SizedKey(name, box), std::move(entry));
  miniaturesStored_ = true;
}

void PictureCache::WriteMiniatures() {
  std::lock_guard<std::mutex> one(writingMiniatures_);
  ThumbCache file;
  QString folder;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!miniaturesStored_ || folder_.isEmpty()) return;
    file = miniatureFile_;
    folder = folder_;
    miniaturesStored_ = false;
  }
  // A file that cannot be written just has the album open by decoding.
  if (MakeCacheFolder(folder))
    file.Write(FolderCacheFile(folder, kMiniatureCacheName), kMiniatureCacheBound, false);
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
  miniatures_[path].insert(SizeKey(box), {std::move(s), miniature});
}

QImage PictureCache::Miniature(const QString& path, QSize box, const ThumbCacheEntry& now) const {
  std::lock_guard<std::mutex> hold(lock_);
  const auto file = miniatures_.constFind(path);
  if (file == miniatures_.cend()) return {};
  const auto it = file->constFind(SizeKey(box));
  return it != file->cend() && SameStamp(it->stamp, now) ? it->picture : QImage();
}

void PictureCache::ForgetMiniatures() {
  std::lock_guard<std::mutex> hold(lock_);
  miniatures_.clear();
}

void PictureCache::Forget(const QString& path) {
  shown_.Forget(path);
  copies_.Forget(path);
  std::lock_guard<std::mutex> hold(lock_);
  miniatures_.remove(path);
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
