/*
 * Builds the two customer-details dialogs for ordering an album, one for upload and one for CD, on
 * a shared base class. The base constructor lays out an info frame, three labelled fields and
 * OK/Cancel. Form_Load then sets the title, the subclass captions and the fields filled from the
 * stored details. Each OK checks the fields with CheckFields, saves them and hands the album to
 * FTPAlbum or WriteCdOrder. ShowFor creates a dialog, shows it modally and unloads it if it is
 * still loaded afterwards.
 */
#include "order/frm_order.h"

#include <QFontMetrics>
#include <QPointer>

#include <algorithm>

#include "app/text_table.h"
#include "order/frm_progress_ftp.h"
#include "order/order_cd.h"
#include "order/order_rules.h"
#include "platform/forms/busy.h"
#include "platform/forms/title_bar.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"

namespace order {

OrderDialog::OrderDialog(const QString& name, double height, const OrderAlbum& album)
    : Form(name), album_(album) {
  FixedDialog();
  CenterOnShow(true);
  // The upload dialog passes 4095, so shift is 0; the CD dialog passes 4575, so shift is 480. The
  // frame then grows by 480, and the rows and buttons move down by 480.
  const double shift = height - 4095;  // the CD dialog's info frame is taller
  Move(0, 0, 4560, height);
  vb::ContainerWidget* c = Client();
  frmInfo = new vb::Frame("frmInfo", c);
  frmInfo->Move(240, 120, 4095, 1815 + shift);
  lblInfo = new vb::Label("lblInfo", frmInfo);
  // The label grows by only 460 when the dialog is taller, which leaves a margin inside the taller
  // frame.
  lblInfo->Move(120, 195, 3855, 1590 + (shift > 0 ? 460 : 0));
  lblInfo->Alignment(vb::vbCenter);
  lblInfo->WordWrap(true);
  auto row = [&](const char* label, const char* field, double top, vb::Label*& l, vb::TextBox*& t) {
    l = new vb::Label(label, c);
    l->Move(240, top, 1575, 255);
    t = new vb::TextBox(field, c);
    t->Move(1920, top, 2415, 285);
  };
  row("lblFirst", "txtFirst", 2280 + shift, lblFirst, txtFirst);
  row("lblLast", "txtLast", 2640 + shift, lblLast, txtLast);
  row("lblMail", "txtMail", 3000 + shift, lblMail, txtMail);
  cmdOK = new vb::CommandButton("cmdOK", c);
  cmdOK->Move(720, 3600 + shift, 1455, 375);
  cmdOK->Default(true);
  cmdCancel = new vb::CommandButton("cmdCancel", c);
  cmdCancel->Cancel(true);
  cmdCancel->Move(2400, 3600 + shift, 1455, 375);
  cmdOK->Events().Click = [this](int) { cmdOK_Click(); };
  cmdCancel->Events().Click = [this](int) { cmdCancel_Click(); };
  setTabOrder(txtFirst, txtLast);
  setTabOrder(txtLast, txtMail);
  setTabOrder(txtMail, cmdOK);
  setTabOrder(cmdOK, cmdCancel);
}

void OrderDialog::Form_Load() {
  vb::Trap t(Name() + ":Form_Load");
  t(1, [&] { Icon(QStringLiteral("icon32.ico")); });
  t(2, [&] {
    FitTitle(album_.albumName, GetFromINI(Name(), QStringLiteral("Me.Caption")));
    SetCaptions();
  });
  t(3, [&] {
    const CustomerDetails d = LoadCustomerDetails();
    txtFirst->Text(d.first);
    txtLast->Text(d.last);
    txtMail->Text(d.mail);
    // Typing replaces the prefilled first name.
    txtFirst->SetFocus();
    txtFirst->SelectAll();
  });
}

void OrderDialog::FitTitle(const QString& albumName, const QString& words) {
  constexpr int kMaxPixels = 600;  // about twice the dialog's own width
  auto title = [&](const QString& name) { return "'" + name + "' " + words; };
  QString name = albumName;
  // If the full title needs more than 600 px, the name is shortened to the room left by the quotes
  // and the words. For example, when the fixed parts take 200 px, the name is cut to 400 px with
  // an ellipsis.
  if (vb::TitleBarNeed(*this, title(name)) > kMaxPixels)
    name = QFontMetrics(vb::TitleBarFont(*this))
               .elidedText(name, Qt::ElideRight, kMaxPixels - vb::TitleBarNeed(*this, title({})));
  // The title's need, capped at 600 px, minus the current width. For example, a 500 px need and a
  // 300 px width give 200 px. The dialog then widens by 200 px in twips and each control moves
  // right by 100 px.
  const int extra = std::min(vb::TitleBarNeed(*this, title(name)), kMaxPixels) - width();
  if (extra > 0) {
    // Wider, with the controls kept in the middle.
    Move(Left(), Top(), Width() + extra * vb::TwipsPerPixelX, Height());
    for (vb::Control* c : std::initializer_list<vb::Control*>{frmInfo, lblFirst, txtFirst, lblLast, txtLast,
                                                              lblMail, txtMail, cmdOK, cmdCancel})
      c->Left(c->Left() + extra / 2 * vb::TwipsPerPixelX);
  }
  Caption(title(name));
}

bool OrderDialog::CheckFields(const CustomerDetails& d) {
  const QString section = Name();
  auto refuse = [&](const QString& sec, const char* key, vb::TextBox* field, bool select) {
    vb::prompts().MsgBox(GetFromINI(sec, QString::fromLatin1(key)), vb::vbInformation, Texts().AppName);
    field->SetFocus();
    if (select) field->SelectAll();
    return false;
  };
  // The fields are checked in order, and only the first failure gets a box. Only the invalid-mail
  // case selects the text, because the other three failures are empty fields.
  if (d.first.isEmpty()) return refuse(section, "CheckFirst", txtFirst, false);
  if (d.last.isEmpty()) return refuse(section, "CheckLast", txtLast, false);
  if (d.mail.isEmpty()) return refuse(section, "CheckMail", txtMail, false);
  // This text is read from the frmOrderInternet section for both dialogs.
  if (!IsValidEmail(d.mail)) return refuse(QStringLiteral("frmOrderInternet"), "InvalidMail", txtMail, true);
  return true;
}

void OrderDialog::cmdCancel_Click() {
  vb::Trap t(Name() + ":cmdCancel_Click");
  t(1, [&] { Unload(); });
}

void OrderDialog::SetFieldsEnabled(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{txtFirst, txtLast, txtMail, cmdOK, cmdCancel})
    w->setEnabled(on);
}

