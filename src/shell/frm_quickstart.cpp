#include "shell/frm_quickstart.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>

#include "app/program_pictures.h"
#include "app/text_table.h"
#include "platform/forms/units.h"
#include "platform/program_folder.h"
#include "platform/vb_error.h"

namespace shell {

namespace {
vb::FormRef<frmQuickstart>& Ref() {
  static vb::FormRef<frmQuickstart> ref;
  return ref;
}
}  // namespace

frmQuickstart::frmQuickstart() : Form("frmQuickstart") {
  FixedDialog();
  CenterOnShow(true);
  Move(0, 0, 7140, 8310);
  WebBrowser1 = new QTextBrowser(Client());
  WebBrowser1->setObjectName("WebBrowser1");
  // A little larger than the window: its right and bottom edges lie outside.
  WebBrowser1->setGeometry(vb::TwipsToPixels(0, 0, 7455, 8415));
  WebBrowser1->setOpenLinks(true);
  WebBrowser1->setOpenExternalLinks(true);
}

void frmQuickstart::Form_Load() {
  vb::Trap t("frmQuickstart:Form_Load");
  t(2, [&] { LoadProgramIcon(*this); });
  t(3, [&] { Caption(Texts().frmQuickstart_Me_Caption); });
  t(4, [&] { WebBrowser1->setSource(QUrl::fromLocalFile(QuickstartPage(Texts().LanguageCode))); });
}

QString QuickstartPage(const QString& languageCode) {
  // A language code is a plain name; anything else is no folder of the guide.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z]{2,8}$"));
  const QString page = vb::ProgramFile("Quickstart/" + languageCode.toLower() + "/step1.html");
  if (plain.match(languageCode).hasMatch() && QFileInfo::exists(page)) return page;
  return vb::ProgramFile(QStringLiteral("Quickstart/en/step1.html"));
}

void frmQuickstart::Form_KeyDown(int& KeyCode, int) {
  // The guide has no buttons: Escape closes it as its close box does.
  if (KeyCode != vb::vbKeyEscape) return;
  KeyCode = 0;
  close();
}

frmQuickstart* QuickstartWindow() {
  return Ref().IfLoaded();
}

void ShowQuickstart() {
  Ref().Unload();
  Ref()->Show(vb::vbModal);
}

}  // namespace shell
