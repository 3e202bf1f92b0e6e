#include "platform/forms/region.h"

#include "platform/forms/container.h"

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

namespace {

// Rectangles sorted by top, then left, as QRegion::setRects takes them: bands of equal
// top and height that do not overlap; neighbours that touch within a band are joined.
// Returns false when the rectangles are not banded.
bool Banded(std::vector<QRect>& rs) {
  std::sort(rs.begin(), rs.end(),
            [](const QRect& a, const QRect& b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
  std::vector<QRect> out;
  out.reserve(rs.size());
  for (const QRect& b : rs) {
    if (!out.empty()) {
      QRect& a = out.back();
      if (a.y() == b.y()) {
        if (a.height() != b.height() || b.x() < a.x() + a.width()) return false;
        if (b.x() == a.x() + a.width()) {
          a.setRight(b.right());
          continue;
        }
      } else if (a.y() + a.height() > b.y()) {
        return false;
      }
    }
    out.push_back(b);
  }
  rs.swap(out);
  return true;
}

// The union of many regions, joined pairwise so that no region is merged into a large
// one over and over.
QRegion UniteAll(std::vector<QRegion> parts) {
  if (parts.empty()) return QRegion();
  while (parts.size() > 1) {
    size_t n = 0;
    for (size_t i = 0; i < parts.size(); i += 2)
      parts[n++] = i + 1 < parts.size() ? parts[i].united(parts[i + 1]) : parts[i];
    parts.resize(n);
  }
  return parts.front();
}

}  // namespace

QRegion RegionBuilder::Build() const {
  std::vector<QRegion> parts;
  // Banded rectangles go in with one call; others are united pairwise.
  std::vector<QRect> rs(rects_);
  if (Banded(rs)) {
    if (!rs.empty()) {
      QRegion banded;
      banded.setRects(rs.data(), int(rs.size()));
      parts.push_back(banded);
    }
  } else {
    for (const QRect& x : rects_) parts.emplace_back(x);
  }
  parts.insert(parts.end(), shapes_.begin(), shapes_.end());
  return UniteAll(std::move(parts));
}

namespace {

// Qt repaints the parent where a new mask uncovers it, but not the siblings beneath: what
// a shape showed over them would stay on the screen.
void RepaintBeneath(QWidget* w) {
  QWidget* parent = w->parentWidget();
  if (!parent) return;
  const QRect r = w->geometry();
  for (QObject* o : parent->children()) {
    if (o == w) break;  // children are in stacking order, the lowest first
    auto* s = qobject_cast<QWidget*>(o);
    if (s && s->isVisible() && s->geometry().intersects(r)) s->update(r.translated(-s->pos()));
  }
}

}  // namespace

void SetWindowRgn(QWidget* w, const QRegion& region) {
  if (!w) return;
  // A masked container is not opaque: what lies beneath it is painted whole and the
  // container's part over it. Were it opaque, Qt would cut its mask out of everything
  // beneath and beside it on every repaint.
  bool wasShaped = false;
  if (auto* c = dynamic_cast<ContainerWidget*>(w)) {
    wasShaped = !c->Shape().isNull();
    c->Shape(QImage());
    w->setAttribute(Qt::WA_OpaquePaintEvent, region.isEmpty());
  }
  if (region.isEmpty())
    w->clearMask();
  else
    w->setMask(region);
  w->update();
  if (wasShaped) RepaintBeneath(w);
}

}  // namespace vb
