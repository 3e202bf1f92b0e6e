#pragma once
// The application object of a test process and its windows. The shared main
// (test_main.cpp) links no widgets; it takes these from the test library the executable
// links (tests/CMakeLists.txt):
//   windows.cpp     (test_main)      the platform's Application, a QApplication, for
//                                    the tests that link the widgets
//   no_windows.cpp  (test_main_gui)  a QGuiApplication, for those that do not (the
//                                    album's tests and the data files')

#include <QCoreApplication>

#include <memory>

namespace testenv {

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv);
// Closes what the case `name` left open as a pop-up or modal window.
void CloseLeftWindows(const char* name);
// Every window and control goes (the platform's end of a case, test_end.h).
void DestroyWindows();

}  // namespace testenv
