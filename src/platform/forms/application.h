#pragma once
// The application object of the program (and of the tests).
//
// Every event Qt delivers passes through Application::notify. An error that one of
// the program's handlers did not trap is stopped where the control layer runs the
// handler (vb::RunHandler, platform/forms/control.h), before it reaches Qt's frames;
// notify is the last resort for anything else: either way the error is reported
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
