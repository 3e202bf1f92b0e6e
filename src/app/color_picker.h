#pragma once
// clsColorPicker: the pop-up palette that opens at the mouse cursor, with personal
// colours, the standard colour dialog on a right click, and the screen eyedropper
// with its magnifier. One picker serves the whole program (oColorPicker).
//
// The pop-up is a frameless tool window on top, not a Qt::Popup (that would close
// itself on the outside click with which the eyedropper takes a colour); ShowPicker
// runs an event loop of its own until the pop-up closes, and destroys the pop-up before
// it returns on every path. The eyedropper grabs the mouse and reads the screen
// through vb::Screen().

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

class QEventLoop;
class QLabel;

namespace colorpicker {

class PickerPopup;
class Magnifier;

class clsColorPicker {
 public:
  static constexpr int32_t kCancel = -1;  // the cancel marker inside the picker

  int32_t InitialColor() const { return initialColor_; }
  void InitialColor(int32_t c) { initialColor_ = c; }
  // Personal colours; every new colour picked is appended.
  std::vector<int32_t> PersonalPalette() const { return personal_; }
  void PersonalPalette(const std::vector<int32_t>& p) { personal_ = p; }
  // A cancel raises error 1962 ("Aborted") instead of returning InitialColor.
  bool CancelError() const { return cancelError_; }
  void CancelError(bool on) { cancelError_ = on; }
  // Back to how the program starts: no personal colours, preset black, a cancel
  // returning the preset; a pop-up still open is closed.
  void Reset();

  // Shows the pop-up at the mouse cursor over the calling window and returns the
  // colour chosen, or InitialColor after a cancel (Escape, focus loss, a closed
  // owner, the program quitting). Without a calling window the colour dialog is shown.
  int32_t ShowPicker(QWidget* caller);

  // A system colour (negative number, index in its low byte) as red, green, blue.
  static int32_t ConvertSysColor(int32_t color);

  // The open pop-up and magnifier (tests).
  QWidget* Popup() const;
  QWidget* MagnifierWindow() const;
  bool EyedropperActive() const { return eyedropper_; }
  int32_t CurrentColor() const { return current_; }
  int MarkedCell() const { return marked_; }

 private:
  friend class PickerPopup;
  enum class State { Idle, Closing, ColorDialog };

  void SelectAndClose(int cell);
  void ClosePicker(int32_t color);
  bool ShowColorDialog(int cell, bool fallback);
  void HighlightCell(int cell);
  void ShowEyedropperTip(bool show);
  void SetEyedropperMode(bool start);
  void SampleAt(QPoint global);
  void ToggleMagnifier(QPoint global);
  bool OverPopup(QPoint global) const;
  bool OverMagnifier(QPoint global) const;
  void Cancel();

  int32_t initialColor_ = 0;
  std::vector<int32_t> personal_;
  bool cancelError_ = false;

  QPointer<PickerPopup> popup_;
  QPointer<Magnifier> magnifier_;
  QPointer<QLabel> tip_;
  QPointer<QWidget> caller_;
  QEventLoop* loop_ = nullptr;
  State state_ = State::Idle;
  std::vector<int32_t> palette_;
  int marked_ = 63;
  int32_t current_ = 0;
  int32_t result_ = kCancel;
  bool eyedropper_ = false;
};

// The program's one picker, made on first use.
clsColorPicker& oColorPicker();

// Shows the picker at the mouse cursor over `caller`, preset to `initialColor`: the
// chosen colour number (red + 256 green + 65536 blue), `initialColor` when cancelled.
int32_t PickColor(int32_t initialColor, QWidget* caller);

}  // namespace colorpicker
