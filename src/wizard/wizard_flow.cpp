/*
 * Computes the wizard's next step from the step just shown, how its window was left, the choices
 * and the partner flag, without touching any window, so the controller can loop one modal window
 * at a time. Cancel from any step ends the run. Next follows the product's chain to Create or to
 * one of the open steps, and Back from a product step goes to the window before it.
 */
#include "wizard/wizard_flow.h"

namespace wizard {

Step NextStep(Step step, StepExit move, const WizardChoices& c, bool quend) {
  if (move == StepExit::Cancel) return Step::Done;
  const bool next = move == StepExit::Next;
  switch (step) {
    case Step::Manager:
      // Back or Other on the start dialog ends the run. Next picks by option: 0 goes to New1, 1 to
      // the open dialog, and any other value, e.g. 2, to the listed album.
      if (move != StepExit::Next) return Step::Done;
      return c.ManagerOption == 0 ? Step::New1 : c.ManagerOption == 1 ? Step::OpenFile : Step::OpenListed;
    case Step::Sample:
      // Back and Other both go to the start dialog.
      return next ? Step::NewSample : Step::Manager;  // Yes, or No
    case Step::NewSample:
      // Only the quend partner gets the calendar sample window before creation; others create at
      // once.
      return !next ? Step::Done : quend ? Step::NewSampleKal : Step::Create;
    case Step::NewSampleKal:
      return next ? Step::Create : Step::Done;
    case Step::New1:
      if (!next) return Step::Manager;
      switch (c.Type) {
        case kCalendar:
          return Step::New2KAL;
        case kCard:
          return Step::New2K;
        case kPoster:
          return Step::New2POSTER;
        // kAlbum and any unknown type value take the album chain.
        default:
          return Step::New2A;
      }
    case Step::New2A:
      return next ? Step::New3A : Step::New1;
    case Step::New3A:
      return next ? Step::Create : Step::New2A;
    case Step::New2K:
    case Step::New2POSTER:
      return next ? Step::Create : Step::New1;
    case Step::New2KAL:
      // Kalp true adds the third calendar step; false (KAL) goes straight to Create.
      return !next ? Step::New1 : c.Kalp ? Step::New3KAL : Step::Create;
    case Step::New3KAL:
      return next ? Step::Create : Step::New2KAL;
    // Create, OpenFile, OpenListed and Done are not windows, so reaching them here ends the run.
    default:
      return Step::Done;
  }
}

}  // namespace wizard
