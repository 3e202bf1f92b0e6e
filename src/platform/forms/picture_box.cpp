#include "platform/forms/picture_box.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <cstring>

namespace vb {

namespace {

// What a pixel of an image says of the colour the box shows there.
enum class Shown { Same, Other, Unknown };

// Marks in `shape` (ARGB32, clear) the pixels of `area` whose pixels `judge` finds
// Other; false, with `shape` unfinished, at the first pixel it cannot judge. `skip` is a
// pair of pixels (as one 64-bit word) that is Same twice over. Returns through `any`
// whether a pixel was marked.
template <class Judge>
bool MarkOther(const QImage& img, const QRect& area, quint64 skip, Judge judge, QImage& shape, bool& any) {
  const int x2 = area.right();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    QRgb* out = reinterpret_cast<QRgb*>(shape.scanLine(y));
    for (int x = area.left(); x <= x2;) {
      // Most pixels are Same: they are passed over two at a time.
      quint64 two;
      if (x < x2 && (std::memcpy(&two, row + x, sizeof two), two == skip)) {
        x += 2;
        continue;
      }
      const Shown s = judge(row[x]);
      if (s == Shown::Unknown) return false;
      if (s == Shown::Other) {
        out[x] = 0xFF000000u;
        any = true;
      }
      ++x;
    }
  }
  return true;
}

// Whether a drawing is its own shape against `colour` inside `area`: every pixel clear,
// or opaque and not `colour`, and nothing drawn outside `area`. Returns through `any`
// whether a pixel was drawn.
bool IsOwnShape(const QImage& drawing, QRgb colour, const QRect& area, bool& any) {
  const int width = drawing.width();
  for (int y = 0; y < drawing.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(drawing.constScanLine(y));
    const bool rowInside = y >= area.top() && y <= area.bottom();
    for (int x = 0; x < width;) {
      // Most pixels are clear: they are passed over two at a time.
      quint64 two;
      if (x + 1 < width && (std::memcpy(&two, row + x, sizeof two), two == 0)) {
        x += 2;
        continue;
      }
      const QRgb p = row[x];
      if (p != 0) {
        if (qAlpha(p) != 255 || p == colour || !rowInside || x < area.left() || x > area.right())
          return false;
        any = true;
      }
      ++x;
    }
  }
  return true;
}

}  // namespace

// ---- PictureBox ----

PictureBox::PictureBox(QString name, ContainerWidget* container) : Windowed(std::move(name), container) {
  InitWindowed();
}

QSize PictureBox::ClientPx() const {
  const QRect r = PixelRect();
  return QSize(std::max(0, r.width() - 2 * BorderPx()), std::max(0, r.height() - 2 * BorderPx()));
}

QSize PictureBox::LayerPx() const {
  return ClientPx().boundedTo(QSize(kMaxLayerPx, kMaxLayerPx));
}

void PictureBox::EnsureLayer() {
  const QSize s = LayerPx();
  if (layer_.size() == s) return;
  QImage n(s, QImage::Format_ARGB32_Premultiplied);
  n.fill(Qt::transparent);
  if (!layer_.isNull() && !s.isEmpty()) {
    QPainter p(&n);
    p.drawImage(0, 0, layer_);
  }
  layer_ = n;
}

void PictureBox::ApplyGeometry() {
  if (autoSize_ && !picture_.isNull() && container_) {
    width_ = (picture_.width() + 2 * BorderPx()) * container_->UnitsPerPixelX();
    height_ = (picture_.height() + 2 * BorderPx()) * container_->UnitsPerPixelY();
  }
  Windowed::ApplyGeometry();
  // A box that was drawn on keeps its drawing: cut where the box shrank, grown when it is
  // next drawn on (a text is mostly drawn afresh after a Cls). Others get no layer until
  // something is drawn.
  if (!layer_.isNull()) {
    const QSize kept = layer_.size().boundedTo(LayerPx());
    if (kept != layer_.size()) layer_ = layer_.copy(QRect(QPoint(0, 0), kept));
  }
}

void PictureBox::Picture(const QImage& pic) {
  picture_ = pic;
  if (autoSize_) ApplyGeometry();
  update();
}

void PictureBox::AutoSize(bool a) {
  autoSize_ = a;
  ApplyGeometry();
}

QRectF PictureBox::ToPx(double x, double y, double w, double h) const {
  const double ux = UnitsPerPixelX(), uy = UnitsPerPixelY();
  return QRectF(x / ux, y / uy, w / ux, h / uy);
}

void PictureBox::Cls() {
  layer_ = QImage();
  currentX_ = currentY_ = 0;
  update();
}

