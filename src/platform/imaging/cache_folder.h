#pragma once
// Where the program keeps what it caches of an album folder's pictures: a folder of its
// own per album folder in the user's cache folder ($XDG_CACHE_HOME/<program>/albums/<the
// folder's path, hashed>/), not in the album folder: an album folder is copied, joined,
// uploaded and backed up with the user's files, and a file found there is the user's,
// not the program's.

#include <QString>

namespace imaging {

// The names of an album folder's cache files.
inline constexpr char kMiniatureCacheName[] = "miniature.dat";
inline constexpr char kReducedCacheName[] = "reduced.dat";

// A folder's path with one trailing "/" ("" stays "").
QString WithSlash(const QString& folder);
// The program's cache folder of the user: $XDG_CACHE_HOME (by default ~/.cache) and the
// name of the user's data folder.
QString UserCachePath();
// The cache folder of an album folder's caches (with a trailing "/").
QString CacheFolderOf(const QString& folder);
// The path of an album folder's cache file of that name.
QString FolderCacheFile(const QString& folder, const char* name);
// Makes the album folder's cache folder, for this user only; false when it cannot be.
bool MakeCacheFolder(const QString& folder);
// Removes the album folder's cache folder with what it holds (a deleted album's).
void RemoveCacheFolder(const QString& folder);

}  // namespace imaging
