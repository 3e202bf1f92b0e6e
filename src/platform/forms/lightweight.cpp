/*
 * Implements geometry, painting and hit-testing of the windowless controls, in the container's
 * pixel coordinates. Line, Shape and Image setters store their field and then call ApplyGeometry,
 * even for properties that do not move them; Label setters call Changed, which calls Repaint.
 * Paint works from PixelRect, or from the line's ends, and DirtyRect widens that area where
 * drawing can reach past it. Image and Label answer Hit for mouse input. Their CopyFrom methods
 * copy the shared state and their own fields, and call neither ApplyGeometry nor InitCopied.
 */
#include "platform/forms/lightweight.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vb {

namespace {
Qt::PenStyle PenStyleOf(int s) {
  // vbTransparent draws nothing, and any unknown style draws solid.
  switch (s) {
    case vbTransparent:
      return Qt::NoPen;
    case vbBSDash:
      return Qt::DashLine;
    case vbBSDot:
      return Qt::DotLine;
    case vbBSDashDot:
      return Qt::DashDotLine;
    default:
      return Qt::SolidLine;
  }
}
}  // namespace

// ---- Line ----

Line::Line(QString name, ContainerWidget* container) : LightControl(std::move(name), container) {}

QPointF Line::End(double x, double y) const {
  // Converts a point from the container's units into container pixels: divide by units per pixel,
  // round with RoundPx, then add ClientOffset. At 15 twips per pixel, x = 300 becomes 20 plus the
  // offset. Without a container, units are taken as pixels.
  const double ux = container_ ? container_->UnitsPerPixelX() : 1,
               uy = container_ ? container_->UnitsPerPixelY() : 1;
  const QPoint o = container_ ? container_->ClientOffset() : QPoint();
  return QPointF(o.x() + RoundPx(x / ux), o.y() + RoundPx(y / uy));
}

void Line::SetEnds(double x1, double y1, double x2, double y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  // The control's box is the bounding box of the ends. Ends (100,200) and (40,50) give Left 40,
  // Top 50, Width 60 and Height 150.
  left_ = std::min(x1, x2);
  top_ = std::min(y1, y2);
  width_ = std::abs(x2 - x1);
  height_ = std::abs(y2 - y1);
  ApplyGeometry();
}

void Line::BorderWidth(int px) {
  if (px < 1) Raise(ErrInvalidProperty);
  borderWidth_ = px;
  ApplyGeometry();
}
void Line::BorderStyle(int s) {
  borderStyle_ = s;
  ApplyGeometry();
}
void Line::BorderColor(int32_t c) {
  color_ = c;
  ApplyGeometry();
}

QRect Line::PixelRect() const {
  const QPointF a = End(x1_, y1_), b = End(x2_, y2_);
  // normalized() lets the ends come in either order.
  return QRectF(a, b).normalized().toAlignedRect();
}

QRect Line::DirtyRect() const {
  // The margin covers half the pen width plus 2, and one more pixel right and bottom for the
  // half-pixel shift in Paint. Width 5 gives m = 4.
  const int m = borderWidth_ / 2 + 2;
  return PixelRect().adjusted(-m, -m, m + 1, m + 1);
}

void Line::Paint(QPainter& p) const {
  if (borderStyle_ == vbTransparent) return;
  // Any width above 1 is drawn solid, whatever the style.
  QPen pen(ToQColor(color_), borderWidth_, PenStyleOf(borderWidth_ > 1 ? vbBSSolid : borderStyle_));
  // Flat caps stop the pen at the end points instead of extending past them.
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  // Pixel centres, so that a one-pixel line covers exactly one pixel row or column.
  const QPointF h(0.5, 0.5);
  p.drawLine(End(x1_, y1_) + h, End(x2_, y2_) + h);
}

void Line::CopyFrom(const Line& t) {
  CopyControlState(t);
  x1_ = t.x1_;
  y1_ = t.y1_;
  x2_ = t.x2_;
  y2_ = t.y2_;
  borderWidth_ = t.borderWidth_;
  borderStyle_ = t.borderStyle_;
  color_ = t.color_;
}

