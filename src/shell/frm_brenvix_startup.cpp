// Start-up of the program: the main window's load event and its texts.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabBar>
#include <QToolBar>

#include "album/album_state.h"
#include "app/cls_tooltip.h"
#include "app/failure_texts.h"
#include "app/program_pictures.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/text_table_entries.h"
#include "pageview/page_view.h"
#include "placement/live_resize.h"
#include "platform/forms/units.h"
#include "platform/fs_util.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "shell/frm_about.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_browser.h"
#include "shell/shell_state.h"
#include "wizard/wizard.h"

namespace shell {

namespace {

// A main-window text of the text table by its key ("mnuSave.Caption").
QString MainText(const QString& key) {
  // Built once on first call; these keys are read straight from named TextTable members, the rest
  // from Stage2Entries.
  static const std::map<QString, QString TextTable::*> joined = {
      {"mnuExit.Caption", &TextTable::frmBrenvix_mnuExit_Caption},
      {"mnuFirst.Caption", &TextTable::frmBrenvix_mnuFirst_Caption},
      {"mnuPrevious.Caption", &TextTable::frmBrenvix_mnuPrevious_Caption},
      {"mnuNext.Caption", &TextTable::frmBrenvix_mnuNext_Caption},
      {"mnuLast.Caption", &TextTable::frmBrenvix_mnuLast_Caption},
      {"mnuSite.Caption", &TextTable::frmBrenvix_mnuSite_Caption},
      {"mnuAbout.Caption", &TextTable::frmBrenvix_mnuAbout_Caption}};
  // A key in this map wins: "mnuExit.Caption" is read from frmBrenvix_mnuExit_Caption without
  // scanning the entries.
  if (auto it = joined.find(key); it != joined.end()) return Texts().*(it->second);
  // Otherwise the first entry of section "frmBrenvix" whose key matches, ignoring case, gives the
  // text; the section itself must match exactly.
  for (const TextEntry& e : Stage2Entries())
    if (QLatin1String(e.section) == QLatin1String("frmBrenvix") &&
        key.compare(QLatin1String(e.key), Qt::CaseInsensitive) == 0)
      return Texts().*(e.member);
  // A key found nowhere gives an empty text, so the item shows no caption instead of failing.
  return {};
}

// The menu items whose captions come from the text table, in the order they are set;
// a second name gives the key when it differs from the item's own.
const std::vector<std::pair<const char*, const char*>>& CaptionedItems() {
  // An empty second name means the item's own name is the key. {"mnuDelPage", "mnuDeletePage"}
  // gives mnuDelPage the caption of "mnuDeletePage.Caption", the same as mnuDeletePage's own.
  static const std::vector<std::pair<const char*, const char*>> items = {
      {"mnuSetStandardStyle", ""},
      {"mnuSetStandardRStyle", ""},
      {"mnuSetStandardVStyle", ""},
      {"mnuDeleteStyle", ""},
      {"mnuMirStyleHor", ""},
      {"mnuMirStyleVer", ""},
      {"mnuEditPage", ""},
      {"mnuDelPage", "mnuDeletePage"},
      {"mnuDeletePage", ""},
      {"mnuMoveFigure", ""},
      {"mnuMoveText", ""},
      {"mnuFixPosition", ""},
      {"mnuChangeDimension", ""},
      {"mnuChangeWidth", ""},
      {"mnuChangeHeight", ""},
      {"mnuChangePosition", ""},
      {"mnuChangeLeft", ""},
      {"mnuChangeRight", ""},
      {"mnuChangeTop", ""},
      {"mnuChangeBottom", ""},
      {"mnuShowCoords", ""},
      {"mnuHideCoords", ""},
      {"mnuEdtFigure", ""},
      {"mnuDelFigure", ""},
      {"mnuDelFixedFigure", "mnuDelFigure"},
      {"mnuDelPicturebox", "mnuDelPictureBox"},
      {"mnuCopyPictureBox", ""},
      {"mnuRotFig", ""},
      {"mnuFig2Front", ""},
      {"mnuFig2Back", ""},
      {"mnuCopyFigure", ""},
      {"mnuEditFigure", ""},
      {"mnuRenmFig", ""},
      {"mnuDelFig", ""},
      {"mnuRotate1", ""},
      {"mnuRotate2", ""},
      {"mnuEditText", ""},
      {"mnuDeleteText", ""},
      {"mnuDeleteTextbox", ""},
      {"mnuCopyTextBox", "mnuCopyTextbox"},
      {"mnuRotTextBox1", "mnuRotTextbox1"},
      {"mnuRotTextBox2", "mnuRotTextbox2"},
      {"mnuImportText", ""},
      {"mnuChangeColor", ""},
      {"mnuFile", ""},
      {"mnuNew", ""},
      {"mnuOpen", ""},
      {"mnuSave", ""},
      {"mnuSaveAs", ""},
      {"mnuClose", ""},
      {"mnuRefresh", ""},
      {"mnuBatch1", ""},
      {"mnuBatch2", ""},
      {"mnuOrder", ""},
      {"mnuOrderInternet", ""},
      {"mnuOrderCD", ""},
      {"mnuExit", ""},
      {"mnuPage", ""},
      {"mnuUndo", ""},
      {"mnuRedo", ""},
      {"mnuFirst", ""},
      {"mnuPrevious", ""},
      {"mnuNext", ""},
      {"mnuLast", ""},
      {"mnuChangePages", ""},
      {"mnuChngBackground", "mnuChangeBackground"},
      {"mnuChangeBackground", ""},
      {"mnuChangeBackgrounds", ""},
      {"mnuSaveStyle", ""},
      {"mnuSveStyle", ""},
      {"mnuStartMonth", ""},
      {"mnuChangeBorders", ""},
      {"mnuChangeBorder", ""},
      {"mnuStandardStyle", ""},
      {"mnuOptions", ""},
      {"mnuWizard", ""},
      {"mnuThumbnails", ""},
      {"mnuStyles", ""},
      {"mnuDwnldBackgrounds", ""},
      {"mnuDwnldStyles", ""},
      {"mnuSettings", ""},
      {"mnuHelp", ""},
      {"mnuQuickstart", ""},
      {"mnuSite", ""},
      {"mnuAbout", ""}};
  return items;
}

// One toolbar button: its text key and its picture.
struct ToolSpec {
  const char* key;  // text keys "<key>.Caption" / "<key>.ToolTipText"; "" for a separator
  // A bare file name; Form_Load prefixes "Buttons/" and looks it up in the program folder.
  const char* image;
};
// Indexed by button number as ToolButton(i) is, so entry 0 is never read; entries 5 and 9 are
// separators and get no text, tooltip or icon.
const ToolSpec kTools[12] = {{"", ""},
                             {"toolQuickstart", "toolQuickstart.png"},
                             {"toolNew", "toolNew.png"},
                             {"toolOpen", "toolOpen.png"},
                             {"toolSave", "toolSave.png"},
                             {"", ""},
                             {"toolBatch1", "toolBatch1.png"},
                             {"toolBatch2", "toolBatch2.png"},
                             {"toolSettings", "toolSettings.png"},
                             {"", ""},
                             {"toolOrder", "toolOrder.png"},
                             {"toolOrderCD", "toolOrderCD.png"}};

}  // namespace

// Runs under Form_Load's trap name, so its failures report as Form_Load's steps, 13 for the
// tooltips and 22 for the menu captions.
void frmBrenvix::SetTexts() {
  vb::Trap t("frmBrenvix:Form_Load");
  t(13, [&] {
    FT1->setToolTip(MainText("FT1.ToolTipText"));
    lblResizeH->setToolTip(MainText("lblResizeH.ToolTipText"));
    lblResizeV->setToolTip(MainText("lblResizeV.ToolTipText"));
  });
  // Each item has its own trapped step, so one failing caption does not stop the others.
  for (const auto& captioned : CaptionedItems()) {
    t(22, [&] {
      const auto& [item, key] = captioned;
      // {"mnuCopyTextBox", "mnuCopyTextbox"} gives "mnuCopyTextbox.Caption"; {"mnuSave", ""} gives
      // "mnuSave.Caption".
      const QString k = QString(*key ? key : item) + ".Caption";
      // An item mnu() does not find is skipped.
      if (QAction* a = mnu(item)) a->setText(MainText(k));
    });
  }
}

// The order matters: the splash runs before any setup, settings are read into Run() before
// anything that uses them, the window is shown only after texts and tabs are set and the splash is
// hidden, and the wizard or sample offer comes last.
void frmBrenvix::Form_Load() {
  vb::Trap t("frmBrenvix:Form_Load");
  ShellState& s = Shell();
  t(1, [&] {
    s.StartingUp = true;
    KeepPageControls = true;
    s.FTPServer = OrderServerHost();
  });
  t(3, [&] { ShowSplash(); });
  // Cleared outside any trap, so it is reset even when the splash failed.
  s.StartingUp = false;
  // A quit asked for during the splash closes the window before settings, folders or texts are
  // touched.
  if (s.QuitRequested) {
    t(4, [&] { close(); });
    return;
  }
  t(5, [&] { LoadProgramIcon(*this); });
  t(21, [&] { setWindowTitle(AppName()); });
  t(6, [&] {
    // One read fills Run() and the album's folder alike.
    const StartupSettings st = ReadStartupSettings(Settings(), PartnerCode());
    album::Album().AlbumsDir = st.AlbumsDir;
    Run() = st;
  });
  t(7, [&] { placement::StartKeepRatio(); });
  t(8, [&] {
    // mkpath makes every missing parent too; when it fails the user is told, and loading goes on.
    const QString d = DocumentsDir() + "/" + AlbumsDirName();
    // The documents folder itself may be missing on a fresh desktop: make both.
    if (!QDir(d).exists() && !QDir().mkpath(d))
      vb::prompts().MsgBox(
          FailureText(Failure::CreateFolder, {d}) + "\r\n" + Txt("modGlobal", "ErrCreateFolderManually"),
          vb::vbCritical, AppName());
  });
  t(9, [&] {
    // The user's library starts as a copy of the supplied one, in the user's data folder.
    if (QFile::exists(vb::DataFile("Styles2.xml"))) return;
    vb::CopyFile(vb::DataFile("Styles.xml"), vb::UserDataFile("Styles2.xml"), false);
  });
  t(10, [&] {
    // ThumbSort holds the translated text of the order, so a value stored under another language
    // matches neither and leaves the browser's mode as it is.
    if (Run().ThumbSort == Texts().modGlobal_sFileName)
      Browser().SetThumbSortMode(1);
    else if (Run().ThumbSort == Texts().modGlobal_sDate)
      Browser().SetThumbSortMode(2);
  });
  t(11, [&] {
    const QString start = TreeStartFolder(ReadText(Settings(), "LastMap"), DocumentsDir());
    // An empty start folder leaves the current folder unchanged.
    if (!start.isEmpty()) SetCurrentFolder(start);
  });
  t(12, [&] {
    clsToolTip& tip = oToolTip();
    // The tooltip object is created on the window before any of its settings or tools are set.
    tip.Create(this);
    tip.MaxTipWidth(240);
    tip.DelayTime(3, 250);
    tip.DelayTime(2, 10000);
    tip.ToolTipHeaderShow(false);
    tip.AddTool(IkThumb1, "");
  });
  SetTexts();
  t(14, [&] {
    // Hidden first, so it stays hidden for every other partner code and for languages other than
    // nl and fr.
    mnu("mnuPrices")->setVisible(false);
    if (PartnerCode() != "product") return;
    const QString lang = LanguageCode().toLower();
    if (lang == "nl")
      mnu("mnuPrices")->setText(AppName() + " prijzen");
    else if (lang == "fr")
      mnu("mnuPrices")->setText(AppName() + " prix");
    else
      return;
    mnu("mnuPrices")->setVisible(true);
  });
  t(15, [&] {
    // Buttons 1 to 11 as kTools numbers them; separators keep whatever state they have.
    for (int i = 1; i <= 11; ++i) {
      QAction* b = ToolButton(i);
      const ToolSpec& tool = kTools[i];
      if (!*tool.key) continue;
      b->setText(MainText(QString(tool.key) + ".Caption"));
      b->setToolTip(MainText(QString(tool.key) + ".ToolTipText"));
      b->setIcon(QIcon(vb::ProgramFile(QString("Buttons/") + tool.image)));
    }
    // Command states are set after the buttons have their texts.
    ShowCommandStates();
  });
  t(16, [&] {
    TabStrip1Tabs->setTabText(0, Texts().frmBrenvix_TabStrip1_Tab1);
    TabStrip1Tabs->setTabText(1, Texts().modGlobal_sPage);
    SelectTab(1);
    pageview::SetTab1(0);
  });
  t(17, [&] { HideSplash(); });
  t(18, [&] { showMaximized(); });
  t(19, [&] {
    // The thumbnail side follows ShowThumbnails while the tab strip and page area are always
    // shown; picResize_Resize then lays the panes out for this visibility.
    for (QWidget* w : {static_cast<QWidget*>(picResize), IkThumb1}) w->setVisible(Run().ShowThumbnails);
    for (QWidget* w : {TabStrip1, static_cast<QWidget*>(picPages), static_cast<QWidget*>(vsbPage)})
      w->setVisible(true);
    picStyles->setVisible(Run().ShowStyles);
    mnu("mnuThumbnails")->setChecked(Run().ShowThumbnails);
    mnu("mnuStyles")->setChecked(Run().ShowStyles);
    vsbStyle->setVisible(true);
    picResize_Resize();
  });
  t(20, [&] {
    // The flag is read again from the settings rather than taken from Run().
    const QString flag = ReadStartupSettings(Settings(), PartnerCode()).FirstDialogFlag;
    if (SkipSampleOffer(flag))
      wizard::ShowWizard(WizardCalls());
    else
      wizard::ShowSample(WizardCalls());
  });
}

}  // namespace shell
