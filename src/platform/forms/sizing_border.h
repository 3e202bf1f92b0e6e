#pragma once
// A sizing border on a windowed container (BorderStyle vbSizable): the user drags its
// eight hit zones to resize the control, and a press handler can start a move that
// lasts until the button is released. While the user drags a zone, a sizing hook sees
// the proposed outer rectangle in screen pixels and may change it in place before it
// is applied; the control then gets the rectangle in its container's units, which
// raises its Resize event as any size change does.
//
// The border is kSizingBorderPx pixels wide on every side, so the client area is the
// outer size less twice that.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRectF>

#include <functional>

namespace vb {

class Control;

constexpr int vbSizable = 2;
constexpr int kSizingBorderPx = 4;

// The dragged edge or corner, in the classic sizing codes; 0 is the client area.
enum SizingZone : int {
  kZoneClient = 0,
  kZoneLeft = 1,
  kZoneRight = 2,
  kZoneTop = 3,
  kZoneTopLeft = 4,
  kZoneTopRight = 5,
  kZoneBottom = 6,
  kZoneBottomLeft = 7,
  kZoneBottomRight = 8,
};

// An outer rectangle in screen pixels: right and bottom lie one past the last pixel.
struct SizingRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const SizingRect&) const = default;
};

// The zone under a point of a control `outer` pixels large with a border `border`
// pixels wide (corners take a border's width along each edge too).
int SizingZoneAt(QSize outer, QPoint p, int border = kSizingBorderPx);
// The rectangle proposed when the zone was pressed on `start` and the pointer moved by
// `delta`; no side moves past the opposite side.
SizingRect ProposedRect(const SizingRect& start, int zone, QPoint delta);

// Sees every proposed rectangle of a sizing drag (with the rectangle the drag started
// from) and may change it.
using SizingHook = std::function<void(int zone, const SizingRect& start, SizingRect& rect)>;

// The sizing border's behaviour on one control (a windowed container with
// BorderStyle vbSizable). It lives as long as the control.
class SizingBorder : public QObject {
 public:
  explicit SizingBorder(Control& control);
  ~SizingBorder() override;

  // The hook, installed and removed by the window that owns the control.
  void SetHook(SizingHook hook) { hook_ = std::move(hook); }
  void ClearHook() { hook_ = nullptr; }
  bool HasHook() const { return bool(hook_); }

  // Starts a move from a press (a press handler of the control or of one of its
  // children): the control follows the pointer until the button is released.
  void BeginMove();
  bool Dragging() const { return mode_ != Mode::None; }

  // The control's outer rectangle in screen pixels.
  SizingRect ScreenRect() const;
  // An outer rectangle in screen pixels in the units of the control's container; empty
  // without a container.
  QRectF InContainer(const SizingRect& r) const;
  // Applies an outer rectangle in screen pixels to the control (its container's units).
  void Apply(const SizingRect& r);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  enum class Mode { None, Move, Size };
  void Begin(Mode mode, int zone);
  void End();
  Control& control_;
  QPointer<QWidget> widget_;
  SizingHook hook_;
  Mode mode_ = Mode::None;
  int zone_ = 0;
  QPoint startGlobal_;
  QPoint lastPress_;
  SizingRect startRect_;
};

}  // namespace vb
