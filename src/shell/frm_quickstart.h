#pragma once
// frmQuickstart: the quick-start guide, local HTML pages of the program folder, one set
// for each interface language (Quickstart/<language>/step1.html ...).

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

// The guide's first page in the language of the language file ("fr"), the English
// one when the program folder has no guide in that language.
QString QuickstartPage(const QString& languageCode);

frmQuickstart* QuickstartWindow();
// Loads the window afresh and shows it modal; the first page again each time.
void ShowQuickstart();

}  // namespace shell
