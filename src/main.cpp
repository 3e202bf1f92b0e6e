// Album Studio: design photo albums, calendars, cards and posters and order them.

#include <QApplication>

#include "app/error_reporter.h"
#include "app/qt_translations.h"
#include "app/text_table.h"
#include "shell/frm_brenvix.h"
#include "wiring.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallQtTranslations(GetFromINI("Language", "sLanguage"));
  InstallErrorReporter();
  WireProgram();
  shell::frmBrenvix& main = shell::MainWindow();
  main.Form_Load();
  // A required update, or an exit from the first dialog, ends the program at once.
  if (!main.isVisible()) return 0;
  return app.exec();
}
