#include "overview/miniatures.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/imaging/jpeg_codec.h"

namespace overview {
namespace {

QImage LoadOne(const MiniatureRequest& r) {
  const QSize box(std::max(1, r.box.width()), std::max(1, r.box.height()));
  QImage img = imaging::LoadPicture(r.path, box);
  if (img.isNull()) return img;
  // Keep no more pixels than the control shows.
  if (img.width() > box.width() || img.height() > box.height())
    img = img.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return img;
}

}  // namespace

std::vector<QImage> LoadMiniatures(const std::vector<MiniatureRequest>& requests) {
  std::vector<QImage> out(requests.size());
  if (requests.empty()) return out;
  const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
  const size_t workers = std::min<size_t>({static_cast<size_t>(hw), size_t(8), requests.size()});
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < requests.size(); i = next++) out[i] = LoadOne(requests[i]);
  };
  std::vector<std::thread> pool;
  for (size_t t = 1; t < workers; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  return out;
}

}  // namespace overview
