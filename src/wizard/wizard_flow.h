#pragma once
// The wizard's state and the moves between its windows, without any window: the
// controller (wizard.cpp) shows one window at a time and asks NextStep where to go.

#include <QString>

namespace wizard {

enum class Step {
  Manager,       // frmWizard, the start dialog
  Sample,        // frmSample, the offer
  NewSample,     // frmNewSample
  NewSampleKal,  // frmNewSampleKal
  New1,
  New2A,
  New3A,
  New2K,
  New2POSTER,
  New2KAL,
  New3KAL,
  Create,      // album creation from the choices
  OpenFile,    // the open dialog (OpenAlbum)
  OpenListed,  // a listed album (LoadAlbum)
  Done,
};

// How a window was left. A window closed by its close box counts as Cancel.
enum class StepExit { Cancel, Next, Back, Other };

// frmNew1's product types.
enum ProductType : int { kAlbum = 0, kCalendar = 1, kCard = 2, kPoster = 3 };

// The choices of one product, held here until album creation takes them; the open
// album's state is not touched before that.
struct WizardChoices {
  QString NewAlbumName;
  int Type = kAlbum;
  QString NewFormat;  // frmNew2A
  QString Cover;      // frmNew2A
  QString PageType;   // the last step's code
  QString StartMonth, StartYear;
  bool Kalp = true;       // frmNew2KAL: KALP chosen (else KAL)
  int ManagerOption = 0;  // frmWizard: the option carried out
  QString ListedAlbum;    // frmWizard: the row's album
};

// Where the wizard goes from `step` left by `move`. `quend`: the partner with the
// calendar sample.
Step NextStep(Step step, StepExit move, const WizardChoices& c, bool quend);

}  // namespace wizard
