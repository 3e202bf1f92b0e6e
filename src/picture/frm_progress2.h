#pragma once
// frmProgress2: the small progress window shown while a folder's thumbnails are
// made. Its Cancel button asks the thumbnail lists to stop.

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace picture {

class frmProgress2 : public QDialog {
 public:
  frmProgress2();

  QProgressBar* PB1;
  QLabel* lblProgress;
  QPushButton* cmdCancel;

  void Form_Load();
  void cmdCancel_Click();
};

// The cancel requests the Cancel button makes: the main window's thumbnail list and,
// while the background dialog is loaded, its list. Unset requests are skipped.
struct ThumbCancelRequests {
  std::function<void()> IkThumb1;
  std::function<bool()> BackgroundLoaded;
  std::function<void()> IkThumb2;
};
ThumbCancelRequests& CancelRequests();

// The window, created (and loaded) on first use; it stays loaded until unloaded.
frmProgress2& Progress2();
bool Progress2Loaded();
void UnloadProgress2();

}  // namespace picture
