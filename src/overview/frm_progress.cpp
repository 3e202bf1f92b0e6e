#include "overview/frm_progress.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>

#include "album/album_state.h"
#include "platform/fs_util.h"
#include "platform/program_folder.h"
#include "platform/vb_error.h"

namespace overview {
namespace {

int Px(int twips) {
  return twips / 15;
}

QPointer<frmProgress>& Instance() {
  static QPointer<frmProgress> w;
  return w;
}

}  // namespace

frmProgress::frmProgress()
    : QWidget(nullptr,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frmProgress"));
  setFixedSize(Px(3015), Px(870));
  lblProgress = new QLabel(this);
  lblProgress->setGeometry(Px(120), Px(120), Px(2775), Px(255));
  lblProgress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  PB1 = new QProgressBar(this);
  PB1->setGeometry(Px(120), Px(480), Px(2775), Px(255));
  PB1->setTextVisible(false);
  // Form_Load
  vb::Trap t(QStringLiteral("frmProgress:Form_Load"));
  t(1, [&] {
    const QString icon = vb::ProgramFile(QStringLiteral("icon32.ico"));
    if (!vb::FileExists(icon)) vb::Raise(vb::ErrFileNotFound);
    setWindowIcon(QIcon(icon));
  });
  t(2, [&] { setWindowTitle(album::IniText(QStringLiteral("frmProgress"), QStringLiteral("Me.Caption"))); });
  if (QScreen* sc = QGuiApplication::primaryScreen()) move(sc->geometry().center() - rect().center());
}

frmProgress& ProgressWindow() {
  if (!Instance()) Instance() = new frmProgress();
  return *Instance();
}

bool ProgressWindowLoaded() {
  return !Instance().isNull();
}

void UnloadProgressWindow() {
  delete Instance().data();
}

}  // namespace overview
