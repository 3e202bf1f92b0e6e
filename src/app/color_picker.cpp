/*
 * Lets the user pick a colour in one of three ways: a pop-up palette of 56 cells, an eyedropper
 * that samples screen pixels (optionally through a magnifier), or the system colour dialog.
 * ShowPicker builds the palette, opens a PickerPopup and runs a nested event loop. The pop-up's
 * mouse, key and activation handlers call back into clsColorPicker, which ends that loop through
 * ClosePicker. state_ guards against reentry: Idle while the palette is live, ColorDialog while
 * the dialog or a message box is up, and Closing once a result is set. Without a caller in the
 * current thread, only the colour dialog is shown.
 */
#include "app/color_picker.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>

#include "app/picker_geometry.h"
#include "app/text_table.h"
#include "platform/prompts.h"
#include "platform/screen_sampler.h"
#include "platform/vb_error.h"

namespace colorpicker {

namespace {

// Resolves system colours first, then unpacks the low byte as red, the next as green and the third
// as blue, so 0x0000FF gives pure red.
QColor Q(int32_t c) {
  const int32_t v = clsColorPicker::ConvertSysColor(c);
  return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// Inverse of Q's packing: red + 256 green + 65536 blue; e.g. (255, 128, 0) gives 255 + 32768 =
// 33023.
int32_t Number(const QColor& c) {
  return c.red() + 256 * c.green() + 65536 * c.blue();
}

// Same packing for a raw pixel value; its alpha is dropped.
int32_t Number(QRgb c) {
  return qRed(c) + 256 * qGreen(c) + 65536 * qBlue(c);
}

// Negative values mark system colours: ConvertSysColor maps their low bytes, 15, 16 and 20 here,
// to the palette's Button, Dark and Light roles.
constexpr int32_t kButtonFace = int32_t(0x8000000F), kButtonShadow = int32_t(0x80000010),
                  kButtonHighlight = int32_t(0x80000014);

// The pipette glyph, 16 x 15 pixels, with its origin at (x, y).
void DrawEyedropperIcon(QPainter& p, int x, int y) {
  p.save();
  p.translate(x, y);
  // Draws each segment point by point, stepping along the longer axis with integer division. A
  // segment omits its end point, so a shared vertex is drawn once by the next segment and the
  // final vertex is never drawn; e.g. (8,3) to (9,3) draws only (8,3).
  auto poly = [&](QColor c, std::initializer_list<QPoint> pts) {
    p.setPen(QPen(c, 1));
    const std::vector<QPoint> v(pts);
    for (size_t i = 1; i < v.size(); ++i) {
      const QPoint a = v[i - 1], b = v[i];
      const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
      for (int s = 0; s < steps; ++s)  // the last point of a line is not drawn
        p.drawPoint(a.x() + (b.x() - a.x()) * s / steps, a.y() + (b.y() - a.y()) * s / steps);
    }
  };
  const QColor black(0, 0, 0), grey(128, 128, 128), teal(0, 191, 191), light(255, 255, 253);
  poly(black, {{8, 3},
               {9, 3},
               {12, 0},
               {14, 0},
               {14, 1},
               {15, 1},
               {15, 3},
               {12, 6},
               {11, 6},
               {4, 13},
               {2, 13},
               {2, 11},
               {12, 1}});
  poly(black, {{10, 4}, {10, 5}, {10, 8}});
  p.setPen(black);
  p.drawPoint(12, 7);
  for (QPoint q : {QPoint(12, 2), QPoint(13, 2), QPoint(12, 3), QPoint(13, 3), QPoint(14, 2), QPoint(11, 4),
                   QPoint(12, 4), QPoint(13, 4), QPoint(11, 5), QPoint(12, 5)})
    p.drawPoint(q);  // the bulb
  poly(grey, {{10, 6}, {7, 9}});
  poly(teal, {{7, 9}, {4, 12}, {2, 12}});
  poly(light, {{3, 11}, {9, 5}, {9, 6}, {3, 12}});
  poly(teal, {{6, 12}, {8, 12}, {8, 14}, {7, 13}, {7, 14}, {1, 14}, {1, 12}});
  poly(teal, {{5, 13}, {10, 13}});
  p.setPen(teal);
  p.drawPoint(0, 13);
  p.setPen(light);
  p.drawPoint(12, 1);
  // Undoes the translate, so the caller's painter is left as it was given.
  p.restore();
}

}  // namespace

// The magnifier: 32 x 32 screen pixels, each shown 3 x 3, taken once when it opens.
class Magnifier : public QWidget {
 public:
  // Keeps the grabbed image. The window never takes activation, so the picker pop-up stays active
  // and gets no deactivation, which would cancel it.
  explicit Magnifier(QImage pixels)
      : QWidget(nullptr,
                Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
        pixels_(std::move(pixels)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kMagnifierSize, kMagnifierSize);
  }
  // The colour shown at a global position over the magnifier.
  QRgb PixelAt(QPoint global) const {
    // Subtracts the window origin and the 1-pixel border, then divides by the 3x zoom; e.g. 40
    // pixels in gives 39, which is cell 13. Points on the border clamp to the edge cells.
    const QPoint c = global - geometry().topLeft() - QPoint(1, 1);
    const QPoint s(std::clamp(c.x() / 3, 0, 31), std::clamp(c.y() / 3, 0, 31));
    return pixels_.pixel(s);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(Qt::black);
    p.drawRect(0, 0, width() - 1, height() - 1);
    // Drawn inside the frame at (1,1), matching the offset that PixelAt subtracts.
    p.drawImage(QRect(1, 1, 96, 96), pixels_);
  }

