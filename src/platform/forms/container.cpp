/*
 * Hosts controls inside a form or frame: windowed controls are real child widgets, while
 * light-weight controls (LightControl) live in the container's lights_ list, which it paints,
 * hit-tests, shows tool tips for and routes the mouse to. The order of lights_ is the stacking
 * order: painting runs from the front of the list, hit-testing from the back, so the last entry is
 * topmost. Containers given a shape image are kept in a global list, and an application event
 * filter sets their mouse transparency pixel by pixel before Qt picks the widget under the
 * pointer. Free functions turn Qt mouse and key events into the program's MouseDown, MouseUp,
 * Click, DblClick, KeyDown, KeyUp and KeyPress handlers.
 */
#include "platform/forms/container.h"

#include "platform/forms/hit_test.h"
#include "platform/forms/sizing_border.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <QWindow>

#include <algorithm>

namespace vb {

namespace {

// Mouse button and shift state in the program's codes.
struct MouseArgs {
  int button;
  int shift;
};

MouseArgs ArgsOf(QMouseEvent* e) {
  // For presses and releases the button that changed counts; for moves, the buttons held down.
  const bool press = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick ||
                     e->type() == QEvent::MouseButtonRelease;
  return {ButtonFromQt(press ? Qt::MouseButtons(e->button()) : e->buttons()), ShiftFromQt(e->modifiers())};
}

// Fires the mouse event of one type on an event set; x, y already in its units.
void FireMouse(const QString& who, ControlEvents* ev, int index, QEvent::Type type, const MouseArgs& a,
               float x, float y, bool* dblClicked, bool inside) {
  if (!ev) return;
  switch (type) {
    case QEvent::MouseButtonPress:
      Fire(who, "MouseDown", ev->MouseDown, index, a.button, a.shift, x, y);
      break;
    case QEvent::MouseButtonDblClick:
      *dblClicked = true;
      Fire(who, "DblClick", ev->DblClick, index);
      break;
    case QEvent::MouseMove:
      Fire(who, "MouseMove", ev->MouseMove, index, a.button, a.shift, x, y);
      break;
    case QEvent::MouseButtonRelease: {
      const bool wasDbl = *dblClicked;
      *dblClicked = false;
      Fire(who, "MouseUp", ev->MouseUp, index, a.button, a.shift, x, y);
      // Click needs a release not ending a double click, the pointer still inside and the left
      // button.
      if (!wasDbl && inside && a.button == vbLeftButton) Fire(who, "Click", ev->Click, index);
      break;
    }
    default:
      break;
  }
}

}  // namespace

namespace {
// Set by NoteWidgetShown and consumed by DeliverShowRequests.
bool g_showsPending = false;

// The containers with a shape.
std::vector<ContainerWidget*>& Shaped() {
  // Every container whose shape_ is not null; Shape and the destructor keep it in step.
  static std::vector<ContainerWidget*> shaped;
  return shaped;
}
}  // namespace

void NoteWidgetShown() {
  g_showsPending = true;
}

bool MayHideAMoment(const QWidget* w) {
  const auto within = [w](const QWidget* x) { return x && w->isAncestorOf(x); };
  // True only for a non-window widget with no mouse button down, the pointer off it, accessibility
  // inactive and neither the focus nor a mouse or keyboard grab within it.
  return !w->isWindow() && QGuiApplication::mouseButtons() == Qt::NoButton && !w->underMouse() &&
         !QAccessible::isActive() && !within(QApplication::focusWidget()) &&
         !within(QWidget::mouseGrabber()) && !within(QWidget::keyboardGrabber());
}

void DeliverShowRequests() {
  if (!g_showsPending) return;
  g_showsPending = false;
  // Delivers the pending UpdateLater events of every object at once.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

// ---- ContainerWidget ----

ContainerWidget::ContainerWidget(QWidget* parent) : QWidget(parent) {
  // The background is filled in PaintBackground, so Qt need not erase it first.
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  // Needed for MouseMove without a button held.
  setMouseTracking(true);
}

ContainerWidget::~ContainerWidget() {
  // Removed from the list so the hook never reaches a freed container.
  if (!shape_.isNull()) std::erase(Shaped(), this);
  // Light-weight controls die with their container (their arrays forget them).
  while (!lights_.empty()) {
    LightControl* c = lights_.back();
    lights_.pop_back();
    // Cleared first so the light control's destructor does not call back into this container while
    // it is being destroyed.
    c->container_ = nullptr;
    delete c;
  }
}

void ContainerWidget::ScaleMode(int mode) {
  if (mode == scaleMode_) return;
  scaleMode_ = mode;
  ReapplyChildren();
}

double ContainerWidget::ScaleWidth() const {
  // Client width: the pixels inside both borders times the units per pixel; a 104-pixel container
  // with a 2-pixel border gives 100 pixels' worth.
  return (width() - 2 * BorderPx()) * UnitsPerPixelX();
}
double ContainerWidget::ScaleHeight() const {
  return (height() - 2 * BorderPx()) * UnitsPerPixelY();
}

void ContainerWidget::BorderStyle(int s) {
  if (s == borderStyle_) return;
  borderStyle_ = s;
  // The border changes the client area, so every child is placed again.
  ReapplyChildren();
  update();
}

void ContainerWidget::BackColor(int32_t c) {
  backColor_ = c;
  update();
}

int ContainerWidget::SelfIndex() const {
  return selfControl_ ? selfControl_->Index() : -1;
}

void ContainerWidget::ReapplyChildren() {
  for (LightControl* l : lights_) l->ApplyGeometry();
  for (QObject* o : children())
    if (auto* c = dynamic_cast<Control*>(o)) c->ApplyGeometry();
}

void ContainerWidget::AddLight(LightControl* c) {
  lights_.push_back(c);
}

void ContainerWidget::RemoveLight(LightControl* c) {
  if (captured_ == c) captured_ = nullptr;
  // Unloading goes from the highest index down, so look from the end.
  auto it = std::find(lights_.rbegin(), lights_.rend(), c);
  // std::next(it).base() is the forward iterator to the element the reverse iterator points at.
  if (it != lights_.rend()) lights_.erase(std::next(it).base());
}

void ContainerWidget::RaiseLight(LightControl* c, bool front) {
  RemoveLight(c);
  // The back of the list is the front of the stacking order.
  if (front)
    lights_.push_back(c);
  else
    lights_.insert(lights_.begin(), c);
}

LightControl* ContainerWidget::LightAt(const QPointF& px) const {
  for (auto it = lights_.rbegin(); it != lights_.rend(); ++it) {
    LightControl* c = *it;
    // A control must be visible, enabled and say it is hit; the first from the top wins.
    if (c->Visible() && c->Enabled() && c->Hit(px)) return c;
  }
  return nullptr;
}

void ContainerWidget::PaintBackground(QPainter& p, const QRect& r) {
  p.fillRect(r, ToQColor(backColor_));
}

int ContainerWidget::BorderPx() const {
  // Sizable takes the sizing border's width, any other nonzero style 2 pixels, none 0.
  return borderStyle_ == vbSizable ? kSizingBorderPx : borderStyle_ ? 2 : 0;
}

void ContainerWidget::PaintBorder(QPainter& p) {
  if (!borderStyle_) return;
  if (borderStyle_ == vbSizable) {
    // A raised frame the width of the sizing border, with a thin dark edge outside.
    const QRect r = rect();
    const int b = kSizingBorderPx;
    for (const QRect& band : {QRect(0, 0, r.width(), b), QRect(0, r.height() - b, r.width(), b),
                              QRect(0, 0, b, r.height()), QRect(r.width() - b, 0, b, r.height())})
      p.fillRect(band, QColor(192, 192, 192));
    p.setPen(QColor(64, 64, 64));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QColor(255, 255, 255));
    p.drawRect(r.adjusted(1, 1, -2, -2));
    return;
  }
  // A sunken single-line border, two pixels wide.
  const QRect r = rect();
  p.setPen(QColor(128, 128, 128));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(QColor(64, 64, 64));
  p.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
  p.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
  p.setPen(QColor(255, 255, 255));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
  p.setPen(QColor(212, 208, 200));
  p.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() + QPoint(-1, -1));
  p.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() + QPoint(-1, -1));
}

