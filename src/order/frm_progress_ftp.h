#pragma once
// frmProgressFTP: sends an album to the order server and registers the order.

#include <QElapsedTimer>

#include "order/order_state.h"
#include "platform/forms/forms.h"
#include "platform/ftp_client.h"

namespace order {

enum class UploadOutcome {
  NotStarted,  // a detail was empty: nothing happened
  Ordered,     // the order number is in the album file
  Failed,      // a transfer failed for good, or no usable reply: reported, nothing stored
  Refused,     // the service answered "ERR" with its message
  Cancelled,   // stopped by the user: nothing notified, nothing reported
  NotSaved,    // ordered, but the album file could not be saved: the number was shown
};

class frmProgressFTP : public vb::Form {
 public:
  frmProgressFTP();
  vb::Label* lblProgress = nullptr;
  vb::Frame* frmProgress = nullptr;
  vb::ProgressBar* PB2 = nullptr;
  vb::Frame* frmTotalProgress = nullptr;
  vb::ProgressBar* PB1 = nullptr;
  vb::CommandButton* cmdCancel = nullptr;
  bool UploadCancel = false;
  QString UploadFile;
  bool Uploading = false;

  void Form_Load() override;
  void cmdCancel_Click();
  // The close box asks to cancel a running upload; the window closes when it stopped.
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  // Shows the file named by UploadFile at 0%, before its transfer starts.
  void StartFile();
  // The progress of the file being sent, shown with the next events when its
  // percentage changed; false when the user cancelled.
  bool FileProgress(int percent);
  // The file is sent: it shows 100% at once, however few progress steps came and were shown.
  void FileSent();
  // Lets events run, at most every 50 ms: often enough for Cancel and painting, rarely
  // enough to cost the upload nothing.
  void Pump();

 private:
  // Sets the bar and the caption to the transfer's last step when it is not shown yet.
  void ShowStep();
  int shownPercent_ = -1;  // of the file being sent, -1 before its first step
  int stepPercent_ = -1;   // of the transfer's last step, shown with the next events
  QElapsedTimer sincePump_;
};

// The whole order by upload of `album`; returns when its messages are over. `ftp`
// holds the transfers' time limits.
UploadOutcome FTPAlbum(const OrderAlbum& album, const QString& sFirst, const QString& sLast,
                       const QString& sMail, const vb::FtpOptions& ftp = {});

// The progress window while an upload runs, else nullptr (tests).
frmProgressFTP* RunningUpload();

}  // namespace order
