#include "order/frm_progress_ftp.h"

#include <QDateTime>
#include <QFileInfo>

#include "album/album_doc.h"
#include "album/album_file.h"
#include "album/album_state.h"
#include "app/text_table.h"
#include "app/web_requests.h"
#include "mainform/album_answers.h"
#include "order/order_rules.h"
#include "order/upload_plan.h"
#include "platform/forms/busy.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "platform/vb_error.h"
#include "wizard/frm_wizard.h"
#include "wizard/wizard.h"

namespace order {

namespace {

constexpr int kAttempts = 6;  // each file is tried up to six times

// A text of the order window's section, with its values filled in.
QString OrderText(const char* key, const QStringList& values = {}) {
  return GetFromINI(QStringLiteral("frmOrderInternet"), QString::fromLatin1(key), values);
}

// The captions of the file being sent and of the whole upload, with their percentages:
// the same pieces in every language.
QString FileCaption(const QString& file, int percent) {
  return "'" + file + "': " + QString::number(percent) + "%";
}
QString TotalCaption(int percent) {
  return Texts().frmProgressFTP_frmTotalProgress_Caption + ": " + QString::number(percent) + "%";
}

vb::FormRef<frmProgressFTP>& Ref() {
  static vb::FormRef<frmProgressFTP> r;
  return r;
}

// The album list's rows of the album show its order number, date and look.
void UpdateListRows(const OrderAlbum& a, const QString& number) {
  wizard::frmWizard& w = wizard::StartDialog();
  const QFileInfo fi(a.File());
  for (int i = 1; i <= w.LV1->ListCount(); ++i) {
    vb::ListItem& row = w.LV1->ListItems(i);
    if (row.Text() != a.albumName) continue;
    row.SubItems(2, number);
    if (fi.isFile()) row.SubItems(1, fi.lastModified().toString(QStringLiteral("yyyy-MM-dd  hh:mm:ss")));
    row.ForeColor(number.isEmpty() ? 0 : 0xC0C0C0);
    row.ToolTipText(number.isEmpty() ? Texts().frmWizard_LV1_ToolTip2 : Texts().frmWizard_LV1_ToolTip1);
  }
}

}  // namespace

frmProgressFTP* RunningUpload() {
  frmProgressFTP* f = Ref().IfLoaded();
  return f && f->Uploading ? f : nullptr;
}

frmProgressFTP::frmProgressFTP() : Form(QStringLiteral("frmProgressFTP")) {
  FixedDialog();
  CenterOnShow(true);
  Move(0, 0, 3255, 2415);
  vb::ContainerWidget* c = Client();
  lblProgress = new vb::Label("lblProgress", c);
  lblProgress->Move(240, 120, 2775, 255);
  lblProgress->Alignment(vb::vbRightJustify);
  frmProgress = new vb::Frame("frmProgress", c);
  frmProgress->Move(120, 360, 3015, 615);
  PB2 = new vb::ProgressBar("PB2", frmProgress);
  PB2->Move(120, 240, 2775, 255);
  frmTotalProgress = new vb::Frame("frmTotalProgress", c);
  frmTotalProgress->Move(120, 1080, 3015, 615);
  PB1 = new vb::ProgressBar("PB1", frmTotalProgress);
  PB1->Move(120, 240, 2775, 255);
  cmdCancel = new vb::CommandButton("cmdCancel", c);
  cmdCancel->Cancel(true);
  cmdCancel->Move(1080, 1920, 1095, 375);
  cmdCancel->Default(true);
  cmdCancel->Events().Click = [this](int) { cmdCancel_Click(); };
  // While it is shown no other window of the program takes input.
  setWindowModality(Qt::ApplicationModal);
}

void frmProgressFTP::Form_Load() {
  vb::Trap t("frmProgressFTP:Form_Load");
  const TextTable& tt = Texts();
  t(1, [&] { Icon(QStringLiteral("icon32.ico")); });
  t(2, [&] {
    Caption(tt.frmProgressFTP_Me_Caption);
    FitCaption();  // the title whole in the title bar, beside its icon and close box
    lblProgress->Caption(tt.frmProgressFTP_lblProgress_Caption);
    frmTotalProgress->Caption(TotalCaption(0));
    cmdCancel->Caption(tt.frmProgressFTP_cmdCancel_Caption);
  });
  UploadCancel = false;
}

void frmProgressFTP::cmdCancel_Click() {
  UploadCancel = true;
}

void frmProgressFTP::Form_QueryUnload(int& Cancel, int UnloadMode) {
  if (UnloadMode == vb::vbFormControlMenu && Uploading) {
    UploadCancel = true;
    Cancel = 1;
  }
}

void frmProgressFTP::StartFile() {
  frmProgress->Caption(FileCaption(UploadFile, 0));
  shownPercent_ = -1;
  stepPercent_ = -1;
}

bool frmProgressFTP::FileProgress(int percent) {
  stepPercent_ = std::min(percent + 1, 100);
  Pump();
  return !UploadCancel;
}

void frmProgressFTP::FileSent() {
  stepPercent_ = 100;
  ShowStep();
}

void frmProgressFTP::Pump() {
  if (sincePump_.isValid() && sincePump_.elapsed() < 50) return;
  // The bar and the caption are set only when events run, the one time they are seen.
  ShowStep();
  vb::DoEvents();
  sincePump_.start();
}

void frmProgressFTP::ShowStep() {
  if (stepPercent_ < 0 || stepPercent_ == shownPercent_) return;
  shownPercent_ = stepPercent_;
  PB2->Value(shownPercent_);
  frmProgress->Caption(FileCaption(UploadFile, shownPercent_));
}

namespace {

// How an upload ended, and the box that tells the user ("" for none).
struct UploadEnd {
  UploadOutcome outcome = UploadOutcome::Ordered;
  QString box{};
  int icon = vb::vbCritical;
};

// Sends the plan's folders and files over one login; Ordered when every file went.
// A file is tried up to six times; a cancel is not retried.
UploadEnd SendFiles(frmProgressFTP& w, const UploadPlan& plan, const vb::FtpOptions& ftp) {
  vb::Trap t("frmProgressFTP:FTPAlbum");
  // One login for the whole order; a transfer after a lost connection logs in again.
  vb::FtpSession session(OrderAccount(), ftp);
  auto progress = [&w](int percent) { return w.FileProgress(percent); };
  const vb::FtpResult folders = session.MakeFolders(plan.folders, progress);
  if (w.UploadCancel) return {UploadOutcome::Cancelled};
  if (!folders.ok) return {UploadOutcome::Failed, OrderText("Firewall")};
  t(9, [&] {
    w.PB1->Max(plan.total);
    w.PB1->Value(0);
  });
  const QString line = OrderText("FTPSend");
  int n = 0;
  for (const UploadStep& file : plan.files) {
    if (file.picture) {
      w.Pump();
      ++n;
      w.lblProgress->Caption(line + " " + QString::number(n) + "/" + QString::number(plan.total));
    }
    w.UploadFile = file.shown;
    vb::FtpResult r;
    for (int attempt = 0; attempt < kAttempts && !w.UploadCancel; ++attempt) {
      w.StartFile();
      r = session.Upload(file.local, file.remote, progress);
      if (r.ok || r.cancelled) break;
    }
    if (w.UploadCancel) return {UploadOutcome::Cancelled};
    if (!r.ok)
      return {UploadOutcome::Failed, OrderText("SendFailed", {file.shown}) + "\n" + OrderText("Firewall")};
    w.FileSent();
    if (!file.picture) continue;
    t(16, [&] {
      w.PB1->Value(std::min(n, plan.total));
      const int p = int(std::nearbyint(double(n) * 100.0 / plan.total));
      w.frmTotalProgress->Caption(TotalCaption(p));
    });
  }
  return {};
}

// The notification's reply judged: the order number stored in the album and its list
// row, or the reason there is none.
UploadEnd TakeReply(const OrderAlbum& a, const QByteArray& reply) {
  vb::Trap t("frmProgressFTP:FTPAlbum");
  // The texts of the two failures name the address to write to.
  auto withMail = [](const char* key) { return OrderText(key) + " " + Texts().AppMail + "."; };
  const OrderReply judged = JudgeOrderReply(reply);
  if (judged.kind == OrderReply::NotXml) {
    // The parse-error box says why; the album stays as it was.
    mainform::ReplyNotRead(QStringLiteral("frmProgressFTP:FTPAlbum"), reply, *judged.unread);
    return {UploadOutcome::Failed};
  }
  // A refusal without a reason still says what happened.
  if (judged.kind == OrderReply::Refused)
    return {UploadOutcome::Refused, judged.text.isEmpty() ? withMail("Refused") : judged.text};
  if (judged.kind != OrderReply::Number) return {UploadOutcome::Failed, withMail("CheckConn")};
  const QString number = judged.text;
  a.doc->root().setAttr(QStringLiteral("ORDER"), number);
  if (a.doc == &album::Album().oDOM) album::Album().OrderNumber = number;
  bool saved = false;
  t(17, [&] { saved = a.save && a.save(); });
  if (!saved) {
    if (a.doc == &album::Album().oDOM) album::DOMChanged();  // the next save keeps ORDER
    // The order stands at the print service: its number must not be lost.
    return {UploadOutcome::NotSaved, Labelled(Texts().frmWizard_LV1_ColumnHeader3, number)};
  }
  t(18, [&] { UpdateListRows(a, number); });
  t(19, [&] { DeleteUnusedPictures(a); });
  return {UploadOutcome::Ordered, OrderText("OK"), vb::vbInformation};
}

}  // namespace

UploadOutcome FTPAlbum(const OrderAlbum& a, const QString& sFirst, const QString& sLast, const QString& sMail,
                       const vb::FtpOptions& ftp) {
  UploadPlan plan =
      PlanUpload(a, {sFirst, sLast, sMail}, OrderStamp(QDateTime::currentDateTime()), FolderFiles(a));
  if (!plan.start) return UploadOutcome::NotStarted;
  plan.note.language = Texts().LanguageCode;
  plan.note.partner = Texts().PartnerCode;
  vb::Trap t("frmProgressFTP:FTPAlbum");
  Ref().Unload();
  frmProgressFTP& w = Ref().Get();
  vb::PumpInputWindow input(&w);
  w.Uploading = true;
  w.show();
  UploadEnd end = SendFiles(w, plan, ftp);
  // The notification follows the last file; its reply carries the order number.
  QByteArray reply;
  if (end.outcome == UploadOutcome::Ordered)
    t(12, [&] {
      const QString url = WebServiceURL(NotificationQuery(plan.note));
      if (!url.isEmpty()) reply = InetGetBytes(url);
    });
  w.Uploading = false;
  w.Unload();
  if (end.outcome == UploadOutcome::Ordered) end = TakeReply(a, reply);
  if (!end.box.isEmpty()) vb::prompts().MsgBox(end.box, end.icon, Texts().AppName);
  return end.outcome;
}

}  // namespace order