 private:
  QImage pixels_;
};

// The palette window: it draws the cells or the eyedropper instructions and turns mouse, key and
// activation events into calls on its clsColorPicker, which deletes it through popup_.
class PickerPopup : public QWidget {
 public:
  // Parented to the caller's top-level window, so it goes away with it. Mouse tracking lets a
  // hover highlight cells without a button held.
  PickerPopup(clsColorPicker* picker, QWidget* owner)
      : QWidget(owner ? owner->window() : nullptr,
                Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
        picker_(picker) {
    setObjectName(QStringLiteral("ColorPicker"));
    setFixedSize(kPickerWidth, kPickerHeight);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
  }
  ~PickerPopup() override {
    // Destroyed with its owner while open: a cancel.
    if (picker_->state_ == clsColorPicker::State::Idle && picker_->popup_ == this) picker_->Cancel();
  }

 protected:
  // The client area is everything inside the 1-pixel black frame. After the translate, painting
  // uses the same coordinates that Client() gives mouse events.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(Qt::black);
    p.drawRect(0, 0, width() - 1, height() - 1);
    p.translate(1, 1);
    p.fillRect(0, 0, kClientWidth, kClientHeight, Q(kButtonFace));
    if (picker_->eyedropper_)
      PaintInstructions(p);
    else
      PaintPalette(p);
  }

  // In eyedropper mode every move samples under the pointer; the mouse is grabbed, so moves
  // outside the window arrive too. Otherwise a left drag moves the window at half opacity, and a
  // plain move highlights the cell under the pointer.
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint global = e->globalPosition().toPoint(), c = Client(e);
    if (picker_->eyedropper_) {
      picker_->SampleAt(global);
      return;
    }
    if ((e->buttons() & Qt::LeftButton) && dragFrom_) {
      // Moves by the pointer's travel since the last event, then rebases, so the next move adds
      // only the new travel.
      move(pos() + global - *dragFrom_);
      dragFrom_ = global;
      setWindowOpacity(0.5);
      return;
    }
    // A left button held over the drag area starts a drag from here even without a press there.
    if ((e->buttons() & Qt::LeftButton) && InDragArea(c.x(), c.y())) {
      dragFrom_ = global;
      return;
    }
    picker_->HighlightCell(CellFromPoint(c.x(), c.y(), true));
  }

