#include "platform/forms/region.h"

#include <QWidget>

#include <algorithm>

namespace vb {

RegionBuilder& RegionBuilder::AddRect(const QRect& r) {
  if (!r.isEmpty()) rects_.push_back(r);
  return *this;
}

RegionBuilder& RegionBuilder::AddRects(const std::vector<QRect>& rs) {
  for (const QRect& r : rs) AddRect(r);
  return *this;
}

RegionBuilder& RegionBuilder::AddPolygon(const QPolygon& p) {
  if (p.size() >= 3) shapes_.emplace_back(p, Qt::WindingFill);
  return *this;
}

RegionBuilder& RegionBuilder::AddEllipse(const QRect& bounds) {
  if (!bounds.isEmpty()) shapes_.emplace_back(bounds, QRegion::Ellipse);
  return *this;
}

QRegion RegionBuilder::Build() const {
  QRegion r;
  // Rectangles in one call rather than one union each (setRects takes overlapping
  // rectangles only when they are banded, so pass them through a union of bands).
  if (!rects_.empty()) {
    std::vector<QRect> sorted(rects_);
    std::sort(sorted.begin(), sorted.end(),
              [](const QRect& a, const QRect& b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    bool banded = true;
    for (size_t i = 1; i < sorted.size() && banded; ++i) {
      const QRect& a = sorted[i - 1];
      const QRect& b = sorted[i];
      if (a.intersects(b) || (a.y() == b.y() && a.height() != b.height()) ||
          (a.y() != b.y() && a.y() + a.height() > b.y()))
        banded = false;
    }
    if (banded) {
      r.setRects(sorted.data(), int(sorted.size()));
    } else {
      for (const QRect& x : sorted) r += x;
    }
  }
  for (const QRegion& s : shapes_) r += s;
  return r;
}

void SetWindowRgn(QWidget* w, const QRegion& region) {
  if (!w) return;
  if (region.isEmpty())
    w->clearMask();
  else
    w->setMask(region);
  w->update();
}

}  // namespace vb