void ContainerWidget::Invalidate(const QRect& r) {
  if (r.isEmpty() || !isVisible()) return;
  constexpr int kSeparate = 48;
  // The first 48 areas are updated separately, the 49th turns into a whole-widget update, and
  // later ones are skipped until the next paint resets the count.
  if (pendingUpdates_ < kSeparate)
    update(r);
  else if (pendingUpdates_ == kSeparate)
    update();
  ++pendingUpdates_;
}

void ContainerWidget::paintEvent(QPaintEvent* e) {
  // A paint covers what was asked for so far, so counting starts again.
  pendingUpdates_ = 0;
  QPainter p(this);
  if (shape_.isNull())
    PaintAll(p, e->rect());
  else
    PaintShaped(p, e->rect());
}

// A shaped container whose shape is all it shows lays the shape over what lies beneath.
// Any other paints itself whole into a scratch image at the device's pixel ratio, keeps
// the pixels the shape holds, and lays them over what lies beneath: one painting and one
// composition, however finely the shape is cut.
void ContainerWidget::PaintShaped(QPainter& p, const QRect& rect) {
  const QRect r = rect & shape_.rect();  // nothing shows beyond the shape
  // When PaintShapeAsItStands returns true it has done the painting.
  if (r.isEmpty() || PaintShapeAsItStands(p, r)) return;
  const qreal ratio = p.device()->devicePixelRatio();
  // The image is in device pixels: a 100x50 area at a pixel ratio of 2 is 200x100.
  QImage part((QSizeF(r.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  part.setDevicePixelRatio(ratio);
  {
    QPainter q(&part);
    // Shifted so that painting in widget coordinates lands at the image's origin.
    q.translate(-r.topLeft());
    PaintAll(q, r);
    // DestinationIn keeps what was painted only as far as the shape's alpha covers it.
    q.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    q.drawImage(r.topLeft(), shape_, r);
  }
  p.drawImage(r.topLeft(), part);
}

bool ContainerWidget::Shows(const QPoint& px) const {
  if (shape_.isNull()) return true;
  // The point is checked against the rectangle before its scan line is read; a pixel shows when
  // its alpha is nonzero.
  return shape_.rect().contains(px) &&
         qAlpha(reinterpret_cast<const QRgb*>(shape_.constScanLine(px.y()))[px.x()]) != 0;
}

// Qt gives the mouse to the topmost widget under the pointer that is not transparent for
// it. Before a window's mouse, drag or enter event is looked at, every shaped container
// in that window says whether the pixel under the pointer is its own.
class ShapeHook : public QObject {
 public:
  static void Install() {
    static QPointer<ShapeHook> hook;
    // Installed once per application; the QPointer goes null if the hook is destroyed with the
    // application.
    if (hook || !qApp) return;
    hook = new ShapeHook;
    hook->setParent(qApp);
    qApp->installEventFilter(hook);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // Only events sent to windows are looked at, and every case returns false, so the event always
    // goes on to Qt unchanged.
    if (Shaped().empty() || !o->isWindowType()) return false;
    QPointF at;
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Enter:
      case QEvent::Wheel:
        at = static_cast<QSinglePointEvent*>(e)->position();
        break;
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        at = static_cast<QDropEvent*>(e)->position();
        break;
      case QEvent::ContextMenu:
        at = static_cast<QContextMenuEvent*>(e)->pos();
        break;
      default:
        return false;
    }
    for (ContainerWidget* c : Shaped()) {
      const QWidget* top = c->window();
      // Only containers inside the window that received the event answer, in their own
      // coordinates.
      if (top->windowHandle() == o) c->AnswerPointer(c->mapFrom(top, at.toPoint()));
    }
    return false;
  }

 public:
  static void Answer(const QWidget* top, const QPoint& pos) {
    // The same answer for a lookup made outside event delivery, as MouseWidgetAt does.
    for (ContainerWidget* c : Shaped())
      if (c->window() == top) c->AnswerPointer(c->mapFrom(top, pos));
  }
};

QWidget* MouseWidgetAt(QWidget* top, const QPoint& pos) {
  ShapeHook::Answer(top, pos);
  return top->childAt(pos);
}

void ContainerWidget::AnswerPointer(const QPoint& px) {
  // Transparent when the container passes the mouse on anyway or the pixel lies outside its shape.
  setAttribute(Qt::WA_TransparentForMouseEvents, passMouse_ || !Shows(px));
}

void ContainerWidget::PassMouse(bool pass) {
  passMouse_ = pass;
  setAttribute(Qt::WA_TransparentForMouseEvents, pass);
}

void ContainerWidget::Shape(const QImage& shape) {
  std::vector<ContainerWidget*>& shaped = Shaped();
  if (!shape_.isNull()) shaped.erase(std::find(shaped.begin(), shaped.end(), this));
  // Converted so Shows can read each pixel as a QRgb.
  shape_ = shape.isNull() ? shape : shape.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (!shape_.isNull()) {
    ShapeHook::Install();
    shaped.push_back(this);
  }
  clearMask();
  // A shaped container is not opaque: what lies beneath it is painted first.
  setAttribute(Qt::WA_OpaquePaintEvent, shape_.isNull());
  // Back to the plain setting until the hook answers for a pointer position.
  setAttribute(Qt::WA_TransparentForMouseEvents, passMouse_);
  update();
}

void ContainerWidget::PaintAll(QPainter& p, const QRect& r) {
  PaintBackground(p, r);
  // Painted in list order, so later controls cover earlier ones; controls outside the area are
  // skipped, and save/restore keeps one control's painter settings from reaching the next.
  for (LightControl* c : lights_) {
    if (!c->Visible()) continue;
    const QRect d = c->DirtyRect();
    if (!d.intersects(r)) continue;
    p.save();
    c->Paint(p);
    p.restore();
  }
  // The border goes last, over any light control that reaches it.
  PaintBorder(p);
}

bool ContainerWidget::event(QEvent* e) {
  // Light-weight controls show their tool tips through their container.
  if (e->type() == QEvent::ToolTip) {
    auto* he = static_cast<QHelpEvent*>(e);
    for (auto it = lights_.rbegin(); it != lights_.rend(); ++it) {
      LightControl* c = *it;
      if (c->Visible() && c->PixelRect().contains(he->pos())) {
        // The topmost visible control under the pointer decides: with no tip text, the event goes
        // on to QWidget.
        if (c->ToolTipText().isEmpty()) break;
        QToolTip::showText(he->globalPos(), c->ToolTipText(), this, c->PixelRect());
        return true;
      }
    }
  }
  return QWidget::event(e);
}

void ContainerWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Resize is raised only when the container has events of its own.
  if (ControlEvents* ev = SelfEvents()) Fire(objectName(), "Resize", ev->Resize, SelfIndex());
}

void ContainerWidget::RouteMouse(QMouseEvent* e) {
  const QPointF pos = e->position();
  const MouseArgs a = ArgsOf(e);
  const QEvent::Type type = e->type();
  // A press picks the target and keeps it until release.
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
    // With no light control under the pointer, the container itself takes the press.
    captured_ = LightAt(pos);
    capturedSelf_ = captured_ == nullptr;
  }
  Control* target = captured_;
  bool self = capturedSelf_;
  // Moves with no button held follow the pointer without touching the capture.
  if (e->buttons() == Qt::NoButton && type == QEvent::MouseMove) {
    target = LightAt(pos);
    self = target == nullptr;
  }
  // A handler may destroy the container; the guard stops the code touching it afterwards.
  QPointer<ContainerWidget> guard(this);
  if (target) {
    const QRect r = target->PixelRect();
    // Coordinates relative to the control's rectangle, in its units: a pointer at pixel 30 over a
    // control starting at 10, at 15 units per pixel, gives 300.
    const float x = float((pos.x() - r.x()) * target->EventUnitsX());
    const float y = float((pos.y() - r.y()) * target->EventUnitsY());
    FireMouse(target->Name(), target->events_.get(), target->Index(), type, a, x, y, &dblClicked_,
              target->PixelRect().contains(pos.toPoint()));
  } else if (self) {
    const QPoint o = ClientOffset();
    const float x = float((pos.x() - o.x()) * UnitsPerPixelX());
    const float y = float((pos.y() - o.y()) * UnitsPerPixelY());
    FireMouse(objectName(), SelfEvents(), SelfIndex(), type, a, x, y, &dblClicked_,
              rect().contains(pos.toPoint()));
  }
  if (!guard) return;
  // The capture ends only when the last button is released.
  if (type == QEvent::MouseButtonRelease && e->buttons() == Qt::NoButton) {
    captured_ = nullptr;
    capturedSelf_ = false;
  }
  e->accept();
}