// ---- Shape ----

Shape::Shape(QString name, ContainerWidget* container) : LightControl(std::move(name), container) {}

void Shape::ShapeKind(int s) {
  shape_ = s;
  ApplyGeometry();
}
void Shape::BorderWidth(int px) {
  if (px < 1) Raise(ErrInvalidProperty);
  borderWidth_ = px;
  ApplyGeometry();
}
void Shape::BorderStyle(int s) {
  borderStyle_ = s;
  ApplyGeometry();
}
void Shape::BorderColor(int32_t c) {
  borderColor_ = c;
  ApplyGeometry();
}
void Shape::FillStyle(int s) {
  fillStyle_ = s;
  ApplyGeometry();
}
void Shape::FillColor(int32_t c) {
  fillColor_ = c;
  ApplyGeometry();
}
void Shape::BackStyle(int s) {
  backStyle_ = s;
  ApplyGeometry();
}
void Shape::BackColor(int32_t c) {
  backColor_ = c;
  ApplyGeometry();
}

QRect Shape::DirtyRect() const {
  return PixelRect().adjusted(-1, -1, 1, 1);
}

void Shape::Paint(QPainter& p) const {
  QRect r = PixelRect();
  if (shape_ == vbShapeSquare || shape_ == vbShapeCircle) {
    // Square and circle use the largest centred square. A 100x60 rectangle gives 60x60, starting
    // 20 pixels in.
    const int s = std::min(r.width(), r.height());
    r = QRect(r.x() + (r.width() - s) / 2, r.y() + (r.height() - s) / 2, s, s);
  }
  const bool oval = shape_ == vbShapeOval || shape_ == vbShapeCircle;
  auto fill = [&](const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    if (oval)
      p.drawEllipse(r);
    else
      p.fillRect(r, c);
  };
  // The hint is set on every paint, so it is also switched off for rectangles and unsmoothed
  // shapes.
  p.setRenderHint(QPainter::Antialiasing, smooth_ && oval);
  // Back is painted first, fill over it, then the border.
  if (backStyle_ == 1) fill(ToQColor(backColor_));
  if (fillStyle_ == 0) fill(ToQColor(fillColor_));
  // An empty rectangle, such as the square of a zero-height box, gets no border.
  if (borderStyle_ == vbTransparent || r.isEmpty()) return;
  // The border lies inside the rectangle, BorderWidth pixels wide.
  const int w = borderWidth_;
  QPen pen(ToQColor(borderColor_), w, PenStyleOf(w > 1 ? vbBSSolid : borderStyle_));
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // The pen is centred on a path inset by half its width, so its outer edge meets r. Width 4 gives
  // an inset of 2.
  const double inset = w / 2.0;
  const QRectF inner = QRectF(r).adjusted(inset, inset, -inset, -inset);
  if (oval)
    p.drawEllipse(inner);
  else
    p.drawRect(inner);
}

void Shape::CopyFrom(const Shape& t) {
  CopyControlState(t);
  shape_ = t.shape_;
  borderWidth_ = t.borderWidth_;
  borderStyle_ = t.borderStyle_;
  borderColor_ = t.borderColor_;
  fillStyle_ = t.fillStyle_;
  fillColor_ = t.fillColor_;
  smooth_ = t.smooth_;
  backStyle_ = t.backStyle_;
  backColor_ = t.backColor_;
}

// ---- Image ----

Image::Image(QString name, ContainerWidget* container) : LightControl(std::move(name), container) {}

void Image::FitToPicture() {
  // With Stretch, with no picture or with no container, the size stays as set. Otherwise it
  // becomes the picture's pixels times units per pixel: 32x16 pixels at 15 twips give 480x240.
  if (stretch_ || picture_.isNull() || !container_) return;
  width_ = picture_.width() * container_->UnitsPerPixelX();
  height_ = picture_.height() * container_->UnitsPerPixelY();
}

