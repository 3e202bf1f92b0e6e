#pragma once
// frmWizard: the start dialog with the albums of the albums folder.

#include <vector>

#include "platform/forms/forms.h"

namespace wizard {

class frmWizard : public vb::Form {
 public:
  frmWizard();
  vb::Frame* frmWizardFrame = nullptr;  // the frame named like the window
  std::vector<vb::OptionButton*> optWizard;
  vb::ListView* LV1 = nullptr;
  vb::Frame* frmInfo = nullptr;
  vb::Label* lblInfo = nullptr;
  vb::CommandButton* cmdOK = nullptr;
  vb::CommandButton* cmdCancel = nullptr;

  void Form_Load() override;
  void RefreshList();
  // While a command on the list runs: hourglass, options, list and buttons disabled.
  void Busy();
  void NotBusy();
  void cmdOK_Click();
  void cmdCancel_Click();
  void LV1_Click();
  void LV1_DblClick();
  void LV1_ColumnClick(int ColumnIndex);

 private:
  // Leaves the dialog to open or make an album, after asking to save a changed one.
  void Go(int option, const QString& album);
  void SortBy(int column);
};

}  // namespace wizard
