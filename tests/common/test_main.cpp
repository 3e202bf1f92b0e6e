// Shared main of every test executable.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "common/test_app.h"
#include "common/test_end.h"
#include "common/test_env.h"
#include "platform/fs_util.h"
#include "platform/imaging/cls_resolution.h"
#include "platform/imaging/picture_cache.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/work_pool.h"

namespace testenv {
QString& RootRef();

void EndPlatformCase() {
  vb::StopWorkPool();  // the pictures decoded ahead: the work under way ends, the rest is dropped
  DestroyWindows();
  // The picture cache closes as at the program's end: its writes end here.
  imaging::Pictures().End();
  imaging::oResolution() = imaging::clsResolution();
  // A fault hook a case set and did not take away (an assertion ended it early) goes with
  // it, once no write of the case is under way.
  vb::SetFileFaultHook({});
}
}  // namespace testenv

namespace {
// Every test starts without user data and settings: what one test's program wrote to the
// user's data folder (its style library, added backgrounds) or to the settings store is
// not read by the next. Nor is a language file one test wrote to the program folder
// (another language's number formats, say): each test starts without one, as when it
// runs alone, and writes the one it needs. Every test ends as the program ends, as far
// as the layers it links go: a window it left open modal is closed, then every window
// and control goes and the state is reset (EndTestCase, common/test_end.h), so that
// nothing of one test reaches the next, in whatever order they run.
class FreshUserData : public ::testing::EmptyTestEventListener {
 public:
  FreshUserData(QString data, QString config, QString program)
      : data_(std::move(data)), config_(std::move(config)), program_(std::move(program)) {}
  void OnTestStart(const ::testing::TestInfo&) override {
    QDir(data_).removeRecursively();
    QDir().mkpath(data_);
    QFile::remove(program_ + QStringLiteral("/Text.ini"));
    vb::ClearIniCache();
    // The settings files; the XDG user-dirs file stays.
    for (const QFileInfo& e : QDir(config_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
      QDir(e.absoluteFilePath()).removeRecursively();
    vb::SetUserDataName(QStringLiteral("album-studio"));
  }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    testenv::CloseLeftWindows(info.name());
    testenv::EndTestCase();
  }

 private:
  QString data_, config_, program_;
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);

  QTemporaryDir root(QDir::tempPath() + "/albumtest-XXXXXX");
  if (!root.isValid()) return 2;
  testenv::RootRef() = root.path();
  const QString home = root.path() + "/home";
  for (const char* d :
       {"/home/Documents", "/home/Desktop", "/config", "/data", "/cache", "/runtime", "/program"})
    QDir().mkpath(root.path() + d);
  QFile::setPermissions(root.path() + "/runtime",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

  auto set = [](const char* name, const QString& value) { setenv(name, value.toLocal8Bit().constData(), 1); };
  set("HOME", home);
  set("XDG_CONFIG_HOME", root.path() + "/config");
  set("XDG_DATA_HOME", root.path() + "/data");
  set("XDG_CACHE_HOME", root.path() + "/cache");
  set("XDG_RUNTIME_DIR", root.path() + "/runtime");
  set("QT_QPA_PLATFORM", "offscreen");
  set("LC_ALL", "C.UTF-8");
  set("LANG", "C.UTF-8");
  // Documents and desktop folders as the XDG user-dirs file names them.
  QFile dirs(root.path() + "/config/user-dirs.dirs");
  if (dirs.open(QIODevice::WriteOnly)) {
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
    dirs.close();
  }

  const std::unique_ptr<QCoreApplication> app = testenv::MakeApplication(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  vb::SetAppPath(root.path() + "/program");
  ::testing::UnitTest::GetInstance()->listeners().Append(
      new FreshUserData(root.path() + "/data", root.path() + "/config", root.path() + "/program"));

  return RUN_ALL_TESTS();
}
