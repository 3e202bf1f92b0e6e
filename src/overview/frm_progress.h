#pragma once
// frmProgress: the small window that counts the pages while the overview is built.

#include <QWidget>

class QLabel;
class QProgressBar;

namespace overview {

class frmProgress : public QWidget {
 public:
  frmProgress();
  QLabel* lblProgress;
  QProgressBar* PB1;
};

// The window, loaded on first use (it stays loaded, hidden, between builds).
frmProgress& ProgressWindow();
bool ProgressWindowLoaded();
void UnloadProgressWindow();

}  // namespace overview
