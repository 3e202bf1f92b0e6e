/*
 * Builds the shared progress-window layout: a label, a bar and a Cancel button in the client area,
 * placed from Layout values in twips. Subclasses call the constructor, add their own controls, and
 * then call LoadTexts from their Form_Load so each text step is reported under its own number.
 * Form_QueryUnload turns the close box into a hide.
 */
#include "picture/progress_window.h"

#include <QLabel>
#include <QProgressBar>

#include "app/program_pictures.h"
#include "platform/forms/units.h"
#include "platform/vb_error.h"

namespace picture {

ProgressWindow::ProgressWindow(const QString& name, const Layout& layout) : Form(name) {
  // Fixed single border, no minimise or maximise button.
  FixedDialog();
  CenterOnShow(true);
  Move(0, 0, layout.width, layout.height);
  vb::ContainerWidget* c = Client();
  lblProgress = new QLabel(c);
  lblProgress->setObjectName("lblProgress");
  lblProgress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblProgress->setGeometry(vb::TwipsToPixels(layout.labelLeft, layout.labelTop, 2775, 255));
  PB1 = new QProgressBar(c);
  PB1->setObjectName("PB1");
  // Only the minimum is fixed here; the driver sets the maximum for each run.
  PB1->setMinimum(0);
  PB1->setTextVisible(false);
  PB1->setGeometry(vb::TwipsToPixels(layout.barLeft, layout.barTop, 2775, 255));
  cmdCancel = new vb::CommandButton("cmdCancel", c);
  cmdCancel->Cancel(true);
  cmdCancel->Move(layout.cancelLeft, layout.cancelTop, 1095, 375);
  // Set both as the cancel button and as the default button.
  cmdCancel->Default(true);
}

void ProgressWindow::LoadTexts(const QString& caption, const QString& label, const QString& cancel,
                               const std::vector<std::function<void()>>& more) {
  vb::Trap t(Name() + QStringLiteral(":Form_Load"));
  t(1, [&] { LoadProgramIcon(*this); });
  t(2, [&] {
    Caption(caption);
    FitCaption();  // the title whole in the title bar, beside its icon and close box
  });
  t(3, [&] { lblProgress->setText(label); });
  // The extra steps are numbered from 4 upward, and the button text takes the next number. With
  // one extra step, the button text is step 5.
  int line = 4;
  for (const auto& step : more) t(line++, step);
  t(line, [&] { cmdCancel->Caption(cancel); });
}

void ProgressWindow::Form_QueryUnload(int& Cancel, int UnloadMode) {
  // Only a close from the control menu is intercepted; any other unload mode proceeds.
  if (UnloadMode != vb::vbFormControlMenu) return;
  // Cancelling the unload keeps the window, and the state the driver reads from it, alive.
  Cancel = 1;
  Hide();
}

}  // namespace picture