void PictureBox::PSet(double x, double y, int32_t colour) {
  EnsureLayer();
  const int px = RoundPx(x / UnitsPerPixelX()), py = RoundPx(y / UnitsPerPixelY());
  if (drawWidth_ <= 1) {
    if (layer_.rect().contains(px, py)) layer_.setPixelColor(px, py, ToQColor(colour));
  } else {
    QPainter p(&layer_);
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(colour));
    p.drawEllipse(QPointF(px + 0.5, py + 0.5), drawWidth_ / 2.0, drawWidth_ / 2.0);
  }
  currentX_ = x;
  currentY_ = y;
  const QPoint o = ClientOffset();
  update(QRect(o.x() + px - drawWidth_, o.y() + py - drawWidth_, 2 * drawWidth_ + 1, 2 * drawWidth_ + 1));
}

int32_t PictureBox::Point(double x, double y) const {
  const int px = RoundPx(x / UnitsPerPixelX()), py = RoundPx(y / UnitsPerPixelY());
  if (!QRect(QPoint(0, 0), ClientPx()).contains(px, py)) return -1;
  // The drawing over the picture over the back colour, without composing the whole image.
  QColor c = ToQColor(BackColor());
  if (picture_.rect().contains(px, py)) c = picture_.pixelColor(px, py);
  if (layer_.rect().contains(px, py)) {
    const QColor d = layer_.pixelColor(px, py);
    if (d.alpha() == 255) {
      c = d;
    } else if (d.alpha() > 0) {
      const double a = d.alphaF();
      c = QColor::fromRgbF(float(d.redF() * a + c.redF() * (1 - a)),
                           float(d.greenF() * a + c.greenF() * (1 - a)),
                           float(d.blueF() * a + c.blueF() * (1 - a)));
    }
  }
  return FromQColor(c);
}

void PictureBox::Draw(const std::function<void(QPainter&)>& paint) {
  EnsureLayer();
  {
    QPainter p(&layer_);
    paint(p);
  }
  update();
}

