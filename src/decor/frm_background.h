#pragma once
// frmBackground: a library background or a paper colour for the current page, the
// odd or even pages, or every page; adding a picture of the user's own to the
// library (through the picture editor) and deleting one the user added.

#include <QPointer>

#include "decor/color_button.h"
#include "platform/forms/forms.h"

namespace imaging {
class ThumbList;
}
namespace picture {
enum class BackgroundEnd;
}

namespace decor {

class frmBackground : public vb::Form {
 public:
  // forAll: every page; else the current page (with chkAll: the odd, even or all pages).
  explicit frmBackground(bool forAll);
  vb::Label *lblBackground = nullptr, *lblPaperColor = nullptr;
  vb::CommandButton* cmdAddBackground = nullptr;
  vb::CheckBox *chkBackground = nullptr, *chkPaperColor = nullptr, *chkAll = nullptr;
  imaging::ThumbList* IkThumb2 = nullptr;
  ColorButton* cmdPaperColor = nullptr;
  vb::CommandButton *cmdOK = nullptr, *cmdCancel = nullptr;

  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  // Points the thumbnail list at the library folder of the dialog's page.
  void RefreshThumbs();
  void IkThumb2_MouseDown(int button);
  void chkBackground_Click();
  void chkPaperColor_Click();
  void cmdPaperColor_Click();
  void cmdAddBackground_Click();
  void mnuDeleteBackground_Click();
  void cmdOK_Click();
  void cmdCancel_Click();

  // The page whose library the list shows: in all-pages mode page 1, whose library is
  // the backgrounds folder the all-pages routines take their pictures from, else the
  // dialog's page. The list shows the supplied backgrounds and the user's own.
  int ListPage() const;
  // True while the picture editor works on a new background for this dialog.
  bool HandingOver() const { return handingOver_; }
  // The editor is done with the hand-over: after its OK the dialog comes back for its own
  // album and page, with the new picture listed when one was stored; after its Cancel,
  // or when the album changed, the dialog closes.
  void EditorDone(picture::BackgroundEnd end);
  // Shows the dialog modally and closes it afterwards, unless a hand-over keeps it.
  void RunModal();

 private:
  bool forAll_;
  int page_ = 0;       // the page the dialog acts on
  QString albumPath_;  // and the album
  bool handingOver_ = false;
  bool inShow_ = false;  // inside RunModal's modal show
};

// Shows frmBackground modally (it stays loaded while a hand-over is under way).
void ShowBackground(bool forAll);
// The dialog while it is loaded.
frmBackground* BackgroundDialog();

// Hands a picture to the picture editor in background mode; `done` follows when the
// editor has ended (picture::ProcessBackground).
void EditNewBackground(const QString& file, std::function<void(picture::BackgroundEnd)> done);

// True when a file can be made in the folder (not a read-only folder or disk).
bool FolderWritable(const QString& folder);

}  // namespace decor
