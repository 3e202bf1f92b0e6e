/*
 * Runs one program-wide drag at a time from the static state S(): BeginDrag records the source,
 * installs an application event filter and sets the override cursor. The filter turns pointer
 * moves into DragOver through HitAt and turns the release of the last held button into Finish.
 * Finish removes the filter, restores the cursor, and fires DragDrop on the target or a leave on
 * the last one. Qt shows each mouse event at its window and then at its widget, so handled_ and
 * swallowWidgetRelease make sure each event is acted on once.
 */
#include "platform/forms/drag.h"

#include <QApplication>
#include <QCursor>
#include <QImageReader>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QWindow>

#include "platform/forms/container.h"
#include "platform/forms/hit_test.h"

namespace vb {

namespace {

// What lies under the pointer: a control, or a container's own events (form client).
struct Target {
  // A QPointer, so it turns null when the widget is destroyed mid-drag and Valid then fails.
  QPointer<QWidget> widget;  // the windowed control, or the container of a light-weight one
  Control* control = nullptr;
  ControlEvents* events = nullptr;
  int index = -1;
  // The index is left out: the widget, control and events already identify the target.
  bool operator==(const Target& o) const {
    return widget == o.widget && control == o.control && events == o.events;
  }
  // A light-weight control pointer is raw, so it counts only while its container still lists it
  // among its lights.
  bool Valid() const {
    if (!widget || !events) return false;
    if (control && !control->IsWindowed()) {
      auto* c = static_cast<ContainerWidget*>(widget.data());
      const auto& l = c->Lights();
      return std::find(l.begin(), l.end(), control) != l.end();
    }
    return true;
  }
};

// Prefers the source's own visible top-level window when it contains the point. Otherwise it takes
// whatever Qt finds there, and falls back to the source's window even when the point lies outside
// it.
QWidget* TopLevelAt(const QPoint& global, Control* source) {
  QWidget* pref = source && source->Widget()      ? source->Widget()->window()
                  : source && source->Container() ? source->Container()->window()
                                                  : nullptr;
  if (pref && pref->isVisible() && pref->geometry().contains(global)) return pref;
  if (QWidget* w = QApplication::topLevelAt(global)) return w;
  return pref;
}

// Order of choice: a light-weight control under the point, then the container's own events, then a
// windowed control. With no match the Target stays empty and is not Valid.
Target HitAt(const QPoint& global, Control* source) {
  Target t;
  QWidget* top = TopLevelAt(global, source);
  if (!top) return t;
  QWidget* w = MouseWidgetAt(top, top->mapFromGlobal(global));
  if (!w) w = top;
  // Disabled widgets and the inner parts of composite controls pass to their container.
  while (w && (!w->isEnabled() || !(dynamic_cast<Control*>(w) || dynamic_cast<ContainerWidget*>(w))))
    w = w->parentWidget();
  if (!w) return t;
  if (auto* c = dynamic_cast<ContainerWidget*>(w)) {
    if (LightControl* l = c->LightAt(c->mapFromGlobal(QPointF(global)))) {
      t.widget = c;
      t.control = l;
      t.events = &l->Events();
      t.index = l->Index();
      return t;
    }
    if (c->SelfEvents()) {
      t.widget = c;
      t.control = c->SelfControl();
      t.events = c->SelfEvents();
      t.index = c->SelfIndex();
      return t;
    }
  }
  if (auto* ctl = dynamic_cast<Control*>(w)) {
    t.widget = w;
    t.control = ctl;
    t.events = &ctl->Events();
    t.index = ctl->Index();
  }
  return t;
}

// Event coordinates for a target, in its units, relative to its top left corner.
QPointF LocalOf(const Target& t, const QPoint& global) {
  const QPointF p = t.widget->mapFromGlobal(QPointF(global));
  // For example, a point at container pixel (30,20) over a light control whose rect starts at
  // (10,5), with 15 units per pixel, gives (300,225).
  if (t.control && !t.control->IsWindowed()) {
    const QRect r = t.control->PixelRect();
    return QPointF((p.x() - r.x()) * t.control->EventUnitsX(), (p.y() - r.y()) * t.control->EventUnitsY());
  }
  auto* c = dynamic_cast<ContainerWidget*>(t.widget.data());
  if (c) {
    const QPoint o = c->ClientOffset();
    return QPointF((p.x() - o.x()) * c->UnitsPerPixelX(), (p.y() - o.y()) * c->UnitsPerPixelY());
  }
  // A windowed control uses widget pixels scaled by its event units; a widget with no control
  // keeps raw pixels.
  const double u = t.control ? t.control->EventUnitsX() : 1, v = t.control ? t.control->EventUnitsY() : 1;
  return QPointF(p.x() * u, p.y() * v);
}

class DragFilter;

// A null source means no drag is running; moved stays false until the first pointer move.
struct DragState {
  Control* source = nullptr;
  Target over;
  bool moved = false;
  bool swallowWidgetRelease = false;
  QPoint lastGlobal;
  DragFilter* filter = nullptr;
  QImage cursorImage;
};

DragState& S() {
  static DragState s;
  return s;
}

// An existing override cursor is changed rather than pushed again, so the single restore in Finish
// balances it.
void SetCursorFor(Control* source) {
  DragState& s = S();
  s.cursorImage = source ? source->DragIcon() : QImage();
  const QCursor c =
      s.cursorImage.isNull() ? QCursor(Qt::DragMoveCursor) : QCursor(QPixmap::fromImage(s.cursorImage));
  if (QApplication::overrideCursor())
    QApplication::changeOverrideCursor(c);
  else
    QApplication::setOverrideCursor(c);
}

// The name a target's events are reported under.
QString NameOf(const Target& t) {
  if (t.control) return t.control->Name();
  return t.widget ? t.widget->objectName() : QString();
}

void FireOver(const Target& t, const QPoint& global, int state) {
  if (!t.Valid()) return;
  const QPointF l = LocalOf(t, global);
  Fire(NameOf(t), "DragOver", t.events->DragOver, t.index, S().source, float(l.x()), float(l.y()), state);
}

void MoveTo(const QPoint& global) {
  DragState& s = S();
  if (!s.source) return;
  s.moved = true;
  s.lastGlobal = global;
  const Target t = HitAt(global, s.source);
  // A target that is no longer Valid counts as changed, so it gets no further vbOver.
  if (t == s.over && t.Valid()) {
    FireOver(t, global, vbOver);
    return;
  }
  const Target old = s.over;
  s.over = t;
  FireOver(old, global, vbLeave);
  // A leave handler may end the drag, and Finish then nulls the source, so no enter is sent after
  // that.
  if (s.source) FireOver(t, global, vbEnter);
}

void Finish(bool drop, const QPoint& global);

class DragFilter : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    const QEvent::Type type = e->type();
    // Presses while dragging reach no control: a drag begun without a button held is
    // dropped by the release of the next click.
    if (type == QEvent::MouseButtonPress) return o->isWindowType() || o->isWidgetType();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
    auto* me = static_cast<QMouseEvent*>(e);
    // The drop comes with the release of the last button held.
    if (type == QEvent::MouseButtonRelease && me->buttons() != Qt::NoButton)
      return o->isWindowType() || o->isWidgetType();
    const QPoint global = me->globalPosition().toPoint();
    // The window sees the event first. After a move here, handled_ stops the widget's copy from
    // moving again. After a release, Finish has already removed this filter, so ReleaseSwallower
    // eats the widget's copy.
    if (o->isWindowType()) {
      // Seen at the window first: handle it here, and swallow it when it reaches the widget.
      if (type == QEvent::MouseMove) {
        handled_ = true;
        MoveTo(global);
      } else {
        S().swallowWidgetRelease = true;
        Finish(true, global);
      }
      return false;
    }
    if (!o->isWidgetType()) return false;
    if (type == QEvent::MouseMove) {
      if (!handled_) MoveTo(global);
      handled_ = false;
      // Widgets never receive pointer moves while a drag lasts.
      return true;
    }
    Finish(true, global);
    return true;
  }