  void mousePressEvent(QMouseEvent* e) override {
    const QPoint c = Client(e);
    // Eyedropper clicks act on release, so presses do nothing in that mode.
    if (picker_->eyedropper_ || e->button() != Qt::LeftButton) return;
    if (InDragArea(c.x(), c.y())) {
      dragFrom_ = e->globalPosition().toPoint();
      return;
    }
    picker_->HighlightCell(CellFromPoint(c.x(), c.y(), true));
  }

  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint global = e->globalPosition().toPoint(), c = Client(e);
    // Ending a drag consumes the release, so it is not taken as a click on a cell.
    if (dragFrom_) {
      dragFrom_.reset();
      setWindowOpacity(1.0);
      return;
    }
    clsColorPicker& k = *picker_;
    // Eyedropper left click: over the pop-up it returns to the palette; outside an open magnifier
    // it closes the magnifier and samples the live screen there; otherwise it takes the sampled
    // colour. A right click closes an open magnifier, but opens one only away from the pop-up.
    if (k.eyedropper_) {
      if (e->button() == Qt::LeftButton) {
        if (k.OverPopup(global)) {
          k.SetEyedropperMode(false);
        } else if (k.magnifier_ && !k.OverMagnifier(global)) {
          k.ToggleMagnifier(global);
          k.SampleAt(global);
        } else {
          k.SelectAndClose(kCurrentCell);
        }
      } else if (e->button() == Qt::RightButton) {
        if (k.magnifier_ || !k.OverPopup(global)) k.ToggleMagnifier(global);
      }
      return;
    }
    // A release outside the pop-up chooses nothing.
    if (!k.OverPopup(global)) return;
    const int cell = CellFromPoint(c.x(), c.y(), true);
    if (e->button() == Qt::LeftButton) {
      if (cell == kEyedropperCell)
        k.SetEyedropperMode(true);
      else if (cell != kNoCell)
        k.SelectAndClose(cell);
    } else if (e->button() == Qt::RightButton && c.y() >= 1 && k.state_ == clsColorPicker::State::Idle) {
      if (k.ShowColorDialog(CellFromPoint(c.x(), c.y(), false), false)) k.SelectAndClose(kCurrentCell);
    }
  }

  void keyPressEvent(QKeyEvent* e) override {
    // Escape leaves the eyedropper first and cancels the picker only from the palette; other keys
    // do nothing.
    if (e->key() != Qt::Key_Escape) return;
    if (picker_->eyedropper_)
      picker_->SetEyedropperMode(false);
    else
      picker_->Cancel();
  }

  bool event(QEvent* e) override {
    // A deactivation before the first activation is ignored, so the pop-up is not cancelled while
    // it is still coming up. Activation sets the state back to Idle unless a choice is already
    // closing.
    if (e->type() == QEvent::WindowActivate) {
      wasActive_ = true;
      if (picker_->state_ != clsColorPicker::State::Closing) picker_->state_ = clsColorPicker::State::Idle;
    } else if (e->type() == QEvent::WindowDeactivate && wasActive_ &&
               picker_->state_ == clsColorPicker::State::Idle) {
      picker_->Cancel();  // another window took the focus; a running eyedropper lets go of the mouse
    }
    return QWidget::event(e);
  }

 private:
  // Event positions minus the 1-pixel frame, so (0,0) is the client corner that CellFromPoint and
  // InDragArea expect.
  static QPoint Client(QMouseEvent* e) { return e->position().toPoint() - QPoint(1, 1); }

