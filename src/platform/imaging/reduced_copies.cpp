#include "platform/imaging/reduced_copies.h"

#include "platform/imaging/cache_folder.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/picture_cache.h"

#include <QFileInfo>

#include <algorithm>

namespace imaging {

namespace {

// Quality 90 with the colour at half resolution: a box drawn from the copy shows no
// difference a user sees beside one drawn from the file, at a fifth of the bytes and a
// tenth of the time of full colour at 98.
constexpr int kQuality = 90;
// The files forgotten last that a decode under way is checked against.
constexpr size_t kForgottenHeld = 64;

}  // namespace

quint64 ReducedCopies::Generation() const {
  std::lock_guard<std::mutex> hold(lock_);
  return generation_;
}

void ReducedCopies::Drop(QHash<QString, Copy>::iterator it) {
  bytes_ -= it->entry.jpeg.size();
  copies_.erase(it);
}

ReducedCopies::~ReducedCopies() {
  WaitSaved();
}

void ReducedCopies::Keep(const QString& path, const ThumbCacheEntry& stamp, const QImage& decode,
                         quint64 generation) {
  if (decode.isNull() || stamp.size < 0 || decode.width() > kReducedCopyBound ||
      decode.height() > kReducedCopyBound)
    return;
  // The file's copy, held, made since or in the cache file (unless its data fails its
  // check): a copy no smaller stays.
  QByteArray present;
  ThumbCache fresh, file;
  QString name;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (keepNone_ || ForgottenSince(path, generation)) return;
    const auto it = copies_.constFind(path);
    if (it != copies_.cend() && SameStamp(it->entry, stamp)) present = it->entry.jpeg;
    name = NameIn(folder_, path);
    if (!name.isEmpty()) {
      fresh = fresh_.Pick(name);
      file = file_.Pick(name);
    }
  }
  if (present.isEmpty() && !name.isEmpty()) present = fresh.Find(name, stamp);
  if (present.isEmpty() && !name.isEmpty()) present = file.Find(name, stamp);
  if (const QSize size = JpegSize(present);
      size.isValid() && size.width() >= decode.width() && size.height() >= decode.height())
    return;
  ThumbCacheEntry e = stamp;
  e.jpeg = EncodeJpeg(decode, kQuality);
  if (e.jpeg.isEmpty() || e.jpeg.size() > kPicturesBudget) return;
  // A copy of the album folder's file goes to the disk at once, never to be dropped
  // before the cache file holds it: to the scratch file, written outside the lock (which
  // keeps the bookkeeping only) and taken once written.
  std::shared_ptr<ThumbCache::Source> scratch;
  QString scratchFolder;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (ForgottenSince(path, generation)) return;
    if (auto it = copies_.find(path); it != copies_.end()) Drop(it);
    name = NameIn(folder_, path);
    if (name.isEmpty() || filePath_.isEmpty()) {
      name.clear();
    } else {
      scratch = scratch_;
      scratchFolder = QFileInfo(filePath_).absolutePath();
    }
  }
  if (!name.isEmpty()) {
    if (!scratch) {
      auto made = ThumbCache::NewScratch(scratchFolder, kReducedCopyBound);
      std::lock_guard<std::mutex> hold(lock_);
      if (!scratch_ && NameIn(folder_, path) == name) scratch_ = std::move(made);
      scratch = scratch_;
    }
    const ThumbCache one = ThumbCache::Appended(scratch, name, e);
    std::lock_guard<std::mutex> hold(lock_);
    // Not kept when its file was forgotten meanwhile, or its folder is no longer attached.
    if (ForgottenSince(path, generation) || NameIn(folder_, path) != name) return;
    if (fresh_.Carry(name, one, name, e)) return;
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (ForgottenSince(path, generation)) return;
    bytes_ += e.jpeg.size();
    copies_.insert(path, {std::move(e), NextUse()});
  }
  // The least recently used copies and shown pictures make room.
  Pictures().Trim();
}

bool ReducedCopies::ForgottenSince(const QString& path, quint64 generation) const {
  const quint64 since = generation_ - generation;
  if (since > forgotten_.size()) return true;  // too many to tell
  for (size_t k = forgotten_.size() - since; k < forgotten_.size(); ++k)
    if (forgotten_[k] == path || forgotten_[k].isEmpty()) return true;
  return false;
}

void ReducedCopies::Forgotten(const QString& path) {
  ++generation_;
  forgotten_.push_back(path);
  if (forgotten_.size() > kForgottenHeld) forgotten_.pop_front();
}

