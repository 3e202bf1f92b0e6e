#pragma once
// The wizard's entry points: the start dialog, the new-product steps, the sample
// offer and the pages dialog. One controller shows one window at a time; Back and
// Next never nest modal windows.

#include <functional>

namespace wizard {

// `saveFirst` asks to save a changed open album before the start dialog replaces it
// (false: cancelled or not saved, the dialog stays open).
void ShowWizard(std::function<bool()> saveFirst = {});
void ShowNew1(std::function<bool()> saveFirst = {});
void ShowSample(std::function<bool()> saveFirst = {});
void ShowPages();

class frmWizard;
// The start dialog, loaded (with its list filled) when it is not loaded; the order
// commands update its rows.
frmWizard& StartDialog();

// Closes every wizard window and forgets the choices (a fresh program).
void ResetWizard();

}  // namespace wizard
