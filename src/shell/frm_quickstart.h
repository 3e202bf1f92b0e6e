#pragma once
// frmQuickstart: the quick-start guide, local HTML pages of the program folder.

#include "platform/forms/form.h"

class QTextBrowser;

namespace shell {

class frmQuickstart : public vb::Form {
 public:
  frmQuickstart();
  QTextBrowser* WebBrowser1 = nullptr;
  void Form_Load() override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
};

frmQuickstart* QuickstartWindow();
// Loads the window afresh and shows it modal; the first page again each time.
void ShowQuickstart();

}  // namespace shell