void ReducedCopies::Attach(const QString& folder, const ThumbCache& file, const QString& filePath,
                           bool read) {
  std::lock_guard<std::mutex> hold(lock_);
  AttachLocked(folder, file, filePath, read);
}

bool ReducedCopies::Has(const QString& path, const ThumbCacheEntry& stamp) const {
  std::lock_guard<std::mutex> hold(lock_);
  if (const auto it = copies_.constFind(path); it != copies_.cend() && SameStamp(it->entry, stamp))
    return true;
  const QString name = NameIn(folder_, path);
  return !name.isEmpty() && (fresh_.Holds(name, stamp) || file_.Holds(name, stamp));
}

void ReducedCopies::AttachLocked(const QString& folder, const ThumbCache& file, const QString& filePath,
                                 bool read) {
  if (folder != folder_ || filePath != filePath_) {
    fresh_.Clear();
    scratch_.reset();
  }
  folder_ = folder;
  file_ = file;
  filePath_ = filePath;
  fileRead_ = read;
  ++attachment_;
  // A copy the file now holds, as it is and as long, is read from the file.
  for (const QString& name : fresh_.Names()) {
    const ThumbCacheEntry* made = fresh_.Stamp(name);
    if (made && file_.Holds(name, *made) && file_.DataLength(name) == fresh_.DataLength(name))
      fresh_.Remove(name);
  }
  // The scratch file's space goes with the last copy read from it.
  if (fresh_.Count() == 0) scratch_.reset();
  for (auto it = copies_.begin(); it != copies_.end();) {
    const QString name = NameIn(folder, it.key());
    if (name.isEmpty() || (file_.Holds(name, it->entry) && file_.DataLength(name) == it->entry.jpeg.size())) {
      bytes_ -= it->entry.jpeg.size();
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
}

QHash<QString, ThumbCacheEntry> ReducedCopies::KnownLocked() const {
  QHash<QString, ThumbCacheEntry> known;
  for (const ThumbCache* c : {&file_, &fresh_})
    for (const QString& name : c->Names())
      if (const ThumbCacheEntry* stamp = c->Stamp(name)) known.insert(name, *stamp);
  for (auto it = copies_.cbegin(); it != copies_.cend(); ++it) {
    const QString name = NameIn(folder_, it.key());
    if (name.isEmpty()) continue;
    ThumbCacheEntry stamp = it->entry;
    stamp.jpeg.clear();
    known.insert(name, stamp);
  }
  return known;
}

void ReducedCopies::WriteOut(const Pending& p) {
  ThumbCache written;
  const bool ok = p.cache.Write(p.filePath, kReducedCopyBound, false, &written);
  std::lock_guard<std::mutex> hold(lock_);
  if (ok && attachment_ == p.attachment) AttachLocked(p.folder, written, p.filePath, true);
}

void ReducedCopies::WriteLater(Pending p) {
  // With lock_ held: the write waits for the one under way, on its own thread.
  // The write before it and this write's copies are let go once done: a finished write
  // holds nothing.
  saved_ = std::async(std::launch::async, [this, p = std::move(p), before = std::move(saved_)]() mutable {
    if (before.valid()) before.wait();
    before = {};
    if (p.after.valid()) p.after.wait();
    std::lock_guard<std::mutex> saving(saveLock_);
    WriteOut(p);
    p = Pending();
  });
}

void ReducedCopies::SaveLater(const QHash<QString, ThumbCacheEntry>& stamps, std::shared_future<void> after) {
  std::lock_guard<std::mutex> hold(lock_);
  bool changed = false;
  Pending p{folder_, filePath_, InLocked(stamps, &changed), attachment_, std::move(after)};
  if (changed && !filePath_.isEmpty()) WriteLater(std::move(p));
}

void ReducedCopies::WaitSaved() {
  std::future<void> under;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!saved_.valid()) return;
    under = std::move(saved_);
  }
  under.wait();
}

QImage ReducedCopies::Shown(const QString& path, QSize px) const {
  ThumbCacheEntry held;
  ThumbCache fresh, file;
  QString name;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (auto it = copies_.find(path); it != copies_.end()) {
      it->used = NextUse();
      held = it->entry;
    } else {
      name = NameIn(folder_, path);
      if (!name.isEmpty()) {
        fresh = fresh_.Pick(name);
        file = file_.Pick(name);
      }
    }
  }
  const ThumbCacheEntry now = StampOf(path);
  QByteArray jpeg = SameStamp(held, now) ? held.jpeg : QByteArray();
  if (jpeg.isEmpty() && !name.isEmpty()) jpeg = fresh.Find(name, now);
  if (jpeg.isEmpty() && !name.isEmpty()) jpeg = file.Find(name, now);
  const QSize size = JpegSize(jpeg);
  if (!size.isValid() || px.width() > size.width() || px.height() > size.height()) return {};
  return StretchedTo(DecodeJpeg(jpeg), px);
}