  // Draws the 56 cells from palette_, then the current and initial swatches side by side in the
  // bottom row, the highlight frame around marked_, the eyedropper glyph and the heading above the
  // grid.
  void PaintPalette(QPainter& p) {
    clsColorPicker& k = *picker_;
    p.setPen(Qt::black);
    p.setBrush(Q(kButtonShadow));
    p.drawRect(4, 4, kClientWidth - 9, kClientHeight - 9);
    for (int i = 0; i < 56; ++i) {
      // Each cell is inset by 1 on every side. drawRect's outline adds a pixel, hence the extra
      // -1.
      const QRect r = CellRect(i).adjusted(1, 1, -1, -1);
      p.setBrush(Q(k.palette_[size_t(i)]));
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    p.setBrush(Q(k.current_));
    p.drawRect(kGridLeft + 109, kGridTop + 127, 15, 15);
    p.setBrush(Q(k.initialColor_));
    p.drawRect(kGridLeft + 127, kGridTop + 127, 15, 15);
    p.setBrush(Qt::NoBrush);
    p.setPen(Q(kButtonHighlight));
    p.drawRect(CellRect(k.marked_).adjusted(0, 0, -1, -1));
    DrawEyedropperIcon(p, kGridLeft + 91, kGridTop + 127);
    p.setPen(Qt::white);
    p.drawText(QRect(kGridLeft, 12, 144, kGridTop - 12), Qt::AlignCenter | Qt::TextWordWrap,
               Texts().clsColorPicker_Extra);
  }

  // Eyedropper mode replaces the palette with the three instruction texts and one wide swatch of
  // the colour under the pointer, with the glyph at its left.
  void PaintInstructions(QPainter& p) {
    clsColorPicker& k = *picker_;
    p.fillRect(QRect(QPoint(6, 6), QPoint(kClientWidth - 6, kClientHeight - 7)), Q(kButtonShadow));
    p.setPen(Q(kButtonHighlight));
    const TextTable& tt = Texts();
    p.drawText(QRect(QPoint(8, 8), QPoint(kClientWidth - 8, kClientHeight - 9)),
               Qt::AlignCenter | Qt::TextWordWrap,
               tt.clsColorPicker_Instructions1 + "\n\n" + tt.clsColorPicker_Instructions2 + "\n\n" +
                   tt.clsColorPicker_Instructions3);
    p.setPen(Qt::black);
    p.setBrush(Q(k.current_));
    p.drawRect(kGridLeft + 18, kGridTop + 126, 107, 17);
    DrawEyedropperIcon(p, kGridLeft, kGridTop + 126);
  }

  clsColorPicker* picker_;
  std::optional<QPoint> dragFrom_;
  bool wasActive_ = false;
};

// Non-negative values are plain colours masked to 24 bits, e.g. 0x01FF0000 gives 0xFF0000.
// Negative values are system colours keyed by their low byte and resolved through the application
// palette at call time. Unknown keys fall back to the window colour.
int32_t clsColorPicker::ConvertSysColor(int32_t color) {
  if (color >= 0) return color & 0xFFFFFF;
  const QPalette pal = QApplication::palette();
  QColor c;
  switch (color & 0xFF) {
    case 5:
      c = pal.color(QPalette::Base);
      break;
    case 8:
      c = pal.color(QPalette::Text);
      break;
    case 15:
      c = pal.color(QPalette::Button);
      break;
    case 16:
      c = pal.color(QPalette::Dark);
      break;
    case 20:
      c = pal.color(QPalette::Light);
      break;
    case 23:
      c = pal.color(QPalette::ToolTipText);
      break;
    case 24:
      c = pal.color(QPalette::ToolTipBase);
      break;
    default:
      c = pal.color(QPalette::Window);
      break;
  }
  return Number(c);
}

// Tears down any open pop-up, magnifier and tip. Returns the colours, the personal list, the
// cancel setting and the state to their start.
void clsColorPicker::Reset() {
  if (eyedropper_) SetEyedropperMode(false);  // the mouse grab goes with it
  // Deleting the pop-up while Idle runs its destructor's cancel; the field resets below then
  // override what that cancel set.
  delete popup_.data();
  delete magnifier_.data();
  delete tip_.data();
  initialColor_ = 0;
  personal_.clear();
  cancelError_ = false;
  palette_.clear();
  marked_ = kInitialCell;
  current_ = 0;
  result_ = kCancel;
  eyedropper_ = false;
  state_ = State::Idle;
}

QWidget* clsColorPicker::Popup() const {
  return popup_.data();
}

QWidget* clsColorPicker::MagnifierWindow() const {
  return magnifier_.data();
}

// Blocks until an outcome, running a nested event loop while the pop-up is open, and returns the
// chosen colour as a plain 24-bit number.
int32_t clsColorPicker::ShowPicker(QWidget* caller) {
  delete popup_.data();  // a pop-up of an earlier call still open
  result_ = kCancel;
  state_ = State::Idle;
  eyedropper_ = false;
  palette_.clear();
  // The pop-up and its loop need a caller in this thread; otherwise the colour dialog is used
  // alone.
  if (caller && caller->thread() == QThread::currentThread()) {
    caller_ = caller;
    // Each call builds a fresh palette that includes the personal colours. The current colour
    // starts at the initial colour.
    palette_ = BuildPalette(personal_);
    marked_ = kInitialCell;
    current_ = initialColor_;
    popup_ = new PickerPopup(this, caller);
    const QPoint cursor = QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(cursor);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) popup_->move(PopupPlace(cursor, screen->availableGeometry()));
    popup_->show();
    popup_->activateWindow();
    popup_->setFocus();
    QEventLoop loop;
    loop_ = &loop;
    // Quitting the application also ends the loop, which leads to the path below that returns the
    // initial colour.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    // A choice or cancel that arrived while the pop-up was being shown has already set Closing.
    // Running exec then would never be quit, since loop_ was not yet set when ClosePicker ran.
    if (state_ != State::Closing) loop.exec();
    loop_ = nullptr;
  } else {
    // In this path the dialog writes result_ itself: either the chosen colour or the cancel
    // outcome.
    ShowColorDialog(kNoCell, true);
  }
  // Every way out: no eyedropper, magnifier, tip or pop-up outlives the showing.
  const bool chosen = state_ == State::Closing || !popup_;
  if (eyedropper_) SetEyedropperMode(false);
  delete magnifier_.data();
  ShowEyedropperTip(false);
  if (popup_) {
    if (!chosen) result_ = ConvertSysColor(initialColor_);  // the loop ended without a choice (quit)
    // Closing is set first, so the destructor does not take the deletion for a cancel.
    state_ = State::Closing;
    delete popup_.data();
  }
  state_ = State::Idle;
  if (caller_) {
    caller_->activateWindow();
    caller_->setFocus();
  }
  // kCancel is left only when the cancel-error setting is on. A cancel without it returns the
  // initial colour instead of throwing.
  if (result_ == kCancel) {
    vb::VbError e(1962);
    e.description = QStringLiteral("Aborted");
    throw e;
  }
  // A chosen colour that is in neither the palette nor the personal list joins the personal list,
  // so later palettes offer it. The dialog-only path leaves palette_ empty and so records nothing.
  const bool known = std::find(personal_.begin(), personal_.end(), result_) != personal_.end() ||
                     std::find(palette_.begin(), palette_.end(), result_) != palette_.end();
  if (!known && !palette_.empty()) personal_.push_back(result_);
  palette_.clear();
  return result_;
}

