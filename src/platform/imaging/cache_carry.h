#pragma once
// Copies of picture files made in another album folder (a joined album's, an album saved
// under a new name) take over what their sources' album folders cache of them, so that
// the copies' album opens without decoding them again.

#include <QString>

#include <utility>
#include <vector>

namespace imaging {

// Source files and their copies, a pair each.
using FileCopies = std::vector<std::pair<QString, QString>>;

// Each copy in `toFolder` takes over the entries of its source's album folder cache file
// `cacheName` (made for `box` pixels) that still hold for the source file, under the
// copy's name and with the copy's stamp; a copy of another size than its source takes
// none. A file's keys are its name, alone or with a size ("<name>", "<name>\n<w>x<h>").
// The copies' cache file keeps what it held, and is written when an entry was carried or
// every source's cache file was read (then it holds all there is of the copies; a cache
// file missing or refused is made again by the album's open). Returns how many entries
// were carried.
int CarryCacheEntries(const char* cacheName, int box, const FileCopies& copies, const QString& toFolder);

}  // namespace imaging
