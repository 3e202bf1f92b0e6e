// The application object of the tests that link no widgets: no window to close.
#include <QGuiApplication>

#include "common/test_app.h"

namespace testenv {

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv) {
  return std::make_unique<QGuiApplication>(argc, argv);
}

void CloseLeftWindows(const char*) {}

void DestroyWindows() {}

}  // namespace testenv