void clsColorPicker::Cancel() {
  SelectAndClose(kNoCell);
}

// Maps a cell to its colour: the special cells give cancel, the current swatch or the initial
// swatch; any other cell is a palette index. An index outside the palette closes nothing. Calls
// while the dialog is up or once Closing are ignored, so a second click cannot overwrite the
// first.
void clsColorPicker::SelectAndClose(int cell) {
  if (state_ == State::ColorDialog || state_ == State::Closing) return;
  if (eyedropper_) SetEyedropperMode(false);
  delete magnifier_.data();
  if (cell == kNoCell)
    ClosePicker(kCancel);
  else if (cell == kCurrentCell)
    ClosePicker(current_);
  else if (cell == kInitialCell)
    ClosePicker(initialColor_);
  else if (cell >= 0 && size_t(cell) < palette_.size())
    ClosePicker(palette_[size_t(cell)]);
}

// A cancel gives kCancel only with the cancel-error setting, and the initial colour otherwise. Any
// other outcome is resolved from a system colour to plain RGB. Quitting hands control back to
// ShowPicker once this handler returns.
void clsColorPicker::ClosePicker(int32_t color) {
  result_ = color == kCancel ? (cancelError_ ? kCancel : initialColor_) : color;
  if (result_ != kCancel) result_ = ConvertSysColor(result_);
  state_ = State::Closing;
  ShowEyedropperTip(false);
  if (popup_) popup_->hide();
  if (loop_) loop_->quit();
}

