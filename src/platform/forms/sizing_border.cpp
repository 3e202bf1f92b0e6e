/*
 * Turns pointer events on one control into sizing and moving. An application-wide event filter
 * records each press, sets the border cursors while the pointer hovers, and starts a size drag on
 * a left press in a border zone. A move starts instead when BeginMove is called from a press
 * handler. While a drag lasts, each pointer move yields a screen rectangle: the start rectangle
 * shifted for a move, or ProposedRect for sizing, which the hook may change. Apply hands that
 * rectangle to the control in its container's units, and a release with no button left held ends
 * the drag.
 */
#include "platform/forms/sizing_border.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/forms/container.h"

namespace vb {

int SizingZoneAt(QSize outer, QPoint p, int border) {
  const bool left = p.x() < border, right = p.x() >= outer.width() - border;
  const bool top = p.y() < border, bottom = p.y() >= outer.height() - border;
  // A point inside the border on no side is the client area: a 100×50 control with border 4 has
  // client points x 4..95 and y 4..45.
  if (!(left || right || top || bottom)) return kZoneClient;
  // A corner reaches one border's width along each edge from the corner.
  const bool nearLeft = p.x() < 2 * border, nearRight = p.x() >= outer.width() - 2 * border;
  const bool nearTop = p.y() < 2 * border, nearBottom = p.y() >= outer.height() - 2 * border;
  // Corners are tested before edges and in this order, so on a control narrower than four borders
  // the first match wins. With 100×50 and border 4, (6, 2) is on the top and within 8 of the left,
  // so it is top-left, while (2, 30) is left only.
  if ((top && nearLeft) || (left && nearTop)) return kZoneTopLeft;
  if ((top && nearRight) || (right && nearTop)) return kZoneTopRight;
  if ((bottom && nearLeft) || (left && nearBottom)) return kZoneBottomLeft;
  if ((bottom && nearRight) || (right && nearBottom)) return kZoneBottomRight;
  if (left) return kZoneLeft;
  if (right) return kZoneRight;
  if (top) return kZoneTop;
  return kZoneBottom;
}

SizingRect ProposedRect(const SizingRect& s, int zone, QPoint d) {
  SizingRect r = s;
  const bool l = zone == kZoneLeft || zone == kZoneTopLeft || zone == kZoneBottomLeft;
  const bool rt = zone == kZoneRight || zone == kZoneTopRight || zone == kZoneBottomRight;
  const bool t = zone == kZoneTop || zone == kZoneTopLeft || zone == kZoneTopRight;
  const bool b = zone == kZoneBottom || zone == kZoneBottomLeft || zone == kZoneBottomRight;
  // Each moved side is clamped at the opposite side, so the rectangle can shrink to zero but never
  // turn inside out: left 100, right 300 and a left-zone move of +250 give left 300.
  if (l) r.left = std::min(s.left + d.x(), s.right);
  if (rt) r.right = std::max(s.right + d.x(), s.left);
  if (t) r.top = std::min(s.top + d.y(), s.bottom);
  if (b) r.bottom = std::max(s.bottom + d.y(), s.top);
  return r;
}

// Mouse tracking lets moves without a button reach the filter, which sets the border cursors from
// them.
SizingBorder::SizingBorder(Control& control) : control_(control), widget_(control.Widget()) {
  // The application's presses are watched so that a move started from a press
  // handler knows where the press was.
  if (widget_) widget_->setMouseTracking(true);
  if (qApp) qApp->installEventFilter(this);
}

SizingBorder::~SizingBorder() {
  if (qApp) qApp->removeEventFilter(this);
}

SizingRect SizingBorder::ScreenRect() const {
  if (!widget_) return {};
  const QPoint g = widget_->mapToGlobal(QPoint(0, 0));
  return {g.x(), g.y(), g.x() + widget_->width(), g.y() + widget_->height()};
}

QRectF SizingBorder::InContainer(const SizingRect& r) const {
  ContainerWidget* c = control_.Container();
  if (!c) return {};
  // This is the container's client origin in screen pixels. The offset from it times units per
  // pixel gives the position, for example (530 − 500) × 15 = 450 twips. A negative width or height
  // counts as zero.
  const QPoint o = c->mapToGlobal(c->ClientOffset());
  const double ux = c->UnitsPerPixelX(), uy = c->UnitsPerPixelY();
  return {(r.left - o.x()) * ux, (r.top - o.y()) * uy, std::max(0, r.Width()) * ux,
          std::max(0, r.Height()) * uy};
}

void SizingBorder::Apply(const SizingRect& r) {
  if (!control_.Container()) return;
  const QRectF u = InContainer(r);
  // A move keeps the control's size and passes only its position.
  if (mode_ == Mode::Move)
    control_.Move(u.left(), u.top());
  else
    control_.Move(u.left(), u.top(), u.width(), u.height());
}

void SizingBorder::BeginMove() {
  Begin(Mode::Move, kZoneClient);
}

void SizingBorder::Begin(Mode mode, int zone) {
  if (!widget_) return;
  mode_ = mode;
  zone_ = zone;
  // The drag is measured from the last press the filter saw, not from where the pointer is now, so
  // BeginMove belongs in a press handler, after that press has passed the filter; the start
  // rectangle is taken once, here.
  startGlobal_ = lastPress_;
  startRect_ = ScreenRect();
}

void SizingBorder::End() {
  mode_ = Mode::None;
}

bool SizingBorder::eventFilter(QObject* o, QEvent* e) {
  const QEvent::Type type = e->type();
  const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                     type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
  if (!mouse || !widget_) return false;
  auto* me = static_cast<QMouseEvent*>(e);
  if (!o->isWidgetType()) return false;  // the window's copy of a widget's event
  // Every widget's press is recorded, whichever control gets it, so BeginMove from any press
  // handler finds it.
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
    lastPress_ = me->globalPosition().toPoint();
  if (mode_ != Mode::None) {
    // While a drag lasts every pointer event of the application is the drag's.
    const QPoint g = me->globalPosition().toPoint();
    if (type == QEvent::MouseMove) {
      // Each move is measured from the drag's start, not from the previous move: a press at (200,
      // 100) and the pointer at (215, 90) give d (15, −10).
      const QPoint d = g - startGlobal_;
      if (mode_ == Mode::Move) {
        SizingRect r = startRect_;
        r.left += d.x();
        r.right += d.x();
        r.top += d.y();
        r.bottom += d.y();
        Apply(r);
      } else {
        SizingRect r = ProposedRect(startRect_, zone_, d);
        // The hook may change r in place; whatever it leaves is applied.
        if (hook_) hook_(zone_, startRect_, r);
        Apply(r);
      }
      return true;
    }
    if (type == QEvent::MouseButtonRelease) {
      // On a release, buttons() no longer holds the released button, so the drag ends only when no
      // button stays held.
      if (me->buttons() == Qt::NoButton) End();
      return true;
    }
    // Presses, double-clicks and other mouse events during a drag are swallowed too.
    return true;
  }
  // Outside a drag only the control's own events count, so presses on its children never start a
  // sizing drag.
  if (o != widget_.data()) return false;
  const int zone = SizingZoneAt(widget_->size(), me->position().toPoint());
  if (type == QEvent::MouseMove && me->buttons() == Qt::NoButton) {
    // The table is indexed by zone: left and right edges get the horizontal cursor and top and
    // bottom the vertical one. Top-left and bottom-right share one diagonal, and top-right and
    // bottom-left the other.
    static const Qt::CursorShape shapes[] = {Qt::ArrowCursor,   Qt::SizeHorCursor,   Qt::SizeHorCursor,
                                             Qt::SizeVerCursor, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,
                                             Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor};
    if (zone == kZoneClient)
      widget_->unsetCursor();
    else
      widget_->setCursor(shapes[zone]);
    // Returning false lets the control see the move too.
    return false;
  }
  if (type == QEvent::MouseButtonPress && zone != kZoneClient && me->button() == Qt::LeftButton &&
      widget_->isEnabled()) {
    // lastPress_ was set from this very press above, so the drag starts where the border was
    // pressed.
    Begin(Mode::Size, zone);
    return true;
  }
  // A press or double-click on the border is the border's, not the control's.
  return zone != kZoneClient && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick);
}

}  // namespace vb
