#include <QFile>
#include <QProcess>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>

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

namespace {

// What another run of the program is told: whether it holds its write at the rename.
constexpr char kOtherRunHolds[] = "ALBUM_TEST_OTHER_RUN_HOLDS";

// Starts another run of the program that stores the album "/a/A.aml"'s record "NEW" in
// the settings it shares with this run; it says "waits" on its error output when it finds
// the store locked and, told to hold, "holds" at its rename, where it stays until it is
// killed.
void StartOtherRun(QProcess& run, bool holds) {
  run.setReadChannel(QProcess::StandardError);
  testenv::StartAnotherRun(run, "SettingsStoreOtherRun.DISABLED_StoresARecord",
                           holds ? QStringList{QString(kOtherRunHolds) + "=1"} : QStringList{});
}

// Whether the run says `word` before it ends.
bool Says(QProcess& run, const QByteArray& word) {
  QByteArray said;
  for (;;) {
    const bool more = run.state() != QProcess::NotRunning && run.waitForReadyRead(60000);
    said += run.readAllStandardError();
    if (said.contains(word)) return true;
    if (!more) return false;
  }
}

// Whether the run has ended, waited for when it has not.
bool Ended(QProcess& run) {
  return run.state() == QProcess::NotRunning || run.waitForFinished(60000);
}

void Say(const char* word) {
  std::fputs(word, stderr);
  std::fflush(stderr);
}

}  // namespace

// Run by the tests below as another run of the program.
TEST(SettingsStoreOtherRun, DISABLED_StoresARecord) {
  const bool holds = qEnvironmentVariableIsSet(kOtherRunHolds);
  bool said = false;
  vb::SetFileFaultHook([&](const char* step) {
    if (QByteArray(step) == "locked" && !said) {
      said = true;
      Say("waits\n");
    }
    if (QByteArray(step) != "rename" || !holds) return 0;
    Say("holds\n");
    while (std::fgetc(stdin) != EOF) {
    }
    return EIO;
  });
  EXPECT_TRUE(SaveSetting("Shared", "CRC", "/a/A.aml", "NEW"));
  vb::SetFileFaultHook({});
}

// Another run stores an album's record while this one writes another setting: it read the
// file before this write is in it, and this one read it before its record was. Each keeps
// what the other wrote, so the record is never put back to the one before.
TEST(SettingsStore, AnotherRunsWriteMeanwhileIsKept) {
  ASSERT_TRUE(SaveSetting("Shared", "CRC", "/a/A.aml", "OLD"));
  QProcess other;
  bool started = false;
  vb::SetFileFaultHook([&](const char* step) {
    // Staged and about to take the file's name: the other run writes, or waits for it.
    if (QByteArray(step) == "rename" && !started) {
      started = true;
      StartOtherRun(other, false);
      Says(other, "waits");
    }
    return 0;
  });
  EXPECT_TRUE(SaveSetting("Shared", "Settings", "LastMap", "/pictures"));
  vb::SetFileFaultHook({});
  ASSERT_TRUE(Ended(other));
  EXPECT_EQ(other.exitCode(), 0);
  EXPECT_EQ(GetSetting("Shared", "CRC", "/a/A.aml"), "NEW");
  EXPECT_EQ(GetSetting("Shared", "Settings", "LastMap"), "/pictures");
}

// A write that another run holds fails once the wait is over and leaves the file as it
// was; once that run is killed, nothing holds the store.
TEST(SettingsStore, AnotherRunsHoldFailsTheWriteUntilItEnds) {
  const QString path = vb::SettingsFilePath("Shared");
  ASSERT_TRUE(SaveSetting("Shared", "Settings", "LastMap", "/pictures"));
  const QByteArray stored = testenv::ReadFile(path);
  QProcess other;
  StartOtherRun(other, true);
  ASSERT_TRUE(Says(other, "holds"));
  const auto wait = vb::SetSettingsLockWait(std::chrono::milliseconds(50));
  const auto restore = qScopeGuard([&] { vb::SetSettingsLockWait(wait); });
  EXPECT_FALSE(SaveSetting("Shared", "Settings", "LastMap", "/elsewhere"));
  EXPECT_EQ(testenv::ReadFile(path), stored);

  other.kill();
  ASSERT_TRUE(Ended(other));
  EXPECT_TRUE(SaveSetting("Shared", "Settings", "LastMap", "/elsewhere"));
  EXPECT_EQ(GetSetting("Shared", "Settings", "LastMap"), "/elsewhere");
  EXPECT_EQ(GetSetting("Shared", "CRC", "/a/A.aml", "none"), "none");
}
