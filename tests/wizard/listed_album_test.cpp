// What the start dialog's list reads of an album file: the root's name and ORDER, and
// "unreadable" for a file damaged anywhere, as opening it would find.
#include <QFile>

#include <gtest/gtest.h>

#include "album/album_file.h"
#include "common/test_env.h"
#include "platform/fs_util.h"
#include "wizard/listed_album.h"

TEST(ListedAlbum, ReadsTheRootsOrderAndKnowsADamagedFile) {
  const QByteArray pages = "<PAGE NR=\"1\" BACKGROUND=\"\"><TEXT>a &gt; b</TEXT></PAGE>";
  const QByteArray longValue(6000, 'x');
  struct Case {
    QByteArray file;
    bool readable;
    const char* name;
    const char* order;
  } cases[] = {
      {"<ALBUM PAGETYPE=\"20A4\" ORDER=\"\">" + pages + "</ALBUM>", true, "ALBUM", ""},
      {"<ALBUM PAGETYPE=\"20A4\" ORDER=\"A-1000\">" + pages + "</ALBUM>\n", true, "ALBUM", "A-1000"},
      {"<ALBUM PAGETYPE=\"20A4\">" + pages + "</ALBUM>", true, "ALBUM", ""},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- x > y -->\n<ALBUM ORDER='7&amp;8'/>\n", true, "ALBUM",
       "7&8"},
      {"<ALBUM NOTE=\"a>b\" ORDER=\"&#52;2\"\n>" + pages + "</ALBUM>", true, "ALBUM", "42"},
      {"<ALBUM NOTE=\"" + longValue + "\" ORDER=\"9\">" + pages + "</ALBUM>", true, "ALBUM", "9"},
      {"<STYLES ORDER=\"3\"></STYLES>", true, "STYLES", "3"},
      // Damaged: cut off, something after the end, a broken start tag, nothing at all.
      {"<ALBUM PAGETYPE=\"20A4\" ORDER=\"5\">" + pages.left(30), false, "", ""},
      {"<ALBUM ORDER=\"5\">" + pages + "</ALBUM><ALBUM/>", false, "", ""},
      {"<ALBUM ORDER=\"5\"/><PAGE/>", false, "", ""},
      {"<ALBUM ORDER=\"5>" + pages + "</ALBUM>", false, "", ""},
      {"", false, "", ""},
      // Damaged in the middle, with a sound start tag and end.
      {"<ALBUM ORDER=\"5\"><PAGE NR=\"1\"><TEXT>a</PAGE></ALBUM>", false, "", ""},
      {"<ALBUM ORDER=\"5\">" + pages + "<PAGE NR=\"2\" <PAGE NR=\"3\"/>" + pages + "</ALBUM>", false, "", ""},
      {"<ALBUM ORDER=\"5\">" + pages.left(40) + pages.mid(45) + "</ALBUM>", false, "", ""},
  };
  const QString dir = testenv::NewDir("listed-album");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.left(80).toStdString());
    testenv::WriteFile(dir + "/a.aml", c.file);
    const wizard::ListedRoot r = wizard::ReadListedRoot(dir + "/a.aml");
    EXPECT_EQ(r.readable, c.readable);
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(r.order, c.order);
  }
  EXPECT_FALSE(wizard::ReadListedRoot(dir + "/missing.aml").readable);
}

// Many files at once, on worker threads: each result stays with its own file.
TEST(ListedAlbum, ReadsManyFilesInTheirOwnOrder) {
  const QString dir = testenv::NewDir("listed-albums");
  QStringList paths;
  for (int i = 0; i < 40; ++i) {
    paths << dir + QString("/%1.aml").arg(i);
    testenv::WriteFile(paths.last(), i % 7 == 3
                                         ? QByteArray("<ALBUM ORDER=\"x\"><PAGE></ALBUM>")
                                         : "<ALBUM ORDER=\"" + QByteArray::number(i) + "\"><PAGE/></ALBUM>");
  }
  paths << dir + "/missing.aml";
  const std::vector<wizard::ListedRoot> roots = wizard::ReadListedRoots(paths);
  ASSERT_EQ(roots.size(), 41u);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(roots[size_t(i)].readable, i % 7 != 3) << i;
    EXPECT_EQ(roots[size_t(i)].order, i % 7 == 3 ? "" : QString::number(i)) << i;
  }
  EXPECT_FALSE(roots[40].readable);
  EXPECT_TRUE(wizard::ReadListedRoots({}).empty());
}

// The list's reading is bounded by the largest album the products allow: the biggest
// album a user can make is read, a file past the bound (a 1 GB sparse file among four
// albums) is listed as unreadable without a byte of it read.
TEST(ListedAlbum, AFileLargerThanAnyAlbumIsListedUnreadable) {
  const QString dir = testenv::NewDir("listed-huge");
  // Every page of the longest album full of boxes, each with a long source path and text.
  const QByteArray path = "/home/someone/Pictures/" + QByteArray(180, 'p') + ".jpg";
  QByteArray largest = "<ALBUM PAGETYPE=\"50LUX\" ORDER=\"\" VERSION=\"2.9a\">";
  for (int page = 1; page <= album::kMostAlbumPages; ++page) {
    largest += "<PAGE NR=\"" + QByteArray::number(page) + "\" BACKGROUND=\"White.jpg\" PAPERCOLOR=\"\">";
    for (int k = 0; k < album::kMostPictureSlots + album::kFixedPictureSlots; ++k)
      largest +=
          "<PICTURE LEFT=\"1000\" TOP=\"1000\" WIDTH=\"3000\" HEIGHT=\"2000\" ROTATION=\"0\" "
          "BORDERWIDTH=\"0\" BORDERCOLOR=\"\" FILE=\"_123.jpg\" SOURCE=\"" +
          path + "\"/>";
    for (int k = 0; k < album::kMostTextSlots + album::kFixedTextSlots; ++k)
      largest +=
          "<TEXT LEFT=\"10\" TOP=\"20\" WIDTH=\"300\" HEIGHT=\"40\" SIZE=\"12pt\" FONT=\"Arial\" "
          "COLOR=\"000000\">" +
          QByteArray(300, 't') + "</TEXT>";
    largest += "</PAGE>";
  }
  largest += "</ALBUM>";
  ASSERT_LT(largest.size() * 4, album::kAlbumFileBound);
  QStringList paths;
  qint64 albumBytes = 0;
  for (int i = 0; i < 4; ++i) {
    paths << dir + QString("/%1.aml").arg(i);
    const QByteArray file =
        i == 0 ? largest : "<ALBUM ORDER=\"" + QByteArray::number(i) + "\"><PAGE/></ALBUM>";
    testenv::WriteFile(paths.last(), file);
    albumBytes += file.size();
  }
  for (const qint64 size : {qint64(1) << 30, album::kAlbumFileBound + 1}) {
    paths << dir + QString("/%1.aml").arg(size);
    QFile huge(paths.last());
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.write("<ALBUM ORDER=\"9\">") > 0 &&
                huge.resize(size));
  }
  const qint64 before = vb::FileBytesRead();
  const std::vector<wizard::ListedRoot> roots = wizard::ReadListedRoots(paths);
  EXPECT_EQ(vb::FileBytesRead() - before, albumBytes);
  ASSERT_EQ(roots.size(), 6u);
  EXPECT_TRUE(roots[0].readable);
  EXPECT_EQ(roots[3].order, "3");
  EXPECT_FALSE(roots[4].readable);
  EXPECT_FALSE(roots[5].readable);
}
