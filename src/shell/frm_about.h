#pragma once
// frmAbout: the splash at start-up, whose first load is the program's start-up
// service (texts, update check, order-server probe, font list), and later the
// about box.

#include "platform/forms/form.h"

class QLabel;
class QTcpSocket;

namespace shell {

class frmAbout : public vb::Form {
 public:
  frmAbout();
  ~frmAbout() override;

  QLabel* imgLogo = nullptr;
  QLabel* lblInfo = nullptr;
  QLabel* lblVersion = nullptr;
  QTcpSocket* Winsock1 = nullptr;  // the order-server probe

  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Winsock1_DataArrival();

 private:
  void FitInfo();
  bool UpdateCheck();  // false when the program must end
  void Probe();
  void BuildFontList();
  QString probeHost_;
};

// The loaded window, or nullptr.
frmAbout* AboutWindow();
// Start-up: loads and shows the splash (its load runs the start-up service).
void ShowSplash();
void HideSplash();
// The Help menu's about box, modal.
void ShowAboutBox();
void UnloadAbout();

// The 70 fonts the program can offer, in their fixed order.
const QStringList& FontCandidateNames();

}  // namespace shell
