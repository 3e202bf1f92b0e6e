#pragma once
// Control: what every control of a form shares, windowed or light-weight.
//
// Left, Top, Width and Height are kept exactly as set, in the container's scale units
// (twips, or pixels for pixel-scaled containers); the pixel geometry is derived from
// them with half-to-even rounding. Events are std::function members of ControlEvents;
// the elements of a control array share one ControlEvents, so a handler set once
// reaches every element with its Index.

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/forms/units.h"
#include "platform/vb_error.h"

class QWidget;

namespace vb {

class Control;
class ContainerWidget;

struct ControlEvents {
  std::function<void(int Index)> Click, DblClick, Change, Scroll, GotFocus, LostFocus, Resize;
  std::function<void(int Index, int Button, int Shift, float X, float Y)> MouseDown, MouseUp, MouseMove;
  std::function<void(int Index, Control* Source, float X, float Y, int State)> DragOver;
  std::function<void(int Index, Control* Source, float X, float Y)> DragDrop;
  std::function<void(int Index, int&KeyCode, int Shift)> KeyDown, KeyUp;
  std::function<void(int Index, int& KeyAscii)> KeyPress;
};

// What a control array tells its elements.
class ControlArrayBase {
 public:
  virtual ~ControlArrayBase();
  // Told about every array that goes away (registries of arrays forget it).
  static void SetDestroyedHook(void (*hook)(const ControlArrayBase*));
  virtual void UnloadIndex(int index) = 0;
  virtual bool IsLoaded(int index) const = 0;
  virtual void Forget(int index) = 0;  // the element was destroyed by its container
};

class Control {
 public:
  Control(QString name, ContainerWidget* container);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const QString& Name() const { return name_; }
  // The element's index in its control array; -1 for a control of its own.
  int Index() const { return index_; }

  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const { return width_; }
  double Height() const { return height_; }
  void Left(double v) { Move(v, top_, width_, height_); }
  void Top(double v) { Move(left_, v, width_, height_); }
  void Width(double v) { Move(left_, top_, v, height_); }
  void Height(double v) { Move(left_, top_, width_, v); }
  void Move(double l, double t) { Move(l, t, width_, height_); }
  virtual void Move(double l, double t, double w, double h);

  bool Visible() const { return visible_; }
  void Visible(bool v);
  bool Enabled() const { return enabled_; }
  void Enabled(bool v);
  const QString& Tag() const { return tag_; }
  void Tag(const QString& t) { tag_ = t; }
  const QString& ToolTipText() const { return toolTip_; }
  void ToolTipText(const QString& t);

  ContainerWidget* Container() const { return container_; }
  // Moves the control into another container, keeping Left and Top.
  void Container(ContainerWidget* c);
  // 0 brings the control to the front of its layer, 1 sends it to the back.
  virtual void ZOrder(int position = 0) = 0;

  virtual bool IsWindowed() const = 0;
  virtual QWidget* Widget() const { return nullptr; }
  // The control's rectangle in pixels of its container widget.
  virtual QRect PixelRect() const;
  // Scale of mouse and drag coordinates handed to this control's events.
  virtual double EventUnitsX() const;
  virtual double EventUnitsY() const;

  ControlEvents& Events() { return *events_; }
  ControlArrayBase* Array() const { return array_; }

  // Manual drag: vbBeginDrag starts dragging this control, vbEndDrag drops it,
  // vbCancel_Drag ends it without a drop.
  void Drag(int action = vbBeginDrag);
  const QImage& DragIcon() const { return dragIcon_; }
  void DragIcon(const QImage& icon);

 protected:
  virtual void ApplyGeometry() = 0;
  virtual void ApplyVisible() = 0;
  virtual void ApplyEnabled() {}
  virtual void ApplyToolTip() {}
  virtual void ApplyContainer(ContainerWidget* from) = 0;
  // Takes a control out of use before it is freed later: no events reach its handlers,
  // and it is neither shown nor hit-tested (DisposeControl).
  virtual void Retire();
  // Leaves the control array and drops the handlers.
  void Detach();
  // Copies the state a new array element takes from its template (hidden).
  void CopyControlState(const Control& from);
  // Array elements are made hidden (no show before the template's state is copied).
  static bool& ConstructHidden();

  QString name_;
  int index_ = -1;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  QString tag_;
  QString toolTip_;
  QImage dragIcon_;
  ContainerWidget* container_ = nullptr;
  std::shared_ptr<ControlEvents> events_;
  ControlArrayBase* array_ = nullptr;

  template <class T>
  friend class ControlArray;
  friend class ContainerWidget;
  friend void DisposeControl(Control* c);
};

// Frees a control that has left its array. While an event is being delivered (the
// control's own press may still be on its way to it) it is retired at once and freed
// when the delivery is done (platform/forms/application.h).
void DisposeControl(Control* c);

// Reports the error being handled, which one of the program's handlers did not trap,
// as "who:event"; the command that failed is over, no longer busy, once the outermost
// event delivery is (platform/forms/application.cpp).
void HandlerFailed(const QString& who, const char* event);

// Runs one of the program's handlers where the control layer hands an event over to
// the program. An error the handler did not trap stops here: it never unwinds through
// Qt's event delivery (which is not written to be unwound through); it is reported and
// the program goes on.
template <class F>
void RunHandler(const QString& who, const char* event, F&& run) {
  try {
    run();
  } catch (...) {
    HandlerFailed(who, event);
  }
}

// Fires an event if a handler is set (through RunHandler).
template <class F, class... A>
inline void Fire(const QString& who, const char* event, const F& f, A&&... a) {
  if (f) RunHandler(who, event, [&] { f(std::forward<A>(a)...); });
}

}  // namespace vb
