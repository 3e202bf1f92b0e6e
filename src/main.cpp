// Album Studio: design photo albums, calendars, cards and posters and order them.

#include "app/error_reporter.h"
#include "app/program_pictures.h"
#include "app/qt_translations.h"
#include "app/text_table.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "shell/frm_brenvix.h"
#include "wiring.h"

int main(int argc, char** argv) {
  // Errors no handler trapped reach the reporter from the application object.
  vb::Application app(argc, argv);
  UseDesktopEntry();
  InstallQtTranslations(GetFromINI("Language", "sLanguage"));
  InstallErrorReporter();
  try {
    WireProgram();
    shell::frmBrenvix& main = shell::MainWindow();
    main.Form_Load();
    // A required update, or an exit from the first dialog, ends the program at once.
    if (!main.isVisible()) return 0;
  } catch (...) {
    HandleError(vb::ToVbError(std::current_exception()), "main", 1);
    // A main window that came up goes on; without one there is nothing to go on with.
    if (!vb::MainWindow() || !vb::MainWindow()->isVisible()) return 1;
  }
  try {
    return app.exec();
  } catch (...) {
    HandleError(vb::ToVbError(std::current_exception()), "main", 2);
    return 1;
  }
}