// The preset is the initial colour in fallback mode or for an unmatched cell; otherwise it is the
// current swatch or the palette entry clicked. The personal colours, resolved to RGB, go with the
// preset to CustomColors, whose result fills the dialog's custom colours.
bool clsColorPicker::ShowColorDialog(int cell, bool fallback) {
  ShowEyedropperTip(false);
  // ColorDialog blocks SelectAndClose, HighlightCell, SampleAt and eyedropper changes while the
  // modal dialog runs. It also keeps the pop-up's deactivation from cancelling.
  state_ = State::ColorDialog;
  int32_t preset = initialColor_;
  if (!fallback) {
    if (cell == kCurrentCell)
      preset = current_;
    else if (cell >= 0 && cell < 56)
      preset = palette_[size_t(cell)];
  }
  std::vector<int32_t> personal;
  for (int32_t k : personal_) personal.push_back(ConvertSysColor(k));
  std::vector<QColor> custom;
  for (int32_t k : CustomColors(personal, ConvertSysColor(preset))) custom.push_back(Q(k));
  // The pop-up hides during the dialog and reappears if the dialog is cancelled.
  if (!fallback && popup_) popup_->hide();
  const QColor c = vb::prompts().ChooseColor(Q(preset), QString(), custom);
  if (c.isValid()) {
    // A chosen colour becomes both the result and the current swatch; the caller then closes with
    // kCurrentCell.
    current_ = result_ = Number(c);
    state_ = State::Idle;
    return true;
  }
  // A cancel in fallback mode mirrors ClosePicker: kCancel with the cancel-error setting, else the
  // initial colour.
  if (fallback) {
    result_ = cancelError_ ? kCancel : ConvertSysColor(initialColor_);
  } else if (popup_) {
    popup_->show();
    popup_->activateWindow();
    popup_->update();
  }
  state_ = State::Idle;
  return false;
}

// Moves the highlight frame. Moving onto the eyedropper cell shows its tip and moving off hides
// it. kNoCell, the already marked cell or an open dialog change nothing.
void clsColorPicker::HighlightCell(int cell) {
  if (state_ == State::ColorDialog || cell == kNoCell || cell == marked_) return;
  if (marked_ == kEyedropperCell) ShowEyedropperTip(false);
  marked_ = cell;
  if (cell == kEyedropperCell) ShowEyedropperTip(true);
  if (popup_) popup_->update();
}