void OrderDialog::ShowBusy(bool busy) {
  vb::Trap t(Name() + (busy ? ":Busy" : ":NotBusy"));
  t(1, [&] { SetFieldsEnabled(!busy); });
}

frmOrderInternet::frmOrderInternet(const OrderAlbum& album)
    : OrderDialog(QStringLiteral("frmOrderInternet"), 4095, album) {}

void frmOrderInternet::SetCaptions() {
  const TextTable& tt = Texts();
  lblInfo->Caption(tt.frmOrderInternet_lblInfo_Caption);
  lblFirst->Caption(tt.frmOrderInternet_lblFirst_Caption);
  lblLast->Caption(tt.frmOrderInternet_lblLast_Caption);
  lblMail->Caption(tt.frmOrderInternet_lblMail_Caption);
  cmdOK->Caption(tt.frmOrderInternet_cmdOK_Caption);
  cmdCancel->Caption(tt.frmOrderInternet_cmdCancel_Caption);
}

void frmOrderInternet::cmdOK_Click() {
  vb::Trap t("frmOrderInternet:cmdOK_Click");
  // The members are set before the check, so they hold the typed text even when the check refuses
  // it.
  OrderFirst = txtFirst->Text();
  OrderLast = txtLast->Text();
  OrderMail = txtMail->Text();
  if (!CheckFields({OrderFirst, OrderLast, OrderMail})) return;
  // Busy until the order is done; the dialog is gone by then.
  vb::BusyScope busy;
  t(1, [&] { ShowBusy(true); });
  t(2, [&] { SaveCustomerDetails({OrderFirst, OrderLast, OrderMail}); });
  // The mail is lowercased only for the order. The details saved just above keep the case as
  // typed.
  const QString first = OrderFirst, last = OrderLast, mail = OrderMail.toLower();
  const OrderAlbum album = album_;  // the window goes before the upload
  t(3, [&] { Unload(); });
  t(4, [&] { FTPAlbum(album, first, last, mail); });
}

frmOrderCD::frmOrderCD(const OrderAlbum& album) : OrderDialog(QStringLiteral("frmOrderCD"), 4575, album) {}

void frmOrderCD::SetCaptions() {
  const TextTable& tt = Texts();
  lblInfo->Caption(tt.frmOrderCD_lblInfo_Caption);
  lblFirst->Caption(tt.frmOrderCD_lblFirst_Caption);
  lblLast->Caption(tt.frmOrderCD_lblLast_Caption);
  lblMail->Caption(tt.frmOrderCD_lblMail_Caption);
  cmdOK->Caption(tt.frmOrderCD_cmdOK_Caption);
  cmdCancel->Caption(tt.frmOrderCD_cmdCancel_Caption);
}

void frmOrderCD::cmdOK_Click() {
  vb::Trap t("frmOrderCD:cmdOK_Click");
  const CustomerDetails d{txtFirst->Text(), txtLast->Text(), txtMail->Text()};
  if (!CheckFields(d)) return;
  {
    // This scope closes before Unload, so the busy state ends while the dialog still exists.
    vb::BusyScope busy([this](bool on) { ShowBusy(on); });
    t(2, [&] { SaveCustomerDetails(d); });
    bool written = false;
    t(3, [&] { written = WriteCdOrder(album_, d); });
    // The dialog is hidden before the done box appears. When WriteCdOrder fails, it has already
    // shown its own failure box, so no second box appears here.
    t(10, [&] { Hide(); });
    if (written) t(11, [&] { ShowCdOrderDone(); });
  }
  t(12, [&] { Unload(); });
}

namespace {

template <class Dialog>
void ShowFor(const OrderAlbum& album) {
  // The QPointer becomes null if the dialog is deleted while it is shown modally. The later check
  // then skips Unload, and the Unloaded test prevents a second unload.
  QPointer<Dialog> f = new Dialog(album);
  f->Load();
  f->Show(vb::vbModal);
  if (f && !f->Unloaded()) f->Unload();
}

}  // namespace

void ShowOrderInternet(const OrderAlbum& album) {
  ShowFor<frmOrderInternet>(album);
}

void ShowOrderCD(const OrderAlbum& album) {
  ShowFor<frmOrderCD>(album);
}

}  // namespace order
