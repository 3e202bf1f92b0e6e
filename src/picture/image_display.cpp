/*
 * Shows one picture fitted and centred in the widget, optionally through per-channel level tables,
 * and keeps one mouse-edited selection in picture pixels. Three cached images work together.
 * adjusted_ is the full-size picture with the tables and is made lazily by Image(). reduced_ is
 * the picture scaled to the shown rectangle and is remade when that size changes. shownCache_ is
 * reduced_ with the tables applied, and it is what paintEvent draws. SetImage invalidates these
 * caches, and paintEvent rebuilds them. A press picks drawing or moving, each move recomputes sel_
 * from the press-time anchor_ and start_, and a release ends the drag.
 */
#include "picture/image_display.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/fs_util.h"

namespace picture {

// The grey background fills the bands left beside or above and below the fitted picture.
ImageDisplay::ImageDisplay(QWidget* parent) : QWidget(parent) {
  // With tracking off, move events arrive only while a button is held, so a hover never reaches
  // mouseMoveEvent.
  setMouseTracking(false);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(128, 128, 128));
  setPalette(pal);
}

void ImageDisplay::SetImage(QImage img) {
  SetImage(std::move(img), std::nullopt);
}

void ImageDisplay::SetImage(QImage img, const std::optional<imaging::ChannelTables>& tables) {
  // The reduced copy stays while the same picture is shown again with other tables.
  if (img.cacheKey() != image_.cacheKey()) reduced_ = QImage();
  image_ = std::move(img);
  tables_ = tables;
  // Clearing adjusted_ makes the next Image() call build it again with the new tables.
  adjusted_ = QImage();
  // Set so that the next paint applies the tables to the reduced copy again, even when that copy
  // is kept.
  shownStale_ = true;
  update();
}

const QImage& ImageDisplay::Image() const {
  // Without tables the picture itself is returned and no copy is made.
  if (!tables_ || image_.isNull()) return image_;
  if (adjusted_.isNull())
    imaging::ApplyTables(image_, *tables_, adjusted_,
                         imaging::ThreadsFor(qint64(image_.width()) * image_.height()));
  return adjusted_;
}

bool ImageDisplay::SaveJpeg(const QString& path, int quality) const {
  // Without a picture, the && returns false before any file is written.
  return !image_.isNull() && vb::WriteFileAtomicFrom(path, [&](const vb::FileWriter& write) {
    return EncodeJpeg(quality, write);
  });
}

bool ImageDisplay::EncodeJpeg(int quality, const imaging::JpegSink& sink) const {
  if (image_.isNull()) return false;
  // Tables are set and no full-size adjusted copy exists yet, so the encoder applies the tables
  // itself instead of this code building adjusted_ first.
  if (tables_ && adjusted_.isNull()) return imaging::EncodeAdjustedJpeg(image_, *tables_, quality, sink);
  const QImage& shown = Image();
  // The band callback ignores its arguments and returns the whole shown image.
  return imaging::EncodeJpegBands(
      shown.size(), quality, shown.height(), [&](int, int) { return shown; }, sink);
}

void ImageDisplay::SetSel(const Selection& s) {
  sel_ = s;
  update();
}

void ImageDisplay::SelColor(int c) {
  selColor_ = c;
  update();
}

void ImageDisplay::SelLook(int v) {
  selLook_ = v;
  update();
}

QRectF ImageDisplay::Shown() const {
  if (image_.isNull() || width() <= 0 || height() <= 0) return {};
  // The smaller of the two ratios lets the whole picture fit. For example, a 400x300 widget and an
  // 800x400 picture give s = min(0.5, 0.75) = 0.5, a 400x200 picture area, and the rectangle (0,
  // 50, 400, 200).
  const double s = std::min(double(width()) / image_.width(), double(height()) / image_.height());
  const double w = image_.width() * s, h = image_.height() * s;
  return QRectF((width() - w) / 2, (height() - h) / 2, w, h);
}

QPointF ImageDisplay::ToWidget(QPointF px) const {
  const QRectF r = Shown();
  if (r.isEmpty()) return {};
  // One scale serves both axes because Shown keeps the aspect ratio. A non-empty r implies that
  // image_ is not null, so the division is by a width greater than zero.
  const double s = r.width() / image_.width();
  return QPointF(r.left() + px.x() * s, r.top() + px.y() * s);
}

QPointF ImageDisplay::ToPicture(QPointF w) const {
  const QRectF r = Shown();
  if (r.isEmpty()) return {};
  const double s = r.width() / image_.width();
  // Points outside the picture map outside 0..width and 0..height; callers clamp them with Inside
  // where they need to.
  return QPointF((w.x() - r.left()) / s, (w.y() - r.top()) / s);
}