void clsColorPicker::ShowEyedropperTip(bool show) {
  if (!show) {
    delete tip_.data();
    return;
  }
  // At most one tip exists, and only while the pop-up does.
  if (tip_ || !popup_) return;
  tip_ = new QLabel(
      QLatin1Char(' ') + Texts().clsColorPicker_ToolTip + QLatin1Char(' '), nullptr,
      Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  tip_->setAttribute(Qt::WA_ShowWithoutActivating);
  tip_->setFrameStyle(QFrame::Box);
  tip_->setAlignment(Qt::AlignCenter);
  tip_->adjustSize();
  // Adds 1 for the pop-up frame and 1 because QRect::right() is one less than left plus width. The
  // tip ends flush with the eyedropper cell, just below the pop-up.
  const int right = popup_->x() + 1 + CellRect(kEyedropperCell, true).right() + 1;
  tip_->move(right - tip_->width(), popup_->y() + popup_->height());
  tip_->show();
}

// Starting needs an Idle pop-up and screen access, and grabs the mouse so the pop-up gets moves
// and clicks anywhere. Stopping closes the magnifier, releases the grab and marks the current
// swatch.
void clsColorPicker::SetEyedropperMode(bool start) {
  if (state_ == State::ColorDialog || !popup_) return;
  if (start) {
    if (state_ != State::Idle || eyedropper_) return;
    if (!vb::Screen().CanGrab()) {
      // The display server keeps its pixels to itself: say so and stay on the palette.
      state_ = State::ColorDialog;
      vb::MsgBox(GetFromINI(QStringLiteral("clsColorPicker"), QStringLiteral("NoScreen")), vb::vbInformation);
      state_ = State::Idle;
      if (popup_) popup_->activateWindow();
      return;
    }
    ShowEyedropperTip(false);
    eyedropper_ = true;
    popup_->grabMouse(QCursor(Qt::PointingHandCursor));
  } else {
    if (!eyedropper_) return;
    delete magnifier_.data();
    popup_->releaseMouse();
    eyedropper_ = false;
    marked_ = kCurrentCell;
  }
  popup_->update();
}

bool clsColorPicker::OverPopup(QPoint global) const {
  return popup_ && popup_->isVisible() && popup_->frameGeometry().contains(global);
}

bool clsColorPicker::OverMagnifier(QPoint global) const {
  return magnifier_ && magnifier_->geometry().contains(global);
}

void clsColorPicker::SampleAt(QPoint global) {
  if (state_ == State::ColorDialog || OverPopup(global)) return;
  // With the magnifier open, colours come from its frozen image, and only points over it count.
  if (magnifier_ && !OverMagnifier(global)) return;
  int32_t c;
  if (magnifier_) {
    c = Number(magnifier_->PixelAt(global));
  } else {
    const auto px = vb::Screen().PixelAt(global);
    // An unreadable pixel reads as the button face colour.
    c = px ? Number(*px) : ConvertSysColor(kButtonFace);
  }
  // Repaints only on a change, since every pointer move calls this.
  if (c == current_) return;
  current_ = c;
  if (popup_) popup_->update();
}

// Closes an open magnifier; otherwise grabs the 32 x 32 block centred on the pointer and shows it.
// No repaint is done once Closing.
void clsColorPicker::ToggleMagnifier(QPoint global) {
  if (magnifier_) {
    delete magnifier_.data();
    if (popup_ && state_ != State::Closing) popup_->update();
    return;
  }
  const QScreen* screen = QGuiApplication::screenAt(global);
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QImage pixels = vb::Screen().Grab(QRect(global - QPoint(16, 16), QSize(32, 32)));
  if (pixels.isNull() || !screen) return;  // the eyedropper goes on without it
  magnifier_ = new Magnifier(pixels);
  magnifier_->move(MagnifierPlace(global, screen->geometry().size()));
  magnifier_->show();
}

// A function-local static: one picker for the program, so its personal colours carry over between
// calls.
clsColorPicker& oColorPicker() {
  static clsColorPicker picker;
  return picker;
}

// Sets the initial colour and runs the picker. With the cancel-error setting on, a cancel comes
// back as the thrown error.
int32_t PickColor(int32_t initialColor, QWidget* caller) {
  clsColorPicker& picker = oColorPicker();
  picker.InitialColor(initialColor);
  return picker.ShowPicker(caller);
}

}  // namespace colorpicker
