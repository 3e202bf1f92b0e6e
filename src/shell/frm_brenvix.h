#pragma once
// frmBrenvix, the main window: menus, toolbar, the left pane (folder tree over the
// thumbnail list), the splitters, the tab strip with the page area and the style
// strip. It is the hub the other subsystems hang their controls on: the containers
// below are public, and MainWindow() reaches the one instance.
//
// Procedures are spread over the files named after what they do:
//   frm_brenvix.cpp           building the window, menus, toolbar, tabs; busy state
//   frm_brenvix_startup.cpp   Form_Load (start-up) and the texts
//   frm_brenvix_layout.cpp    Form_Resize, picResize_Resize, splitters, ArrangePages/Thumbs
//   frm_brenvix_file.cpp      the File menu
//   frm_brenvix_commands.cpp  the other menu and toolbar commands, keyboard
//   frm_brenvix_shutdown.cpp  Form_Unload, UnloadPages

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

#include "platform/forms/container.h"
#include "shell/layout.h"

class QAction;
class QLabel;
class QMenuBar;
class QScrollBar;
class QTabBar;
class QToolBar;

namespace album {
struct AlbumHooks;
}

namespace shell {

class frmBrenvix : public QWidget {
 public:
  frmBrenvix();
  ~frmBrenvix() override;

  // ---- Containers of the window (places in twips, see frm_brenvix_layout.cpp) ----
  QMenuBar* MenuBar = nullptr;
  QToolBar* Toolbar1 = nullptr;
  vb::ContainerWidget* picResize = nullptr;  // holds the folder tree FT1 (fills it)
  QWidget* FT1 = nullptr;                    // folder tree (the picture browser puts its own)
  QLabel* lblResizeH = nullptr;              // horizontal splitter
  QWidget* IkThumb1 = nullptr;               // thumbnail list (the picture browser puts its own)
  QLabel* lblResizeV = nullptr;              // vertical splitter
  QWidget* TabStrip1 = nullptr;      // frame of the tab strip; its client area holds picPages, picStyles
  QTabBar* TabStrip1Tabs = nullptr;  // the tabs: "tab1" album overview, "tab2" page view
  vb::ContainerWidget* picPages = nullptr;       // page area of both tabs (pixel scale)
  vb::ContainerWidget* picSlidePage = nullptr;   // sheet of page slots inside picPages (pixel scale)
  QScrollBar* vsbPage = nullptr;                 // scrolls picSlidePage
  vb::ContainerWidget* picStyles = nullptr;      // style strip (pixel scale, fixed width 1920 twips)
  vb::ContainerWidget* picSlideStyle = nullptr;  // sheet of style buttons inside picStyles
  QScrollBar* vsbStyle = nullptr;                // scrolls the style strip

  // Slot size (optPage(0)) in pixels; the overview sets it when it builds the template.
  double SlotWidth = 0, SlotHeight = 0;
  // Number of optPage elements, template included (the overview keeps it current).
  int PageSlots = 1;

  // ---- Menus ----
  // Every menu item, top-level menu, sub-menu and pop-up menu by its mnu... name.
  QAction* mnu(const QString& name) const;
  QMenu* Menu(const QString& name) const;  // mnuFile, mnuPopupFigure, mnuOrder, ...
  // Toolbar button 1..11 (5 and 9 are separators).
  QAction* ToolButton(int index) const;
  // Key of the selected tab: "tab1" or "tab2".
  QString SelectedTabKey() const;
  void SelectTab(int index);  // 1 or 2

  // ---- Window fields ----
  bool KeepPageControls = false;
  bool ResizingH = false;
  bool IsBusy() const { return busy_; }

  // ---- Procedures ----
  void Form_Load();    // start-up; returns when the first dialog has closed
  bool Form_Unload();  // shut-down; false when the save prompt was cancelled
  void Form_Resize();
  void picResize_Resize();
  void ArrangeThumbs();
  void ArrangePages();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Busy();
  void NotBusy();
  void UnloadPages();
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

  // Runs a command unless another one is under way (busy state).
  void RunCommand(const std::function<void()>& command);
  // The album items and buttons that exist only with an album: enable or disable.
  void SetAlbumCommandsEnabled(bool enabled);
  // Asks to save a changed album; false when the user cancelled or the save failed.
  bool SavePromptThenGoOn(const QString& proc);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  std::shared_ptr<album::AlbumHooks> albumHooksBefore_;  // restored when the window goes
  void BuildMenus();
  QMenu* AddMenu(QWidget* parent, const QString& name);
  QAction* AddItem(QMenu* menu, const QString& name, void (frmBrenvix::*handler)() = nullptr,
                   const QKeySequence& key = {});
  void BuildToolbar();
  void BuildTabs();
  void SetTexts();
  bool SaveOpenAlbum();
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

  std::map<QString, QAction*> items_;
  std::map<QString, QMenu*> menus_;
  std::vector<QAction*> toolButtons_;  // index 0 unused
  bool busy_ = false;
  bool unloading_ = false;
  bool unloaded_ = false;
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