void Image::Picture(const QImage& pic) {
  picture_ = pic;
  FitToPicture();
  ApplyGeometry();
}
void Image::Stretch(bool s) {
  stretch_ = s;
  FitToPicture();
  ApplyGeometry();
}
void Image::BorderStyle(int s) {
  borderStyle_ = s;
  ApplyGeometry();
}

void Image::Paint(QPainter& p) const {
  const QRect r = PixelRect();
  if (!picture_.isNull()) {
    if (stretch_) {
      p.setRenderHint(QPainter::SmoothPixmapTransform, true);
      p.drawImage(r, picture_);
    } else {
      // Unstretched, the picture is drawn at its own pixel size from the top-left corner.
      p.drawImage(r.topLeft(), picture_);
    }
  }
  if (borderStyle_) {
    p.setPen(QColor(0, 0, 0));
    p.setBrush(Qt::NoBrush);
    // Shrinking by one pixel keeps the one-pixel outline inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
}

bool Image::Hit(const QPointF& px) const {
  // The point is rounded to the nearest pixel before the test.
  return PixelRect().contains(px.toPoint());
}

void Image::CopyFrom(const Image& t) {
  CopyControlState(t);
  picture_ = t.picture_;
  stretch_ = t.stretch_;
  borderStyle_ = t.borderStyle_;
}

// ---- Label ----

Label::Label(QString name, ContainerWidget* container) : LightControl(std::move(name), container) {}

void Label::Caption(const QString& c) {
  caption_ = c;
  Changed();
}
void Label::Alignment(int a) {
  alignment_ = a;
  Changed();
}
void Label::WordWrap(bool w) {
  wordWrap_ = w;
  Changed();
}
void Label::BackStyle(int s) {
  backStyle_ = s;
  Changed();
}
void Label::BackColor(int32_t c) {
  backColor_ = c;
  Changed();
}
void Label::ForeColor(int32_t c) {
  foreColor_ = c;
  Changed();
}
void Label::BorderStyle(int s) {
  borderStyle_ = s;
  Changed();
}
void Label::UseMnemonic(bool m) {
  useMnemonic_ = m;
  Changed();
}
void Label::SetFont(const FontSpec& f) {
  font_ = f;
  Changed();
}

QString Label::ShownText() const {
  // Only with UseMnemonic are markers resolved through CaptionShown.
  if (!useMnemonic_) return caption_;
  return CaptionShown(caption_);
}

void Label::Paint(QPainter& p) const {
  const QRect r = PixelRect();
  if (backStyle_ == 1) p.fillRect(r, ToQColor(backColor_));
  QRect tr = r;
  if (borderStyle_) {
    p.setPen(QColor(0, 0, 0));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // With a border, the text is laid out one pixel inside it.
    tr = r.adjusted(1, 1, -1, -1);
  }
  // The clip keeps long or wrapped text inside the control's rectangle.
  p.setClipRect(r);
  p.setFont(font_.ToQFont());
  p.setPen(ToQColor(foreColor_));
  int flags = alignment_ == vbCenter         ? Qt::AlignHCenter
              : alignment_ == vbRightJustify ? Qt::AlignRight
                                             : Qt::AlignLeft;
  // Text is always aligned to the top; only the horizontal alignment follows Alignment.
  flags |= Qt::AlignTop;
  if (wordWrap_) flags |= Qt::TextWordWrap;
  p.drawText(tr, flags, ShownText());
}

bool Label::Hit(const QPointF& px) const {
  return PixelRect().contains(px.toPoint());
}

void Label::CopyFrom(const Label& t) {
  CopyControlState(t);
  caption_ = t.caption_;
  alignment_ = t.alignment_;
  wordWrap_ = t.wordWrap_;
  backStyle_ = t.backStyle_;
  backColor_ = t.backColor_;
  foreColor_ = t.foreColor_;
  borderStyle_ = t.borderStyle_;
  useMnemonic_ = t.useMnemonic_;
  font_ = t.font_;
}

}  // namespace vb
