#pragma once
// Copies of picture files made in another album folder (a joined album's, an album saved
// under a new name) take over what their sources' album folders cache of them, so that
// the copies' album opens without decoding them again.

#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "platform/imaging/thumb_cache.h"

namespace imaging {

// Source files and their copies, a pair each.
using FileCopies = std::vector<std::pair<QString, QString>>;

// The carry of cache files to the copies of `copies` in the album folder `toFolder`; the
// stamps of a source and its copy are taken once, when a cache file first holds anything
// of the source.
class CacheCarry {
 public:
  CacheCarry(FileCopies copies, const QString& toFolder);
  ~CacheCarry();
  CacheCarry(const CacheCarry&) = delete;
  CacheCarry& operator=(const CacheCarry&) = delete;

  // Each copy takes over the entries of its source's album folder cache file `cacheName`
  // (made for `box` pixels) that still hold for the source file, under the copy's name
  // and with the copy's stamp; a copy of another size than its source takes none. A
  // file's keys are its name, alone or with a size ("<name>", "<name>\n<w>x<h>"). The
  // copies' cache file is written anew when an entry was carried or every source's cache
  // file was read (then it holds all there is of the copies; a cache file missing or
  // refused is made again by the album's open). Returns how many entries were carried.
  int Carry(const char* cacheName, int box);

 private:
  struct Stamps {
    ThumbCacheEntry source, copy;
  };
  const Stamps& StampsOf(size_t i);
  // The stamp of `path`, looked up from its folder, which is opened once.
  ThumbCacheEntry StampOfFile(const QString& path);

  FileCopies copies_;
  QString to_;
  std::vector<std::optional<Stamps>> stamps_;
  QHash<QString, int> folders_;  // open, by path (-1: none there)
};

}  // namespace imaging
