#pragma once
// How each test case ends. The shared main (test_main.cpp) closes what the case left
// open as a pop-up or modal window, then calls EndTestCase, which each test executable
// takes from the layer it tests (tests/CMakeLists.txt links one of these):
//   end_platform.cpp  the platform's state (EndPlatformCase)
//   end_app.cpp       that, then the app area's state and Qt's translations
//   end_album.cpp     that, then the album's state
//   end_program.cpp   the program's end (EndProgram of the wiring), for the areas from
//                     the main window's form upwards
// so that a test of a lower layer links only that layer and what lies below it.

namespace testenv {

// Supplied by each test executable: every window and control of the case goes and the
// state of the layers it links is reset, so that nothing of one case reaches the next.
void EndTestCase();

// The platform's part, shared by the lower layers' ends: the pictures decoded ahead
// stopped, every window destroyed, the decoded-picture caches and the header reader
// back as at start.
void EndPlatformCase();

}  // namespace testenv