 private:
  bool handled_ = false;
};

// Swallows the release that ended a drag when it reaches the widget after the window.
class ReleaseSwallower : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease && o->isWidgetType() && S().swallowWidgetRelease) {
      S().swallowWidgetRelease = false;
      return true;
    }
    // A new press clears a stale swallow flag, so a later, unrelated release is not lost.
    if (e->type() == QEvent::MouseButtonPress) S().swallowWidgetRelease = false;
    return false;
  }
};

// The state is cleared before any handler runs, so handlers see no drag and may begin a new one.
// The filter is freed with deleteLater because Finish can be called from inside its own
// eventFilter.
void Finish(bool drop, const QPoint& global) {
  DragState& s = S();
  if (!s.source) return;
  Control* source = s.source;
  const Target over = s.over;
  s.source = nullptr;
  s.over = Target();
  if (s.filter) {
    qApp->removeEventFilter(s.filter);
    s.filter->deleteLater();
    s.filter = nullptr;
  }
  s.cursorImage = QImage();
  QApplication::restoreOverrideCursor();
  if (!drop) {
    // A cancelled drag tells the control it was over.
    Fire(NameOf(over), "DragOver", over.Valid() ? over.events->DragOver : nullptr, over.index, source, 0.f,
         0.f, int(vbLeave));
    return;
  }
  // The drop target is hit-tested again at the release point instead of reusing the last DragOver
  // target.
  const Target t = HitAt(global, source);
  if (!t.Valid()) return;
  const QPointF l = LocalOf(t, global);
  Fire(NameOf(t), "DragDrop", t.events->DragDrop, t.index, source, float(l.x()), float(l.y()));
}

}  // namespace

void BeginDrag(Control* source) {
  DragState& s = S();
  // Beginning the same source again does nothing; a different source first cancels the running
  // drag, which sends vbLeave to its target.
  if (s.source == source) return;
  if (s.source) CancelDrag();
  // Installed once, on the first drag, and never removed.
  static ReleaseSwallower* swallower = [] {
    auto* r = new ReleaseSwallower;
    qApp->installEventFilter(r);
    return r;
  }();
  (void)swallower;
  s.source = source;
  s.over = Target();
  s.moved = false;
  s.lastGlobal = QCursor::pos();
  s.filter = new DragFilter;
  qApp->installEventFilter(s.filter);
  SetCursorFor(source);
}

void EndDrag(bool drop) {
  // Without a move the drop uses the current cursor position, which is still over the source.
  Finish(drop, S().moved ? S().lastGlobal : QCursor::pos());
}
void CancelDrag() {
  Finish(false, QPoint());
}
Control* DragSource() {
  return S().source;
}
void DragIconChanged() {
  if (S().source) SetCursorFor(S().source);
}
QImage DragCursorImage() {
  return S().cursorImage;
}

QImage LoadPicture(const QString& path) {
  QImageReader r(path);
  QImage img = r.read();
  return img;
}

}  // namespace vb
