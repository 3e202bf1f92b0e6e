#pragma once
// The pixels of a widget that show and take the mouse: its shape's where it has one
// (vb::ContainerWidget::Shape), else its window region; empty when the whole widget does.

#include <QBitmap>
#include <QRegion>
#include <QWidget>

#include "platform/forms/container.h"

namespace testshape {

inline QRegion ShownRegion(const QWidget* w) {
  if (const auto* c = dynamic_cast<const vb::ContainerWidget*>(w); c && !c->Shape().isNull())
    return QRegion(QBitmap::fromImage(c->Shape().createAlphaMask()));
  return w->mask();
}

}  // namespace testshape
