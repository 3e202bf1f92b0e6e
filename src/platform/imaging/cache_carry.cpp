#include "platform/imaging/cache_carry.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include "platform/imaging/cache_folder.h"
#include "platform/imaging/thumb_cache.h"

namespace imaging {

int CarryCacheEntries(const char* cacheName, int box, const FileCopies& copies, const QString& toFolder) {
  const QString to = WithSlash(toFolder), toFile = FolderCacheFile(to, cacheName);
  ThumbCache carried;
  carried.Read(toFile, box);
  // A source folder's cache file, read once, with its keys by file name.
  struct Source {
    ThumbCache cache;
    QHash<QString, QStringList> keys;
  };
  QHash<QString, Source> sources;  // by folder
  bool everyRead = true;
  int count = 0;
  for (const auto& [from, copy] : copies) {
    const QFileInfo source(from);
    const QString folder = WithSlash(source.absolutePath()), name = source.fileName();
    const QString copyName = NameIn(to, copy);
    if (copyName.isEmpty()) continue;
    auto it = sources.find(folder);
    if (it == sources.end()) {
      it = sources.insert(folder, Source());
      everyRead = it->cache.Read(FolderCacheFile(folder, cacheName), box) && everyRead;
      for (const QString& key : it->cache.Names()) it->keys[key.section(QLatin1Char('\n'), 0, 0)] << key;
    }
    const auto keys = it->keys.constFind(name);
    if (keys == it->keys.cend()) continue;  // nothing cached of it: not even looked at
    const ThumbCacheEntry stamp = StampOf(from), copyStamp = StampOf(copy);
    if (stamp.size < 0 || copyStamp.size != stamp.size) continue;
    for (const QString& key : *keys)
      if (it->cache.Holds(key, stamp) &&
          carried.Carry(copyName + key.mid(name.size()), it->cache, key, copyStamp))
        ++count;
  }
  if ((count > 0 || (everyRead && !sources.isEmpty())) && MakeCacheFolder(to))
    carried.Write(toFile, box, false);
  return count;
}

}  // namespace imaging
