#include "platform/imaging/reduced_copies.h"

#include "platform/imaging/jpeg_codec.h"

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

void ReducedCopies::Keep(const QString& path, const ThumbCacheEntry& stamp, const QImage& decode,
                         quint64 generation) {
  if (decode.isNull() || stamp.size < 0) return;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (keepNone_ || ForgottenSince(path, generation)) return;
    const auto it = copies_.constFind(path);
    if (it != copies_.cend() && SameStamp(it->entry, stamp)) return;
    // The file's copy, unless its data fails its check (then this one replaces it).
    const QString name = NameIn(folder_, path);
    if (!name.isEmpty() && file_.Holds(name, stamp) && !file_.Find(name, stamp).isEmpty()) return;
  }
  ThumbCacheEntry e = stamp;
  e.jpeg = EncodeJpeg(decode, kQuality);
  if (e.jpeg.isEmpty() || e.jpeg.size() > kReducedCopiesBudget) return;
  std::lock_guard<std::mutex> hold(lock_);
  if (ForgottenSince(path, generation)) return;
  if (auto it = copies_.find(path); it != copies_.end()) Drop(it);
  // The least recently used copies make room.
  while (bytes_ + e.jpeg.size() > kReducedCopiesBudget && !copies_.isEmpty()) {
    auto oldest = copies_.begin();
    for (auto it = copies_.begin(); it != copies_.end(); ++it)
      if (it->used < oldest->used) oldest = it;
    Drop(oldest);
  }
  bytes_ += e.jpeg.size();
  copies_.insert(path, {std::move(e), ++clock_});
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

void ReducedCopies::Attach(const QString& folder, const ThumbCache& file) {
  std::lock_guard<std::mutex> hold(lock_);
  folder_ = folder;
  file_ = file;
  for (auto it = copies_.begin(); it != copies_.end();) {
    const QString name = NameIn(folder, it.key());
    if (name.isEmpty() || file_.Holds(name, it->entry)) {
      bytes_ -= it->entry.jpeg.size();
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
}

QImage ReducedCopies::Shown(const QString& path, QSize px) const {
  ThumbCacheEntry held;
  ThumbCache file;
  QString name;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (auto it = copies_.find(path); it != copies_.end()) {
      it->used = ++clock_;
      held = it->entry;
    } else {
      name = NameIn(folder_, path);
      if (!name.isEmpty()) file = file_;
    }
  }
  const ThumbCacheEntry now = StampOf(path);
  const QByteArray jpeg = SameStamp(held, now) ? held.jpeg
                          : name.isEmpty()     ? QByteArray()
                                               : file.Find(name, now);
  const QSize size = JpegSize(jpeg);
  if (!size.isValid() || px.width() > size.width() || px.height() > size.height()) return {};
  return StretchedTo(DecodeJpeg(jpeg), px);
}

ThumbCache ReducedCopies::In(const QHash<QString, ThumbCacheEntry>& stamps, bool* changed) const {
  ThumbCache out;
  bool differs = false;
  std::lock_guard<std::mutex> hold(lock_);
  for (auto it = stamps.cbegin(); it != stamps.cend(); ++it) {
    const auto held = copies_.constFind(folder_ + it.key());
    if (held != copies_.cend() && SameStamp(held->entry, *it)) {
      out.Put(it.key(), held->entry);
      differs = true;
    } else if (file_.Holds(it.key(), *it)) {
      out.Carry(it.key(), file_, it.key(), *it);
    }
  }
  if (changed) *changed = differs || out.Count() != file_.Count();
  return out;
}

void ReducedCopies::Forget(const QString& path) {
  std::lock_guard<std::mutex> hold(lock_);
  Forgotten(path);
  if (auto it = copies_.find(path); it != copies_.end()) Drop(it);
  // A copy in the file no longer fits the file's new stamp.
}

void ReducedCopies::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  Forgotten(QString());  // every file
  copies_.clear();
  bytes_ = 0;
  folder_.clear();
  file_ = ThumbCache();
}

int ReducedCopies::Count() const {
  std::lock_guard<std::mutex> hold(lock_);
  int n = int(copies_.size());
  for (const QString& name : file_.Names())
    if (!copies_.contains(folder_ + name)) ++n;
  return n;
}

qint64 ReducedCopies::Bytes() const {
  std::lock_guard<std::mutex> hold(lock_);
  return bytes_;
}

void ReducedCopies::KeepNone(bool none) {
  std::lock_guard<std::mutex> hold(lock_);
  keepNone_ = none;
}

QImage LoadKeepingReduced(const QString& path, QSize box, const ThumbCacheEntry& stamp, quint64 generation) {
  bool smallest = false;
  const QImage decoded = LoadPicture(path, box, nullptr, &smallest);
  if (smallest) Reduced().Keep(path, stamp, decoded, generation);
  return decoded;
}

}  // namespace imaging
