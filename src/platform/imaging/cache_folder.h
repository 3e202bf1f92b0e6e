#pragma once
// Where the program keeps what it caches of an album folder's pictures: a folder of its
// own per album folder in the user's cache folder ($XDG_CACHE_HOME/<program>/albums/<the
// folder's resolved path, hashed>/), not in the album folder: an album folder is copied,
// joined, uploaded and backed up with the user's files, and a file found there is the
// user's, not the program's.
//
// A cache folder is named by where its album folder leads (absolute, links resolved), so
// that an album reached through a link and through its own path has one, and it keeps a
// record of that folder (the file "folder"): the cache folders whose album folder is gone
// go when the album list is filled (SweepCacheFolders). Everything under the cache root
// is outside input: a link there is never followed, and only folders named as the
// program names them are removed.

#include <QString>
#include <QStringList>

#include <functional>

namespace imaging {

// The names of an album folder's cache files.
inline constexpr char kMiniatureCacheName[] = "miniature.dat";
inline constexpr char kReducedCacheName[] = "reduced.dat";

// A folder's path with one trailing "/" ("" stays "").
QString WithSlash(const QString& folder);
// The program's cache folder of the user: $XDG_CACHE_HOME (by default ~/.cache) and the
// name of the user's data folder.
QString UserCachePath();
// The folder that holds the album folders' cache folders (without a trailing "/").
QString CacheRoot();
// The cache folder of an album folder's caches (with a trailing "/"), named by where the
// folder leads now: find it before a link in the folder's place goes.
QString CacheFolderOf(const QString& folder);
// The path of an album folder's cache file of that name.
QString FolderCacheFile(const QString& folder, const char* name);
// Makes the album folder's cache folder, for this user only, with its record of the
// album folder, and gives its path (as CacheFolderOf names it); "" when it cannot be
// made. A new cache folder is made under a name of its own with its record in it, then
// put in place: a sweep never meets it without its record. Whatever lies in its place
// that is not a folder (a link) is taken away first, never followed.
QString MakeCacheFolder(const QString& folder);
// Removes a cache folder (as CacheFolderOf named it) with what it holds; a link in its
// place goes as a link.
void RemoveCacheFolder(const QString& cacheFolder);
// Removes the cache folders that serve no album folder any more: those whose record
// names a folder that is gone or another folder than their name says, and those without
// a record (an earlier version's) unless one of `albumFolders` is theirs, and what a
// stopped MakeCacheFolder left (a minute old). It writes into none: a folder being
// emptied by a delete meanwhile goes whole. The cache folder `keep` (with or without its
// trailing "/") stays. `goOn`, when given, is asked before each folder looked at, and
// false stops the sweep there (a later sweep takes the rest).
void SweepCacheFolders(const QStringList& albumFolders, const QString& keep,
                       const std::function<bool()>& goOn = {});

}  // namespace imaging
