/*
 * Tests thumbnail loading for a picture folder: the cache file name derived from a folder path,
 * the count of files whose names end in a listed type, and how GetThumbs switches folders.
 * Progress is reported through the upcall hooks, and the cache of the previous folder is written
 * before the next one loads.
 */
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include "app/get_thumbs.h"
#include "app/upcalls.h"
#include "common/test_env.h"
#include "platform/imaging/thumb_list.h"

namespace {

// Records each progress upcall as "Show <max>" or "Hide"; the destructor resets the upcalls so
// that lambdas capturing this do not outlive the log.
struct ProgressLog {
  QStringList calls;
  ProgressLog() {
    Up().ShowThumbProgress = [this](int max) { calls << QString("Show %1").arg(max); };
    Up().HideThumbProgress = [this] { calls << "Hide"; };
  }
  ~ProgressLog() { ResetUpCalls(); }
};

void MakePicture(const QString& path) {
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(path, "PNG"));
}

}  // namespace

TEST(GetThumbs, CacheFileName) {
  EXPECT_EQ(ThumbCacheFileOf("/"), "/thumbnail.dat");
  EXPECT_EQ(ThumbCacheFileOf("/home/u/Pictures"), "/home/u/Pictures/thumbnail.dat");
  EXPECT_EQ(ThumbCacheFileOf("/home/u/Pictures/"), "/home/u/Pictures/thumbnail.dat");
}

// f.peg counts because "peg" is the last three letters of JPEG; e.tiff's "iff" matches no type.
TEST(GetThumbs, CountsByTheLastThreeLetters) {
  const QString dir = testenv::NewDir("count");
  for (const char* n : {"a.jpg", "b.JPEG", "c.png", "d.txt", "e.tiff", "f.peg", "noext", ".hidden.jpg"})
    testenv::WriteFile(dir + "/" + n, "x");
  QDir(dir).mkdir("g.jpg");
  imaging::ThumbList list;
  list.SetFileTypes("JPG JPEG PNG");
  EXPECT_EQ(CountListedFiles(list, dir), 4);  // a.jpg, b.JPEG, c.png, f.peg
}

TEST(GetThumbs, SwitchesFoldersWritingTheCacheOfTheLastOne) {
  ProgressLog log;
  const testenv::ScratchDir scratchOne("one"), scratchTwo("two");
  const QString one = scratchOne.path(), two = scratchTwo.path();
  MakePicture(one + "/a.png");
  MakePicture(one + "/b.png");
  testenv::WriteFile(two + "/readme.txt", "x");
  imaging::ThumbList list;

  // A missing folder leaves the list untouched: no progress calls and no cache file.
  GetThumbs(list, one + "/missing");
  EXPECT_TRUE(log.calls.isEmpty());
  EXPECT_EQ(list.CacheFile(), "");

  GetThumbs(list, one);  // first call: nothing to write yet
  EXPECT_EQ(log.calls, QStringList({"Show 2", "Hide"}));
  EXPECT_EQ(list.Folder(), one);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_FALSE(QFile::exists(one + "/thumbnail.dat"));

  log.calls.clear();
  GetThumbs(list, two);  // the first folder's cache is written before the switch
  EXPECT_TRUE(QFile::exists(one + "/thumbnail.dat"));
  EXPECT_EQ(log.calls, QStringList({"Hide"}));  // no pictures: never shown
  EXPECT_EQ(list.CacheFile(), two + "/thumbnail.dat");
  EXPECT_EQ(list.Count(), 0);

  GetThumbs(list, two + "/missing");  // the list keeps what it shows
  EXPECT_EQ(list.Folder(), two);
}
