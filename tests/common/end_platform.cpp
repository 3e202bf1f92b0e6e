// The end of a case for the platform's tests: the platform's own state only.
#include "common/test_end.h"

void testenv::EndTestCase() {
  EndPlatformCase();
}
