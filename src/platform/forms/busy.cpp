#include "platform/forms/busy.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "platform/vb_error.h"

namespace vb {

namespace {
int g_depth = 0;  // the busy scopes alive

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

BusyScope::BusyScope() {
  if (g_depth++ > 0) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (Display()) Display()(true);
}

BusyScope::BusyScope(std::function<void(bool)> show) : BusyScope() {
  show_ = std::move(show);
  if (show_) show_(true);
}

BusyScope::~BusyScope() {
  // A destructor must not throw: a failing display leaves the rest to end.
  if (show_) Trap::Quiet([&] { show_(false); });
  if (--g_depth > 0) return;
  QApplication::restoreOverrideCursor();
  if (Display()) Trap::Quiet([] { Display()(false); });
}

void SetBusyDisplay(std::function<void(bool)> show) {
  Display() = std::move(show);
}

bool IsBusy() {
  return g_depth > 0;
}

namespace {

const QEvent::Type kAfterPaints = QEvent::Type(QEvent::registerEventType());

struct CallEvent : QEvent {
  explicit CallEvent(std::function<void()> f) : QEvent(kAfterPaints), call(std::move(f)) {}
  std::function<void()> call;
};

struct CallReceiver : QObject {
  using QObject::QObject;
  bool event(QEvent* e) override {
    if (e->type() != kAfterPaints) return QObject::event(e);
    static_cast<CallEvent*>(e)->call();
    return true;
  }
};

}  // namespace

void AfterPendingPaints(std::function<void()> f) {
  static QPointer<CallReceiver> receiver;
  if (!receiver) receiver = new CallReceiver(qApp);
  // Repaints are posted at low priority; events of one priority run in their order.
  QCoreApplication::postEvent(receiver, new CallEvent(std::move(f)), Qt::LowEventPriority);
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
