#include "platform/forms/application.h"

#include <QPointer>
#include <QWidget>

#include <vector>

#include "platform/forms/control.h"
#include "platform/vb_error.h"

namespace vb {

namespace {

int g_depth = 0;

struct Retired {
  Control* control;
  QPointer<QWidget> widget;  // a windowed control may die with its parent first
  bool windowed;
};

std::vector<Retired>& RetiredControls() {
  static std::vector<Retired> r;
  return r;
}
std::vector<std::shared_ptr<ControlEvents>>& RetiredEvents() {
  static std::vector<std::shared_ptr<ControlEvents>> r;
  return r;
}

void FreeRetired() {
  static bool freeing = false;
  if (freeing) return;
  freeing = true;
  // Freeing a widget delivers events of its own, which may retire more controls.
  while (!RetiredControls().empty() || !RetiredEvents().empty()) {
    std::vector<Retired> controls;
    controls.swap(RetiredControls());
    std::vector<std::shared_ptr<ControlEvents>> events;
    events.swap(RetiredEvents());
    for (const Retired& r : controls) {
      if (!r.windowed)
        delete r.control;
      else if (r.widget)
        delete r.control;
    }
  }
  freeing = false;
}

QString Receiver(QObject* o) {
  const QString name = o->objectName();
  return name.isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : name;
}

// Reports the error being handled under `where`.
void ReportUntrapped(const QString& where) {
  const VbError err = ToVbError(std::current_exception());
  try {
    ReportError(err, where, 0);
  } catch (...) {
  }
}

}  // namespace

void HandlerFailed(const QString& who, const char* event) {
  ReportUntrapped(who + ":" + QString::fromLatin1(event));
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

Application::~Application() {
  FreeRetired();
}

// The last resort: the control layer traps what the program's handlers raise before
// it reaches Qt; what comes here was raised by code Qt called some other way.
bool Application::notify(QObject* receiver, QEvent* e) {
  ++g_depth;
  bool done = false;
  try {
    done = QApplication::notify(receiver, e);
  } catch (...) {
    ReportUntrapped(Receiver(receiver) + ":" + QString::number(int(e->type())));
  }
  if (--g_depth == 0) FreeRetired();
  return done;
}

bool DeliveringEvent() {
  return g_depth > 0;
}

void FreeAfterDelivery(Control* c) {
  QWidget* w = c->Widget();
  RetiredControls().push_back({c, w, w != nullptr});
}

void KeepAfterDelivery(std::shared_ptr<ControlEvents> events) {
  if (events) RetiredEvents().push_back(std::move(events));
}

}  // namespace vb
