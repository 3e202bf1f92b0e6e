#pragma once
// frmQuickstart: the quick-start guide, local HTML pages of the program folder.

#include <QDialog>

class QTextBrowser;

namespace shell {

class frmQuickstart : public QDialog {
 public:
  frmQuickstart();
  ~frmQuickstart() override;
  QTextBrowser* WebBrowser1 = nullptr;
  void Form_Load();
};

frmQuickstart* QuickstartWindow();
// Loads the window afresh and shows it modal; the first page again each time.
void ShowQuickstart();

}  // namespace shell
