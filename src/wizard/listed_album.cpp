#include "wizard/listed_album.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <system_error>
#include <thread>

#include "album/album_file.h"
#include "platform/xml_doc.h"

namespace wizard {

namespace {

ListedRoot ReadRoot(vb::XmlFileCheck& check, const QString& path) {
  ListedRoot r;
  // A file larger than any album is listed as unreadable without being read.
  r.readable = check.check(path, album::kAlbumFileBound);
  if (!r.readable) return r;
  const vb::XmlNode root = check.root();
  if (root.isNull()) return r;
  r.name = root.name();
  r.order = root.attr(QStringLiteral("ORDER"));
  return r;
}

}  // namespace

ListedRoot ReadListedRoot(const QString& path) {
  vb::XmlFileCheck check;
  return ReadRoot(check, path);
}

std::vector<ListedRoot> ReadListedRoots(const QStringList& paths) {
  std::vector<ListedRoot> roots(size_t(paths.size()));
  std::atomic<qsizetype> next{0};
  // Each thread checks its files with one checker, whose buffer and tree memory serve
  // every file it takes.
  auto work = [&] {
    std::optional<vb::XmlFileCheck> check;
    for (qsizetype i = next++; i < paths.size(); i = next++) {
      try {
        if (!check) check.emplace();
        roots[size_t(i)] = ReadRoot(*check, paths[i]);
      } catch (...) {
        roots[size_t(i)] = {};  // out of memory for this file: listed as unreadable
        check.reset();          // and the next file starts afresh
      }
    }
  };
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t workers = std::min({cores, size_t(8), size_t(paths.size())});
  std::vector<std::thread> pool;
  for (size_t k = 1; k < workers; ++k) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: fewer do the work
    }
  }
  work();  // this thread parses too
  for (std::thread& t : pool) t.join();
  return roots;
}

}  // namespace wizard
