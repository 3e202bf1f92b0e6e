#pragma once
// frmWizard: the start dialog with the albums of the albums folder.

#include <memory>
#include <vector>

#include "platform/forms/forms.h"

namespace wizard {

// The listed album's name of a row key ("key_" + name).
QString AlbumOfRowKey(const QString& key);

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
  // Pop-up menus of the list: one selected row (order, delete), several (join, delete).
  std::unique_ptr<vb::Menu> mnuPopupLV, mnuPopupLV2;

  void Form_Load() override;
  void RefreshList();
  // While a command on the list runs (true): options, list and buttons disabled.
  void ShowBusy(bool busy);
  void cmdOK_Click();
  void cmdCancel_Click();
  void LV1_Click();
  void LV1_DblClick();
  void LV1_ColumnClick(int ColumnIndex);
  void LV1_MouseUp(int Button);
  // The album names of the selected rows, in list order (from each row's own key).
  QStringList SelectedAlbums() const;

 private:
  // Leaves the dialog to open or make an album, after asking to save a changed one.
  void Go(int option, const QString& album);
  void SortBy(int column);
};

}  // namespace wizard
