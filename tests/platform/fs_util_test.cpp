#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "common/test_env.h"
#include "platform/fs_util.h"
#include "platform/vb_error.h"

using testenv::ErrorOf;

TEST(FsUtil, FileOperationsRaiseTheClassicNumbers) {
  const QString d = testenv::NewDir("fs");
  const QString a = d + "/a.jpg", b = d + "/b.jpg";
  testenv::WriteFile(a, "AAAA");
  EXPECT_TRUE(vb::FileExists(a));
  EXPECT_FALSE(vb::FileExists(d));
  EXPECT_TRUE(vb::FolderExists(d));
  EXPECT_FALSE(vb::FolderExists(a));
  EXPECT_FALSE(vb::FileExists(""));
  EXPECT_EQ(vb::FileLen(a), 4);

  struct Case {
    const char* what;
    std::function<void()> op;
    int error;
  };
  const std::vector<Case> cases = {
      {"copy missing source", [&] { vb::CopyFile(d + "/none.jpg", b); }, 53},
      {"copy into missing folder", [&] { vb::CopyFile(a, d + "/no/b.jpg"); }, 76},
      {"copy", [&] { vb::CopyFile(a, b); }, 0},
      {"copy over without overwrite", [&] { vb::CopyFile(a, b, false); }, 58},
      {"copy over a read-only file",
       [&] {
         QFile::setPermissions(b, QFileDevice::ReadOwner);
         vb::CopyFile(a, b);
       },
       70},
      {"copy over again once writable",
       [&] {
         QFile::setPermissions(b, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
         vb::CopyFile(a, b);
       },
       0},
      {"move onto existing", [&] { vb::MoveFile(a, b); }, 58},
      {"move missing", [&] { vb::MoveFile(d + "/none.jpg", d + "/c.jpg"); }, 53},
      {"move", [&] { vb::MoveFile(b, d + "/c.jpg"); }, 0},
      {"delete missing", [&] { vb::DeleteFile(b); }, 53},
      {"length of missing", [&] { vb::FileLen(b); }, 53},
      {"create existing folder", [&] { vb::CreateFolder(d); }, 58},
      {"create folder", [&] { vb::CreateFolder(d + "/x/y"); }, 0},
      {"delete folder", [&] { vb::DeleteFolder(d + "/x"); }, 0},
      {"delete missing folder", [&] { vb::DeleteFolder(d + "/x"); }, 76},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.op), c.error) << c.what;
  EXPECT_EQ(testenv::ReadFile(d + "/c.jpg"), "AAAA");
  EXPECT_FALSE(vb::FileExists(b));
}

TEST(FsUtil, AtomicWriteReplacesWholeOrNothing) {
  const QString d = testenv::NewDir("fsatomic");
  const QString p = d + "/f.txt";
  ASSERT_TRUE(vb::WriteFileAtomic(p, "first version"));
  ASSERT_TRUE(vb::WriteFileAtomic(p, "2"));
  EXPECT_EQ(testenv::ReadFile(p), "2");
  EXPECT_FALSE(vb::WriteFileAtomic(d + "/missing/f.txt", "x"));
  EXPECT_FALSE(vb::WriteFileAtomic(d, "x"));  // a folder
  // No temporary files are left behind.
  EXPECT_EQ(QDir(d).entryList(QDir::Files | QDir::Hidden), QStringList{"f.txt"});
}
