#pragma once
// ContainerWidget: a widget that holds controls. It keeps a scale mode (twips or
// pixels), a back colour and a border, and owns, paints and hit-tests the
// light-weight controls placed in it (they have no window of their own): they are
// painted beneath every child widget, in their own z-order.
//
// LightControl is the base of the light-weight controls; Windowed<W> turns a Qt
// widget class into a windowed control.

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <type_traits>
#include <vector>

#include "platform/forms/control.h"

class QPainter;

namespace vb {

class LightControl;

class ContainerWidget : public QWidget {
 public:
  explicit ContainerWidget(QWidget* parent = nullptr);
  ~ContainerWidget() override;

  int ScaleMode() const { return scaleMode_; }
  void ScaleMode(int mode);
  // Container units per pixel (15 for twips, 1 for pixels).
  double UnitsPerPixelX() const { return scaleMode_ == vbPixels ? 1.0 : double(TwipsPerPixelX); }
  double UnitsPerPixelY() const { return scaleMode_ == vbPixels ? 1.0 : double(TwipsPerPixelY); }
  // The client area (inside the border) in the container's units.
  double ScaleWidth() const;
  double ScaleHeight() const;
  // Border: 0 none, 1 single line, 2 sizing border (platform/forms/sizing_border.h).
  int BorderStyle() const { return borderStyle_; }
  void BorderStyle(int s);
  int BorderPx() const;
  QPoint ClientOffset() const { return QPoint(BorderPx(), BorderPx()); }

  int32_t BackColor() const { return backColor_; }
  void BackColor(int32_t c);

  // Light-weight controls in z-order (last painted on top).
  const std::vector<LightControl*>& Lights() const { return lights_; }
  // The topmost visible, enabled light-weight control at a widget position that takes mouse input.
  LightControl* LightAt(const QPointF& px) const;

  // The events of the container itself (its control, or the form it is the client of).
  ControlEvents* SelfEvents() const { return selfControl_ ? &selfControl_->Events() : selfEvents_; }
  int SelfIndex() const;
  Control* SelfControl() const { return selfControl_; }
  void SetSelf(ControlEvents* ev, Control* control) {
    selfEvents_ = ev;
    selfControl_ = control;
  }

  // Mouse routing shared by every container: light-weight controls first, then itself.
  void RouteMouse(QMouseEvent* e);

  // The container's shape: an image in widget pixels, opaque where it shows (a text's
  // letters). It shows only there, over what lies beneath, and only there takes the
  // mouse (presses, double clicks, moves and the tool tip, drags): elsewhere they go to
  // what lies beneath, as through a window region. A null image (the default) shows the
  // whole container. Setting a shape, or none, removes a window region (SetWindowRgn), and
  // a region the shape.
  void Shape(const QImage& shape);
  const QImage& Shape() const { return shape_; }
  // Whether the shape holds a widget pixel (always, without a shape).
  bool Shows(const QPoint& px) const;
  // Lets every mouse event through to what lies beneath (a disabled container).
  void PassMouse(bool pass);

  // Marks a rectangle for repainting. A few changes repaint just their rectangles;
  // a mass change (hundreds of elements loaded or moved) repaints the container once.
  void Invalidate(const QRect& r);

