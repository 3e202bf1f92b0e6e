#include "platform/forms/busy.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace vb {

namespace {
bool g_busy = false;

std::function<void(bool)>& Display() {
  static std::function<void(bool)> d;
  return d;
}

std::vector<QPointer<QWidget>>& Allowed() {
  static std::vector<QPointer<QWidget>> a;
  return a;
}

bool IsUserInput(QEvent::Type t) {
  switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::Close:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
      return true;
    default:
      return false;
  }
}

bool IsAllowed(const QWidget* w) {
  for (const auto& a : Allowed())
    if (a && a->window() == w->window()) return true;
  return false;
}

// Drops user input to every window but the allowed ones while events are pumped. Menu
// and toolbar shortcuts go to their actions, which belong to the windows they were added to.
class PumpFilter : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (!IsUserInput(e->type())) return false;
    if (o->isWidgetType()) {
      if (IsAllowed(static_cast<QWidget*>(o))) return false;
      e->ignore();  // a dropped close leaves the window open
      return true;
    }
    if (e->type() != QEvent::Shortcut) return false;
    if (auto* action = qobject_cast<QAction*>(o)) {
      for (QObject* x : action->associatedObjects())
        if (x->isWidgetType() && IsAllowed(static_cast<QWidget*>(x))) return false;
      return true;
    }
    // A QShortcut belongs to the widget it was made on.
    QObject* p = o->parent();
    return !(p && p->isWidgetType() && IsAllowed(static_cast<QWidget*>(p)));
  }
};
}  // namespace

void Busy() {
  if (g_busy) return;
  g_busy = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (Display()) Display()(true);
}

void NotBusy() {
  if (!g_busy) return;
  g_busy = false;
  QApplication::restoreOverrideCursor();
  if (Display()) Display()(false);
}

void SetBusyDisplay(std::function<void(bool)> show) {
  Display() = std::move(show);
}

bool IsBusy() {
  return g_busy;
}

void DoEvents() {
  static int depth = 0;
  PumpFilter filter;
  if (depth == 0) qApp->installEventFilter(&filter);
  ++depth;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  --depth;
  if (depth == 0) qApp->removeEventFilter(&filter);
}

PumpInputWindow::PumpInputWindow(QWidget* w) : w_(w) {
  Allowed().emplace_back(w);
}

PumpInputWindow::~PumpInputWindow() {
  auto& a = Allowed();
  for (auto it = a.begin(); it != a.end(); ++it) {
    if (*it == w_ || !*it) {
      a.erase(it);
      break;
    }
  }
}

}  // namespace vb
