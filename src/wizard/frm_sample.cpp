/*
 * Holds the three dialogs that offer a sample product at start-up. Each dialog picks its texts by
 * IsQuend and leaves through LeaveWindow, which stores Next, Back or Cancel in the shared state.
 * frmSample asks whether to make a sample. frmNewSample checks the sample's name, makes its folder
 * and sets its page type. frmNewSampleKal writes a calendar's start month and year into the shared
 * choices.
 */
#include "wizard/frm_sample.h"

#include "album/album_state.h"
#include "app/text_table.h"
#include "platform/vb_error.h"
#include "wizard/frm_new_steps.h"
#include "wizard/step_form.h"

namespace wizard {

namespace {

// Every button is 375 high; the width defaults to 1215.
vb::CommandButton* Button(vb::ContainerWidget* c, const char* name, double l, double t, bool isDefault,
                          double w = 1215) {
  auto* b = new vb::CommandButton(name, c);
  b->Move(l, t, w, 375);
  b->Default(isDefault);
  return b;
}

// A fixed-size dialog of the given size, centred when shown.
void Dialog(vb::Form* f, double w, double h) {
  f->FixedDialog();
  f->CenterOnShow(true);
  f->Move(0, 0, w, h);
}

}  // namespace

frmSample::frmSample() : Form(QStringLiteral("frmSample")) {
  Dialog(this, 4335, 3855);
  vb::ContainerWidget* c = Client();
  frmInfo = MakeFrame(c, "frmInfo", 120, 120, 4095, 2415);
  lblInfo = new vb::Label("lblInfo", frmInfo);
  lblInfo->Move(120, 240, 3855, 2055);
  lblInfo->Alignment(vb::vbCenter);
  lblInfo->WordWrap(true);
  // Wide enough for the whole answers ("Yes, make a sample") in the desktop font.
  cmdYes = Button(c, "cmdYes", 120, 2760, true, 1995);
  cmdNo = Button(c, "cmdNo", 2220, 2760, false, 1995);
  chkSample = new vb::CheckBox("chkSample", c);
  chkSample->Move(120, 3360, 4095, 375);
  cmdYes->Events().Click = [this](int) { cmdYes_Click(); };
  cmdNo->Events().Click = [this](int) { cmdNo_Click(); };
}

void frmSample::Form_Load() {
  vb::Trap t("frmSample:Form_Load");
  const TextTable& tt = Texts();
  // q selects the second set of texts for the partner code "quend" and the first set for any other
  // partner.
  const bool q = IsQuend();
  t(1, [&] { Icon(QStringLiteral("icon32.ico")); });
  t(2, [&] {
    Caption(q ? tt.frmSample_Me_Caption2 : tt.frmSample_Me_Caption1);
    lblInfo->Caption(q ? tt.frmSample_lblInfo_Caption2 : tt.frmSample_lblInfo_Caption1);
    cmdYes->ToolTipText(q ? tt.frmSample_cmdYes_ToolTipText2 : tt.frmSample_cmdYes_ToolTipText1);
    cmdNo->ToolTipText(q ? tt.frmSample_cmdNo_ToolTipText2 : tt.frmSample_cmdNo_ToolTipText1);
    cmdYes->Caption(tt.frmSample_cmdYes_Caption);
    cmdNo->Caption(tt.frmSample_cmdNo_Caption);
    chkSample->Caption(tt.frmSample_chkSample_Caption);
  });
}

void frmSample::cmdYes_Click() {
  vb::Trap t("frmSample:cmdYes_Click");
  // Accepting unloads the window with Next.
  t(1, [&] { LeaveWindow(this, StepExit::Next, true); });
}

void frmSample::cmdNo_Click() {
  vb::Trap t("frmSample:cmdNo_Click");
  t(1, [&] {
    // A ticked box stores "1" under KAL for the quend partner, or under VB otherwise, before the
    // window closes with Back. An unticked box stores nothing.
    if (chkSample->Value() == vb::vbChecked)
      album::SaveSettingsValue(IsQuend() ? QStringLiteral("KAL") : QStringLiteral("VB"), QStringLiteral("1"));
  });
  t(2, [&] { LeaveWindow(this, StepExit::Back, true); });
}

frmNewSample::frmNewSample() : Form(QStringLiteral("frmNewSample")) {
  Dialog(this, 3735, 1335);
  vb::ContainerWidget* c = Client();
  lblName = new vb::Label("lblName", c);
  lblName->Move(120, 120, 3495, 255);
  txtName = new vb::TextBox("txtName", c);
  txtName->Move(120, 360, 3495, 285);
  cmdOK = Button(c, "cmdOK", 600, 840, true);
  cmdCancel = Button(c, "cmdCancel", 1920, 840, false);
  cmdCancel->Cancel(true);
  cmdOK->Events().Click = [this](int) { cmdOK_Click(); };
  cmdCancel->Events().Click = [this](int) { cmdCancel_Click(); };
}

void frmNewSample::Form_Load() {
  vb::Trap t("frmNewSample:Form_Load");
  const TextTable& tt = Texts();
  const bool q = IsQuend();
  t(1, [&] { Icon(QStringLiteral("icon32.ico")); });
  t(2, [&] {
    Caption(q ? tt.frmNewSample_Me_Caption2 : tt.frmNewSample_Me_Caption1);
    lblName->Caption(q ? tt.frmNewSample_lblName_Caption2 : tt.frmNewSample_lblName_Caption1);
    txtName->ToolTipText(q ? tt.frmNewSample_txtName_ToolTipText2 : tt.frmNewSample_txtName_ToolTipText1);
    cmdOK->Caption(tt.frmNewSample_cmdOK_Caption);
    cmdCancel->Caption(tt.frmNewSample_cmdCancel_Caption);
  });
  // The proposed name, selected as a whole so that typing replaces it.
  t(3, [&] { txtName->Text(q ? tt.modGlobal_sSampleKal : tt.modGlobal_sSample); });
}

// Runs on each activation rather than once in Form_Load, so the name field has the focus and its
// whole text selected whenever the window comes to the front.
void frmNewSample::Form_Activate() {
  txtName->SetFocus();
  txtName->SelectAll();
}

void frmNewSample::cmdOK_Click() {
  vb::Trap t("frmNewSample:cmdOK_Click");
  bool ok = false;
  // TakeNewAlbumName checks the name and makes the album folder; ok stays false unless it reports
  // success.
  t(1, [&] { ok = TakeNewAlbumName(txtName); });
  // When the name is refused, the window stays open for another try and PageType is left as it
  // was.
  if (!ok) return;
  // The sample's page type is KALP for the quend partner and SAMPLE for any other.
  State().choices.PageType = IsQuend() ? QStringLiteral("KALP") : QStringLiteral("SAMPLE");
  t(3, [&] { LeaveWindow(this, StepExit::Next, true); });
}

void frmNewSample::cmdCancel_Click() {
  vb::Trap t("frmNewSample:cmdCancel_Click");
  // Cancel unloads the window and records Cancel without touching the choices.
  t(1, [&] { LeaveWindow(this, StepExit::Cancel, true); });
}

frmNewSampleKal::frmNewSampleKal() : Form(QStringLiteral("frmNewSampleKal")) {
  Dialog(this, 3735, 1815);
  vb::ContainerWidget* c = Client();
  lblBegin = new vb::Label("lblBegin", c);
  lblBegin->Move(120, 120, 3495, 255);
  cmbMonth = new vb::ComboBox("cmbMonth", c);
  cmbMonth->Move(120, 480, 2295, 315);
  cmbYear = new vb::ComboBox("cmbYear", c);
  cmbYear->Move(2520, 480, 1095, 315);
  cmdOK = Button(c, "cmdOK", 600, 1200, true);
  cmdCancel = Button(c, "cmdCancel", 1920, 1200, false);
  cmdCancel->Cancel(true);
  cmdOK->Events().Click = [this](int) { cmdOK_Click(); };
  cmdCancel->Events().Click = [this](int) { cmdCancel_Click(); };
}

void frmNewSampleKal::Form_Load() {
  vb::Trap t("frmNewSampleKal:Form_Load");
  const TextTable& tt = Texts();
  t(1, [&] { Icon(QStringLiteral("icon32.ico")); });
  t(2, [&] {
    Caption(tt.frmNewSampleKal_Me_Caption);
    lblBegin->Caption(tt.frmNewSampleKal_lblBegin_Caption);
    cmdOK->Caption(tt.frmNewSampleKal_cmdOK_Caption);
    cmdCancel->Caption(tt.frmNewSampleKal_cmdCancel_Caption);
  });
  // The lists are filled on each load, so they start from the current month and year.
  t(3, [&] { FillMonthAndYear(cmbMonth, cmbYear); });
}

void frmNewSampleKal::cmdOK_Click() {
  vb::Trap t("frmNewSampleKal:cmdOK_Click");
  // The start month and year go into the shared choices before the window closes with Next; Cancel
  // writes nothing.
  t(1, [&] { TakeMonthAndYear(cmbMonth, cmbYear, State().choices); });
  t(3, [&] { LeaveWindow(this, StepExit::Next, true); });
}

void frmNewSampleKal::cmdCancel_Click() {
  vb::Trap t("frmNewSampleKal:cmdCancel_Click");
  t(1, [&] { LeaveWindow(this, StepExit::Cancel, true); });
}

}  // namespace wizard
