#pragma once
// The wizard's entry points: the start dialog, the new-product steps, the sample
// offer and the pages dialog. One controller shows one window at a time; Back and
// Next never nest modal windows.

#include <QString>

#include <functional>
#include <memory>

#include "album/album_pages.h"

namespace vb {
class HeldFolder;
}

namespace wizard {

// What the wizard has the main window do: `saveFirst` asks to save a changed open
// album before the start dialog replaces it (false: cancelled or not saved, the
// dialog stays open); `openAlbum` opens and shows an album file; `createAlbum`
// makes the new album of that name (its product already in the album state) in the
// folder the name step made or found for it, and shows it. Left empty, that step does
// nothing.
struct MainWindowCalls {
  std::function<bool()> saveFirst;
  std::function<void(const QString& path)> openAlbum;
  std::function<void(const QString& name, std::shared_ptr<const vb::HeldFolder> folder)> createAlbum;
};
void ShowWizard(MainWindowCalls calls = {});
void ShowNew1(MainWindowCalls calls = {});
void ShowSample(MainWindowCalls calls = {});

// What the pages dialog did to the document (nothing when cancelled).
struct PagesChange {
  album::PagesOutcome added, removed;
};
PagesChange ShowPages();

class frmWizard;
// The start dialog, loaded (with its list filled) when it is not loaded; the order
// commands update its rows.
frmWizard& StartDialog();

// Closes every wizard window and forgets the choices (a fresh program).
void ResetWizard();

}  // namespace wizard
