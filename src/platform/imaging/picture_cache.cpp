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
  // The last close's writes of the folder's files end before the files are read.
  WaitWritten();
  // The cache folder is found here, once for the album's open: its writes go there.
  // Without one the album just opens by decoding. What writes into it that a kill
  // stopped left there goes now.
  QString cache = MakeCacheFolder(f);
  if (cache.isEmpty())
    cache = CacheFolderOf(f);
  else
    vb::RemoveLeftoversIn(cache);
  ThumbCache miniatures, reduced;
  miniatures.Read(cache + QLatin1String(kMiniatureCacheName), kMiniatureCacheBound);
  const QString reducedFile = cache + QLatin1String(kReducedCacheName);
  const bool read = reduced.Read(reducedFile, kReducedCopyBound);
  copies_.Attach(f, reduced, reducedFile, read);
  std::lock_guard<std::mutex> hold(lock_);
  folder_ = f;
  cacheFolder_ = cache;
  NewMiniatureFileLocked(miniatures, false);
}

QString PictureCache::Folder() const {
  std::lock_guard<std::mutex> hold(lock_);
  return folder_;
}

void PictureCache::Close() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // The miniatures stored since the file was written go to it, off this thread.
    if (miniaturesStored_ && !folder_.isEmpty()) QueueMiniatureWriteLocked(TakeMiniaturesLocked());
  }
  Clear();
  std::lock_guard<std::mutex> hold(lock_);
  folder_.clear();
  cacheFolder_.clear();
  NewMiniatureFileLocked(ThumbCache(), false);
}

void PictureCache::End() {
  // A sweep under way stops at its next folder: the next fill of the album list takes
  // the rest.
  ending_ = true;
  Close();
  WaitWritten();
  WaitSwept();
  ending_ = false;
}

bool PictureCache::Ending() const {
  return ending_;
}

void PictureCache::WaitWritten() {
  std::shared_future<void> under;
  {
    std::lock_guard<std::mutex> hold(lock_);
    under = miniaturesWritten_;
  }
  if (under.valid()) under.wait();
  copies_.WaitSaved();
}

void PictureCache::MoveTo(const QString& folder, const QStringList& copied) {
  const QString from = Folder(), to = WithSlash(folder);
  if (!from.isEmpty() && to != from) {
    // The cache files as the open album leaves them, whole on the disk.
    Close();
    WaitWritten();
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
  WaitWritten();
  RemoveCacheFolder(cacheFolder);
}

void PictureCache::SweepCacheFolders(const QStringList& albumFolders) {
  std::lock_guard<std::mutex> hold(lock_);
  swept_ = std::async(std::launch::async, [this, albumFolders, before = std::move(swept_)]() mutable {
    if (before.valid()) before.wait();
    before = {};
    QString open;
    {
      std::lock_guard<std::mutex> hold(lock_);
      open = cacheFolder_;
    }
    imaging::SweepCacheFolders(albumFolders, open, [this] { return !ending_; });
  });
}

void PictureCache::WaitSwept() {
  std::future<void> under;
  {
    std::lock_guard<std::mutex> hold(lock_);
    under = std::move(swept_);
  }
  if (under.valid()) under.wait();
}

ThumbCache PictureCache::MiniatureFile() const {
  std::lock_guard<std::mutex> hold(lock_);
  return miniatureFile_;
}

void PictureCache::NewMiniatureFileLocked(ThumbCache file, bool stored) {
  miniatureFile_ = std::move(file);
  ++miniatureVersion_;
  miniaturesStored_ = stored;
  storedSince_.clear();
}

void PictureCache::Opened(const ThumbCache& miniatures, bool changed,
                          const QHash<QString, ThumbCacheEntry>& stamps) {
  std::shared_future<void> written;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (folder_.isEmpty()) return;
    NewMiniatureFileLocked(miniatures, changed);
    if (changed) QueueMiniatureWriteLocked(TakeMiniaturesLocked());
    written = miniaturesWritten_;
  }
  // The reduced copies' file, as it is to hold them now, is written after the miniature
  // file: a stop between the two leaves miniatures without their copies, which the next
  // open makes.
  copies_.SaveLater(stamps, written);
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
  const QString key = SizedKey(name, box);
  miniatureFile_.Put(key, std::move(entry));
  storedSince_.insert(key);
  miniaturesStored_ = true;
}

PictureCache::MiniatureWrite PictureCache::TakeMiniaturesLocked() {
  miniaturesStored_ = false;
  storedSince_.clear();
  return {miniatureFile_, cacheFolder_ + QLatin1String(kMiniatureCacheName), miniatureVersion_};
}

void PictureCache::QueueMiniatureWriteLocked(std::optional<MiniatureWrite> write) {
  if (!write) miniatureWriteQueued_ = true;
  miniaturesWritten_ =
      std::async(std::launch::async, [this, write = std::move(write), before = miniaturesWritten_]() mutable {
        if (before.valid()) before.wait();
        before = {};
        if (!write) {
          std::lock_guard<std::mutex> hold(lock_);
          miniatureWriteQueued_ = false;
          if (!miniaturesStored_ || folder_.isEmpty()) return;
          write = TakeMiniaturesLocked();
        }
        WriteOut(*write);
      }).share();
}

void PictureCache::WriteOut(const MiniatureWrite& write) {
  // A file that cannot be written just has the album open by decoding.
  ThumbCache written;
  if (!write.file.Write(write.path, kMiniatureCacheBound, false, &written)) return;
  std::lock_guard<std::mutex> hold(lock_);
  if (write.version != miniatureVersion_) return;
  for (const QString& key : std::as_const(storedSince_))
    if (const ThumbCacheEntry* stamp = miniatureFile_.Stamp(key))
      written.Carry(key, miniatureFile_, key, *stamp);
  miniatureFile_ = std::move(written);
}

void PictureCache::WriteMiniatures() {
  std::lock_guard<std::mutex> hold(lock_);
  if (!miniaturesStored_ || folder_.isEmpty() || miniatureWriteQueued_) return;
  QueueMiniatureWriteLocked(std::nullopt);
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
