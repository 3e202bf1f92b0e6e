#pragma once
// frmBorder: the border width and colour of one picture box, of the boxes of the
// current page or of every picture box of the album.

#include "decor/color_button.h"
#include "platform/forms/forms.h"

namespace decor {

class frmBorder : public vb::Form {
 public:
  // forAll: every box of the album; else the box of `slot` (with the check boxes for
  // the page's boxes or all boxes).
  frmBorder(bool forAll, int slot);
  vb::Frame* frmBrdr = nullptr;
  vb::ComboBox* cmbWidth = nullptr;
  ColorButton* cmdColor = nullptr;
  vb::CheckBox *chkAll = nullptr, *chkAllPage = nullptr;
  vb::CommandButton *cmdOK = nullptr, *cmdCancel = nullptr;

  void Form_Load() override;
  void cmdColor_Click();
  void chkAll_Click();
  void chkAllPage_Click();
  void cmdOK_Click();
  void cmdCancel_Click();

 private:
  bool forAll_;
  int slot_;
};

// Shows frmBorder modally.
void ShowBorder(bool forAll, int curPicIndex);

// Joins the element menus' decoration items to their dialogs: the border of the picture
// box and the colour of the fixed text last pressed.
void ConnectElementMenus();

}  // namespace decor
