/*
 * Turns style box attributes into thumbnail geometry: numbers parsed in the C locale, boxes scaled
 * from page units into the miniature's twips, outlines kept inside their frame, and turned boxes
 * as a centred rectangle or a clipped polygon.
 */
#include "styles/thumb_geometry.h"

#include <QLocale>

#include <cmath>

#include "platform/vb.h"
#include "platform/vb_error.h"

namespace styles {

namespace {
constexpr double kPi = 3.14159265358979;
}

double NumAttr(const QString& text) {
  bool ok = false;
  // The C locale reads '.' as the decimal point whatever the user's locale; empty or non-numeric
  // text raises a type mismatch.
  double v = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok) vb::Raise(vb::ErrTypeMismatch);
  return v;
}

QRect ThumbPlacement(double left, double top, double width, double height, double shift, float thumbScale) {
  const double ts = thumbScale;
  // The shift is added before scaling: LEFT 100, shift 20, scale 0.5 give x = 60.
  return QRect(vb::CLng((left + shift) * ts), vb::CLng(top * ts), vb::CLng(width * ts),
               vb::CLng(height * ts));
}

std::array<QLine, 4> RectOutline(int w, int h, int p, int q) {
  return {QLine(0, h - q, 0, 0), QLine(0, 0, w - p, 0), QLine(w - p, 0, w - p, h - q),
          QLine(w - p, h - q, 0, h - q)};
}

bool IsRotated(const QString& rotationText) {
  if (rotationText.isEmpty()) return false;
  return NumAttr(rotationText) != 0;
}

TurnedThumb TurnedThumbGeometry(const TurnedBox& b, double shift, float thumbScale, int p, int q) {
  if (p <= 0 || q <= 0) vb::Raise(vb::ErrDivByZero);
  const double ts = thumbScale;
  // Angles fold into 0..359, so -30 becomes 330.
  const int r = ((vb::CInt(b.rotation) % 360) + 360) % 360;
  const double a = (r % 90) * kPi / 180.0;
  const double sa = std::sin(a), ca = std::cos(a);
  const bool groupA = r < 90 || (r >= 180 && r < 270);
  const double w2 = b.width2, h2 = b.height2;
  // Bounding box of the turned size: 100 x 50 at 30 degrees gives about 111.6 x 93.3.
  const double bw = groupA ? w2 * ca + h2 * sa : w2 * sa + h2 * ca;
  const double bh = groupA ? w2 * sa + h2 * ca : w2 * ca + h2 * sa;

  // Centring insets (pixels): when the style keeps the unrotated size as its box, the
  // turned shape is centred on the box instead of lying in its corner.
  int dx = 0, dy = 0;
  if (b.width2IsWidth) dx = vb::CInt((w2 - bw) / 2 / p * ts);
  if (b.height2IsHeight) dy = vb::CInt((h2 - bh) / 2 / q * ts);

  TurnedThumb t;
  // Quarter turns need no clipping and come back as a rectangle in twips.
  if (r % 90 == 0) {
    if (r % 180 == 0)
      t.placement = QRect(vb::CLng((b.left + shift) * ts + dx * p), vb::CLng(b.top * ts),
                          vb::CLng(b.width * ts - 2.0 * dx * p), vb::CLng(b.height * ts));
    else
      t.placement = QRect(vb::CLng((b.left + shift) * ts), vb::CLng(b.top * ts + dy * q),
                          vb::CLng(b.width * ts), vb::CLng(b.height * ts - 2.0 * dy * q));
    return t;
  }

  auto hx = [&](double len) { return vb::CLng(len / p * ts + dx); };
  auto vy = [&](double len) { return vb::CLng(len / q * ts + dy); };
  // Edge P0-P1 runs along the first side, P1-P2 along the second.
  const double s1 = groupA ? w2 : h2;
  const double s2 = groupA ? h2 : w2;
  // Corners in pixels starting at x = dx, the first repeated to close the polygon; the lines are
  // the same corners multiplied back into twips.
  t.polygon[0] = QPoint(dx, vy(s1 * sa));
  t.polygon[1] = QPoint(hx(s1 * ca), dy);
  t.polygon[2] = QPoint(hx(s1 * ca + s2 * sa), vy(s2 * ca));
  t.polygon[3] = QPoint(hx(s2 * sa), vy(s2 * ca + s1 * sa));
  t.polygon[4] = t.polygon[0];
  auto tw = [&](const QPoint& pt) { return QPoint(pt.x() * p, pt.y() * q); };
  t.lines = {QLine(tw(t.polygon[3]), tw(t.polygon[0])), QLine(tw(t.polygon[0]), tw(t.polygon[1])),
             QLine(tw(t.polygon[1]), tw(t.polygon[2])), QLine(tw(t.polygon[2]), tw(t.polygon[3]))};
  t.lineWidth = 2;
  return t;
}

}  // namespace styles
