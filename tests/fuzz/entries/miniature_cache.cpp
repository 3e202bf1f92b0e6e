// An album folder's miniature.dat read when the album opens. Two pictures lie in the
// folder; when the input reads as a cache, its entries are brought up to the files'
// stamps, so that the miniatures are taken from it as on a reopen. Whatever it
// holds, no miniature comes back larger than its box.

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "album/album_rules.h"
#include "entries.h"
#include "overview/miniatures.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/thumb_cache.h"

namespace fuzz {

int MiniatureCache(const uint8_t* data, size_t size) {
  const QByteArray bytes = Bytes(data, size);
  const QString folder = WorkDir("miniature_cache") + QStringLiteral("/album/");
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  const QString cacheFile = overview::FolderCacheFile(folder, overview::kMiniatureCacheName);
  QDir().mkpath(QFileInfo(cacheFile).absolutePath());
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  const QString names[] = {QStringLiteral("01.jpg"), QStringLiteral("02.jpg")};
  for (const QString& n : names)
    if (!imaging::SaveJpeg(picture, folder + n, 80)) return 0;

  QHash<QString, imaging::ThumbCacheEntry> entries;
  if (imaging::ThumbCache::Decode(bytes, overview::kMiniatureCacheBound, &entries)) {
    imaging::ThumbCache current;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
      imaging::ThumbCacheEntry e = imaging::StampOf(folder + it.key().section(QLatin1Char('\n'), 0, 0));
      e.jpeg = it->jpeg;
      current.Put(it.key(), e);
    }
    if (!current.Write(cacheFile, overview::kMiniatureCacheBound, false)) return 0;
  } else if (!WriteBytes(cacheFile, bytes)) {
    return 0;
  }

  const std::vector<overview::MiniatureRequest> requests = {{folder + names[0], QSize(32, 24)},
                                                            {folder + names[1], QSize(16, 16)},
                                                            {folder + names[0], QSize(8, 6)}};
  const std::vector<QImage> got = overview::LoadMiniatures(requests, folder);
  for (size_t i = 0; i < requests.size(); ++i)
    Check(!got[i].isNull() && got[i].width() <= requests[i].box.width() &&
              got[i].height() <= requests[i].box.height(),
          "a miniature is missing or larger than its box");
  return 0;
}

}  // namespace fuzz
