// Shared main of every test executable.

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "common/test_env.h"
#include "platform/forms/application.h"
#include "platform/program_folder.h"

namespace testenv {
QString& RootRef();
}

namespace {
// Every test starts without user data: what one test's program wrote to the user's data
// folder (its style library, added backgrounds) is not read by the next.
class FreshUserData : public ::testing::EmptyTestEventListener {
 public:
  explicit FreshUserData(QString folder) : folder_(std::move(folder)) {}
  void OnTestStart(const ::testing::TestInfo&) override {
    QDir(folder_).removeRecursively();
    QDir().mkpath(folder_);
    vb::SetUserDataName(QStringLiteral("album-studio"));
  }

 private:
  QString folder_;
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

  vb::Application app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  vb::SetAppPath(root.path() + "/program");
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshUserData(root.path() + "/data"));

  return RUN_ALL_TESTS();
}