void ImageDisplay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRectF r = Shown();
  if (r.isEmpty()) return;
  // A reduced copy of the picture for the screen, made once per picture and size; the
  // tables are applied to it, not to the full picture.
  if (reduced_.size() != r.size().toSize()) {
    reduced_ = image_.scaled(r.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    shownStale_ = true;
  }
  if (shownStale_) {
    if (tables_)
      imaging::ApplyTables(reduced_, *tables_, shownCache_);
    else
      shownCache_ = reduced_;
    shownStale_ = false;
  }
  p.drawImage(r.topLeft(), shownCache_);
  if (sel_.empty()) return;
  const QRectF s(ToWidget(QPointF(sel_.left, sel_.top)), ToWidget(QPointF(sel_.right, sel_.bottom)));
  // The lowest byte is red, then green, then blue. The default 65535 gives red 255, green 255 and
  // blue 0.
  const QColor c(selColor_ & 0xFF, (selColor_ >> 8) & 0xFF, (selColor_ >> 16) & 0xFF);
  QPen pen(c, 1, selLook_ ? Qt::DashLine : Qt::SolidLine);
  p.setPen(pen);
  p.drawRect(s.normalized());
}

void ImageDisplay::mousePressEvent(QMouseEvent* e) {
  if (image_.isNull() || e->button() != Qt::LeftButton) return;
  const QPointF pt = Inside(ToPicture(e->position()));
  // Moves are measured from the selection as it stood at the press, so they do not add up from one
  // move event to the next.
  start_ = sel_;
  anchor_ = pt;
  const bool inside = !sel_.empty() && pt.x() >= sel_.left && pt.x() <= sel_.right && pt.y() >= sel_.top &&
                      pt.y() <= sel_.bottom;
  drag_ = inside ? Drag::Move : Drag::Draw;
  // A new draw starts from an empty selection, so a click outside the old one drops it.
  if (drag_ == Drag::Draw) sel_ = Selection{};
  update();
}

QPointF ImageDisplay::Inside(QPointF px) const {
  return QPointF(std::clamp(px.x(), 0.0, double(image_.width())),
                 std::clamp(px.y(), 0.0, double(image_.height())));
}

void ImageDisplay::mouseMoveEvent(QMouseEvent* e) {
  if (drag_ == Drag::None) return;
  // The selection stays inside the picture whichever way the mouse goes.
  const QPointF pt = ToPicture(e->position());
  const int W = image_.width(), H = image_.height();
  if (drag_ == Drag::Move) {
    int dx = int(std::lround(pt.x() - anchor_.x())), dy = int(std::lround(pt.y() - anchor_.y()));
    // The offset is held so the moved rectangle stays within 0..W. For example, left 10, right 110
    // and W 200 allow dx from -10 to 90. The min and max with 0 keep zero in the range even for a
    // selection that already lies partly outside.
    dx = std::clamp(dx, std::min(0, -start_.left), std::max(0, W - start_.right));
    dy = std::clamp(dy, std::min(0, -start_.top), std::max(0, H - start_.bottom));
    sel_ = {start_.left + dx, start_.top + dy, start_.right + dx, start_.bottom + dy};
  } else {
    const QPointF to = Inside(pt);
    double w = to.x() - anchor_.x(), h = to.y() - anchor_.y();
    if (aspect_ > 0) {
      // The height follows the width, keeping the box's shape, as far as the picture
      // has room above or below the anchor.
      const double roomH = pt.y() < anchor_.y() ? anchor_.y() : H - anchor_.y();
      // Worked case: aspect 0.5, anchor y 100, H 150, dragging downward. roomH is 50, so the width
      // is capped at 100, and a pull of 160 gives w = 100 and h = 50.
      const double aw = std::min(std::abs(w), roomH / aspect_);
      w = w < 0 ? -aw : aw;
      h = pt.y() < anchor_.y() ? -aw * aspect_ : aw * aspect_;
    }
    const double x0 = std::min(anchor_.x(), anchor_.x() + w), x1 = std::max(anchor_.x(), anchor_.x() + w);
    const double y0 = std::min(anchor_.y(), anchor_.y() + h), y1 = std::max(anchor_.y(), anchor_.y() + h);
    sel_ = {int(std::lround(x0)), int(std::lround(y0)), int(std::lround(x1)), int(std::lround(y1))};
    // A rectangle that rounds to zero width or zero height becomes the empty selection.
    if (sel_.right == sel_.left || sel_.bottom == sel_.top) sel_ = Selection{};
  }
  update();
  if (MouseMoveImage) MouseMoveImage();
}

void ImageDisplay::mouseReleaseEvent(QMouseEvent* e) {
  // A release of any other button leaves the left-button drag going.
  if (drag_ == Drag::None || e->button() != Qt::LeftButton) return;
  drag_ = Drag::None;
  update();
  if (MouseUpImage) MouseUpImage();
}

}  // namespace picture
