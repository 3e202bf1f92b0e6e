#pragma once
// frmPages: adds ten leaves to the open album or removes its last ten.

#include <vector>

#include "platform/forms/forms.h"
#include "wizard/wizard.h"

namespace wizard {

class frmPages : public vb::Form {
 public:
  frmPages();
  vb::Frame* frmChangePage = nullptr;
  std::vector<vb::OptionButton*> optChangePages;
  vb::CommandButton *cmdOK = nullptr, *cmdCancel = nullptr;
  // Where OK tells what it did to the document; the main window shows it.
  PagesChange* change = nullptr;
  void Form_Load() override;
  void cmdOK_Click();
  void cmdCancel_Click();
};

}  // namespace wizard