ThumbCache ReducedCopies::InLocked(const QHash<QString, ThumbCacheEntry>& stamps, bool* changed) const {
  ThumbCache out;
  bool differs = false;
  for (auto it = stamps.cbegin(); it != stamps.cend(); ++it) {
    const auto held = copies_.constFind(folder_ + it.key());
    if (held != copies_.cend() && SameStamp(held->entry, *it)) {
      out.Put(it.key(), held->entry);
      differs = true;
    } else if (fresh_.Holds(it.key(), *it)) {
      out.Carry(it.key(), fresh_, it.key(), *it);
      differs = true;
    } else if (file_.Holds(it.key(), *it)) {
      out.Carry(it.key(), file_, it.key(), *it);
    }
  }
  // A file that was missing or refused is written even when it is to hold nothing: the
  // next open then finds it, and does not make the copies again.
  if (changed) *changed = differs || out.Count() != file_.Count() || !fileRead_;
  return out;
}

void ReducedCopies::Forget(const QString& path) {
  std::lock_guard<std::mutex> hold(lock_);
  Forgotten(path);
  if (auto it = copies_.find(path); it != copies_.end()) Drop(it);
  if (const QString name = NameIn(folder_, path); !name.isEmpty()) fresh_.Remove(name);
  // A copy in the file no longer fits the file's new stamp.
}

void ReducedCopies::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  // The copies made since the cache file was written go to it (none is attached after).
  if ((!copies_.isEmpty() || fresh_.Count() > 0) && !filePath_.isEmpty()) {
    bool changed = false;
    WriteLater({folder_, filePath_, InLocked(KnownLocked(), &changed), 0, {}});
  }
  Forgotten(QString());  // every file
  copies_.clear();
  bytes_ = 0;
  folder_.clear();
  file_ = ThumbCache();
  fresh_ = ThumbCache();
  scratch_.reset();  // the write under way reads what it needs of it
  filePath_.clear();
  fileRead_ = false;
  ++attachment_;
}

int ReducedCopies::Count() const {
  std::lock_guard<std::mutex> hold(lock_);
  int n = int(copies_.size()) + fresh_.Count();
  for (const QString& name : file_.Names())
    if (!copies_.contains(folder_ + name) && !fresh_.Stamp(name)) ++n;
  return n;
}

int ReducedCopies::Unwritten() const {
  std::lock_guard<std::mutex> hold(lock_);
  return int(copies_.size()) + fresh_.Count();
}

qint64 ReducedCopies::Bytes() const {
  std::lock_guard<std::mutex> hold(lock_);
  return bytes_;
}

QHash<QString, ReducedCopies::Copy>::iterator ReducedCopies::OldestLocked() const {
  auto oldest = copies_.begin();
  for (auto it = copies_.begin(); it != copies_.end(); ++it)
    if (it->used < oldest->used) oldest = it;
  return oldest;
}

quint64 ReducedCopies::OldestUse() const {
  std::lock_guard<std::mutex> hold(lock_);
  return copies_.isEmpty() ? 0 : OldestLocked()->used;
}

void ReducedCopies::DropOldest() {
  std::lock_guard<std::mutex> hold(lock_);
  if (!copies_.isEmpty()) Drop(OldestLocked());
}

void ReducedCopies::KeepNone(bool none) {
  std::lock_guard<std::mutex> hold(lock_);
  keepNone_ = none;
}

QImage LoadKeepingReduced(const QString& path, QSize box, const ThumbCacheEntry& stamp, quint64 generation,
                          bool drawn) {
  bool smallest = false;
  const QImage decoded = LoadPicture(path, box, nullptr, &smallest);
  if (smallest && !drawn) {
    Reduced().Keep(path, stamp, decoded, generation);
  } else if (drawn && !decoded.isNull() && box.isValid()) {
    // No larger than twice the box: a box of that size is drawn from it as well.
    const QSize most(std::min(decoded.width(), 2 * box.width()),
                     std::min(decoded.height(), 2 * box.height()));
    Reduced().Keep(path, stamp,
                   most == decoded.size()
                       ? decoded
                       : decoded.scaled(most, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                   generation);
  }
  return decoded;
}

}  // namespace imaging
