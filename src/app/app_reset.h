#pragma once
// The app area's own run-time state back to how the program starts: the text table,
// the upward calls (empty until wired), the column sort memory, the font list, the
// error log, the page opener, the tooltip object's look and the colour picker.

void ResetAppState();
