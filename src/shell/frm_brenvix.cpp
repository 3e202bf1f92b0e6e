/*
 * Wires the main window's commands: every menu item and toolbar button is connected to a handler,
 * run through RunHandler and, for most menus, RunCommand. The main window is the form object
 * mainform keeps; MainWindow replaces a plain form with it when needed. Closing it goes through
 * Form_Unload unless another command is under way. The file also gives the window names in the
 * order the shut-down uses.
 */
#include "shell/frm_brenvix.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QToolBar>

#include "overview/overview.h"
#include "pages/page_commands.h"
#include "pages/page_strip.h"
#include "picture/batch_fill.h"
#include "placement/edit_frame.h"
#include "platform/forms/control.h"
#include "platform/vb_error.h"
#include "shell/picture_browser.h"
#include "shell/thumb_file_commands.h"
#include "styles/standard_styles.h"
#include "styles/style_strip_events.h"
#include "styles/user_styles.h"

namespace shell {

namespace {

// The page's style is taken from the album, with the moves of an element held in the
// edit frame.
void SaveStyleOfPage() {
  // Held moves are committed first, so SaveStyle reads the page with them in place.
  placement::CommitHeld();
  styles::SaveStyle();
}

}  // namespace

frmBrenvix::frmBrenvix() {
  ConnectCommands();
  InstallPictureBrowser(*this);
  // The filter is installed on the whole application, and the destructor removes it.
  qApp->installEventFilter(this);
}

frmBrenvix::~frmBrenvix() {
  // If the window is destroyed after the application object, qApp is null and there is nothing to
  // remove.
  if (qApp) qApp->removeEventFilter(this);
}

void frmBrenvix::OnClick(const char* item, std::function<void()> command) {
  // The handler reaches RunHandler with the item's name and the event name Click.
  QObject::connect(mnu(item), &QAction::triggered, this,
                   [name = QString::fromLatin1(item), command] { vb::RunHandler(name, "Click", command); });
}

void frmBrenvix::ConnectCommands() {
  using Handler = void (frmBrenvix::*)();
  // mnuChangeBackground and mnuChngBackground both map to the same handler, so either item runs
  // it.
  const std::pair<const char*, Handler> items[] = {
      {"mnuNew", &frmBrenvix::mnuNew_Click},
      {"mnuOpen", &frmBrenvix::mnuOpen_Click},
      {"mnuSave", &frmBrenvix::mnuSave_Click},
      {"mnuSaveAs", &frmBrenvix::mnuSaveAs_Click},
      {"mnuClose", &frmBrenvix::mnuClose_Click},
      {"mnuRefresh", &frmBrenvix::mnuRefresh_Click},
      {"mnuOrderInternet", &frmBrenvix::mnuOrderInternet_Click},
      {"mnuOrderCD", &frmBrenvix::mnuOrderCD_Click},
      {"mnuExit", &frmBrenvix::mnuExit_Click},
      {"mnuChangePages", &frmBrenvix::mnuChangePages_Click},
      {"mnuChangeBackgrounds", &frmBrenvix::mnuChangeBackgrounds_Click},
      {"mnuChangeBorders", &frmBrenvix::mnuChangeBorders_Click},
      {"mnuStandardStyle", &frmBrenvix::mnuStandardStyle_Click},
      {"mnuWizard", &frmBrenvix::mnuWizard_Click},
      {"mnuThumbnails", &frmBrenvix::mnuThumbnails_Click},
      {"mnuStyles", &frmBrenvix::mnuStyles_Click},
      {"mnuDwnldBackgrounds", &frmBrenvix::mnuDwnldBackgrounds_Click},
      {"mnuDwnldStyles", &frmBrenvix::mnuDwnldStyles_Click},
      {"mnuSettings", &frmBrenvix::mnuSettings_Click},
      {"mnuQuickstart", &frmBrenvix::mnuQuickstart_Click},
      {"mnuSite", &frmBrenvix::mnuSite_Click},
      {"mnuPrices", &frmBrenvix::mnuPrices_Click},
      {"mnuAbout", &frmBrenvix::mnuAbout_Click},
      {"mnuShowCoords", &frmBrenvix::mnuShowCoords_Click},
      {"mnuHideCoords", &frmBrenvix::mnuHideCoords_Click},
      {"mnuChangeBackground", &frmBrenvix::mnuChangeBackground_Click},
      {"mnuChngBackground", &frmBrenvix::mnuChangeBackground_Click},
      {"mnuMoveFigure", &frmBrenvix::mnuMoveFigure_Click},
      {"mnuMoveText", &frmBrenvix::mnuMoveText_Click},
  };
  for (const auto& item : items) {
    const auto handler = item.second;
    // Each member handler is called through RunCommand, inside RunHandler's Click.
    OnClick(item.first, [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); });
  }
  // The two fills and the overview's page moves.
  const std::pair<const char*, void (*)()> areaCommands[] = {
      {"mnuBatch1", picture::mnuBatch1_Click}, {"mnuBatch2", picture::mnuBatch2_Click},
      {"mnuFirst", overview::FirstPage},       {"mnuPrevious", overview::PreviousPage},
      {"mnuNext", overview::NextPage},         {"mnuLast", overview::LastPage},
  };
  for (const auto& entry : areaCommands) {
    void (*command)() = entry.second;
    OnClick(entry.first, [this, command] { RunCommand(command); });
  }
  // The page menu's and the style menu's commands (the menus are shown by the strips).
  const std::pair<const char*, std::function<void()>> pageCommands[] = {
      {"mnuEditPage", pages::EditPage},
      {"mnuDelPage", pages::mnuDeletePage_Click},
      {"mnuDeletePage", pages::mnuDeletePage_Click},
      {"mnuCopyPage1", pages::mnuCopyPage1_Click},
      {"mnuCopyPage10", pages::mnuCopyPage10_Click},
      {"mnuCopyPageAll", pages::mnuCopyPageAll_Click},
      {"mnuStartMonth", pages::mnuStartMonth_Click},
      {"mnuSveStyle", SaveStyleOfPage},
      {"mnuSaveStyle", SaveStyleOfPage},
      {"mnuSetStandardStyle", [] { styles::SetStandardStyle(styles::CurStyle()); }},
      {"mnuSetStandardRStyle", [] { styles::SetStandardRStyle(styles::CurStyle()); }},
      {"mnuSetStandardVStyle", [] { styles::SetStandardVStyle(styles::CurStyle()); }},
      {"mnuDeleteStyle", [] { styles::DeleteStyle(styles::CurStyle()); }},
      {"mnuMirStyleHor", [] { styles::MirrorStyle(styles::CurStyle(), true); }},
      {"mnuMirStyleVer", [] { styles::MirrorStyle(styles::CurStyle(), false); }},
  };
  // Unlike the pointer tables, this table holds std::function, so lambdas that act on the current
  // style can sit beside free functions; both spellings of delete page and of save style run the
  // same command.
  for (const auto& entry : pageCommands) {
    const auto command = entry.second;
    OnClick(entry.first, [this, command] { RunCommand(command); });
  }
  // The thumbnail list's pop-up menu: commands on the selected picture file.
  const std::pair<const char*, void (*)()> fileCommands[] = {
      {"mnuCopyFigure", mnuCopyFigure_Click}, {"mnuEditFigure", mnuEditFigure_Click},
      {"mnuRenmFig", mnuRenmFig_Click},       {"mnuDelFig", mnuDelFig_Click},
      {"mnuRotate1", mnuRotate1_Click},       {"mnuRotate2", mnuRotate2_Click},
  };
  for (const auto& entry : fileCommands) {
    void (*command)() = entry.second;
    OnClick(entry.first, [this, command] { RunCommand(command); });
  }
  // The fix-position item calls picDyn_DblClick directly, without RunCommand.
  OnClick("mnuFixPosition", [] { placement::picDyn_DblClick(); });
  for (const char* n : {"mnuChangeWidth", "mnuChangeHeight", "mnuChangeLeft", "mnuChangeRight",
                        "mnuChangeTop", "mnuChangeBottom"}) {
    // mid(9) drops the nine letters of "mnuChange": "mnuChangeWidth" gives "txtWidth", the field
    // passed to the coordinate command.
    const QString field = "txt" + QString(n).mid(9);
    OnClick(n, [this, field] { mnuChangeCoord_Click(field); });
  }
  // Buttons 1 to 11: a missing index or a separator gets no connection, and each connected button
  // passes its own index to Toolbar1_ButtonClick.
  for (int i = 1; i <= 11; ++i)
    if (QAction* a = ToolButton(i); a && !a->isSeparator())
      QObject::connect(a, &QAction::triggered, this, [this, i] {
        vb::RunHandler("Toolbar1", "ButtonClick", [&] { Toolbar1_ButtonClick(i); });
      });
}

