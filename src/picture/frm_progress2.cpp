#include "picture/frm_progress2.h"

#include <QLabel>
#include <QProgressBar>

#include "app/program_pictures.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "platform/forms/units.h"
#include "platform/vb_error.h"

namespace picture {

namespace {
vb::FormRef<frmProgress2>& Ref() {
  static vb::FormRef<frmProgress2> ref;
  return ref;
}
}  // namespace

frmProgress2::frmProgress2() : Form("frmProgress2") {
  // Fixed single border, no minimise or maximise button, not in the task bar.
  FixedDialog();
  CenterOnShow(true);
  Move(0, 0, 3015, 1455);
  vb::ContainerWidget* c = Client();
  lblProgress = new QLabel(c);
  lblProgress->setObjectName("lblProgress");
  lblProgress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblProgress->setGeometry(vb::TwipsToPixels(120, 120, 2775, 255));
  PB1 = new QProgressBar(c);
  PB1->setObjectName("PB1");
  PB1->setMinimum(0);
  PB1->setTextVisible(false);
  PB1->setGeometry(vb::TwipsToPixels(120, 480, 2775, 255));
  cmdCancel = new vb::CommandButton("cmdCancel", c);
  cmdCancel->Move(960, 960, 1095, 375);
  cmdCancel->Default(true);
  cmdCancel->Events().Click = [this](int) { cmdCancel_Click(); };
}

void frmProgress2::Form_Load() {
  vb::Trap t("frmProgress2:Form_Load");
  t(1, [&] { LoadProgramIcon(*this); });
  t(2, [&] { Caption(Texts().frmProgress2_Me_Caption); });
  t(3, [&] { lblProgress->setText(Texts().frmProgress2_lblProgress_Caption); });
  t(4, [&] { cmdCancel->Caption(Texts().frmProgress2_cmdCancel_Caption); });
}

void frmProgress2::cmdCancel_Click() {
  vb::Trap t("frmProgress2:cmdCancel_Click");
  const UpCalls& r = Up();
  t(1, [&] { CallUp(r.CancelIkThumb1); });
  t(2, [&] {
    if (r.BackgroundLoaded && r.BackgroundLoaded()) CallUp(r.CancelIkThumb2);
  });
}

void ShowThumbProgress(int maximum) {
  frmProgress2& w = Progress2();
  w.PB1->setMaximum(maximum);
  w.PB1->setValue(0);
  w.Show();
}

void HideThumbProgress() {
  if (Progress2Loaded()) Progress2().Hide();
}

frmProgress2& Progress2() {
  return *Ref();
}

bool Progress2Loaded() {
  return Ref().IsLoaded();
}

void UnloadProgress2() {
  Ref().Unload();
}

}  // namespace picture
