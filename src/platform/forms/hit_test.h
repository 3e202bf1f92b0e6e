#pragma once
// Which widget takes the mouse at a point: Qt's choice, after every shaped container
// (ContainerWidget::Shape) has said whether the point is its own.

#include <QPoint>

class QWidget;

namespace vb {

// The widget that takes the mouse at a point of a top-level widget, as Qt picks it for a
// mouse event there; null for the top-level widget itself.
QWidget* MouseWidgetAt(QWidget* top, const QPoint& pos);

}  // namespace vb
