/*
 * Holds the batch fill's progress window and the free functions the batch driver calls to show it,
 * step it and hide it. The window is one shared instance, kept in a function-local FormRef and
 * reached only through ProgressBatch(). The progress bar sits inside its own frame, which the base
 * layout does not create. Batch() keeps the flags that the window's Cancel button sets.
 */
#include "picture/frm_progress_batch.h"

#include <QLabel>
#include <QProgressBar>

#include "app/text_table.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/units.h"
#include "platform/vb_error.h"

namespace picture {

namespace {
// A function-local static, so the reference exists from the first call, whichever function makes
// that call.
vb::FormRef<frmProgressBatch>& Ref() {
  static vb::FormRef<frmProgressBatch> ref;
  return ref;
}
}  // namespace

BatchFlags& Batch() {
  static BatchFlags flags;
  return flags;
}

frmProgressBatch::frmProgressBatch()
    : ProgressWindow("frmProgressBatch", {3255, 1680, 240, 120, 0, 0, 1080, 1200}) {
  // Shown in the task bar: a window of its own, without an owner.
  setParent(nullptr, windowFlags());
  // Only this window has the frame, so it is made here rather than in ProgressWindow.
  frmTotalProgress = new vb::Frame("frmTotalProgress", Client());
  frmTotalProgress->Move(120, 360, 3015, 615);
  frmTotalProgress->Visible(true);
  // The bar moves into the frame and takes its place there, in the frame's own coordinates, so the
  // base layout's bar position of 0, 0 no longer counts.
  PB1->setParent(frmTotalProgress);
  PB1->setGeometry(vb::TwipsToPixels(120, 240, 2775, 255));
  PB1->setVisible(true);
  cmdCancel->Events().Click = [this](int) { cmdCancel_Click(); };
}

void frmProgressBatch::Form_Load() {
  const TextTable& x = Texts();
  // The frame caption is the one extra step, so a failure in it is reported as step 4 and the
  // button text as step 5.
  LoadTexts(x.frmProgressBatch_Me_Caption, x.frmProgressBatch_lblProgress_Caption,
            x.frmProgressBatch_cmdCancel_Caption,
            {[this] { frmTotalProgress->Caption(Texts().frmProgressBatch_frmTotalProgress_Caption); }});
}

void frmProgressBatch::cmdCancel_Click() {
  vb::Trap t("frmProgressBatch:cmdCancel_Click");
  t(1, [] { Batch().BatchCancel = true; });
}

void ShowBatchProgress(int maximum) {
  frmProgressBatch& w = ProgressBatch();
  w.PB1->setMaximum(maximum);
  w.PB1->setValue(0);
  w.Show();
}

void BatchProgressStep(const QString& batchText, int k) {
  frmProgressBatch& w = ProgressBatch();
  const int maximum = w.PB1->maximum();
  w.lblProgress->setText(batchText + QLatin1Char(' ') + QString::number(k) + QLatin1Char('/') +
                         QString::number(maximum));
  if (k - 1 <= maximum) w.PB1->setValue(k - 1);
  // repaint() paints at once instead of queuing the way update() does, so the label and the bar
  // change before the next picture is filled.
  w.repaint();
}

void HideBatchProgress() {
  // The loaded check keeps a hide call from creating a window that was never shown.
  if (ProgressBatchLoaded()) ProgressBatch().Hide();
}

frmProgressBatch& ProgressBatch() {
  return *Ref();
}

bool ProgressBatchLoaded() {
  return Ref().IsLoaded();
}

void UnloadProgressBatch() {
  Ref().Unload();
}

}  // namespace picture
