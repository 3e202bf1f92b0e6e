/*
 * Defines the progress window, a single instance kept in a static FormRef, with a label and a bar
 * laid out in twips and converted to pixels. The three functions below get, test and unload that
 * one instance.
 */
#include "overview/frm_progress.h"

#include <QIcon>
#include <QLabel>
#include <QProgressBar>

#include "album/album_state.h"
#include "platform/forms/units.h"
#include "platform/fs_util.h"
#include "platform/program_folder.h"
#include "platform/vb_error.h"

namespace overview {
namespace {

vb::FormRef<frmProgress>& Ref() {
  // One FormRef for the program's life, made on the first call.
  static vb::FormRef<frmProgress> ref;
  return ref;
}

}  // namespace

frmProgress::frmProgress() : Form(QStringLiteral("frmProgress")) {
  // Fixed border without a close box; the builder shows and hides it.
  FixedDialog();
  ControlBox(false);
  CenterOnShow(true);
  // The window is 3015 by 870 twips. Both controls start 120 twips in and span 2775, the label at
  // top 120 and the bar at 480.
  Move(0, 0, 3015, 870);
  vb::ContainerWidget* c = Client();
  lblProgress = new QLabel(c);
  lblProgress->setGeometry(vb::TwipsToPixels(120, 120, 2775, 255));
  lblProgress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  PB1 = new QProgressBar(c);
  PB1->setGeometry(vb::TwipsToPixels(120, 480, 2775, 255));
  PB1->setTextVisible(false);
}

void frmProgress::Form_Load() {
  vb::Trap t(QStringLiteral("frmProgress:Form_Load"));
  // Each step runs under the trap with its own number; a missing icon file raises ErrFileNotFound
  // inside step 1.
  t(1, [&] {
    const QString icon = vb::ProgramFile(QStringLiteral("icon32.ico"));
    if (!vb::FileExists(icon)) vb::Raise(vb::ErrFileNotFound);
    setWindowIcon(QIcon(icon));
  });
  t(2, [&] { Caption(album::IniText(QStringLiteral("frmProgress"), QStringLiteral("Me.Caption"))); });
}

frmProgress& ProgressWindow() {
  // Every caller gets the same instance through the shared FormRef.
  return *Ref();
}

bool ProgressWindowLoaded() {
  return Ref().IsLoaded();
}

void UnloadProgressWindow() {
  Ref().Unload();
}

}  // namespace overview
