#pragma once
// The main window's form: frmBrenvix's controls (menus, toolbar, the left pane with the
// folder tree over the thumbnail list, the splitters, the tab strip with the page area
// and the style strip), its busy state and the slot sizes of the album overview. Every
// area that hangs controls on the main window or shows it busy uses this; the window's
// commands, layout and start-up are the shell's (shell/frm_brenvix.h), which derives
// from it. Form() reaches the one instance.

#include <QMenu>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

#include "platform/forms/container.h"

class QAction;
class QLabel;
class QMenuBar;
class QScrollBar;
class QTabBar;
class QToolBar;

namespace mainform {

class MainForm : public QWidget {
 public:
  MainForm();
  ~MainForm() override;

  // ---- Containers of the window (places in twips, see shell/frm_brenvix_layout.cpp) ----
  QMenuBar* MenuBar = nullptr;
  QToolBar* Toolbar1 = nullptr;
  vb::ContainerWidget* picResize = nullptr;  // holds the folder tree FT1 (fills it)
  QWidget* FT1 = nullptr;                    // folder tree (the picture browser puts its own)
  QLabel* lblResizeH = nullptr;              // horizontal splitter
  QWidget* IkThumb1 = nullptr;               // thumbnail list (the picture browser puts its own)
  QLabel* lblResizeV = nullptr;              // vertical splitter
  QWidget* TabStrip1 = nullptr;      // frame of the tab strip; its client area holds picPages, picStyles
  QTabBar* TabStrip1Tabs = nullptr;  // the tabs: "tab1" album overview, "tab2" page view
  vb::ContainerWidget* picPages = nullptr;      // page area of both tabs (pixel scale)
  vb::ContainerWidget* picSlidePage = nullptr;  // sheet of page slots inside picPages (pixel scale)
  // The page view's sheet inside picPages (pixel scale): the page shown large, its zoom
  // window and bars. picSlidePage is hidden meanwhile, so that Qt does not walk every
  // page slot of the overview on each page change.
  vb::ContainerWidget* picLargePage = nullptr;
  QScrollBar* vsbPage = nullptr;                 // scrolls picSlidePage
  vb::ContainerWidget* picStyles = nullptr;      // style strip (pixel scale, fixed width 1920 twips)
  vb::ContainerWidget* picSlideStyle = nullptr;  // sheet of style buttons inside picStyles
  QScrollBar* vsbStyle = nullptr;                // scrolls the style strip

  // ---- Menus ----
  // Every menu item, top-level menu, sub-menu and pop-up menu by its mnu... name.
  QAction* mnu(const QString& name) const;
  QMenu* Menu(const QString& name) const;  // mnuFile, mnuPopupFigure, mnuOrder, ...
  // Toolbar button 1..11 (5 and 9 are separators).
  QAction* ToolButton(int index) const;
  // Key of the selected tab: "tab1" or "tab2".
  QString SelectedTabKey() const;
  void SelectTab(int index);  // 1 or 2

  // ---- Busy state (the program's one, vb::BusyScope; the window shows it) ----
  bool IsBusy() const;
  // Runs a command unless another one is under way (busy state or shut-down).
  void RunCommand(const std::function<void()>& command);
  // Every command's enabled state, from what it depends on: an album open, a page
  // shown large, the busy state and the open album's product. Whatever changes one of
  // these calls it (the busy state through its display).
  void ShowCommandStates();

  // Unloads every page-model element above its template (mainform/page_arrays.h),
  // after the edit frame went back into picPages.
  void UnloadPages();

 protected:
  QMenu* AddMenu(QWidget* parent, const QString& name);
  QAction* AddItem(QMenu* menu, const QString& name, const QKeySequence& key = {});

  std::map<QString, QAction*> items_;
  std::map<QString, QMenu*> menus_;
  std::vector<QAction*> toolButtons_;  // index 0 unused
  bool unloading_ = false;
  bool unloaded_ = false;

 private:
  void BuildMenus();
  void BuildToolbar();
  void BuildTabs();
};

// The one main window's form (the last one made); a plain form is made when none
// exists. The program makes the whole main window first (shell::MainWindow).
MainForm& Form();
bool FormLoaded();
// Destroys the form (the next Form() starts afresh).
void DestroyForm();

// The overview's tab selected, and the page tab's caption: on the form, when it exists.
void SelectFirstTab();
void SetPageTabCaption(const QString& caption);

// Joins the form's menu item `item` to `command`, run as the item's Click; an item
// joined already keeps its command. Each area joins the element menus' items of its
// own commands once the page model is made.
void ConnectElementCommand(const char* item, std::function<void()> command);

}  // namespace mainform