void PictureBox::DrawLine(double x1, double y1, double x2, double y2, int32_t colour, bool box, bool fill) {
  EnsureLayer();
  QPainter p(&layer_);
  const QColor c = ToQColor(colour);
  const QRectF a = ToPx(x1, y1, x2 - x1, y2 - y1);
  if (box) {
    const QRect r = a.normalized().toRect();
    if (fill)
      p.fillRect(r, c);
    else {
      p.setPen(QPen(c, drawWidth_));
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
  } else {
    p.setPen(QPen(c, drawWidth_));
    p.drawLine(QPointF(RoundPx(a.left()), RoundPx(a.top())) + QPointF(0.5, 0.5),
               QPointF(RoundPx(a.right()), RoundPx(a.bottom())) + QPointF(0.5, 0.5));
  }
  currentX_ = x2;
  currentY_ = y2;
  update();
}

void PictureBox::PaintPicture(const QImage& pic, double x, double y) {
  PaintPicture(pic, x, y, pic.width() * UnitsPerPixelX(), pic.height() * UnitsPerPixelY());
}

void PictureBox::PaintPicture(const QImage& pic, double x, double y, double w, double h) {
  PaintPicture(pic, x, y, w, h, 0, 0, pic.width() * UnitsPerPixelX(), pic.height() * UnitsPerPixelY());
}

void PictureBox::PaintPicture(const QImage& pic, double x, double y, double w, double h, double sx, double sy,
                              double sw, double sh) {
  if (pic.isNull()) Raise(ErrInvalidPicture);
  EnsureLayer();
  const QRectF d = ToPx(x, y, w, h);
  const QRectF s = ToPx(sx, sy, sw, sh);
  const int dx = RoundPx(d.left()), dy = RoundPx(d.top()), dw = RoundPx(d.width()), dh = RoundPx(d.height());
  if (dw == 0 || dh == 0) return;
  const QRect src(RoundPx(s.left()), RoundPx(s.top()), RoundPx(s.width()), RoundPx(s.height()));
  QImage part = src == pic.rect() ? pic : pic.copy(src);
  // A negative size mirrors; the rectangle then extends left (up) from x (y).
  if (dw < 0 || dh < 0) part = part.mirrored(dw < 0, dh < 0);
  const QRect target(dw < 0 ? dx + dw : dx, dh < 0 ? dy + dh : dy, std::abs(dw), std::abs(dh));
  QPainter p(&layer_);
  p.drawImage(target, part);
  update();
}

void PictureBox::Print(const QString& text) {
  EnsureLayer();
  QPainter p(&layer_);
  const QFont f = font_.ToQFont();
  p.setFont(f);
  p.setPen(ToQColor(foreColor_));
  const QFontMetricsF fm(f);
  const QPointF at(currentX_ / UnitsPerPixelX(), currentY_ / UnitsPerPixelY() + fm.ascent());
  p.drawText(at, text);
  currentX_ = 0;
  currentY_ += TextHeight(text);
  update();
}

double PictureBox::TextWidth(const QString& text) const {
  const QFontMetricsF fm(font_.ToQFont());
  double w = 0;
  for (const QString& line : text.split('\n'))
    w = std::max(w, fm.horizontalAdvance(QString(line).remove('\r')));
  return w * UnitsPerPixelX();
}

double PictureBox::TextHeight(const QString& text) const {
  const QFontMetricsF fm(font_.ToQFont());
  return fm.height() * std::max<qsizetype>(1, text.count('\n') + 1) * UnitsPerPixelY();
}

QImage PictureBox::Image() const {
  const QSize s = LayerPx();
  QImage img(s, QImage::Format_RGB32);
  img.fill(ToQColor(BackColor()));
  QPainter p(&img);
  if (!picture_.isNull()) p.drawImage(0, 0, picture_);
  if (!layer_.isNull()) p.drawImage(0, 0, layer_);
  return img;
}

QImage PictureBox::PixelsOtherThan(QRgb colour, const QRect& within) const {
  const QRect area = within & QRect(QPoint(0, 0), LayerPx());
  if (area.isEmpty()) return QImage();
  colour |= 0xFF000000u;
  // A box with no picture over its own back colour shows the drawing where it is opaque
  // and the back colour where it is clear: the drawing is read as it stands. A picture, or
  // a pixel drawn partly transparent, has it composed as it is shown.
  const bool readable = picture_.isNull() && !layer_.isNull() &&
                        layer_.format() == QImage::Format_ARGB32_Premultiplied &&
                        (ToQColor(BackColor()).rgb() | 0xFF000000u) == colour;
  bool any = false;
  // The usual text: letters in one colour on nothing, all inside the lines. The drawing
  // is then the shape itself, shared rather than copied.
  if (readable && layer_.size() == LayerPx() && IsOwnShape(layer_, colour, area, any))
    return any ? layer_ : QImage();
  QImage shape(LayerPx(), QImage::Format_ARGB32_Premultiplied);
  shape.fill(Qt::transparent);
  any = false;
  // Beyond the drawing (a border taken away since it was made) the back colour shows.
  const bool read = readable && MarkOther(
                                    layer_, area & layer_.rect(), 0,
                                    [colour](QRgb p) {
                                      if (p == 0) return Shown::Same;
                                      if (qAlpha(p) != 255) return Shown::Unknown;
                                      return p == colour ? Shown::Same : Shown::Other;
                                    },
                                    shape, any);
  if (!read) {
    shape.fill(Qt::transparent);
    any = false;
    MarkOther(
        Image(), area, quint64(colour) << 32 | colour,
        [colour](QRgb p) { return (p | 0xFF000000u) == colour ? Shown::Same : Shown::Other; }, shape, any);
  }
  return any ? shape : QImage();
}

void PictureBox::PaintBackground(QPainter& p, const QRect& r) {
  p.fillRect(r, ToQColor(BackColor()));
  const QPoint o = ClientOffset();
  p.save();
  p.setClipRect(QRect(o, ClientPx()));
  if (!picture_.isNull()) p.drawImage(o, picture_);
  if (!layer_.isNull()) p.drawImage(o, layer_);
  p.restore();
}

bool PictureBox::PaintShapeAsItStands(QPainter& p, const QRect& r) {
  // The shape is the drawing itself, over nothing but the back colour it hides.
  if (!picture_.isNull() || BorderPx() != 0 || !Lights().empty() || Shape().cacheKey() != layer_.cacheKey())
    return false;
  p.drawImage(r.topLeft(), layer_, r);
  return true;
}

void PictureBox::CopyFrom(const PictureBox& t) {
  CopyControlState(t);
  BorderStyle(t.BorderStyle());
  ScaleMode(t.ScaleMode());
  BackColor(t.BackColor());
  picture_ = t.picture_;
  autoSize_ = t.autoSize_;
  autoRedraw_ = t.autoRedraw_;
  foreColor_ = t.foreColor_;
  drawWidth_ = t.drawWidth_;
  font_ = t.font_;
  InitCopied();
}

// ---- Frame ----

Frame::Frame(QString name, ContainerWidget* container) : Windowed(std::move(name), container) {
  InitWindowed();
}

void Frame::Caption(const QString& c) {
  caption_ = c;
  update();
}

int Frame::CaptionBaseline() const {
  const QFontMetrics fm(font());
  return std::max(fm.ascent(), -fm.tightBoundingRect(CaptionShown(caption_)).top());
}

void Frame::PaintBackground(QPainter& p, const QRect& r) {
  p.fillRect(r, ToQColor(BackColor()));
  if (caption_.isEmpty()) return;
  p.setPen(ToQColor(vbButtonText));
  p.drawText(QPoint(6, CaptionBaseline()), CaptionShown(caption_));
}

void Frame::CopyFrom(const Frame& t) {
  CopyControlState(t);
  BorderStyle(t.BorderStyle());
  ScaleMode(t.ScaleMode());
  BackColor(t.BackColor());
  caption_ = t.caption_;
  InitCopied();
}

}  // namespace vb
