/*
 * Carries thumbnail cache entries from the source album folders to copies of their files in
 * another folder. Carry reads each source folder's cache file once and groups its keys by file
 * name. It takes a source's and its copy's stamps through StampsOf only when that cache holds
 * something of the source. StampOfFile opens each folder once with O_PATH and keeps the
 * descriptor, or -1, in folders_ until the destructor closes it.
 */
#include "platform/imaging/cache_carry.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include "platform/imaging/cache_folder.h"

namespace imaging {

CacheCarry::CacheCarry(FileCopies copies, const QString& toFolder)
    : copies_(std::move(copies)), to_(WithSlash(toFolder)), stamps_(copies_.size()) {}

CacheCarry::~CacheCarry() {
  for (const int fd : std::as_const(folders_))
    if (fd >= 0) ::close(fd);
}

ThumbCacheEntry CacheCarry::StampOfFile(const QString& path) {
  const QFileInfo file(path);
  const QString folder = file.absolutePath();
  auto it = folders_.find(folder);
  if (it == folders_.end())
    it = folders_.insert(folder,
                         ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  // A folder that could not be opened stays as -1, so it is not tried again, and each file in it
  // gets an empty stamp.
  return *it < 0 ? ThumbCacheEntry() : StampAt(*it, file.fileName());
}

const CacheCarry::Stamps& CacheCarry::StampsOf(size_t i) {
  if (!stamps_[i]) stamps_[i] = Stamps{StampOfFile(copies_[i].first), StampOfFile(copies_[i].second)};
  return *stamps_[i];
}

int CacheCarry::Carry(const char* cacheName, int box) {
  ThumbCache carried;
  // A source folder's cache file, read once, with its keys by file name.
  struct Source {
    ThumbCache cache;
    QHash<QString, QStringList> keys;
  };
  QHash<QString, Source> sources;  // by folder
  bool everyRead = true;
  int count = 0;
  for (size_t i = 0; i < copies_.size(); ++i) {
    const QFileInfo source(copies_[i].first);
    const QString folder = WithSlash(source.absolutePath()), name = source.fileName();
    const QString copyName = NameIn(to_, copies_[i].second);
    if (copyName.isEmpty()) continue;
    auto it = sources.find(folder);
    if (it == sources.end()) {
      it = sources.insert(folder, Source());
      // Read comes before the &&, so one folder's failed read does not skip reading the next
      // folders' cache files.
      everyRead = it->cache.Read(FolderCacheFile(folder, cacheName), box) && everyRead;
      for (const QString& key : it->cache.Names()) it->keys[key.section(QLatin1Char('\n'), 0, 0)] << key;
    }
    const auto keys = it->keys.constFind(name);
    if (keys == it->keys.cend()) continue;  // nothing cached of it: not even looked at
    const Stamps& s = StampsOf(i);
    if (s.source.size < 0 || s.copy.size != s.source.size) continue;
    // A key keeps its part after the name, so "<name>\n<w>x<h>" is carried as "<copy
    // name>\n<w>x<h>".
    for (const QString& key : *keys)
      if (it->cache.Holds(key, s.source) &&
          carried.Carry(copyName + key.mid(name.size()), it->cache, key, s.copy))
        ++count;
  }
  // When no source cache file was looked at (sources empty), nothing is written.
  if (count > 0 || (everyRead && !sources.isEmpty()))
    if (const QString cache = MakeCacheFolder(to_); !cache.isEmpty())
      carried.Write(cache + QLatin1String(cacheName), box, false);
  return count;
}

}  // namespace imaging
