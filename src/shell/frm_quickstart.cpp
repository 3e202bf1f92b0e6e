#include "shell/frm_quickstart.h"

#include <QFile>
#include <QIcon>
#include <QTextBrowser>
#include <QUrl>

#include "app/program_pictures.h"
#include "app/text_table.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "shell/frm_brenvix.h"
#include "shell/shell_state.h"

namespace shell {

namespace {
frmQuickstart* g_quick = nullptr;
}

frmQuickstart::frmQuickstart() {
  setObjectName("frmQuickstart");
  g_quick = this;
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  setFixedSize(7140 / 15, 8310 / 15);
  WebBrowser1 = new QTextBrowser(this);
  WebBrowser1->setObjectName("WebBrowser1");
  WebBrowser1->setGeometry(0, 0, 7455 / 15, 8415 / 15);
  WebBrowser1->setOpenLinks(true);
  WebBrowser1->setOpenExternalLinks(true);
}

frmQuickstart::~frmQuickstart() {
  if (g_quick == this) g_quick = nullptr;
}

void frmQuickstart::Form_Load() {
  vb::Trap t("frmQuickstart:Form_Load");
  t(2, [&] { LoadProgramIcon(*this); });
  t(3, [&] { setWindowTitle(Texts().frmQuickstart_Me_Caption); });
  t(4, [&] { WebBrowser1->setSource(QUrl::fromLocalFile(vb::ProgramFile("Quickstart/step1.html"))); });
}

frmQuickstart* QuickstartWindow() {
  return g_quick;
}

void ShowQuickstart() {
  frmQuickstart w;
  RegisterWindow(
      "frmQuickstart", [] { return g_quick != nullptr; },
      [] {
        if (g_quick) g_quick->reject();
      });
  w.Form_Load();
  vb::prompts().ShowModal(&w);
}

}  // namespace shell
