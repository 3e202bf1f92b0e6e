#pragma once
// The busy pointer and the event pump.
//
// Busy shows the hourglass for the whole program; it is one level deep: one NotBusy
// ends it however often Busy was called. It is the program's one busy state: the main
// window shows it through SetBusyDisplay (its commands wait meanwhile). BusyScope ends
// it however the command ends, an error included.
//
// DoEvents lets pending events run. While it runs, user input (mouse buttons, keys,
// wheel, closing) reaches only the windows registered with PumpInputWindow (the
// progress window of the operation that pumps, with its Cancel button); input to
// every other window is dropped, so that no other command starts meanwhile.

#include <functional>

class QWidget;

namespace vb {

void Busy();
void NotBusy();
bool IsBusy();
// What shows the busy state besides the pointer (called with true on Busy, false on
// NotBusy); an empty function removes it.
void SetBusyDisplay(std::function<void(bool)> show);

class BusyScope {
 public:
  BusyScope() { Busy(); }
  ~BusyScope() { NotBusy(); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

void DoEvents();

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
