#include <QFile>

#include <cerrno>

#include <unistd.h>

#include <gtest/gtest.h>

#include "common/test_env.h"
#include "platform/fs_util.h"
#include "platform/settings_store.h"

using vb::GetSetting;
using vb::SaveSetting;

TEST(SettingsStore, ValuesRoundTripPerApplicationAndSection) {
  EXPECT_EQ(GetSetting("StoreA", "Settings", "Grid", "True"), "True");  // nothing stored yet
  EXPECT_EQ(GetSetting("StoreA", "Settings", "Grid"), "");
  const QString albumPath = QString::fromUtf8("/home/u/Documents/Mijn albums/Zomer \u00e9t\u00e9/Zomer.aml");
  ASSERT_TRUE(SaveSetting("StoreA", "CRC", albumPath, "1A2B3C"));
  ASSERT_TRUE(SaveSetting("StoreA", "Settings", "Grid", "False"));
  ASSERT_TRUE(SaveSetting("StoreA", "Settings", "Grid", ""));  // an empty value is a value
  ASSERT_TRUE(SaveSetting("StoreB", "Settings", "Grid", "True"));

  EXPECT_EQ(GetSetting("StoreA", "CRC", albumPath, "x"), "1A2B3C");
  EXPECT_EQ(GetSetting("StoreA", "CRC", albumPath.toUpper(), "x"), "x");  // names are exact
  EXPECT_EQ(GetSetting("StoreA", "Settings", "Grid", "True"), "");
  EXPECT_EQ(GetSetting("StoreB", "Settings", "Grid", "False"), "True");
  EXPECT_EQ(GetSetting("StoreA", "Order", "Grid", "d"), "d");

  // The file lives under the XDG config folder, one per application.
  EXPECT_EQ(vb::SettingsFilePath("StoreA"), testenv::Root() + "/config/StoreA/registry.json");
  EXPECT_TRUE(QFile::exists(vb::SettingsFilePath("StoreA")));
  // An application name cannot lead outside the config folder.
  EXPECT_TRUE(vb::SettingsFilePath("../x/y").startsWith(testenv::Root() + "/config/.._x_y/"));
}

TEST(SettingsStore, DamagedFileIsKeptAsideNotOverwritten) {
  const QString path = vb::SettingsFilePath("StoreDamaged");
  testenv::WriteFile(path, "{ not json");
  EXPECT_EQ(GetSetting("StoreDamaged", "Settings", "Grid", "d"), "d");
  ASSERT_TRUE(SaveSetting("StoreDamaged", "Settings", "Grid", "True"));
  EXPECT_EQ(GetSetting("StoreDamaged", "Settings", "Grid"), "True");
  EXPECT_EQ(testenv::ReadFile(path + ".damaged"), "{ not json");
  // A second damage keeps the first copy and its own.
  testenv::WriteFile(path, "");
  ASSERT_TRUE(SaveSetting("StoreDamaged", "Settings", "Grid", "False"));
  EXPECT_EQ(testenv::ReadFile(path + ".damaged"), "{ not json");
  EXPECT_TRUE(QFile::exists(path + ".damaged-2"));
  EXPECT_EQ(testenv::ReadFile(path + ".damaged-2"), "");
  EXPECT_EQ(GetSetting("StoreDamaged", "Settings", "Grid"), "False");
}

TEST(SettingsStore, UnreadableFileIsNeverOverwritten) {
  const QString path = vb::SettingsFilePath("StoreUnreadable");
  ASSERT_TRUE(SaveSetting("StoreUnreadable", "CRC", "/a/A.aml", "1A2B"));
  ASSERT_TRUE(SaveSetting("StoreUnreadable", "Settings", "Grid", "True"));
  const QByteArray stored = testenv::ReadFile(path);
  struct Case {
    const char* what;
    std::function<void()> damage, mend;
  } cases[] = {
      {"an I/O error",
       [] { vb::SetFileFaultHook([](const char* step) { return QByteArray(step) == "read" ? EIO : 0; }); },
       [] { vb::SetFileFaultHook({}); }},
      // (Only for an unprivileged user: root reads it all the same.)
      {"no read permission", [&] { QFile::setPermissions(path, QFileDevice::WriteOwner); },
       [&] { QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (QByteArray(c.what) == "no read permission" && ::geteuid() == 0) continue;
    c.damage();
    SaveSetting("StoreUnreadable", "Settings", "Zoom", "2");
    c.mend();
    EXPECT_EQ(testenv::ReadFile(path), stored);
    EXPECT_EQ(GetSetting("StoreUnreadable", "CRC", "/a/A.aml"), "1A2B");
    EXPECT_FALSE(QFile::exists(path + ".damaged"));
  }
  vb::SetFileFaultHook([](const char* step) { return QByteArray(step) == "read" ? EIO : 0; });
  EXPECT_FALSE(SaveSetting("StoreUnreadable", "Settings", "Zoom", "2"));
  vb::SetFileFaultHook({});
}