  // The option buttons last set in it (one, unless set ones were moved in): setting
  // another clears them without a walk over every child. Entries may have been cleared,
  // moved away or deleted since.
  std::vector<QPointer<QWidget>>& OptionsSet() { return optionsSet_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool event(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override { RouteMouse(e); }
  void mouseReleaseEvent(QMouseEvent* e) override { RouteMouse(e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { RouteMouse(e); }
  void mouseMoveEvent(QMouseEvent* e) override { RouteMouse(e); }
  // The background: back colour by default; picture boxes add their picture and drawing.
  virtual void PaintBackground(QPainter& p, const QRect& r);
  void PaintBorder(QPainter& p);
  // Paints r of a shaped container straight from its shape, when the shape is all the
  // container shows (a drawing that is its own shape); false when it is not.
  virtual bool PaintShapeAsItStands(QPainter&, const QRect&) { return false; }
  void ReapplyChildren();

 private:
  // Everything the container shows inside r: background, light-weight controls, border.
  void PaintAll(QPainter& p, const QRect& r);
  // PaintAll cut to the shape.
  void PaintShaped(QPainter& p, const QRect& r);
  friend class ShapeHook;
  // Takes or lets through the mouse at a widget pixel, before Qt looks for the widget
  // under the pointer.
  void AnswerPointer(const QPoint& px);

  friend class LightControl;
  void AddLight(LightControl* c);
  void RemoveLight(LightControl* c);
  void RaiseLight(LightControl* c, bool front);

  int scaleMode_ = vbTwips;
  int borderStyle_ = 0;
  int32_t backColor_ = vbButtonFace;
  std::vector<LightControl*> lights_;
  ControlEvents* selfEvents_ = nullptr;
  Control* selfControl_ = nullptr;
  // The target of a pressed button until it is released (mouse capture).
  Control* captured_ = nullptr;
  bool capturedSelf_ = false;
  bool dblClicked_ = false;
  int pendingUpdates_ = 0;
  std::vector<QPointer<QWidget>> optionsSet_;
  QImage shape_;
  bool passMouse_ = false;
};

// Base of Line, Shape, Image and Label: a plain object painted by its container.
class LightControl : public Control {
 public:
  LightControl(QString name, ContainerWidget* container);
  ~LightControl() override;
  bool IsWindowed() const override { return false; }
  void ZOrder(int position = 0) override;
  // Paints the control (the painter is in container widget pixels).
  virtual void Paint(QPainter& p) const = 0;
  // Whether it takes mouse input at a container position (lines and shapes do not).
  virtual bool Hit(const QPointF& px) const;
  // The pixels a repaint of the control must cover.
  virtual QRect DirtyRect() const;

 protected:
  void ApplyGeometry() override;
  void ApplyVisible() override;
  void ApplyEnabled() override {}
  void ApplyContainer(ContainerWidget* from) override;
  void Retire() override;
  void Repaint(const QRect& old);
  QRect shown_;  // what was last painted, to clear on a move
  friend class ContainerWidget;
};

// Showing a widget posts it a repaint request that Qt searches for when the widget is
// deleted; with thousands of elements shown and unloaded in one go that search adds
// up. Shows are noted, and the first deletion afterwards delivers those requests.
void NoteWidgetShown();
void DeliverShowRequests();
// Whether a shown child widget may be hidden for a moment (for a move) without taking
// anything from the user: it holds no focus, grab or pressed button, the pointer is not
// over it (a hide would restart its tool tip) and no accessibility client follows it.
bool MayHideAMoment(const QWidget* w);

// Dispatch of widget mouse events to a windowed control's events (non-containers).
void RouteWidgetMouse(Control* self, QMouseEvent* e);
// Key events to KeyDown, KeyPress and KeyUp; true when a handler set the key to 0.
bool RouteKey(Control* self, QKeyEvent* e);

// A Qt widget class turned into a windowed control.
template <class W>
class Windowed : public W, public Control {
 public:
  Windowed(QString name, ContainerWidget* container) : W(container), Control(std::move(name), container) {
    if constexpr (std::is_base_of_v<ContainerWidget, W>) this->SetSelf(nullptr, this);
  }
  bool IsWindowed() const override { return true; }
  QWidget* Widget() const override { return const_cast<Windowed*>(this); }
  void ZOrder(int position = 0) override { position == 0 ? W::raise() : W::lower(); }

 protected:
  bool event(QEvent* e) override {
    // Containers route their mouse input themselves; disabled widgets pass it on.
    if constexpr (!std::is_base_of_v<ContainerWidget, W>) {
      switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
          if (W::isEnabled()) RouteWidgetMouse(this, static_cast<QMouseEvent*>(e));
          break;
        default:
          break;
      }
    }
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
        RouteKey(this, static_cast<QKeyEvent*>(e)))
      return true;
    return W::event(e);
  }
  void ApplyGeometry() override {
    const QRect r = PixelRect();
    if (r == W::geometry()) return;
    // Moving a shown widget makes Qt look at every sibling above it; among hundreds of
    // page elements that is slow, so it is hidden for the move (unless it has the
    // focus or a mouse button is down, which a hide would take from it).
    const bool cycle = W::isVisible() && MayHideAMoment(this);
    if (cycle) W::setVisible(false);
    W::setGeometry(r);
    if (cycle) {
      W::setVisible(true);
      NoteWidgetShown();
    }
  }
  void ApplyVisible() override {
    W::setVisible(visible_);
    if (visible_) NoteWidgetShown();
  }
  void ApplyEnabled() override {
    W::setEnabled(enabled_);
    // A disabled frame or picture box lets presses through to its container, as the
    // window system does for a disabled child window.
    if constexpr (std::is_base_of_v<ContainerWidget, W>) W::PassMouse(!enabled_);
  }
  void ApplyToolTip() override { W::setToolTip(toolTip_); }
  void ApplyContainer(ContainerWidget*) override {
    const bool v = visible_;
    W::setParent(container_);
    ApplyGeometry();
    W::setVisible(v);
  }
  // Called by the constructor of the final class once it is complete.
  void InitWindowed() {
    // Qt posts a polish request to every new widget; with thousands of elements
    // pending, each deletion would search them all. Showing polishes anyway.
    QCoreApplication::removePostedEvents(this, QEvent::PolishRequest);
    W::setObjectName(name_);
    ApplyGeometry();
    W::setVisible(visible_);
    if (visible_) NoteWidgetShown();
  }
  // Ends a CopyFrom: the widget takes the copied enabled state and tool tip, then shows
  // itself as a new one does.
  void InitCopied() {
    ApplyEnabled();
    ApplyToolTip();
    InitWindowed();
  }
};

}  // namespace vb
