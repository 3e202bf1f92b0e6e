/*
 * Points a thumbnail list at a folder in a fixed order. It checks that the folder exists, saves
 * the old folder's cache, and switches folder and cache file. It then counts the files to show,
 * and reads and makes the thumbnails between the progress window's show and hide calls.
 */
#include "app/get_thumbs.h"

#include <QDir>
#include <QFileInfo>

#include "app/upcalls.h"
#include "platform/imaging/thumb_list.h"
#include "platform/vb_error.h"

QString ThumbCacheFileOf(const QString& folder) {
  // Only one slash is added: C:/pics/ and C:/pics both give C:/pics/thumbnail.dat.
  return folder.endsWith('/') ? folder + "thumbnail.dat" : folder + "/thumbnail.dat";
}

int CountListedFiles(const imaging::ThumbList& list, const QString& folder) {
  // A 32-bit count: folders of more than 32,767 pictures are counted whole.
  int count = 0;
  const QStringList names = QDir(folder).entryList(QDir::Files, QDir::NoSort);  // as the list shows them
  for (const QString& name : names)
    if (list.IsListed(name)) ++count;
  return count;
}

void GetThumbs(imaging::ThumbList& list, const QString& path) {
  vb::Trap t("modGlobal:GetThumbs");
  bool exists = false;
  t(1, [&] { exists = QFileInfo(path).isDir(); });
  if (!exists) return;
  vb::Trap::Quiet([&] {
    // Done before SetFolder, so the cache written is still the previous folder's.
    if (!list.CacheFile().isEmpty()) list.WriteCache();
  });
  t(3, [&] { list.SetFolder(path); });
  t(4, [&] { list.SetCacheFile(ThumbCacheFileOf(path)); });
  int count = 0;
  t(5, [&] { count = CountListedFiles(list, path); });
  const UpCalls& progress = Up();
  vb::Trap::Quiet([&] {
    if (count > 0) CallUp(progress.ShowThumbProgress, count);
  });
  vb::Trap::Quiet([&] {
    list.ReadFolder();
    list.MakeThumbs();
  });
  vb::Trap::Quiet([&] { CallUp(progress.HideThumbProgress); });
}
