// The end of a case for the tests of the main window's form and every area above it:
// the program's end, as the application object's destructor runs it.
#include "common/test_end.h"
#include "wiring.h"

void testenv::EndTestCase() {
  EndProgram();
}
