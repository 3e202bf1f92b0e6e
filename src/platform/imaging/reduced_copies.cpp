#include "platform/imaging/reduced_copies.h"

#include "platform/imaging/jpeg_codec.h"

namespace imaging {

namespace {

// Full colour at a high quality: a box drawn from the copy differs from one drawn from
// the file by a few levels of a channel at the most, by less than one on average.
constexpr int kQuality = 98;
// The files forgotten last that a decode under way is checked against.
constexpr size_t kForgottenHeld = 64;

}  // namespace

quint64 ReducedCopies::Generation() const {
  std::lock_guard<std::mutex> hold(lock_);
  return generation_;
}

bool ReducedCopies::Add(const QString& path, ThumbCacheEntry entry) {
  if (entry.size < 0 || entry.jpeg.isEmpty()) return false;
  auto it = copies_.find(path);
  const qint64 old = it == copies_.end() ? 0 : it->jpeg.size();
  if (bytes_ - old + entry.jpeg.size() > kReducedCopiesBudget) return false;
  bytes_ += entry.jpeg.size() - old;
  copies_.insert(path, std::move(entry));
  return true;
}

void ReducedCopies::Keep(const QString& path, const ThumbCacheEntry& stamp, const QImage& decode,
                         quint64 generation) {
  if (decode.isNull() || stamp.size < 0) return;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (ForgottenSince(path, generation) || bytes_ >= kReducedCopiesBudget) return;
    const auto it = copies_.constFind(path);
    if (it != copies_.cend() && it->size == stamp.size && it->mtimeMs == stamp.mtimeMs) return;
  }
  ThumbCacheEntry e = stamp;
  e.jpeg = EncodeJpeg(decode, kQuality, true);
  std::lock_guard<std::mutex> hold(lock_);
  if (!ForgottenSince(path, generation)) Add(path, std::move(e));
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

void ReducedCopies::Put(const QString& path, ThumbCacheEntry entry) {
  std::lock_guard<std::mutex> hold(lock_);
  Add(path, std::move(entry));
}

QImage ReducedCopies::Shown(const QString& path, QSize px) const {
  ThumbCacheEntry held;
  {
    std::lock_guard<std::mutex> hold(lock_);
    const auto it = copies_.constFind(path);
    if (it == copies_.cend()) return {};
    held = *it;
  }
  const ThumbCacheEntry now = StampOf(path);
  if (now.size != held.size || now.mtimeMs != held.mtimeMs) return {};
  const QSize size = JpegSize(held.jpeg);
  if (!size.isValid() || px.width() > size.width() || px.height() > size.height()) return {};
  return StretchedTo(DecodeJpeg(held.jpeg), px);
}

ThumbCache ReducedCopies::In(const QString& folder) const {
  ThumbCache out;
  std::lock_guard<std::mutex> hold(lock_);
  for (auto it = copies_.cbegin(); it != copies_.cend(); ++it)
    if (const QString name = NameIn(folder, it.key()); !name.isEmpty()) out.Put(name, *it);
  return out;
}

void ReducedCopies::KeepOnlyIn(const QString& folder) {
  std::lock_guard<std::mutex> hold(lock_);
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (!NameIn(folder, it.key()).isEmpty()) {
      ++it;
    } else {
      bytes_ -= it->jpeg.size();
      it = copies_.erase(it);
    }
  }
}

void ReducedCopies::Forget(const QString& path) {
  std::lock_guard<std::mutex> hold(lock_);
  Forgotten(path);
  auto it = copies_.find(path);
  if (it == copies_.end()) return;
  bytes_ -= it->jpeg.size();
  copies_.erase(it);
}

void ReducedCopies::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  Forgotten(QString());  // every file
  copies_.clear();
  bytes_ = 0;
}

int ReducedCopies::Count() const {
  std::lock_guard<std::mutex> hold(lock_);
  return int(copies_.size());
}

qint64 ReducedCopies::Bytes() const {
  std::lock_guard<std::mutex> hold(lock_);
  return bytes_;
}

ReducedCopies& Reduced() {
  static ReducedCopies r;
  return r;
}

QImage LoadKeepingReduced(const QString& path, QSize box, const ThumbCacheEntry& stamp, quint64 generation) {
  bool smallest = false;
  const QImage decoded = LoadPicture(path, box, nullptr, &smallest);
  if (smallest) Reduced().Keep(path, stamp, decoded, generation);
  return decoded;
}

}  // namespace imaging
