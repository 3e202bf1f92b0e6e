#pragma once
// The busy pointer and the event pump.
//
// The program has one busy state: it is open while any BusyScope lives. Scopes nest,
// and each ends only what it began: the state ends with the outermost scope, however
// that scope ends (an error or an early return included). While the state is open the
// hourglass shows for the whole program, and the main window shows it through
// SetBusyDisplay (its commands wait meanwhile).
//
// DoEvents lets pending events run. While it runs, user input (mouse buttons, keys,
// wheel, closing) reaches only the windows registered with PumpInputWindow (the
// progress window of the operation that pumps, with its Cancel button); input to
// every other window is dropped, so that no other command starts meanwhile.

#include <functional>

class QWidget;

namespace vb {

class BusyScope {
 public:
  BusyScope();
  // Also shows the busy state on a window of its own while this scope lives (its
  // controls disabled, say): show(true) now, show(false) when the scope ends.
  explicit BusyScope(std::function<void(bool)> show);
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  std::function<void(bool)> show_;
};

bool IsBusy();
// What shows the busy state besides the pointer (called with true when the state
// begins, false when it ends); an empty function removes it.
void SetBusyDisplay(std::function<void(bool)> show);

void DoEvents();

// Runs `f` (which must not throw) on the main thread once the events pending now have
// run, the repaints they asked for included (Qt handles repaints after other events).
// Dropped when the application ends first.
void AfterPendingPaints(std::function<void()> f);

// Registers a window that takes input during DoEvents, for the object's lifetime.
class PumpInputWindow {
 public:
  explicit PumpInputWindow(QWidget* w);
  ~PumpInputWindow();
  PumpInputWindow(const PumpInputWindow&) = delete;
  PumpInputWindow& operator=(const PumpInputWindow&) = delete;

 private:
  QWidget* w_;
};

}  // namespace vb
