// Shared main of every test executable.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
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
  FreshUserData(QString data, QString config, QString program, QString home, bool fresh)
      : data_(std::move(data)),
        config_(std::move(config)),
        program_(std::move(program)),
        home_(std::move(home)),
        fresh_(fresh) {}
  void OnTestStart(const ::testing::TestInfo&) override {
    vb::SetUserDataName(QStringLiteral("album-studio"));
    // Another run of the program shares what the run that started it has.
    if (!fresh_) return;
    QDir(data_).removeRecursively();
    QDir().mkpath(data_);
    QFile::remove(program_ + QStringLiteral("/Text.ini"));
    vb::ClearIniCache();
    // The settings files; the XDG user-dirs file stays.
    for (const QFileInfo& e : QDir(config_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
      QDir(e.absoluteFilePath()).removeRecursively();
    // What a case left in the documents and on the desktop (albums, order folders).
    for (const char* d : {"/Documents", "/Desktop"})
      for (const QFileInfo& e : QDir(home_ + d).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                              QDir::NoDotAndDotDot))
        if (e.isDir() && !e.isSymLink())
          QDir(e.absoluteFilePath()).removeRecursively();
        else
          QFile::remove(e.absoluteFilePath());
  }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    testenv::CloseLeftWindows(info.name());
    testenv::EndTestCase();
  }

 private:
  QString data_, config_, program_, home_;
  bool fresh_;
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);

  // A tree of its own, or the tree of the run that started this one as another run.
  const QString shared = qEnvironmentVariable(testenv::kSharedRoot);
  std::optional<QTemporaryDir> own;
  if (shared.isEmpty()) {
    own.emplace(QDir::tempPath() + "/albumtest-XXXXXX");
    if (!own->isValid()) return 2;
  }
  const QString rootPath = shared.isEmpty() ? own->path() : shared;
  testenv::RootRef() = rootPath;
  const QString home = rootPath + "/home";
  for (const char* d :
       {"/home/Documents", "/home/Desktop", "/config", "/data", "/cache", "/runtime", "/program"})
    QDir().mkpath(rootPath + d);
  QFile::setPermissions(rootPath + "/runtime",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

  auto set = [](const char* name, const QString& value) { setenv(name, value.toLocal8Bit().constData(), 1); };
  set("HOME", home);
  set("XDG_CONFIG_HOME", rootPath + "/config");
  set("XDG_DATA_HOME", rootPath + "/data");
  set("XDG_CACHE_HOME", rootPath + "/cache");
  set("XDG_RUNTIME_DIR", rootPath + "/runtime");
  set("QT_QPA_PLATFORM", "offscreen");
  set("LC_ALL", "C.UTF-8");
  set("LANG", "C.UTF-8");
  // Documents and desktop folders as the XDG user-dirs file names them.
  QFile dirs(rootPath + "/config/user-dirs.dirs");
  if (dirs.open(QIODevice::WriteOnly)) {
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
    dirs.close();
  }

  const std::unique_ptr<QCoreApplication> app = testenv::MakeApplication(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  vb::SetAppPath(rootPath + "/program");
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshUserData(
      rootPath + "/data", rootPath + "/config", rootPath + "/program", home, shared.isEmpty()));

  return RUN_ALL_TESTS();
}
