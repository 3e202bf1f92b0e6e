#pragma once
// The app area's own run-time state back to how the program starts.

// The whole of it: ResetAppBaseState, then the error log, the page opener, the tooltip
// object's look and the colour picker.
void ResetAppState();
// The part the layers that show nothing link (the app area's widget-free library): the
// text table, the settings table's run-time values, the upward calls (empty until
// wired), the column sort memory and the font list.
void ResetAppBaseState();