void RouteWidgetMouse(Control* self, QMouseEvent* e) {
  // One double-click flag shared by every widget routed here.
  static bool dbl = false;
  const QPointF pos = e->position();
  const MouseArgs a = ArgsOf(e);
  const float x = float(pos.x() * self->EventUnitsX());
  const float y = float(pos.y() * self->EventUnitsY());
  // Buttons raise Click themselves; the others get it from the release.
  ControlEvents ev = self->Events();
  // A release raises MouseUp only, never Click.
  if (e->type() == QEvent::MouseButtonRelease) {
    Fire(self->Name(), "MouseUp", ev.MouseUp, self->Index(), a.button, a.shift, x, y);
    dbl = false;
    return;
  }
  FireMouse(self->Name(), &ev, self->Index(), e->type(), a, x, y, &dbl, false);
}

bool RouteKey(Control* self, QKeyEvent* e) {
  ControlEvents& ev = self->Events();
  int code = KeyCodeFromQt(e->key());
  const int shift = ShiftFromQt(e->modifiers());
  if (e->type() == QEvent::KeyRelease) {
    if (code) Fire(self->Name(), "KeyUp", ev.KeyUp, self->Index(), code, shift);
    // True only when a KeyUp handler exists, the key has a code, and code is 0 after the handler
    // ran.
    return ev.KeyUp && code == 0 && KeyCodeFromQt(e->key()) != 0;
  }
  if (code && ev.KeyDown) {
    Fire(self->Name(), "KeyDown", ev.KeyDown, self->Index(), code, shift);
    if (code == 0) return true;
  }
  const QString t = e->text();
  // KeyPress is raised only for characters from 8 to 255.
  if (ev.KeyPress && !t.isEmpty() && t[0].unicode() < 256 && t[0].unicode() >= 8) {
    int ascii = t[0].unicode();
    Fire(self->Name(), "KeyPress", ev.KeyPress, self->Index(), ascii);
    if (ascii == 0) return true;
  }
  return false;
}

