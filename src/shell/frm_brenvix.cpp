#include "shell/frm_brenvix.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabBar>
#include <QToolBar>

#include <algorithm>

#include "album/album_hooks.h"
#include "platform/forms/form.h"
#include "platform/vb_error.h"
#include "shell/picture_browser.h"
#include "shell/shell_state.h"
#include "shell/standins.h"

namespace shell {

namespace {
frmBrenvix* g_main = nullptr;

// A picture box with pixel scale and no border.
vb::ContainerWidget* PixelBox(QWidget* parent, const QString& name) {
  auto* c = new vb::ContainerWidget(parent);
  c->setObjectName(name);
  c->ScaleMode(vb::vbPixels);
  return c;
}
}  // namespace

frmBrenvix::frmBrenvix() {
  setObjectName("frmBrenvix");
  g_main = this;
  // The window layer's main window: the owner of the fixed dialogs.
  vb::SetMainWindow(this);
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
  QObject::connect(TabStrip1Tabs, &QTabBar::currentChanged, this, [this] {
    if (Hooks().TabStrip1_Click) Hooks().TabStrip1_Click();
  });

  picPages = PixelBox(this, "picPages");
  picPages->BackColor(vb::vbWindowBackground);
  picPages->hide();
  picSlidePage = PixelBox(picPages, "picSlidePage");
  picSlidePage->BackColor(vb::vbWindowBackground);
  vsbPage = new QScrollBar(Qt::Vertical, picPages);
  vsbPage->setObjectName("vsbPage");
  vsbPage->setMaximum(0);  // disabled until an album gives it pages to scroll
  vsbPage->setEnabled(false);
  QObject::connect(vsbPage, &QScrollBar::valueChanged, picSlidePage,
                   [this](int v) { picSlidePage->move(picSlidePage->x(), -v); });
  picStyles = PixelBox(this, "picStyles");
  picStyles->hide();
  picStyles->resize(1920 / 15, 4020 / 15);
  picSlideStyle = PixelBox(picStyles, "picSlideStyle");
  vsbStyle = new QScrollBar(Qt::Vertical, picStyles);
  vsbStyle->setObjectName("vsbStyle");

  BuildToolbar();
  BuildTabs();
  InstallPictureBrowser(*this);
  qApp->installEventFilter(this);

  // What the album document asks of the main window.
  album::AlbumHooks& h = album::Hooks();
  albumHooksBefore_ = std::make_shared<album::AlbumHooks>(h);
  h.Busy = [this] { Busy(); };
  h.NotBusy = [this] { NotBusy(); };
  h.CaptionChanged = [this](const QString& c) { setWindowTitle(c); };
  h.SetChangePagesEnabled = [this](bool on) { mnu("mnuChangePages")->setEnabled(on); };
  h.ArrangePages = [this] { ArrangePages(); };
  h.SelectFirstTab = [this] { SelectTab(1); };
  h.SetPageTabCaption = [this](const QString& c) { TabStrip1Tabs->setTabText(1, c); };
  h.CurrentFolder = [] { return Hooks().CurrentFolder(); };
  // An opened album's folder is a folder change like a click: the thumbnail list and
  // "LastMap" follow the tree. The list's own busy spell must not end the load's.
  h.SetCurrentFolder = [this](const QString& f) {
    Hooks().SetCurrentFolder(f);
    const bool busy = IsBusy();
    Browser().FT1_FolderClick();
    if (busy && !IsBusy()) Busy();
  };
  h.RefreshThumbs = [] {
    if (Browser().IkThumb1) Browser().IkThumb1->Redraw();
  };
}

frmBrenvix::~frmBrenvix() {
  qApp->removeEventFilter(this);
  // The album's slots that pointed at this window go back to what they were.
  if (albumHooksBefore_) {
    album::AlbumHooks& h = album::Hooks();
    const album::AlbumHooks& b = *albumHooksBefore_;
    h.Busy = b.Busy;
    h.NotBusy = b.NotBusy;
    h.CaptionChanged = b.CaptionChanged;
    h.SetChangePagesEnabled = b.SetChangePagesEnabled;
    h.ArrangePages = b.ArrangePages;
    h.SelectFirstTab = b.SelectFirstTab;
    h.SetPageTabCaption = b.SetPageTabCaption;
    h.CurrentFolder = b.CurrentFolder;
    h.SetCurrentFolder = b.SetCurrentFolder;
    h.RefreshThumbs = b.RefreshThumbs;
  }
  if (g_main == this) g_main = nullptr;
}

QMenu* frmBrenvix::AddMenu(QWidget* parent, const QString& name) {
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

QAction* frmBrenvix::AddItem(QMenu* menu, const QString& name, void (frmBrenvix::*handler)(),
                             const QKeySequence& key) {
  QAction* a = name.contains("Sep") ? menu->addSeparator() : menu->addAction(QString());
  a->setObjectName(name);
  if (!key.isEmpty()) {
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
  }
  if (handler)
    QObject::connect(a, &QAction::triggered, this,
                     [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
  items_[name] = a;
  return a;
}

QAction* frmBrenvix::mnu(const QString& name) const {
  auto it = items_.find(name);
  return it == items_.end() ? nullptr : it->second;
}

QMenu* frmBrenvix::Menu(const QString& name) const {
  auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

QAction* frmBrenvix::ToolButton(int index) const {
  return index >= 1 && index < int(toolButtons_.size()) ? toolButtons_[index] : nullptr;
}

void frmBrenvix::BuildMenus() {
  using F = frmBrenvix;
  QMenu* m = AddMenu(MenuBar, "mnuFile");
  AddItem(m, "mnuNew", &F::mnuNew_Click, QKeySequence("Ctrl+N"));
  AddItem(m, "mnuOpen", &F::mnuOpen_Click, QKeySequence("Ctrl+O"));
  AddItem(m, "mnuSave", &F::mnuSave_Click, QKeySequence("Ctrl+S"))->setEnabled(false);
  AddItem(m, "mnuSaveAs", &F::mnuSaveAs_Click)->setEnabled(false);
  AddItem(m, "mnuClose", &F::mnuClose_Click)->setEnabled(false);
  AddItem(m, "mnuFileSep1");
  AddItem(m, "mnuRefresh", &F::mnuRefresh_Click, QKeySequence(Qt::Key_F5));
  AddItem(m, "mnuBatch1", nullptr, QKeySequence(Qt::Key_F6))->setEnabled(false);
  AddItem(m, "mnuBatch2", nullptr, QKeySequence(Qt::Key_F7))->setEnabled(false);
  QObject::connect(mnu("mnuBatch1"), &QAction::triggered, this, [this] { RunCommand(Hooks().Batch1); });
  QObject::connect(mnu("mnuBatch2"), &QAction::triggered, this, [this] { RunCommand(Hooks().Batch2); });
  AddItem(m, "mnuFileSep2");
  QMenu* order = AddMenu(m, "mnuOrder");
  order->menuAction()->setEnabled(false);
  AddItem(order, "mnuOrderInternet", &F::mnuOrderInternet_Click);
  AddItem(order, "mnuOrderCD", &F::mnuOrderCD_Click);
  AddItem(m, "mnuFileSep3");
  AddItem(m, "mnuExit", &F::mnuExit_Click);

  m = AddMenu(MenuBar, "mnuPage");
  for (const char* n : {"mnuUndo", "mnuRedo", "mnuPageSep1"}) {
    QAction* a = AddItem(m, n, nullptr,
                         QString(n) == "mnuUndo"   ? QKeySequence("Ctrl+Z")
                         : QString(n) == "mnuRedo" ? QKeySequence("Ctrl+Y")
                                                   : QKeySequence());
    a->setVisible(false);
    a->setEnabled(false);
  }
  AddItem(m, "mnuFirst")->setEnabled(false);
  AddItem(m, "mnuPrevious")->setEnabled(false);
  AddItem(m, "mnuNext")->setEnabled(false);
  AddItem(m, "mnuLast")->setEnabled(false);
  QObject::connect(mnu("mnuFirst"), &QAction::triggered, this, [this] { RunCommand(Hooks().FirstPage); });
  QObject::connect(mnu("mnuPrevious"), &QAction::triggered, this,
                   [this] { RunCommand(Hooks().PreviousPage); });
  QObject::connect(mnu("mnuNext"), &QAction::triggered, this, [this] { RunCommand(Hooks().NextPage); });
  QObject::connect(mnu("mnuLast"), &QAction::triggered, this, [this] { RunCommand(Hooks().LastPage); });
  AddItem(m, "mnuPageSep2");
  AddItem(m, "mnuChangePages", &F::mnuChangePages_Click)->setEnabled(false);
  AddItem(m, "mnuChangeBackgrounds", &F::mnuChangeBackgrounds_Click)->setEnabled(false);
  AddItem(m, "mnuChangeBorders", &F::mnuChangeBorders_Click)->setEnabled(false);
  AddItem(m, "mnuPageSep3");
  AddItem(m, "mnuStandardStyle", &F::mnuStandardStyle_Click)->setEnabled(false);

  m = AddMenu(MenuBar, "mnuOptions");
  AddItem(m, "mnuWizard", &F::mnuWizard_Click, QKeySequence("Ctrl+W"));
  AddItem(m, "mnuOptionsSep1");
  AddItem(m, "mnuThumbnails", &F::mnuThumbnails_Click);
  AddItem(m, "mnuStyles", &F::mnuStyles_Click);
  AddItem(m, "mnuOptionsSep2")->setVisible(false);
  AddItem(m, "mnuDwnldBackgrounds", &F::mnuDwnldBackgrounds_Click)->setVisible(false);
  AddItem(m, "mnuDwnldStyles", &F::mnuDwnldStyles_Click)->setVisible(false);
  AddItem(m, "mnuOptionsSep3");
  AddItem(m, "mnuSettings", &F::mnuSettings_Click);

  m = AddMenu(MenuBar, "mnuHelp");
  AddItem(m, "mnuQuickstart", &F::mnuQuickstart_Click);
  AddItem(m, "mnuHelpSep1");
  AddItem(m, "mnuSite", &F::mnuSite_Click, QKeySequence(Qt::Key_F1));
  AddItem(m, "mnuPrices", &F::mnuPrices_Click)->setVisible(false);
  AddItem(m, "mnuHelpSep2");
  AddItem(m, "mnuAbout", &F::mnuAbout_Click);

  // Pop-up menus: never in the menu bar. Their commands belong to the subsystems
  // that open them, except the background and move commands wired here.
  m = AddMenu(this, "mnuPopuppicDyn");
  AddItem(m, "mnuFixPosition");
  QObject::connect(mnu("mnuFixPosition"), &QAction::triggered, this, [] { Hooks().picDyn_DblClick(); });
  AddItem(m, "mnuPopuppicDynSep1");
  QMenu* sub = AddMenu(m, "mnuChangeDimension");
  for (const char* n : {"mnuChangeWidth", "mnuChangeHeight"}) AddItem(sub, n);
  sub = AddMenu(m, "mnuChangePosition");
  for (const char* n : {"mnuChangeLeft", "mnuChangeRight", "mnuChangeTop", "mnuChangeBottom"})
    AddItem(sub, n);
  for (const char* n : {"mnuChangeWidth", "mnuChangeHeight", "mnuChangeLeft", "mnuChangeRight",
                        "mnuChangeTop", "mnuChangeBottom"}) {
    const QString field = "txt" + QString(n).mid(9);
    QObject::connect(mnu(n), &QAction::triggered, this, [this, field] { mnuChangeCoord_Click(field); });
  }
  AddItem(m, "mnuPopuppicDynSep2");
  AddItem(m, "mnuShowCoords", &F::mnuShowCoords_Click);
  AddItem(m, "mnuHideCoords", &F::mnuHideCoords_Click);

  m = AddMenu(this, "mnuPopupBackground");
  AddItem(m, "mnuChangeBackground", &F::mnuChangeBackground_Click);
  AddItem(m, "mnuDeletePage");
  AddItem(m, "mnuSaveStyle");
  m = AddMenu(this, "mnuPopupStyle");
  for (const char* n : {"mnuSetStandardStyle", "mnuSetStandardRStyle", "mnuSetStandardVStyle",
                        "mnuDeleteStyle", "mnuMirStyleHor", "mnuMirStyleVer"})
    AddItem(m, n);
  m = AddMenu(this, "mnuPopupPage");
  AddItem(m, "mnuChngBackground", &F::mnuChangeBackground_Click);
  AddItem(m, "mnuEditPage");
  AddItem(m, "mnuDelPage");
  sub = AddMenu(m, "mnuCopyPage");
  for (const char* n : {"mnuCopyPage1", "mnuCopyPage10", "mnuCopyPageAll"}) AddItem(sub, n);
  AddItem(m, "mnuSveStyle");
  AddItem(m, "mnuStartMonth");
  m = AddMenu(this, "mnuPopupFigure");
  AddItem(m, "mnuMoveFigure", &F::mnuMoveFigure_Click);
  for (const char* n : {"mnuEdtFigure", "mnuDelFigure", "mnuDelPicturebox", "mnuCopyPictureBox", "mnuRotFig",
                        "mnuFig2Front", "mnuFig2Back", "mnuChangeBorder"})
    AddItem(m, n);
  m = AddMenu(this, "mnuPopupFixedFigure");
  AddItem(m, "mnuDelFixedFigure");
  m = AddMenu(this, "mnuPopupText");
  AddItem(m, "mnuMoveText", &F::mnuMoveText_Click);
  for (const char* n : {"mnuEditText", "mnuDeleteText", "mnuDeleteTextbox", "mnuCopyTextBox",
                        "mnuRotTextBox1", "mnuRotTextBox2", "mnuImportText"})
    AddItem(m, n);
  m = AddMenu(this, "mnuPopupfText");
  AddItem(m, "mnuChangeColor");
  m = AddMenu(this, "mnuPopupThumb");
  for (const char* n : {"mnuCopyFigure", "mnuEditFigure", "mnuRenmFig", "mnuDelFig", "mnuThumbSep1",
                        "mnuRotate1", "mnuRotate2"})
    AddItem(m, n);
}

void frmBrenvix::BuildToolbar() {
  toolButtons_.assign(12, nullptr);
  for (int i = 1; i <= 11; ++i) {
    QAction* a = (i == 5 || i == 9) ? Toolbar1->addSeparator() : Toolbar1->addAction(QString());
    a->setObjectName(QString("tool%1").arg(i));
    if (!a->isSeparator())
      QObject::connect(a, &QAction::triggered, this, [this, i] { Toolbar1_ButtonClick(i); });
    toolButtons_[i] = a;
  }
}

void frmBrenvix::BuildTabs() {
  while (TabStrip1Tabs->count()) TabStrip1Tabs->removeTab(0);
  TabStrip1Tabs->addTab(QString());
  TabStrip1Tabs->setTabData(0, "tab1");
  TabStrip1Tabs->addTab(QString());
  TabStrip1Tabs->setTabData(1, "tab2");
}

QString frmBrenvix::SelectedTabKey() const {
  const int i = TabStrip1Tabs->currentIndex();
  return i < 0 ? QString() : TabStrip1Tabs->tabData(i).toString();
}

void frmBrenvix::SelectTab(int index) {
  TabStrip1Tabs->setCurrentIndex(index - 1);
}

void frmBrenvix::RunCommand(const std::function<void()>& command) {
  // A command that arrives while another one lets events run waits its turn: it
  // is dropped, as the busy window shows.
  if (busy_ || unloading_ || !command) return;
  command();
}

void frmBrenvix::Busy() {
  vb::Trap t("frmBrenvix:Busy");
  t(1, [&] {
    if (!busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
  });
  busy_ = true;
  t(2, [&] {
    for (const char* n : {"mnuFile", "mnuPage", "mnuOptions", "mnuHelp"}) mnu(n)->setEnabled(false);
  });
  t(3, [&] { mnu("mnuEditFigure")->setEnabled(false); });
  t(4, [&] { FT1->setEnabled(false); });
  // No other command may start meanwhile: the toolbar and the tabs wait too.
  t(5, [&] {
    Toolbar1->setEnabled(false);
    TabStrip1Tabs->setEnabled(false);
  });
}

void frmBrenvix::NotBusy() {
  vb::Trap t("frmBrenvix:NotBusy");
  t(1, [&] {
    for (const char* n : {"mnuFile", "mnuPage", "mnuOptions", "mnuHelp", "mnuEditFigure"})
      mnu(n)->setEnabled(true);
  });
  t(2, [&] { FT1->setEnabled(true); });
  t(3, [&] {
    Toolbar1->setEnabled(true);
    TabStrip1Tabs->setEnabled(true);
  });
  t(4, [&] {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  });
  busy_ = false;
}

void frmBrenvix::SetAlbumCommandsEnabled(bool enabled) {
  for (const char* n : {"mnuFirst", "mnuPrevious", "mnuNext", "mnuLast", "mnuChangePages",
                        "mnuChangeBackgrounds", "mnuChangeBorders", "mnuStandardStyle", "mnuSave",
                        "mnuSaveAs", "mnuClose", "mnuOrder", "mnuBatch1", "mnuBatch2"})
    mnu(n)->setEnabled(enabled);
  for (int i : {4, 6, 7, 10, 11}) ToolButton(i)->setEnabled(enabled);
}

void frmBrenvix::closeEvent(QCloseEvent* e) {
  // The close box and Alt+F4 reach the one shut-down; only its save prompt can cancel.
  // While another command is under way the window waits for it to end.
  if (!unloaded_ && busy_) {
    e->ignore();
    return;
  }
  if (unloaded_ || Form_Unload())
    e->accept();
  else
    e->ignore();
}

frmBrenvix& MainWindow() {
  if (!g_main) new frmBrenvix();
  return *g_main;
}

bool MainWindowLoaded() {
  return g_main != nullptr;
}

void DestroyMainWindow() {
  delete g_main;
}

const std::vector<QString>& ShutDownWindowOrder() {
  static const std::vector<QString> order = {"frmAbout",
                                             "frmBackground",
                                             "frmBorder",
                                             "frmColor",
                                             "frmNew1",
                                             "frmNew2A",
                                             "frmNew2K",
                                             "frmNew2KAL",
                                             "frmNew2POSTER",
                                             "frmNew3A",
                                             "frmNew3KAL",
                                             "frmNewSample",
                                             "frmNewSampleKal",
                                             "frmOrderCD",
                                             "frmOrderInternet",
                                             "frmPages",
                                             "frmPictureProcessor",
                                             "frmProgress",
                                             "frmProgress2",
                                             "frmProgressBatch",
                                             "frmProgressFTP",
                                             "frmQuickstart",
                                             "frmSample",
                                             "frmSettings",
                                             "frmStyleStandard",
                                             "frmTextProcessor",
                                             "frmWizard"};
  return order;
}

}  // namespace shell
