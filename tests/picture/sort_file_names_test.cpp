// The order of the pictures a batch fill places: by name or by file time.
#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include "common/test_env.h"
#include "picture/sort_file_names.h"

using picture::SortFileNames;

TEST(SortFileNames, ByNameInOrdinalOrder) {
  struct Case {
    QStringList in;
    QStringList out;
  } cases[] = {
      {{"2.jpg", "10.jpg", "1.jpg"}, {"1.jpg", "10.jpg", "2.jpg"}},
      {{"a.jpg", "Z.jpg", "b.jpg", "A.jpg"}, {"A.jpg", "Z.jpg", "a.jpg", "b.jpg"}},
      {{"img_b.jpg", "img-b.jpg", "img b.jpg", "imgb.jpg"},
       {"img b.jpg", "img-b.jpg", "img_b.jpg", "imgb.jpg"}},
      {{"été.jpg", "zoo.jpg", "eta.jpg"}, {"eta.jpg", "zoo.jpg", "été.jpg"}},
      {{"one.jpg"}, {"one.jpg"}},
      {{}, {}},
  };
  for (auto& c : cases) {
    QStringList list = c.in;
    SortFileNames(list, 0, int(list.size()) - 1, "");
    EXPECT_EQ(list, c.out) << c.in.join(' ').toStdString();
  }
  // Only the range given is sorted.
  QStringList list{"c", "b", "a", "0"};
  SortFileNames(list, 1, 2, "");
  EXPECT_EQ(list, QStringList({"c", "a", "b", "0"}));
}

TEST(SortFileNames, ByFileTimeOldestFirstWithAVanishedFileLast) {
  const QString dir = testenv::NewDir("sort_by_date");
  const QDateTime base = QDateTime::fromString("2024-05-01T12:00:00", Qt::ISODate);
  const std::pair<const char*, int> files[] = {{"a.jpg", 30}, {"b.jpg", 10}, {"c.jpg", 20}, {"d.jpg", 10}};
  for (const auto& [name, minutes] : files) {
    testenv::WriteFile(dir + "/" + name, "x");
    QFile f(dir + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(base.addSecs(minutes * 60), QFileDevice::FileModificationTime));
  }
  QStringList list{"gone.jpg", "a.jpg", "d.jpg", "c.jpg", "b.jpg"};
  SortFileNames(list, 0, 4, dir);
  // Equal times keep the list's order (d before b); the missing file goes last.
  EXPECT_EQ(list, QStringList({"d.jpg", "b.jpg", "c.jpg", "a.jpg", "gone.jpg"}));
  // The folder may end in a separator.
  list = QStringList{"a.jpg", "c.jpg"};
  SortFileNames(list, 0, 1, dir + "/");
  EXPECT_EQ(list, QStringList({"c.jpg", "a.jpg"}));
}
