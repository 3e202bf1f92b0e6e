/*
 * Builds the main window's widgets, menus, toolbar and tabs, and keeps one module-level pointer to
 * the form that the free functions at the end go through. AddMenu and AddItem register every menu
 * and item by name in menus_ and items_, and mnu and Menu look them up later. ShowCommandStates
 * reads those names, so it can only run once BuildMenus and BuildToolbar have run; the constructor
 * calls it last. The constructor also hooks the busy display to ShowCommandStates, so every busy
 * change works out the enabled states again.
 */
#include "mainform/main_form.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QToolBar>

#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/upcalls.h"
#include "mainform/page_arrays.h"
#include "platform/forms/busy.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/vb_error.h"

namespace mainform {

namespace {
// The form that Form() returns. Each constructor sets it, so the last form made wins; only that
// form's destructor clears it.
MainForm* g_form = nullptr;

// A picture box with pixel scale and no border.
vb::ContainerWidget* PixelBox(QWidget* parent, const QString& name) {
  auto* c = new vb::ContainerWidget(parent);
  c->setObjectName(name);
  c->ScaleMode(vb::vbPixels);
  return c;
}
}  // namespace

MainForm::MainForm() {
  setObjectName("frmBrenvix");
  g_form = this;
  // The window layer's main window: the owner of the fixed dialogs.
  vb::SetMainWindow(this);
  // The lambda captures this, which is why the destructor removes the display again.
  vb::SetBusyDisplay([this](bool) { ShowCommandStates(); });
  // Closing the window does not delete the form; it lives until DestroyForm deletes it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  resize(1024, 700);

  MenuBar = new QMenuBar(this);
  BuildMenus();
  Toolbar1 = new QToolBar(this);
  Toolbar1->setObjectName("Toolbar1");
  Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  Toolbar1->setIconSize(QSize(24, 24));

  picResize = new vb::ContainerWidget(this);
  picResize->setObjectName("picResize");
  picResize->hide();
  FT1 = new QWidget(picResize);  // placeholder: the picture browser puts its folder tree here

  lblResizeH = new QLabel(this);
  lblResizeH->setObjectName("lblResizeH");
  lblResizeH->setCursor(Qt::SizeVerCursor);
  lblResizeH->installEventFilter(this);
  lblResizeV = new QLabel(this);
  lblResizeV->setObjectName("lblResizeV");
  lblResizeV->setCursor(Qt::SizeHorCursor);
  lblResizeV->installEventFilter(this);

  auto* thumbs = new QWidget(this);
  thumbs->setObjectName("IkThumb1");
  thumbs->setAutoFillBackground(true);
  thumbs->setBackgroundRole(QPalette::Base);
  thumbs->hide();
  IkThumb1 = thumbs;

  TabStrip1 = new QWidget(this);
  TabStrip1->setObjectName("TabStrip1");
  TabStrip1->hide();
  TabStrip1Tabs = new QTabBar(TabStrip1);
  TabStrip1Tabs->setObjectName("TabStrip1Tabs");
  TabStrip1Tabs->setExpanding(false);
  TabStrip1Tabs->setDrawBase(true);
  // Each tab change runs as the "TabStrip1" Click handler. Qt also emits currentChanged when the
  // first tab goes into an empty bar, so this can fire while BuildTabs runs.
  QObject::connect(TabStrip1Tabs, &QTabBar::currentChanged, this,
                   [] { vb::RunHandler("TabStrip1", "Click", [] { CallUp(Up().TabStrip1_Click); }); });

  picPages = PixelBox(this, "picPages");
  picPages->BackColor(vb::vbWindowBackground);
  picPages->hide();
  picSlidePage = PixelBox(picPages, "picSlidePage");
  picSlidePage->BackColor(vb::vbWindowBackground);
  picLargePage = PixelBox(picPages, "picLargePage");
  picLargePage->BackColor(vb::vbButtonFace);
  picLargePage->hide();
  vsbPage = new QScrollBar(Qt::Vertical, picPages);
  vsbPage->setObjectName("vsbPage");
  vsbPage->setMaximum(0);  // disabled until an album gives it pages to scroll
  vsbPage->setEnabled(false);
  // The sheet moves up by the scroll value and keeps its x. For example, a value of 120 puts
  // picSlidePage at y = -120.
  QObject::connect(vsbPage, &QScrollBar::valueChanged, picSlidePage,
                   [this](int v) { picSlidePage->move(picSlidePage->x(), -v); });
  picStyles = PixelBox(this, "picStyles");
  picStyles->hide();
  // The twip sizes divided by 15 give 128 by 268 pixels.
  picStyles->resize(1920 / 15, 4020 / 15);
  picSlideStyle = PixelBox(picStyles, "picSlideStyle");
  vsbStyle = new QScrollBar(Qt::Vertical, picStyles);
  vsbStyle->setObjectName("vsbStyle");

  BuildToolbar();
  BuildTabs();
  ShowCommandStates();
}

MainForm::~MainForm() {
  // Only the registered form clears the pointer and the busy display. Destroying an older form
  // after a newer one was made leaves the newer one hooked.
  if (g_form == this) {
    g_form = nullptr;
    vb::SetBusyDisplay(nullptr);
  }
}

// The menu's own action goes into items_ as well, so mnu also finds top-level menus and sub-menus;
// ShowCommandStates disables "mnuFile" that way. A parent that is neither a menu bar nor a menu,
// such as the form for pop-ups, leaves the menu unattached. Reusing a name replaces the earlier
// entry.
QMenu* MainForm::AddMenu(QWidget* parent, const QString& name) {
  auto* m = new QMenu(parent);
  m->setObjectName(name);
  menus_[name] = m;
  items_[name] = m->menuAction();
  if (auto* bar = qobject_cast<QMenuBar*>(parent))
    bar->addMenu(m);
  else if (auto* up = qobject_cast<QMenu*>(parent))
    up->addMenu(m);
  return m;
}

QAction* MainForm::AddItem(QMenu* menu, const QString& name, const QKeySequence& key) {
  // Any name containing "Sep" becomes a separator, for example "mnuFileSep1". Every other item
  // starts with empty text.
  QAction* a = name.contains("Sep") ? menu->addSeparator() : menu->addAction(QString());
  a->setObjectName(name);
  if (!key.isEmpty()) {
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    // An item with a shortcut is also added to the form, with a window-wide context, so the key
    // acts while the form's window is active.
    addAction(a);
  }
  items_[name] = a;
  return a;
}

QAction* MainForm::mnu(const QString& name) const {
  auto it = items_.find(name);
  return it == items_.end() ? nullptr : it->second;
}

QMenu* MainForm::Menu(const QString& name) const {
  auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

QAction* MainForm::ToolButton(int index) const {
  // Index 0 and anything above 11 answer null. The separators 5 and 9 are still real actions here.
  return index >= 1 && index < int(toolButtons_.size()) ? toolButtons_[index] : nullptr;
}

void MainForm::BuildMenus() {
  QMenu* m = AddMenu(MenuBar, "mnuFile");
  AddItem(m, "mnuNew", QKeySequence("Ctrl+N"));
  AddItem(m, "mnuOpen", QKeySequence("Ctrl+O"));
  AddItem(m, "mnuSave", QKeySequence("Ctrl+S"));
  AddItem(m, "mnuSaveAs");
  AddItem(m, "mnuClose");
  AddItem(m, "mnuFileSep1");
  AddItem(m, "mnuRefresh", QKeySequence(Qt::Key_F5));
  AddItem(m, "mnuBatch1", QKeySequence(Qt::Key_F6));
  AddItem(m, "mnuBatch2", QKeySequence(Qt::Key_F7));
  AddItem(m, "mnuFileSep2");
  QMenu* order = AddMenu(m, "mnuOrder");
  AddItem(order, "mnuOrderInternet");
  AddItem(order, "mnuOrderCD");
  AddItem(m, "mnuFileSep3");
  AddItem(m, "mnuExit");

  m = AddMenu(MenuBar, "mnuPage");
  for (const char* n : {"mnuUndo", "mnuRedo", "mnuPageSep1"}) {
    QAction* a = AddItem(m, n,
                         QString(n) == "mnuUndo"   ? QKeySequence("Ctrl+Z")
                         : QString(n) == "mnuRedo" ? QKeySequence("Ctrl+Y")
                                                   : QKeySequence());
    // Undo, redo and their separator are made hidden and disabled.
    a->setVisible(false);
    a->setEnabled(false);
  }
  AddItem(m, "mnuFirst");
  AddItem(m, "mnuPrevious");
  AddItem(m, "mnuNext");
  AddItem(m, "mnuLast");
  AddItem(m, "mnuPageSep2");
  AddItem(m, "mnuChangePages");
  AddItem(m, "mnuChangeBackgrounds");
  AddItem(m, "mnuChangeBorders");
  AddItem(m, "mnuPageSep3");
  AddItem(m, "mnuStandardStyle");

  m = AddMenu(MenuBar, "mnuOptions");
  AddItem(m, "mnuWizard", QKeySequence("Ctrl+W"));
  AddItem(m, "mnuOptionsSep1");
  // Ticked while the thumbnails or the style strip are shown.
  AddItem(m, "mnuThumbnails")->setCheckable(true);
  AddItem(m, "mnuStyles")->setCheckable(true);
  AddItem(m, "mnuOptionsSep2")->setVisible(false);
  AddItem(m, "mnuDwnldBackgrounds")->setVisible(false);
  AddItem(m, "mnuDwnldStyles")->setVisible(false);
  AddItem(m, "mnuOptionsSep3");
  AddItem(m, "mnuSettings");

  m = AddMenu(MenuBar, "mnuHelp");
  AddItem(m, "mnuQuickstart");
  AddItem(m, "mnuHelpSep1");
  AddItem(m, "mnuSite", QKeySequence(Qt::Key_F1));
  AddItem(m, "mnuPrices")->setVisible(false);
  AddItem(m, "mnuHelpSep2");
  AddItem(m, "mnuAbout");

  // Pop-up menus: never in the menu bar. Their commands belong to the subsystems
  // that open them, except the background and move commands wired here.
  m = AddMenu(this, "mnuPopuppicDyn");
  AddItem(m, "mnuFixPosition");
  AddItem(m, "mnuPopuppicDynSep1");
  QMenu* sub = AddMenu(m, "mnuChangeDimension");
  for (const char* n : {"mnuChangeWidth", "mnuChangeHeight"}) AddItem(sub, n);
  sub = AddMenu(m, "mnuChangePosition");
  for (const char* n : {"mnuChangeLeft", "mnuChangeRight", "mnuChangeTop", "mnuChangeBottom"})
    AddItem(sub, n);
  AddItem(m, "mnuPopuppicDynSep2");
  AddItem(m, "mnuShowCoords");
  AddItem(m, "mnuHideCoords");

  m = AddMenu(this, "mnuPopupBackground");
  for (const char* n : {"mnuChangeBackground", "mnuPopupBackgroundSep1", "mnuDeletePage",
                        "mnuPopupBackgroundSep2", "mnuSaveStyle"})
    AddItem(m, n);
  m = AddMenu(this, "mnuPopupStyle");
  for (const char* n : {"mnuSetStandardStyle", "mnuSetStandardRStyle", "mnuSetStandardVStyle",
                        "mnuDeleteStyle", "mnuPopupStyleSep1", "mnuMirStyleHor", "mnuMirStyleVer"})
    AddItem(m, n);
  m = AddMenu(this, "mnuPopupPage");
  AddItem(m, "mnuChngBackground");
  AddItem(m, "mnuPopupPageSep1");
  AddItem(m, "mnuEditPage");
  AddItem(m, "mnuDelPage");
  sub = AddMenu(m, "mnuCopyPage");
  for (const char* n : {"mnuCopyPage1", "mnuCopyPage10", "mnuCopyPageAll"}) AddItem(sub, n);
  AddItem(m, "mnuPopupPageSep2");
  AddItem(m, "mnuSveStyle");
  AddItem(m, "mnuPopupPageSep3");
  AddItem(m, "mnuStartMonth");
  m = AddMenu(this, "mnuPopupFigure");
  for (const char* n :
       {"mnuMoveFigure", "mnuPopupFigureSep1", "mnuEdtFigure", "mnuDelFigure", "mnuDelPicturebox",
        "mnuCopyPictureBox", "mnuPopupFigureSep2", "mnuRotFig", "mnuPopupFigureSep3", "mnuFig2Front",
        "mnuFig2Back", "mnuPopupFigureSep4", "mnuChangeBorder"})
    AddItem(m, n);
  m = AddMenu(this, "mnuPopupFixedFigure");
  AddItem(m, "mnuDelFixedFigure");
  m = AddMenu(this, "mnuPopupText");
  for (const char* n : {"mnuMoveText", "mnuPopupTextSep1", "mnuEditText", "mnuDeleteText", "mnuDeleteTextbox",
                        "mnuCopyTextBox", "mnuPopupTextSep2", "mnuRotTextBox1", "mnuRotTextBox2",
                        "mnuPopupTextSep3", "mnuImportText"})
    AddItem(m, n);
  m = AddMenu(this, "mnuPopupfText");
  AddItem(m, "mnuChangeColor");
  m = AddMenu(this, "mnuPopupThumb");
  for (const char* n : {"mnuCopyFigure", "mnuEditFigure", "mnuRenmFig", "mnuDelFig", "mnuThumbSep1",
                        "mnuRotate1", "mnuRotate2"})
    AddItem(m, n);
}

void MainForm::BuildToolbar() {
  // Twelve slots, so tool i sits at index i; slot 0 stays null.
  toolButtons_.assign(12, nullptr);
  for (int i = 1; i <= 11; ++i) {
    QAction* a = (i == 5 || i == 9) ? Toolbar1->addSeparator() : Toolbar1->addAction(QString());
    a->setObjectName(QString("tool%1").arg(i));
    toolButtons_[i] = a;
  }
}

void MainForm::BuildTabs() {
  while (TabStrip1Tabs->count()) TabStrip1Tabs->removeTab(0);
  TabStrip1Tabs->addTab(QString());
  TabStrip1Tabs->setTabData(0, "tab1");
  TabStrip1Tabs->addTab(QString());
  TabStrip1Tabs->setTabData(1, "tab2");
}

QString MainForm::SelectedTabKey() const {
  const int i = TabStrip1Tabs->currentIndex();
  // When there are no tabs the index is -1, which gives an empty key.
  return i < 0 ? QString() : TabStrip1Tabs->tabData(i).toString();
}

void MainForm::SelectTab(int index) {
  // Takes the 1-based tab number, so SelectTab(1) selects index 0.
  TabStrip1Tabs->setCurrentIndex(index - 1);
}

void MainForm::RunCommand(const std::function<void()>& command) {
  // A command that arrives while another one lets events run waits its turn: it
  // is dropped, as the busy window shows.
  if (IsBusy() || unloading_ || !command) return;
  command();
}

bool MainForm::IsBusy() const {
  return vb::IsBusy();
}

void MainForm::ShowCommandStates() {
  vb::Trap t("frmBrenvix:ShowCommandStates");
  const bool busy = vb::IsBusy();
  const bool open = album::AlbumOpen();
  // The overview's own commands rest while a page is shown large.
  const bool overview = open && album::PageShownLarge() == 0;
  const album::AlbumState& a = album::Album();
  // Changing pages also needs the album's page type to pass IsAlbumCode against the product's
  // album format.
  const bool pagesChange = overview && album::IsAlbumCode(a.PageType, album::Product().AlbumFormat);
  t(1, [&] {
    for (const char* n : {"mnuFirst", "mnuPrevious", "mnuNext", "mnuLast", "mnuChangeBackgrounds",
                          "mnuChangeBorders", "mnuSave", "mnuSaveAs", "mnuClose", "mnuOrder"})
      mnu(n)->setEnabled(open);
    // Toolbar buttons 4, 10 and 11 need an open album; buttons 6 and 7, below, need the overview.
    for (int i : {4, 10, 11}) ToolButton(i)->setEnabled(open);
  });
  t(2, [&] {
    for (const char* n : {"mnuStandardStyle", "mnuBatch1", "mnuBatch2"}) mnu(n)->setEnabled(overview);
    for (int i : {6, 7}) ToolButton(i)->setEnabled(overview);
    mnu("mnuChangePages")->setEnabled(pagesChange);
  });
  // While busy, no other command may start: the menus, the folder tree, the toolbar and
  // the tabs wait, whatever their items' own states.
  t(3, [&] {
    // "mnuEditFigure" is an item of the thumbnail pop-up. It is disabled along with the four
    // top-level menus while busy.
    for (const char* n : {"mnuFile", "mnuPage", "mnuOptions", "mnuHelp", "mnuEditFigure"})
      mnu(n)->setEnabled(!busy);
    // A disabled control loses the focus to the next one (the thumbnail list after the
    // tree), where the keys would then act: the focus comes back when the busy state
    // ends, unless it was taken elsewhere meanwhile.
    static struct {
      QPointer<QWidget> back, movedTo;
      bool moved = false;
    } focus;
    // Read before disabling, because disabling moves the focus away.
    QWidget* had = focusWidget();
    if (busy && !focus.moved && had && (had == FT1 || FT1->isAncestorOf(had) || had == TabStrip1Tabs))
      focus.back = had;
    FT1->setEnabled(!busy);
    Toolbar1->setEnabled(!busy);
    TabStrip1Tabs->setEnabled(!busy);
    if (busy && focus.back && !focus.moved) {
      focus.moved = true;
      focus.movedTo = focusWidget();
    } else if (!busy && focus.moved) {
      if (focus.back && focus.back->isEnabled() && focus.back->isVisible() && focusWidget() == focus.movedTo)
        focus.back->setFocus(Qt::OtherFocusReason);
      focus = {};
    }
  });
}

void MainForm::UnloadPages() {
  vb::Trap t("frmBrenvix:UnloadPages");
  t(1, [&] {
    // Both hooks run before any array is unloaded, so the edit frame is already back in picPages.
    CallUp(Up().PagesUnloading);
    CallUp(Up().ParkEditFrame);
  });
  std::vector<const PageArrayRef*> arrays;
  // FindPageArray answers null for names no subsystem registered; UnloadArrays skips those.
  for (const QString& name : PageArrayOrder()) arrays.push_back(FindPageArray(name));
  t(2, [&] {
    // Each element whose unload throws reports an invalid-call error naming it, for example
    // "picPage(3)", and the loop goes on.
    UnloadArrays(arrays, [&](const QString& array, int index) {
      vb::ReportError(vb::VbError::About(vb::ErrInvalidCall, array + "(" + QString::number(index) + ")"),
                      t.Proc(), 2);
    });
  });
}

MainForm& Form() {
  // The constructor sets g_form, so the new form is held there until DestroyForm deletes it.
  if (!g_form) new MainForm();
  return *g_form;
}

bool FormLoaded() {
  return g_form != nullptr;
}

void DestroyForm() {
  // Deleting runs the destructor, which clears g_form. When no form exists, nothing is deleted.
  delete g_form;
}

void SelectFirstTab() {
  if (g_form) g_form->SelectTab(1);
}

void SetPageTabCaption(const QString& caption) {
  // Index 1 is the second tab, the page view.
  if (g_form) g_form->TabStrip1Tabs->setTabText(1, caption);
}

void ConnectElementCommand(const char* item, std::function<void()> command) {
  MainForm& w = Form();
  QAction* a = w.mnu(QString::fromLatin1(item));
  // An unknown name does nothing. The elementCommand property marks an item already joined, so
  // later calls neither add a second connection nor replace the first command.
  if (!a || a->property("elementCommand").toBool()) return;
  a->setProperty("elementCommand", true);
  QObject::connect(a, &QAction::triggered, &w, [command = std::move(command), name = a->objectName()] {
    vb::RunHandler(name, "Click", command);
  });
}

}  // namespace mainform
