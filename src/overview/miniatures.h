#pragma once
// Decoding of many small pictures at once: every file is decoded at the size of the
// control that shows it (JPEG at a reduced DCT scale, never at full size), on a few
// threads, and the results come back in request order.
//
// The pictures of an album folder keep their miniatures in the folder's cache file
// "miniature.dat" (the thumbnail cache's format, in the folder's cache folder:
// platform/imaging/cache_folder.h): an entry is keyed by the file's name and the
// miniature's pixel size, and holds only while the file keeps its stamp. Reopening an
// unchanged album decodes no picture file again. The folder's reduced copies
// (imaging::Reduced()) lie beside it in "reduced.dat" (the same format, keyed by the
// file's name). The open album's cache (imaging::Pictures()) owns both.

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/imaging/cache_folder.h"
#include "platform/imaging/picture_cache.h"

namespace overview {

struct MiniatureRequest {
  QString path;
  QSize box;  // pixels the picture is stretched over
};

// One image per request; a null image when the file could not be read as a picture.
// With a `cacheFolder`, the requests for files in that folder are taken from its cache
// file where it holds them, and the cache file is then rewritten with exactly these
// requests' miniatures when that changes it.
std::vector<QImage> LoadMiniatures(const std::vector<MiniatureRequest>& requests,
                                   const QString& cacheFolder = QString());

// The same work running in the background while the caller goes on: a few threads take
// the requests in the order given, and Take(i) waits for request i only. The cache file
// is written by Finish, or when the loader is destroyed.
class MiniatureLoader {
 public:
  MiniatureLoader(std::vector<MiniatureRequest> requests, const QString& cacheFolder = QString());
  ~MiniatureLoader();
  MiniatureLoader(const MiniatureLoader&) = delete;
  MiniatureLoader& operator=(const MiniatureLoader&) = delete;

  size_t Count() const;
  const MiniatureRequest& Request(size_t i) const;
  // Request i's image (moved out: a second Take gives a null image).
  QImage Take(size_t i);
  // Waits for every request and writes the cache file when that changes it.
  void Finish();
  // No request is taken up any more: those under way end, and nothing is written (a
  // build that failed). Take gives a null image for a request not done.
  void Stop();

 private:
  struct Work;
  std::unique_ptr<Work> work_;
};

// Called with each request's file as a thread takes it up, in that order (tests).
void SetMiniatureOrderObserver(std::function<void(const QString& path)> observer);

// The miniature a control of `box` pixels shows of a picture: the picture itself when
// it is no larger, else scaled down to the box.
QImage MiniatureOf(const QImage& picture, QSize box);

// The miniature a control of `box` pixels shows of a picture file as it is now: the
// folder cache's entry while it holds for the file, else the file decoded (and the
// miniature kept in the cache). Null when the file gives no picture.
QImage CurrentMiniature(const QString& path, QSize box);

// Keeps a miniature made of a picture in the open album's miniature file (the folder of
// the last LoadMiniatures with a cache folder); WriteMiniatureCache writes it.
void StoreMiniature(const QString& path, QSize box, const QImage& miniature);
// Writes the cache file when something was stored since it was read or written.
void WriteMiniatureCache();

using imaging::FolderCacheFile;
using imaging::kMiniatureCacheBound;
using imaging::kMiniatureCacheName;
using imaging::kReducedCacheName;

}  // namespace overview
