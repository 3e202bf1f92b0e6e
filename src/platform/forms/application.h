#pragma once
// The application object of the program (and of the tests).
//
// Every event Qt delivers passes through Application::notify, which makes it the
// program's last line of defence: an error that a handler did not trap is reported
// through the error reporter (vb::ReportError) and the program goes on. It also knows
// when an event is being delivered: a control unloaded meanwhile (a menu command run
// from the control's own press) is freed only when the outermost delivery is done.

#include <QApplication>

#include <memory>

namespace vb {

class Control;
struct ControlEvents;

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  ~Application() override;
  bool notify(QObject* receiver, QEvent* e) override;
};

// True while Application::notify is delivering an event.
bool DeliveringEvent();
// Frees a retired control when the outermost delivery is done.
void FreeAfterDelivery(Control* c);
// Keeps the handlers a retired control had until then (one of them may be running).
void KeepAfterDelivery(std::shared_ptr<ControlEvents> events);

}  // namespace vb
