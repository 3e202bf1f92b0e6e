#pragma once
// GetThumbs: points a thumbnail list at a picture folder and has it load the
// folder's thumbnails (with its cache file thumbnail.dat in that folder), writing
// the cache of the folder shown so far first. A progress window shows meanwhile.

#include <QString>

#include <functional>

namespace imaging {
class ThumbList;
}

// Cache file of a folder: the folder, "/" unless it ends in one, "thumbnail.dat".
QString ThumbCacheFileOf(const QString& folder);

// Files directly in the folder that the list shows (by its file-type text).
int CountListedFiles(const imaging::ThumbList& list, const QString& folder);

void GetThumbs(imaging::ThumbList& list, const QString& path);
