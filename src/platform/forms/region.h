#pragma once
// Window regions: a widget mask built from rectangles, polygons (winding fill) and
// ellipses in one go. What the mask leaves out is neither painted nor clickable:
// presses there fall through to what lies beneath.

#include <QPolygon>
#include <QRect>
#include <QRegion>

#include <vector>

class QWidget;

namespace vb {

class RegionBuilder {
 public:
  // All coordinates in pixels of the widget the region is for.
  RegionBuilder& AddRect(const QRect& r);
  RegionBuilder& AddRects(const std::vector<QRect>& rs);
  RegionBuilder& AddPolygon(const QPolygon& p);  // winding fill
  RegionBuilder& AddEllipse(const QRect& bounds);
  QRegion Build() const;

 private:
  std::vector<QRect> rects_;
  std::vector<QRegion> shapes_;
};

// Sets a widget's region (an empty region removes the mask: the whole widget shows).
// A container's shape (ContainerWidget::Shape) goes.
void SetWindowRgn(QWidget* w, const QRegion& region);

}  // namespace vb
