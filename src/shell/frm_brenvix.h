#pragma once
// frmBrenvix, the main window: its form (controls, menus, busy state) is
// mainform::MainForm, which the other areas use; here are its commands, layout,
// start-up and shut-down. MainWindow() reaches the one instance.
//
// Procedures are spread over the files named after what they do:
//   frm_brenvix.cpp           the commands of the menu items and buttons; the window registry
//   frm_brenvix_startup.cpp   Form_Load (start-up) and the texts
//   frm_brenvix_layout.cpp    Form_Resize, picResize_Resize, splitters, ArrangePages/Thumbs
//   frm_brenvix_file.cpp      the File menu
//   frm_brenvix_commands.cpp  the other menu and toolbar commands, keyboard
//   frm_brenvix_shutdown.cpp  Form_Unload

#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

#include "mainform/main_form.h"
#include "shell/layout.h"
#include "wizard/wizard.h"

namespace shell {

class frmBrenvix : public mainform::MainForm {
 public:
  frmBrenvix();
  ~frmBrenvix() override;

  // ---- Window fields ----
  bool KeepPageControls = false;
  bool ResizingH = false;

  // ---- Procedures ----
  void Form_Load();    // start-up; returns when the first dialog has closed
  bool Form_Unload();  // shut-down; false when the save prompt was cancelled
  void Form_Resize();
  void picResize_Resize();
  void ArrangeThumbs();
  // Places the page area, its scroll bar and the page slots. `returning`: a page back
  // from the page view; when nothing else changed since, only its slot is placed.
  void ArrangePages(int returning = 0);
  void Form_KeyDown(int& KeyCode, int Shift);
  void Toolbar1_ButtonClick(int index);
  void lblResizeH_Drag(double dyTwips);  // the horizontal splitter moved by dy
  void lblResizeV_Drag(double dxTwips);
  // Pane places in twips, for the subsystems that lay out inside them.
  double PaneWidth() const { return paneW_; }
  double PaneHeight() const { return paneH_; }
  // Inner width and height of the window (twips) and the toolbar's height.
  double ScaleWidth() const;
  double ScaleHeight() const;
  double ToolbarHeight() const;

  // File menu
  void mnuNew_Click();
  void mnuOpen_Click();
  void mnuSave_Click();
  void mnuSaveAs_Click();
  void mnuClose_Click();
  void mnuExit_Click();
  void mnuOrderInternet_Click();
  void mnuOrderCD_Click();
  // Other commands
  void mnuRefresh_Click();
  void mnuChangePages_Click();
  void mnuChangeBackgrounds_Click();
  void mnuChangeBackground_Click();
  void mnuChangeBorders_Click();
  void mnuStandardStyle_Click();
  void mnuWizard_Click();
  void mnuThumbnails_Click();
  void mnuStyles_Click();
  void mnuDwnldBackgrounds_Click();
  void mnuDwnldStyles_Click();
  void mnuSettings_Click();
  void mnuQuickstart_Click();
  void mnuSite_Click();
  void mnuPrices_Click();
  void mnuAbout_Click();
  void mnuChangeCoord_Click(const QString& field);  // mnuChangeWidth ... mnuChangeBottom
  void ChangeCoord(const QString& field);
  void mnuShowCoords_Click();
  void mnuHideCoords_Click();
  void mnuMoveFigure_Click();
  void mnuMoveText_Click();

  // Asks to save a changed album; false when the user cancelled or the save failed.
  bool SavePromptThenGoOn(const QString& proc);
  // The one close of the open album in the window, after the save prompt (File > Close
  // and the program's end): its pages and styles unloaded, the album's state closed,
  // the overview's tab shown empty, the album's commands off.
  void CloseOpenAlbum();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 public:
  // The page view's page area: TabStrip1's client area, and picPages placed on it (twips).
  Box TabClientArea() const { return TabClient(tab_); }
  void PlacePages(const Box& b) {
    pages_ = b;
    Place(picPages, b);
  }

 private:
  // The menu items' and toolbar buttons' commands.
  void ConnectCommands();
  // Runs `command` when the menu item is chosen; an error it did not trap stops at the item.
  void OnClick(const char* item, std::function<void()> command);
  void SetTexts();
  bool SaveOpenAlbum();
  // What the wizard has the main window do: the save prompt before it replaces the
  // open album, opening an album file and making a new album.
  wizard::MainWindowCalls WizardCalls();
  void ApplyPaneLayout(bool leftOnly);
  void OrderCommand(const QString& proc, const std::function<void()>& dialog);

  // Places of the panes in twips, exactly as set.
  void Place(QWidget* w, const Box& b);
  double paneW_ = 4935, paneH_ = 2055;  // picResize
  Box thumb_{0, 2880, 4935, 3615};      // IkThumb1
  Box tab_{5160, 600, 5895, 5895};      // TabStrip1
  Box pages_{5280, 1080, 3615, 5340};   // picPages
  double stylesW_ = 1920;               // picStyles keeps its width
  int dragFrom_ = 0;
  double dragPane_ = 0;

  QPoint dragStart_;
};

// The one main window (created on first use).
frmBrenvix& MainWindow();
bool MainWindowLoaded();
// Destroys the main window after its shut-down (the next MainWindow() starts afresh).
void DestroyMainWindow();

// Names of the windows the shut-down unloads from the form registry, in alphabetical order.
const std::vector<QString>& ShutDownWindowOrder();

}  // namespace shell