// ---- LightControl ----

LightControl::LightControl(QString name, ContainerWidget* container) : Control(std::move(name), container) {
  // A new light control is added at the back of the list, so it is topmost.
  if (container_) container_->AddLight(this);
}

LightControl::~LightControl() {
  if (container_) {
    container_->RemoveLight(this);
    // The area it last showed is repainted without it.
    if (visible_) container_->Invalidate(shown_);
  }
}

void LightControl::Retire() {
  Control::Retire();
  // Its container no longer paints or hit-tests it, nor frees it.
  if (!container_) return;
  // Its container no longer paints it, hit-tests it or frees it.
  container_->RemoveLight(this);
  if (visible_) container_->Invalidate(shown_);
  container_ = nullptr;
}

void LightControl::ZOrder(int position) {
  if (!container_) return;
  // Position 0 brings it to the front; any other value sends it to the back.
  container_->RaiseLight(this, position == 0);
  if (visible_) container_->Invalidate(DirtyRect());
}

bool LightControl::Hit(const QPointF&) const {
  // A light control that does not override this is never found under the pointer.
  return false;
}

QRect LightControl::DirtyRect() const {
  return PixelRect();
}

void LightControl::Repaint(const QRect& old) {
  if (!container_) return;
  // The old and new areas are both repainted; shown_ keeps the area now painted, empty while
  // hidden.
  const QRect now = visible_ ? DirtyRect() : QRect();
  container_->Invalidate(old);
  container_->Invalidate(now);
  shown_ = now;
}

void LightControl::ApplyGeometry() {
  Repaint(shown_);
}
void LightControl::ApplyVisible() {
  Repaint(shown_);
}

void LightControl::ApplyContainer(ContainerWidget* from) {
  // The old container forgets the control and repaints where it was; container_ already names the
  // new one, where it goes on top.
  if (from) {
    from->RemoveLight(this);
    from->Invalidate(shown_);
  }
  shown_ = QRect();
  container_->AddLight(this);
  Repaint(QRect());
}

}  // namespace vb
