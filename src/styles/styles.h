#pragma once
// The page styles' procedures handed to the album document, the main window and the
// overview.

namespace styles {

// Installs the styles' procedures in the other subsystems' slots (at start-up).
void InstallStyles();

}  // namespace styles
