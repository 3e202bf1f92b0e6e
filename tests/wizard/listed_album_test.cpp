// What the start dialog's list reads of an album file: the root's name and ORDER, and
// "unreadable" for a file damaged anywhere, as opening it would find.
#include <gtest/gtest.h>

#include "common/test_env.h"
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
