/*
 * Implements the start dialog. It offers three options and lists the album folders found in the
 * albums folder. RefreshList settles any pending save, parses every album file at once through
 * ReadListedRoots, and shows each album's name, file date and ORDER. It then sorts the list and
 * sweeps the picture cache of folders that are gone. OK or a double click stores the option and
 * album in the shared choices through Go, after the save-first check, and leaves with Next. A
 * right click opens a menu chosen by how many rows are selected, and a column click sorts the
 * list.
 */
#include "wizard/frm_wizard.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "album/album_file.h"
#include "album/album_state.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "app/value_helpers.h"
#include "platform/imaging/picture_cache.h"
#include "platform/vb_error.h"
#include "wizard/listed_album.h"
#include "wizard/step_form.h"

namespace wizard {

// For example, "key_Summer" gives "Summer"; a key without the prefix comes back unchanged.
QString AlbumOfRowKey(const QString& key) {
  return key.startsWith(QLatin1String("key_")) ? key.mid(4) : key;
}

namespace {

// The date column's text of a file time: "2006-07-03  14:05:09".
QString ListDate(const QDateTime& t) {
  return t.toString(QStringLiteral("yyyy-MM-dd  hh:mm:ss"));
}

}  // namespace

frmWizard::frmWizard() : Form(QStringLiteral("frmWizard")) {
  FixedDialog();
  CenterOnShow(true);
  Move(0, 0, 6855, 5655);
  vb::ContainerWidget* c = Client();
  frmWizardFrame = MakeFrame(c, "frmWizard", 120, 120, 6615, 1335);
  // The three options are optWizard(0) to optWizard(2), at tops 240, 600 and 960, and index 0
  // starts selected. Index 2 is the choice that opens a listed album.
  optWizard = MakeOptions(frmWizardFrame, "optWizard", {240, 600, 960}, 120, 6465, 255);
  optWizard[0]->Value(true);
  LV1 = new vb::ListView("LV1", c);
  LV1->Move(120, 1680, 6615, 1935);
  // Several rows can be selected, which the join-and-delete menu relies on; cells are never edited
  // in place.
  LV1->MultiSelect(true);
  LV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LV1->Events().Click = [this](int) { LV1_Click(); };
  LV1->Events().DblClick = [this](int) { LV1_DblClick(); };
  LV1->ColumnClick = [this](int i) { LV1_ColumnClick(i); };
  frmInfo = MakeFrame(c, "frmInfo", 120, 3720, 6615, 1185);
  lblInfo = new vb::Label("lblInfo", frmInfo);
  lblInfo->Move(120, 150, 6375, 1005);
  lblInfo->WordWrap(true);
  cmdOK = new vb::CommandButton("cmdOK", c);
  cmdOK->Move(1740, 5160, 1455, 375);
  cmdOK->Default(true);
  cmdCancel = new vb::CommandButton("cmdCancel", c);
  cmdCancel->Cancel(true);
  cmdCancel->Move(3660, 5160, 1455, 375);
  cmdOK->Events().Click = [this](int) { cmdOK_Click(); };
  cmdCancel->Events().Click = [this](int) { cmdCancel_Click(); };
  LV1->Events().MouseUp = [this](int, int button, int, float, float) { LV1_MouseUp(button); };
  // The commands live in the order area, which joins them to the items.
  mnuPopupLV = std::make_unique<vb::Menu>("mnuPopupLV", QString(), nullptr, this);
  // The menus get no captions here. Form_Load reaches their items by position: Items()[0] is the
  // order item and Items()[1] is delete, and the order item's own Items() are the Internet and CD
  // entries.
  vb::Menu& order = mnuPopupLV->Add("mnuOrderAlbum", {});
  order.Add("mnuOrderInternet", {});
  order.Add("mnuOrderCD", {});
  mnuPopupLV->Add("mnuDelAlbum", {});
  mnuPopupLV2 = std::make_unique<vb::Menu>("mnuPopupLV2", QString(), nullptr, this);
  mnuPopupLV2->Add("mnuJoinAlbums", {});
  mnuPopupLV2->Add("mnuDeleteAlbums", {});
  // The dialog is handed to the application only after all its controls and menus exist.
  CallUp(Up().StartDialogMade, *this);
}

void frmWizard::Form_Load() {
  vb::Trap t("frmWizard:Form_Load");
  const TextTable& tt = Texts();
  t(1, [&] { Icon(QStringLiteral("icon32.ico")); });
  t(2, [&] {
    Caption(tt.frmWizard_Me_Caption);
    frmWizardFrame->Caption(tt.frmWizard_frmWizard_Caption);
    optWizard[0]->Caption(tt.frmWizard_optWizard0_Caption);
    optWizard[1]->Caption(tt.frmWizard_optWizard1_Caption);
    optWizard[2]->Caption(tt.frmWizard_optWizard2_Caption);
    lblInfo->Caption(tt.frmWizard_lblInfo_Caption);
    cmdOK->Caption(tt.frmWizard_cmdOK_Caption);
    cmdCancel->Caption(tt.frmWizard_cmdCancel_Caption);
    mnuPopupLV->Items()[0]->Caption(tt.frmWizard_mnuOrderAlbum_Caption);
    mnuPopupLV->Items()[0]->Items()[0]->Caption(tt.frmWizard_mnuOrderInternet_Caption);
    mnuPopupLV->Items()[0]->Items()[1]->Caption(tt.frmWizard_mnuOrderCD_Caption);
    mnuPopupLV->Items()[1]->Caption(tt.frmWizard_mnuDelAlbum_Caption);
    mnuPopupLV2->Items()[0]->Caption(tt.frmWizard_mnuJoinAlbums_Caption);
    mnuPopupLV2->Items()[1]->Caption(tt.frmWizard_mnuDeleteAlbums_Caption);
  });
  t(3, [&] {
    // The columns are cleared first, so a second load does not add a second set of three.
    LV1->ClearColumns();
    LV1->AddColumn(QStringLiteral("col1"), tt.frmWizard_LV1_ColumnHeader1, 1905);
    LV1->AddColumn(QStringLiteral("col2"), tt.frmWizard_LV1_ColumnHeader2, 2280);
    LV1->AddColumn(QStringLiteral("col3"), tt.frmWizard_LV1_ColumnHeader3, 2355);
  });
  // The list is filled last, once the column headers exist.
  t(4, [&] { RefreshList(); });
}

void frmWizard::RefreshList() {
  vb::Trap t("frmWizard:RefreshList");
  const QString dir = album::Album().AlbumsDir;
  // With no albums folder, the method returns before clearing the list, so any rows already shown
  // stay.
  if (dir.isEmpty() || !QFileInfo(dir).isDir()) return;
  LV1->Clear();
  const TextTable& tt = Texts();
  // The text for files that do not load comes from the INI file rather than the text table.
  const QString unreadable = GetFromINI(QStringLiteral("frmWizard"), QStringLiteral("LV1.Unreadable"));
  // The album folders in the file system's order; their files are parsed all at once.
  QStringList names, files;
  for (const QString& n : QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
    t(3, [&] {
      const QString f = album::AlbumPath(dir, n);
      // A save stopped before its file was put in place is settled before the row is read.
      album::SettlePendingSave(f);
      // A folder that has no album file after settling is left out of the list and out of the
      // folders kept by the cache sweep.
      if (!QFileInfo(f).isFile()) return;
      names << n;
      files << f;
    });
  }
  // What the program cached of album folders that are gone (deleted, moved or renamed
  // outside the program) goes.
  t(8, [&] {
    QStringList folders;
    for (const QString& n : std::as_const(names)) folders << dir + n;
    // Only folders that hold an album file are passed, so a folder without one counts as gone here
    // too.
    imaging::Pictures().SweepCacheFolders(folders);
  });
  // roots[k] belongs to names[k] and files[k]; the three lists share one index.
  const std::vector<ListedRoot> roots = ReadListedRoots(files);
  for (qsizetype k = 0; k < names.size(); ++k) {
    t(3, [&] {
      const QString& n = names[k];
      // The row key carries the "key_" prefix that AlbumOfRowKey strips again; the row's text is
      // the bare folder name.
      vb::ListItem& row = LV1->Add(QStringLiteral("key_") + n, n);
      // This column shows the album file's modification time, not the folder's.
      row.SubItems(1, ListDate(QFileInfo(files[k]).lastModified()));
      // A file that does not load is listed as such; the listing goes on.
      const ListedRoot& root = roots[size_t(k)];
      if (!root.readable) {
        row.SubItems(2, unreadable);
        row.ToolTipText(unreadable);
        return;
      }
      // A readable file whose root is not ALBUM keeps only its name and date, with no order
      // column, colour or tooltip.
      if (root.name != QLatin1String("ALBUM")) return;
      const QString& order = root.order;
      row.SubItems(2, order);
      // An album with an order gets colour 0xC0C0C0 and the first tooltip; one without keeps
      // colour 0 and gets the second tooltip.
      row.ForeColor(order.isEmpty() ? 0 : 0xC0C0C0);
      row.ToolTipText(order.isEmpty() ? tt.frmWizard_LV1_ToolTip2 : tt.frmWizard_LV1_ToolTip1);
    });
  }
  // Ends sorted by the order number (the column sort's rule decides the direction).
  t(7, [&] {
    // Each SortBy passes on the sort order the previous call left, so ColumnSort settles the
    // direction over the four calls; the last call is on column 3.
    for (int col : {2, 2, 3, 3}) SortBy(col);
  });
}

void frmWizard::ShowBusy(bool busy) {
  vb::Trap t(busy ? "frmWizard:Busy" : "frmWizard:NotBusy");
  t(1, [&] {
    // Every control that starts a command is switched, so ShowBusy(false) enables all of them
    // again.
    for (vb::OptionButton* o : optWizard) o->Enabled(!busy);
    LV1->Enabled(!busy);
    cmdOK->Enabled(!busy);
    cmdCancel->Enabled(!busy);
  });
}

void frmWizard::SortBy(int column) {
  // ColumnSort gets the column and the list's current order and returns the key and direction to
  // use; sorting is switched on before they are applied.
  const ColumnSortResult r = ColumnSort(column, LV1->SortOrder());
  LV1->Sorted(true);
  LV1->SortKey(r.sortKey);
  LV1->SortOrder(r.sortOrder);
}

void frmWizard::Go(int option, const QString& album) {
  WizardState& s = State();
  // Nothing replaces a changed album before the user was asked to save it.
  if (s.Calls.saveFirst && !s.Calls.saveFirst()) return;
  s.choices.ManagerOption = option;
  s.choices.ListedAlbum = album;
  LeaveWindow(this, StepExit::Next, true);
}

void frmWizard::cmdOK_Click() {
  vb::Trap t("frmWizard:cmdOK_Click");
  t(1, [&] {
    const int option = SelectedOption(optWizard);
    // -1 means no option is selected, and nothing happens.
    if (option < 0) return;
    // Options 0 and 1 need no album and go on with an empty name.
    if (option < 2) return Go(option, {});
    // Option 2 opens the selected row's album; with no row selected, OK does nothing.
    if (vb::ListItem* row = LV1->SelectedItem()) Go(2, AlbumOfRowKey(row->Key()));
  });
}

void frmWizard::cmdCancel_Click() {
  vb::Trap t("frmWizard:cmdCancel_Click");
  t(1, [&] { LeaveWindow(this, StepExit::Cancel, true); });
}

void frmWizard::LV1_Click() {
  // A click on an empty list leaves the option as it was.
  if (LV1->ListCount() > 0) optWizard[2]->Value(true);
}

void frmWizard::LV1_DblClick() {
  vb::Trap t("frmWizard:LV1_DblClick");
  t(1, [&] {
    // A double click goes to option 2 whatever option is selected, and the save check still
    // applies.
    if (vb::ListItem* row = LV1->SelectedItem()) Go(2, AlbumOfRowKey(row->Key()));
  });
}

QStringList frmWizard::SelectedAlbums() const {
  QStringList names;
  // ListItems is numbered from 1, so the loop runs from 1 to ListCount.
  for (int i = 1; i <= LV1->ListCount(); ++i)
    if (LV1->ListItems(i).Selected()) names << AlbumOfRowKey(LV1->ListItems(i).Key());
  return names;
}

void frmWizard::LV1_MouseUp(int Button) {
  if (Button != vb::vbRightButton) return;
  vb::Trap t("frmWizard:LV1_MouseUp");
  t(1, [&] {
    // With no row selected no menu shows; one row gets the order-and-delete menu, and two or more
    // get the join-and-delete menu.
    const qsizetype selected = SelectedAlbums().size();
    if (selected == 1)
      vb::PopupMenu(*mnuPopupLV);
    else if (selected > 1)
      vb::PopupMenu(*mnuPopupLV2);
  });
}

void frmWizard::LV1_ColumnClick(int ColumnIndex) {
  vb::Trap t("frmWizard:LV1_ColumnClick");
  // Unlike LV1_Click, this selects option 2 even when the list is empty.
  optWizard[2]->Value(true);
  t(2, [&] { SortBy(ColumnIndex); });
}

}  // namespace wizard
