// The application object of the tests that link the widgets, their windows' end, and
// the look at a message box (test_env.h).
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

#include "common/test_app.h"
#include "common/test_env.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/prompts.h"

namespace testenv {

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv) {
  return std::make_unique<vb::Application>(argc, argv);
}

// The loop asks for the active modal widget afresh on each pass, so nested dialogs unwind from the
// top, and only the first is reported.
void CloseLeftWindows(const char* name) {
  while (QWidget* w = QApplication::activePopupWidget()) w->close();
  for (int left = 0; QWidget* w = QApplication::activeModalWidget(); ++left) {
    if (left == 0) std::fprintf(stderr, "%s left a modal window open\n", name);
    // Rejecting a dialog ends its exec loop; dropping the modality and hiding the window keep it
    // from staying the active modal widget, which would make this loop run forever.
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    w->close();
    w->setWindowModality(Qt::NonModal);
    w->hide();
  }
}

void DestroyWindows() {
  vb::DestroyAllWindows();
}

// show() blocks inside the box's own event loop, so a 10 ms timer fires there and finds the box;
// seen keeps look from running twice. giveUp closes any modal window after five seconds, so a box
// the poll misses cannot hang the test.
bool LookAtMessageBox(const std::function<void()>& show, const std::function<void(QMessageBox&)>& look) {
  bool seen = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || seen) return;
    seen = true;
    look(*box);
    if (box->isVisible()) box->reject();
  });
  poll.start(10);
  QTimer giveUp;  // never wait for a person
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, [] {
    if (auto* w = QApplication::activeModalWidget()) w->close();
  });
  giveUp.start(5000);
  show();
  return seen;
}

void LookAtMessageBox(int style, const std::function<void(QMessageBox&)>& look) {
  if (!LookAtMessageBox(
          [&] { vb::QtPrompts().MsgBox(QStringLiteral("Test"), style, QStringLiteral("Title")); }, look))
    throw std::runtime_error("no message box was shown");
}

}  // namespace testenv
