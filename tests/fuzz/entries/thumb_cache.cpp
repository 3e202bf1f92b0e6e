// A folder's thumbnail.dat read by the thumbnail list. When the file reads as a
// cache, its entries become the folder's pictures (each file holding the entry's
// JPEG data, the entry brought up to the file's stamp) so that the list
// takes their thumbnails from the cache, as it does on a second visit, and shows them.

#include <QDir>
#include <QFileInfo>

#include "album/album_rules.h"
#include "entries.h"
#include "platform/imaging/thumb_cache.h"
#include "platform/imaging/thumb_list.h"

namespace fuzz {

namespace {
constexpr int kMostPictures = 4;
}

int ThumbCache(const uint8_t* data, size_t size) {
  const QByteArray bytes = Bytes(data, size);
  const QString folder = WorkDir("thumb_cache") + QStringLiteral("/folder");
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  const QString cacheFile = folder + QStringLiteral("/thumbnail.dat");
  if (!WriteBytes(cacheFile, bytes)) return 0;

  QHash<QString, imaging::ThumbCacheEntry> entries;
  if (imaging::ThumbCache::Decode(bytes, imaging::kThumbBox, &entries)) {
    // What was read is written and read again unchanged.
    QHash<QString, imaging::ThumbCacheEntry> again;
    Check(imaging::ThumbCache::Decode(imaging::ThumbCache::Encode(entries, imaging::kThumbBox),
                                      imaging::kThumbBox, &again) &&
              again.size() == entries.size(),
          "a written cache file does not read back");
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
      const auto a = again.constFind(it.key());
      Check(a != again.cend() && a->size == it->size && a->mtimeNs == it->mtimeNs &&
                a->ctimeNs == it->ctimeNs && a->inode == it->inode && a->jpeg == it->jpeg,
            "an entry of a written cache file reads back differently");
    }
    imaging::ThumbCache current;
    int pictures = 0;
    for (auto it = entries.cbegin(); it != entries.cend() && pictures < kMostPictures; ++it) {
      const QString file = folder + QLatin1Char('/') + it.key();
      if (!album::IsPlainFileName(it.key()) || it.key() == QStringLiteral("thumbnail.dat") ||
          !WriteBytes(file, it->jpeg))
        continue;
      imaging::ThumbCacheEntry e = imaging::StampOf(file);
      e.jpeg = it->jpeg;
      current.Put(it.key(), e);
      ++pictures;
    }
    if (!current.Write(cacheFile, imaging::kThumbBox)) return 0;
  }

  imaging::ThumbList list;
  list.SetFolder(folder);
  list.SetCacheFile(cacheFile);
  list.ReadFolder();
  list.MakeThumbs();
  list.resize(480, 360);
  list.grab();  // painting decodes the thumbnails on screen
  list.WriteCache();
  return 0;
}

}  // namespace fuzz
