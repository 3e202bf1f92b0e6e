#pragma once
// The album of photographs that the open and the page view benchmarks share: 400 A4 pages
// of 16 boxes, each box showing a 4000 x 3000 JPEG (quality 90) that compresses and
// decodes like a photograph, from a file of its own. The 6,400 files are ordinary copies
// (no links) of a few distinct pictures, some GB on the disk: written once into a folder
// and kept there for the next runs. The Save As benchmark takes one of other pages and
// picture size alike.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <vector>

#include "bench_program.h"
#include "overview/miniatures.h"

inline constexpr int kPhotoPages = 400;
inline constexpr int kPhotoKinds = 6;  // distinct pictures
// Levels either way of the grain in each pixel and of the coarser texture: about 2.2 MB a
// file, 14 GB in all (so that the files fit in the system's page cache), and 47 KB a
// reduced copy (the open's decode at 1/8, 500 x 375), as a photograph's.
inline constexpr int kPhotoGrain = 5, kPhotoTexture = 16;

// The photo album of `pages` pages of pictures of `size` in `folder` (Photos400/Photos400.aml,
// or Photos<pages>_<width>x<height> for another size), its picture files in `files` in the
// album's order; written first unless `folder` holds it whole (its mark, written last,
// names what it holds). "" when it could not be written (no room on the disk).
inline QString PhotoAlbum(const QString& folder, QStringList* files, int pages = kPhotoPages,
                          QSize size = QSize(4000, 3000)) {
  QString name = QString("Photos%1").arg(pages);
  if (size != QSize(4000, 3000)) name += QString("_%1x%2").arg(size.width()).arg(size.height());
  const QString dir = QDir::cleanPath(folder) + "/" + name + "/";
  const QString path = dir + name + ".aml";
  const QByteArray what = QString("%1 pages of 16 copies of %2 pictures of %3 x %4, grain %5, quality 90\n")
                              .arg(pages)
                              .arg(kPhotoKinds)
                              .arg(size.width())
                              .arg(size.height())
                              .arg(kPhotoGrain)
                              .toUtf8();
  const int count = pages * 16;
  auto listed = [&] {
    files->clear();
    for (const QString& name : QDir(dir).entryList({"*.jpg"}, QDir::Files, QDir::Name)) *files << dir + name;
    return files->size() == count;
  };
  QFile mark(dir + "complete");
  if (mark.open(QIODevice::ReadOnly) && mark.readAll() == what && QFileInfo::exists(path) && listed())
    return path;
  mark.close();
  mark.remove();
  std::vector<QByteArray> photos;
  qint64 need = 0;
  for (int k = 1; k <= kPhotoKinds; ++k) {
    photos.push_back(PhotoPicture(k, size, kPhotoGrain, kPhotoTexture));
    need += qint64(photos.back().size()) * (count / kPhotoKinds);
  }
  QDir().mkpath(dir);
  qint64 held = 0;  // by files written over
  for (const QFileInfo& f : QDir(dir).entryInfoList({"*.jpg"}, QDir::Files)) held += f.size();
  const qint64 room = QStorageInfo(dir).bytesAvailable() + held;
  if (room < need + (2ll << 30)) {
    std::fprintf(stderr, "the photo album needs %.1f GB and the disk has %.1f GB free\n", need / 1e9,
                 room / 1e9);
    return {};
  }
  std::fprintf(stderr, "writing the photo album (%.1f GB) into %s\n", need / 1e9, qPrintable(dir));
  WriteGridAlbum(dir, name, "50A4", pages, 1350, 1400, photos);
  bool whole = listed();
  for (int i = 0; whole && i < count; ++i)
    whole = QFileInfo((*files)[i]).size() == photos[size_t(i % kPhotoKinds)].size();
  if (!whole || !mark.open(QIODevice::WriteOnly) || mark.write(what) != what.size()) {
    std::fprintf(stderr, "the photo album could not be written\n");
    return {};
  }
  return path;
}

// The album folder `dir`'s cache files removed: its next open is the first.
inline void RemoveAlbumCacheFiles(const QString& dir) {
  QFile::remove(overview::FolderCacheFile(dir, overview::kMiniatureCacheName));
  QFile::remove(overview::FolderCacheFile(dir, overview::kReducedCacheName));
}
