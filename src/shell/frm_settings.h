#pragma once
// frmSettings: the preferences dialog (albums folder, grid, print resolution, JPEG
// quality, thumbnail order). It edits copies and stores them only on OK.

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace shell {

class frmSettings : public vb::Form {
 public:
  frmSettings();

  QTabBar* TabStrip1 = nullptr;
  QFrame* frm[6] = {};  // frm[1] .. frm[5]
  QLabel* lblMyAlbums = nullptr;
  QPushButton* cmdBrowse = nullptr;
  QLineEdit* txtMyAlbums = nullptr;
  QCheckBox* chkSnap2Grid = nullptr;
  QLabel* lblGridSize = nullptr;
  QComboBox* cmbGridSize = nullptr;
  QLabel* lblDPI = nullptr;
  QComboBox* cmbDPI = nullptr;
  QLabel* lblJPG = nullptr;
  QComboBox* cmbJPG = nullptr;
  QLabel* lblSort = nullptr;
  QComboBox* cmbSort = nullptr;
  vb::CommandButton* cmdOK = nullptr;
  vb::CommandButton* cmdCancel = nullptr;

  void Form_Load() override;
  void TabStrip1_Click();
  void chkSnap2Grid_Click();
  void cmdBrowse_Click();
  void cmdOK_Click();
  void cmdCancel_Click();
};

frmSettings* SettingsWindow();
// The settings command: loads the dialog afresh and shows it modal.
void ShowSettingsDialog();

}  // namespace shell
