#pragma once
// The busy pointer and the event pump.
//
// Busy shows the hourglass for the whole program; it is one level deep: one NotBusy
// ends it however often Busy was called.
//
// DoEvents lets pending events run. While it runs, user input (mouse buttons, keys,
// wheel, closing) reaches only the windows registered with PumpInputWindow (the
// progress window of the operation that pumps, with its Cancel button); input to
// every other window is dropped, so that no other command starts meanwhile.

class QWidget;

namespace vb {

void Busy();
void NotBusy();
bool IsBusy();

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
