// The end of a case for the app area's tests: the platform's state, then the app's.
#include "app/app_reset.h"
#include "app/qt_translations.h"
#include "common/test_end.h"

void testenv::EndTestCase() {
  EndPlatformCase();
  InstallQtTranslations(QString());
  ResetAppState();
}
