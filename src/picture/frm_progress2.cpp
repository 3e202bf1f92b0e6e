#include "picture/frm_progress2.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

#include "app/program_pictures.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "platform/program_folder.h"
#include "platform/vb_error.h"

namespace picture {

namespace {
std::unique_ptr<frmProgress2> g_window;
constexpr double kTwipsPerPixel = 15.0;
int Px(double twips) {
  return int(std::nearbyint(twips / kTwipsPerPixel));
}
}  // namespace

frmProgress2::frmProgress2() {
  setObjectName("frmProgress2");
  // Fixed single border, no minimise or maximise button, not in the task bar.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(Px(3015), Px(1455));
  // While the thumbnails load, only this window takes input (its Cancel).
  setWindowModality(Qt::ApplicationModal);
  lblProgress = new QLabel(this);
  lblProgress->setObjectName("lblProgress");
  lblProgress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblProgress->setGeometry(Px(120), Px(120), Px(2775), Px(255));
  PB1 = new QProgressBar(this);
  PB1->setObjectName("PB1");
  PB1->setMinimum(0);
  PB1->setTextVisible(false);
  PB1->setGeometry(Px(120), Px(480), Px(2775), Px(255));
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName("cmdCancel");
  cmdCancel->setGeometry(Px(960), Px(960), Px(1095), Px(375));
  cmdCancel->setDefault(true);
  cmdCancel->setAutoDefault(true);
  QObject::connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  Form_Load();
}

void frmProgress2::Form_Load() {
  vb::Trap t("frmProgress2:Form_Load");
  t(1, [&] { LoadProgramIcon(*this); });
  t(2, [&] { setWindowTitle(Texts().frmProgress2_Me_Caption); });
  t(3, [&] { lblProgress->setText(Texts().frmProgress2_lblProgress_Caption); });
  t(4, [&] { cmdCancel->setText(Texts().frmProgress2_cmdCancel_Caption); });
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
  w.show();
  w.raise();
}

void HideThumbProgress() {
  if (Progress2Loaded()) Progress2().hide();
}

frmProgress2& Progress2() {
  if (!g_window) {
    g_window = std::make_unique<frmProgress2>();
    // A window still loaded when the application object goes is left to the end of
    // the process: it cannot be destroyed without the application.
    QObject::connect(qApp, &QObject::destroyed, [] { (void)g_window.release(); });
  }
  return *g_window;
}

bool Progress2Loaded() {
  return bool(g_window);
}

void UnloadProgress2() {
  g_window.reset();
}

}  // namespace picture
