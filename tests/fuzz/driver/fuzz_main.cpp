// The libFuzzer driver of one entry point (ALBUM_FUZZ_ENTRY names it). The process
// runs headless with its own temporary home, settings and program folder.

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdlib>

#include "entries/entries.h"
#include "platform/program_folder.h"

// Leaks LeakSanitizer leaves unreported wherever the binary runs (by hand, or as a
// child of the fork mode, with or without LSAN_OPTIONS): the caches the font
// configuration keeps for the whole process, made by the first input that lays out
// text. Its library is built without frame pointers, so its allocations are known
// only by the module.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/albumfuzz-home-XXXXXX"));
  if (!root.isValid()) std::abort();
  for (const char* d : {"/home", "/config", "/cache", "/program"})
    QDir().mkpath(root.path() + QLatin1String(d));
  auto set = [](const char* name, const QString& value) { setenv(name, value.toLocal8Bit().constData(), 1); };
  set("HOME", root.path() + QStringLiteral("/home"));
  set("XDG_CONFIG_HOME", root.path() + QStringLiteral("/config"));
  set("XDG_CACHE_HOME", root.path() + QStringLiteral("/cache"));
  set("QT_QPA_PLATFORM", QStringLiteral("offscreen"));
  set("LC_ALL", QStringLiteral("C.UTF-8"));
  // Qt gets a command line of its own: libFuzzer's flags are not for it.
  static int qtArgc = 1;
  static char* qtArgv[] = {(*argv)[0], nullptr};
  // Never destroyed: the main window and other statics outlive any exit handler.
  static QApplication* app = new QApplication(qtArgc, qtArgv);
  Q_UNUSED(app);
  Q_UNUSED(argc);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  vb::SetAppPath(root.path() + QStringLiteral("/program"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ALBUM_FUZZ_ENTRY(data, size);
}
