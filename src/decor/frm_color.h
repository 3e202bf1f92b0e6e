#pragma once
// frmColor: the colour of one fixed text of a calendar page.

#include "decor/color_button.h"
#include "platform/forms/forms.h"

namespace decor {

class frmColor : public vb::Form {
 public:
  explicit frmColor(int fixedTextSlot);
  vb::Frame* frmClr = nullptr;
  vb::Label* lblColor = nullptr;
  ColorButton* cmdColor = nullptr;
  vb::CommandButton *cmdOK = nullptr, *cmdCancel = nullptr;

  void Form_Load() override;
  void cmdColor_Click();
  void cmdOK_Click();
  void cmdCancel_Click();

 private:
  int slot_;
};

// Shows frmColor modally for the fixed text of `curFixTxtIndex`.
void ShowColor(int curFixTxtIndex);

}  // namespace decor
