/*
 * Builds and runs the settings dialog. The constructor lays five overlapping panels under a tab
 * strip at fixed twip places and wires each control's event to its handler. Form_Load fills texts
 * and lists from Run(), rebuilds the tabs and widens strip, panels and window to fit the captions.
 * A tab click shows the panel named by that tab's data. OK copies each control into Run(), stores
 * it, then rebuilds thumbnails and the grid before unloading; Cancel unloads and stores nothing.
 * ShowSettingsDialog unloads any earlier instance first, so each showing reads the current
 * settings.
 */
#include "shell/frm_settings.h"
#include "pageview/grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include <algorithm>

#include "album/album_state.h"
#include "album/page_plan.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "platform/forms/control.h"
#include "platform/forms/units.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "platform/vb_error.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_browser.h"
#include "shell/shell_state.h"

namespace shell {

namespace {
// One static reference, shared by SettingsWindow and ShowSettingsDialog.
vb::FormRef<frmSettings>& Ref() {
  static vb::FormRef<frmSettings> ref;
  return ref;
}
// Shorthand for a twip rectangle converted to pixels, so the layout below keeps its twip numbers.
QRect Tw(double l, double t, double w, double h) {
  return vb::TwipsToPixels(l, t, w, h);
}
QString S(const QString& key) {
  return Txt("frmSettings", key);
}

// Preselects a list's entry; a value that is not one of its entries leaves no selection.
void Preselect(QComboBox* c, const QString& value) {
  // findText gives -1 for a text not in the list, and index -1 clears the selection. A stored DPI
  // of 250 therefore leaves cmbDPI empty, and OK keeps 250 through Chosen.
  c->setCurrentIndex(c->findText(value));
}

// The number chosen in a list, or `keep` when nothing is chosen.
int Chosen(const QComboBox* c, int keep) {
  // The chosen text goes through Val and CInt ("300" gives 300); with no selection the old value
  // comes back, so OK never overwrites it with 0.
  return c->currentIndex() < 0 ? keep : vb::CInt(vb::Val(c->currentText()));
}
}  // namespace

frmSettings::frmSettings() : Form("frmSettings") {
  FixedDialog();
  CenterOnShow(true);
  Move(0, 0, 11535, 2895);
  vb::ContainerWidget* c = Client();
  TabStrip1 = new QTabBar(c);
  TabStrip1->setGeometry(Tw(120, 120, 5655, 375));
  // frm[0] stays null; panels 1 to 5 share one rectangle, and only the first is visible until a
  // tab is clicked.
  for (int i = 1; i <= 5; ++i) {
    frm[i] = new QFrame(c);
    frm[i]->setObjectName(QString("frm%1").arg(i));
    frm[i]->setFrameShape(QFrame::StyledPanel);
    frm[i]->setGeometry(Tw(240, 600, 5415, 1335));
    frm[i]->setVisible(i == 1);
  }
  lblMyAlbums = new QLabel(frm[1]);
  // Two lines where a language's sentence is longer than the room beside the button.
  lblMyAlbums->setGeometry(Tw(120, 150, 3735, 495));
  lblMyAlbums->setWordWrap(true);
  cmdBrowse = new QPushButton(frm[1]);
  cmdBrowse->setGeometry(Tw(3960, 360, 1335, 300));
  txtMyAlbums = new QLineEdit(frm[1]);
  txtMyAlbums->setGeometry(Tw(120, 720, 5175, 285));
  // Disabled, so the folder changes only through cmdBrowse.
  txtMyAlbums->setEnabled(false);
  chkSnap2Grid = new QCheckBox(frm[2]);
  chkSnap2Grid->setGeometry(Tw(360, 360, 4695, 255));
  lblGridSize = new QLabel(frm[2]);
  lblGridSize->setGeometry(Tw(360, 840, 3795, 255));
  lblGridSize->setAlignment(Qt::AlignRight);
  // The grid-size controls start hidden; Form_Load and chkSnap2Grid_Click show them only while
  // snapping is on.
  lblGridSize->hide();
  cmbGridSize = new QComboBox(frm[2]);
  cmbGridSize->setGeometry(Tw(4320, 810, 735, 315));
  cmbGridSize->hide();
  lblDPI = new QLabel(frm[3]);
  lblDPI->setGeometry(Tw(480, 360, 3255, 855));
  lblDPI->setWordWrap(true);
  cmbDPI = new QComboBox(frm[3]);
  cmbDPI->setGeometry(Tw(4200, 540, 855, 315));
  lblJPG = new QLabel(frm[4]);
  lblJPG->setGeometry(Tw(480, 360, 3255, 855));
  lblJPG->setWordWrap(true);
  cmbJPG = new QComboBox(frm[4]);
  cmbJPG->setGeometry(Tw(4200, 540, 855, 315));
  lblSort = new QLabel(frm[5]);
  lblSort->setGeometry(Tw(1320, 600, 1695, 255));
  cmbSort = new QComboBox(frm[5]);
  cmbSort->setGeometry(Tw(3120, 540, 1935, 315));
  cmdOK = new vb::CommandButton("cmdOK", c);
  cmdOK->Move(1200, 2400, 1455, 375);
  cmdOK->Default(true);
  cmdCancel = new vb::CommandButton("cmdCancel", c);
  cmdCancel->Move(3240, 2400, 1455, 375);
  cmdCancel->Cancel(true);

  // Each handler runs through vb::RunHandler under its control and event name.
  QObject::connect(TabStrip1, &QTabBar::currentChanged, this,
                   [this] { vb::RunHandler("TabStrip1", "Click", [this] { TabStrip1_Click(); }); });
  QObject::connect(chkSnap2Grid, &QCheckBox::clicked, this,
                   [this] { vb::RunHandler("chkSnap2Grid", "Click", [this] { chkSnap2Grid_Click(); }); });
  QObject::connect(cmdBrowse, &QPushButton::clicked, this,
                   [this] { vb::RunHandler("cmdBrowse", "Click", [this] { cmdBrowse_Click(); }); });
  cmdOK->Events().Click = [this](int) { cmdOK_Click(); };
  cmdCancel->Events().Click = [this](int) { cmdCancel_Click(); };
}

void frmSettings::Form_Load() {
  vb::Trap t("frmSettings:Form_Load");
  const RunSettings& s = Run();
  const TextTable& tx = Texts();
  t(1, [&] { Icon("icon32.ico"); });
  t(2, [&] {
    Caption(tx.frmSettings_Me_Caption);
    lblMyAlbums->setText(tx.frmSettings_lblMyAlbums_Caption);
    cmdBrowse->setText(tx.frmSettings_cmdBrowse_Caption);
    chkSnap2Grid->setText(tx.frmSettings_chkSnap2Grid_Caption);
    lblGridSize->setText(tx.frmSettings_lblGridSize_Caption);
    lblDPI->setText(tx.frmSettings_lblDPI_Caption);
    lblJPG->setText(tx.frmSettings_lblJPG_Caption);
    lblSort->setText(tx.frmSettings_lblSort_Caption);
  });
  t(3, [&] {
    cmbDPI->clear();
    cmbDPI->addItems({"200", "300", "400", "500", "600"});
    Preselect(cmbDPI, QString::number(s.PrintDPI));
  });
  t(4, [&] {
    cmbJPG->clear();
    cmbJPG->addItems({"75", "80", "85", "90", "95", "100"});
    Preselect(cmbJPG, QString::number(s.JPEGQuality));
  });
  t(5, [&] {
    cmbGridSize->clear();
    cmbGridSize->addItems({"3", "5", "10", "15", "20", "25", "30"});
    Preselect(cmbGridSize, QString::number(s.GridSizePx));
  });
  t(6, [&] {
    cmbSort->clear();
    cmbSort->addItems({tx.modGlobal_sFileName, tx.modGlobal_sDate});
    Preselect(cmbSort, s.ThumbSort);
  });
  t(7, [&] {
    cmdOK->Caption(tx.frmSettings_cmdOK_Caption);
    cmdOK->setToolTip(tx.frmSettings_cmdOK_ToolTipText);
    cmdCancel->Caption(tx.frmSettings_cmdCancel_Caption);
  });
  t(9, [&] {
    // The blocker keeps removing and adding tabs from firing currentChanged, and so
    // TabStrip1_Click, while the strip is half-built.
    QSignalBlocker b(TabStrip1);
    while (TabStrip1->count()) TabStrip1->removeTab(0);
    TabStrip1->addTab(AlbumsDirName());
    for (const QString* c : {&tx.frmSettings_TabStrip1_Tab2, &tx.frmSettings_TabStrip1_Tab3,
                             &tx.frmSettings_TabStrip1_Tab4, &tx.frmSettings_TabStrip1_Tab5})
      TabStrip1->addTab(*c);
    // The data "tab1" to "tab5" ties each tab to frm[1] to frm[5] whatever its translated caption
    // says.
    for (int i = 0; i < 5; ++i) TabStrip1->setTabData(i, QString("tab%1").arg(i + 1));
  });
  // Tabs of a sixth of the strip each, wider where a caption needs more room (the
  // screen font is wider than the one the sizes were made for).
  t(10, [&] {
    // A minimum of 5655/6 twips per tab, that is 942.5 twips, about 63 pixels at 15 twips a pixel;
    // longer captions still widen their tab.
    TabStrip1->setStyleSheet(
        QString("QTabBar::tab { min-width: %1px; }").arg(vb::TwipsToPixelsX(5655.0 / 6)));
    TabStrip1->setExpanding(false);
  });
  // frm[1] is visible from the constructor, so nothing is lost if this raises no click because the
  // index is already 0.
  t(11, [&] { TabStrip1->setCurrentIndex(0); });
  // The stored albums folder, not the folder of an album opened from elsewhere.
  t(12, [&] { txtMyAlbums->setText(WithTrailingSlash(ReadText(Settings(), ""))); });
  t(13, [&] {
    // Example at 15 twips a pixel: a size hint of 400 px against a current 377 px gives extra 23,
    // each panel grows by 23 px and the window becomes 400*15+315 = 6315 twips wide.
    const int strip = std::max(vb::TwipsToPixelsX(5655), TabStrip1->sizeHint().width());
    const int extra = strip - TabStrip1->width();
    TabStrip1->resize(strip, TabStrip1->height());
    for (int i = 1; i <= 5; ++i) frm[i]->resize(frm[i]->width() + extra, frm[i]->height());
    Width(strip * vb::TwipsPerPixelX + 315);
  });
  t(14, [&] {
    chkSnap2Grid->setChecked(s.GridOn);
    lblGridSize->setVisible(s.GridOn);
    cmbGridSize->setVisible(s.GridOn);
  });
}

void frmSettings::TabStrip1_Click() {
  vb::Trap t("frmSettings:TabStrip1_Click");
  t(1, [&] {
    // Only data "tab1" to "tab5" selects a panel; any other data leaves the panels as they are.
    const QString key = TabStrip1->tabData(TabStrip1->currentIndex()).toString();
    if (!key.startsWith("tab")) return;
    const int n = key.mid(3).toInt();
    if (n < 1 || n > 5) return;
    for (int i = 1; i <= 5; ++i) frm[i]->setVisible(i == n);
    // The panels overlap, so the shown one is also raised above the rest.
    frm[n]->raise();
  });
}

void frmSettings::chkSnap2Grid_Click() {
  vb::Trap t("frmSettings:chkSnap2Grid_Click");
  t(1, [&] {
    lblGridSize->setVisible(chkSnap2Grid->isChecked());
    cmbGridSize->setVisible(chkSnap2Grid->isChecked());
  });
}

void frmSettings::cmdBrowse_Click() {
  vb::Trap t("frmSettings:cmdBrowse_Click");
  t(1, [&] {
    const QString chosen = vb::prompts().BrowseForFolder(S("cmdBrowse1"), txtMyAlbums->text());
    // An empty result is the cancelled browse dialog and keeps the old text.
    if (!chosen.isEmpty()) txtMyAlbums->setText(chosen);
  });
}

void frmSettings::cmdCancel_Click() {
  vb::Trap t("frmSettings:cmdCancel_Click");
  t(1, [&] { Unload(); });
}

// Each step has its own trap, so a failing step does not stop the later ones; sort mode is set
// before the thumbnails are rebuilt, and the dialog unloads last.
void frmSettings::cmdOK_Click() {
  vb::Trap t("frmSettings:cmdOK_Click");
  RunSettings& r = Run();
  const SettingsContext ctx = Settings();
  const QString app = AppName();
  t(1, [&] {
    // The new albums folder holds at once; an open album stays in the folder it lives in.
    const QString folder = WithTrailingSlash(txtMyAlbums->text());
    album::Album().AlbumsDir = folder;
    // Stored under the same key that Form_Load reads back into txtMyAlbums.
    Store(ctx, "", folder);
  });
  t(2, [&] {
    r.GridOn = chkSnap2Grid->isChecked();
    StoreBool(ctx, "Snap2Grid", r.GridOn);
  });
  t(3, [&] {
    r.GridSizePx = int16_t(Chosen(cmbGridSize, r.GridSizePx));
    // With the grid off, Run() keeps the chosen size for this session while the stored value is
    // the RunSettings default; e.g. grid off with 20 chosen stores the default, not 20.
    Store(ctx, "GridSize", QString::number(r.GridOn ? r.GridSizePx : RunSettings().GridSizePx));
  });
  t(4, [&] {
    // No selection keeps the previous sort text.
    if (cmbSort->currentIndex() >= 0) r.ThumbSort = cmbSort->currentText();
    Store(ctx, "Sort", r.ThumbSort);
  });
  t(5, [&] {
    // ThumbSort holds the translated text, so it is compared with the current language's texts:
    // file name gives mode 1, date mode 2, anything else leaves the mode.
    if (r.ThumbSort == Txt("modGlobal", "sFileName"))
      Browser().SetThumbSortMode(1);
    else if (r.ThumbSort == Txt("modGlobal", "sDate"))
      Browser().SetThumbSortMode(2);
  });
  // Rebuilt on every OK, even when the sort order did not change.
  t(6, [&] { Browser().CreatePicThumbs(CurrentFolder()); });
  t(7, [&] {
    const int dpi = Chosen(cmbDPI, r.PrintDPI);
    // An unchanged value is neither stored nor announced.
    if (dpi == r.PrintDPI) return;
    r.PrintDPI = int16_t(dpi);
    Store(ctx, "DPI", QString::number(dpi));
    vb::prompts().MsgBox(
        S("cmdDPI1a") + " " + QString::number(dpi) + " " + S("cmdDPI1b") + "\r\n" + S("cmdDPI2"),
        vb::vbInformation, app);
  });
  t(8, [&] {
    const int q = Chosen(cmbJPG, r.JPEGQuality);
    if (q == r.JPEGQuality) return;
    r.JPEGQuality = int16_t(q);
    Store(ctx, "JPG", QString::number(q));
    // The quality runs straight into the text after it ("90%.").
    vb::prompts().MsgBox(S("cmdJPG1a") + " " + QString::number(q) + S("cmdJPG1b") + "\r\n" + S("cmdJPG2"),
                         vb::vbInformation, app);
  });
  t(9, [&] {
    pageview::ClearGrid();
    // The old grid is always cleared; it is redrawn, at the new size, only while a page is shown
    // large and snapping is on.
    if (album::PageShownLarge() != 0 && r.GridOn) pageview::DrawGrid(r.GridSizePx);
  });
  t(10, [&] { Unload(); });
}

frmSettings* SettingsWindow() {
  return Ref().IfLoaded();
}

void ShowSettingsDialog() {
  // Loaded afresh each time; it keeps nothing between showings.
  Ref().Unload();
  Ref()->Show(vb::vbModal);
}

}  // namespace shell
