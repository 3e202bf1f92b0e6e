#pragma once
// frmPages: adds ten leaves to the open album or removes its last ten.

#include <vector>

#include "platform/forms/forms.h"

namespace wizard {

class frmPages : public vb::Form {
 public:
  frmPages();
  vb::Frame* frmChangePage = nullptr;
  std::vector<vb::OptionButton*> optChangePages;
  vb::CommandButton *cmdOK = nullptr, *cmdCancel = nullptr;
  void Form_Load() override;
  void cmdOK_Click();
  void cmdCancel_Click();
};

}  // namespace wizard