void frmBrenvix::closeEvent(QCloseEvent* e) {
  // The close box and Alt+F4 reach the one shut-down; only its save prompt can cancel.
  // While another command is under way the window waits for it to end.
  if (!unloaded_ && IsBusy()) {
    e->ignore();
    return;
  }
  // Once unloaded_ is set, the close is accepted without calling Form_Unload again; otherwise
  // Form_Unload decides, and false keeps the window open.
  if (unloaded_ || Form_Unload())
    e->accept();
  else
    e->ignore();
}

frmBrenvix& MainWindow() {
  // The main form counts only when it is a frmBrenvix; dynamic_cast tells it apart from a plain
  // form.
  auto* w = mainform::FormLoaded() ? dynamic_cast<frmBrenvix*>(&mainform::Form()) : nullptr;
  if (!w) {
    // A plain form made by an area below is replaced by the whole main window.
    mainform::DestroyForm();
    w = new frmBrenvix();
  }
  return *w;
}

bool MainWindowLoaded() {
  // True only for the full main window; a plain form made elsewhere counts as not loaded.
  return mainform::FormLoaded() && dynamic_cast<frmBrenvix*>(&mainform::Form());
}

void DestroyMainWindow() {
  mainform::DestroyForm();
}

const std::vector<QString>& ShutDownWindowOrder() {
  // The names are in alphabetical order.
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
