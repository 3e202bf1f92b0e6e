#pragma once
// The busy state and the pointer as a user sees them: "busy, wait" or "idle, normal".

#include <QApplication>
#include <QCursor>
#include <QString>

#include "platform/forms/busy.h"

namespace testbusy {

inline QString BusyLook() {
  const QCursor* c = QApplication::overrideCursor();
  const QString pointer = !c ? "normal" : c->shape() == Qt::WaitCursor ? "wait" : "other";
  return QString(vb::IsBusy() ? "busy, " : "idle, ") + pointer;
}

}  // namespace testbusy
