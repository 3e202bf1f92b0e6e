/*
 * Implements the state every control shares and hands each change to the subclass's Apply hooks.
 * Move, ToolTipText and CopyControlState store values in container units; Visible and Enabled
 * store and apply only when the value changes. Disposal deletes at once, or during an event
 * delivery retires the control (Detach, detach its descendants, hide) and frees it afterwards.
 * Detach leaves the control array and swaps in an empty handler set.
 */
#include "platform/forms/control.h"

#include <QWidget>

#include "platform/forms/application.h"
#include "platform/forms/container.h"
#include "platform/forms/drag.h"

namespace vb {

namespace {
// Set through SetDestroyedHook; while null, no registry is told.
void (*g_arrayDestroyed)(const ControlArrayBase*) = nullptr;
}

ControlArrayBase::~ControlArrayBase() {
  if (g_arrayDestroyed) g_arrayDestroyed(this);
}

void ControlArrayBase::SetDestroyedHook(void (*hook)(const ControlArrayBase*)) {
  g_arrayDestroyed = hook;
}

Control::Control(QString name, ContainerWidget* container)
    : name_(std::move(name)),
      visible_(!ConstructHidden()),
      container_(container),
      events_(std::make_shared<ControlEvents>()) {}

// One function-local flag for every constructor; while true, new controls start hidden.
bool& Control::ConstructHidden() {
  static bool hidden = false;
  return hidden;
}

Control::~Control() {
  if (DragSource() == this) CancelDrag();
  if (array_) array_->Forget(index_);
}

void Control::Detach() {
  if (DragSource() == this) CancelDrag();
  // array_ is cleared before Forget, so a later Detach or the destructor does not call Forget
  // again.
  if (ControlArrayBase* a = array_) {
    array_ = nullptr;
    a->Forget(index_);
  }
  // The old handlers go to KeepAfterDelivery instead of being freed here; the fresh empty set
  // means no later event reaches them.
  KeepAfterDelivery(std::move(events_));
  events_ = std::make_shared<ControlEvents>();
}

void Control::Retire() {
  Detach();
  QWidget* w = Widget();
  if (!w) return;
  // What it contains leaves its arrays with it, as it would if freed now; then it hides
  // (a focused child's focus events no longer reach any handler).
  auto detachLights = [](QWidget* x) {
    if (auto* c = dynamic_cast<ContainerWidget*>(x))
      for (LightControl* l : c->Lights()) l->Detach();
  };
  detachLights(w);
  // findChildren searches recursively, so every nested control and light-weight control is
  // detached.
  for (QWidget* d : w->findChildren<QWidget*>()) {
    if (auto* c = dynamic_cast<Control*>(d)) c->Detach();
    detachLights(d);
  }
  w->hide();
}

void DisposeControl(Control* c) {
  if (!DeliveringEvent()) {
    delete c;
    return;
  }
  c->Retire();
  FreeAfterDelivery(c);
}

void Control::Move(double l, double t, double w, double h) {
  // Raise comes before any field is written, so a rejected size leaves the geometry unchanged.
  if (w < 0 || h < 0) Raise(ErrInvalidProperty);
  left_ = l;
  top_ = t;
  width_ = w;
  height_ = h;
  ApplyGeometry();
}

void Control::Visible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  ApplyVisible();
}

void Control::Enabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  ApplyEnabled();
}

void Control::ToolTipText(const QString& t) {
  toolTip_ = t;
  ApplyToolTip();
}

void Control::Container(ContainerWidget* c) {
  if (!c) Raise(ErrInvalidProperty);
  if (c == container_) return;
  ContainerWidget* from = container_;
  container_ = c;
  ApplyContainer(from);
}

QRect Control::PixelRect() const {
  // Without a container the values are taken as pixels.
  if (!container_) return QRect(RoundPx(left_), RoundPx(top_), RoundPx(width_), RoundPx(height_));
  const double ux = container_->UnitsPerPixelX(), uy = container_->UnitsPerPixelY();
  const QPoint o = container_->ClientOffset();
  // Example: twips container, single border (offset 1), Left 1500 gives x = 1 + 1500/15 = 101.
  return QRect(o.x() + RoundPx(left_ / ux), o.y() + RoundPx(top_ / uy), RoundPx(width_ / ux),
               RoundPx(height_ / uy));
}

double Control::EventUnitsX() const {
  // A control that is itself a container reports in its own scale mode; otherwise its container's,
  // else twips.
  if (auto* c = dynamic_cast<const ContainerWidget*>(Widget())) return c->UnitsPerPixelX();
  return container_ ? container_->UnitsPerPixelX() : TwipsPerPixelX;
}
double Control::EventUnitsY() const {
  if (auto* c = dynamic_cast<const ContainerWidget*>(Widget())) return c->UnitsPerPixelY();
  return container_ ? container_->UnitsPerPixelY() : TwipsPerPixelY;
}

void Control::Drag(int action) {
  switch (action) {
    case vbBeginDrag:
      BeginDrag(this);
      break;
    case vbEndDrag:
      if (DragSource() == this) EndDrag(true);
      break;
    default:
      if (DragSource() == this) CancelDrag();
      break;
  }
}

void Control::DragIcon(const QImage& icon) {
  dragIcon_ = icon;
  if (DragSource() == this) DragIconChanged();
}

void Control::CopyControlState(const Control& t) {
  left_ = t.left_;
  top_ = t.top_;
  width_ = t.width_;
  height_ = t.height_;
  // The copy stays hidden until its widget is shown; events_ is shared, not copied, so the
  // template's handlers reach the element.
  visible_ = false;
  enabled_ = t.enabled_;
  tag_ = t.tag_;
  toolTip_ = t.toolTip_;
  dragIcon_ = t.dragIcon_;
  events_ = t.events_;
}

}  // namespace vb
