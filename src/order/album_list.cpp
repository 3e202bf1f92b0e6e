#include "order/album_list.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

#include "album/album_create.h"
#include "album/album_doc.h"
#include "album/album_file.h"
#include "album/album_rules.h"
#include "album/album_state.h"
#include "app/failure_texts.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "mainform/album_answers.h"
#include "order/frm_order.h"
#include "order/order_rules.h"
#include "platform/forms/busy.h"
#include "platform/fs_util.h"
#include "platform/imaging/cache_folder.h"
#include "platform/imaging/picture_cache.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "wizard/frm_wizard.h"
#include "wizard/step_form.h"

namespace order {

namespace {

QString WizText(const char* key) {
  return GetFromINI(QStringLiteral("frmWizard"), QString::fromLatin1(key));
}

// True when `name` is the album open in the main window.
bool IsOpenAlbum(const QString& name) {
  const album::AlbumState& st = album::Album();
  return album::AlbumOpen() && st.AlbumName == name && st.AlbumHome == st.AlbumsDir;
}

}  // namespace

void DeleteAlbum(wizard::frmWizard& w, const QString& name) {
  vb::Trap t("frmWizard:DeleteAlbum");
  // A row names one folder inside the albums folder, never the albums folder itself.
  if (!album::IsPlainFileName(name)) return;
  const QString folder = album::Album().AlbumsDir + name;
  int answer = vb::vbNo;
  t(1, [&] {
    answer = vb::prompts().MsgBox(WizText("mnuDelAlbum1") + " " + name + " " + WizText("mnuDelAlbum2"),
                                  vb::vbYesNo, WizText("mnuDelAlbum3"));
  });
  if (answer != vb::vbYes) return;
  // The open album is closed first (with its save prompt); if it stays open it stays.
  if (IsOpenAlbum(name)) {
    CallUp(Up().CloseAlbum);
    if (IsOpenAlbum(name)) return;
  }
  // The cache folder is named by where the album folder leads: found before a link in
  // the folder's place goes.
  const QString cache = imaging::CacheFolderOf(folder);
  try {
    // A folder that is gone already (removed outside the program) counts as deleted; a
    // link in its place is removed as a link, and what it names stays whole.
    const QFileInfo there(folder);
    if (there.exists() || there.isSymLink()) vb::DeleteFolder(folder);
  } catch (const vb::VbError&) {
    ShowFailure(Failure::DeleteFolder, {folder});
    return;
  }
  // What the program cached of the album's pictures goes with it.
  imaging::Pictures().RemoveCache(cache);
  t(5, [&] {
    for (int i = 1; i <= w.LV1->ListCount(); ++i)
      if (wizard::AlbumOfRowKey(w.LV1->ListItems(i).Key()) == name) {
        w.LV1->Remove(i);
        break;
      }
    if (w.LV1->ListCount() == 0) w.optWizard[0]->Value(true);
  });
}

void mnuDelAlbum_Click(wizard::frmWizard& w) {
  const QStringList names = w.SelectedAlbums();
  if (names.size() == 1) DeleteAlbum(w, names.first());
}

void mnuDeleteAlbums_Click(wizard::frmWizard& w) {
  const QStringList names = w.SelectedAlbums();
  for (qsizetype i = names.size() - 1; i >= 0; --i) DeleteAlbum(w, names[i]);
}

namespace {

void OrderListed(wizard::frmWizard& w, bool internet) {
  vb::Trap t(internet ? "frmWizard:mnuOrderInternet_Click" : "frmWizard:mnuOrderCD_Click");
  const QStringList names = w.SelectedAlbums();
  if (names.size() != 1) return;
  const QString name = names.first();
  if (IsOpenAlbum(name)) {
    // Unsaved changes of the open album go with its order, and its next save keeps ORDER.
    wizard::LeaveWindow(&w, wizard::StepExit::Cancel, true);
    CallUp(Up().OrderOpenAlbum, internet);
    return;
  }
  OrderAlbum a;
  a.albumsDir = album::Album().AlbumsDir;
  a.albumName = name;
  const QString f = a.File();
  // The album's folder is held first (a link there followed once) by the one owner the order
  // borrows, and the album file read through it: the order number goes into this album's own
  // file, with its CRC record, and the unused copies go, where the owner says or nowhere.
  auto folder = std::make_shared<album::AlbumFolderOwner>(
      std::make_shared<const vb::HeldFolder>(a.Folder(), vb::HeldFolder::Link::kFollow));
  auto doc = std::make_shared<vb::XmlDoc>();
  const album::Answer read = album::ReadAlbumFile(*folder, f, *doc);
  if (mainform::Refused(read)) {
    // A file that could not be read or parsed ends the album list too.
    if (read.said == album::Said::ParseError) wizard::LeaveWindow(&w, wizard::StepExit::Cancel, true);
    return;
  }
  if (mainform::CheckOldVersion(*doc)) return;
  const vb::XmlNode root = doc->root();
  if (root.attr(QStringLiteral("PAGETYPE")) == QLatin1String("SAMPLE") &&
      !root.attr(QStringLiteral("ORDER")).isEmpty()) {
    vb::prompts().MsgBox(WizText("mnuOrder"), vb::vbInformation, Texts().AppName);
    return;
  }
  a.coverType = root.attr(QStringLiteral("COVER"));
  a.doc = doc.get();
  a.folder = folder.get();
  a.save = [doc, f, folder] { return mainform::WriteAlbumFile(*doc, f, *folder); };
  wizard::LeaveWindow(&w, wizard::StepExit::Cancel, true);
  if (internet)
    ShowOrderInternet(a);
  else
    ShowOrderCD(a);
}

}  // namespace

void mnuOrderInternet_Click(wizard::frmWizard& w) {
  OrderListed(w, true);
}

void mnuOrderCD_Click(wizard::frmWizard& w) {
  OrderListed(w, false);
}

void mnuJoinAlbums_Click(wizard::frmWizard& w) {
  vb::Trap t("frmWizard:mnuJoinAlbums_Click");
  vb::BusyScope busy([&w](bool on) { w.ShowBusy(on); });
  const QStringList names = w.SelectedAlbums();
  if (names.size() < 2) return;
  const QString dir = album::Album().AlbumsDir;
  if (dir.isEmpty() || !QFileInfo(dir).isDir()) return;

  // Every album read once, in list order; the kind, format and leaves rules on their codes.
  std::vector<vb::XmlDoc> docs(size_t(names.size()));
  QStringList types;
  for (qsizetype i = 0; i < names.size(); ++i) {
    const QString file = album::AlbumPath(dir, names[i]);
    // The join reads its sources with the document loader alone (no CRC comparison), within
    // the size every album file keeps to, and as a stopped save left them settled.
    if (mainform::CheckAlbumSize(file)) return;
    album::SettlePendingSave(file);
    if (!mainform::DOMLoad(docs[size_t(i)], file)) return;
    const vb::XmlNode root = docs[size_t(i)].root();
    if (root.name() != QLatin1String("ALBUM")) return;
    types << root.attr(QStringLiteral("PAGETYPE"));
  }
  const JoinPlan plan = PlanJoin(types);
  static const char* kBoxes[] = {"", "CheckType", "CheckComp", "CheckPages", "CheckPagesLUX"};
  if (plan.check != JoinCheck::Ok) {
    vb::prompts().MsgBox(WizText(kBoxes[int(plan.check)]), vb::vbExclamation, Texts().AppName);
    return;
  }

  const QString newName = JoinedName(names);
  const QString target = dir + newName;
  std::shared_ptr<vb::HeldFolder> held;
  if (!mainform::CreateAlbumFolder(newName, &held) || !held) return;
  // The one owner of the new album's folder: the folder made here as it was made, or one
  // found there (through a link that was there, followed once). The copies go into the
  // folder it holds, never through a link put in its place meanwhile, while the name still
  // leads to it; they reach the disk all at once before the album file that names them,
  // which goes only where the owner says.
  album::AlbumFolderOwner joinedFolder(std::move(held), {{}, true});
  const vb::HeldFolder* const folder = joinedFolder.Held();
  QStringList made;                                 // names of the files this join wrote
  std::vector<std::pair<QString, QString>> copies;  // each source file and its copy
  // A failed join is undone below the folder's handle, while the owner holds it: what it
  // wrote goes, then a folder it made, if nothing else is in it. Whatever was put in its
  // place stays whole.
  auto undo = [&] {
    if (!folder || joinedFolder.Held() != folder) return;
    for (const QString& name : made) folder->Remove(name);
    if (folder->Made()) folder->RemoveIfEmpty();
  };
  if (!folder || !folder->IsAt(target)) {
    ShowFailure(Failure::CopyFile, {target});
    return undo();
  }
  int backgrounds = 0, pictures = 0;
  auto copyAs = [&](const QString& fromAlbum, const QString& value, const QString& newValue) {
    if (!album::IsPlainFileName(value)) return false;
    const QString from = dir + fromAlbum + "/" + value;
    try {
      // Into a folder found there (one a stopped join left, say) a copy replaces a file of
      // that name, a link there as itself; into the folder made here nothing is replaced:
      // whatever came there is not the join's. Synced all at once before the album file
      // names them. What was there before stays when the join is undone.
      const bool there = folder->Has(newValue);
      if (vb::CopyFileInto(from, *folder, newValue, !folder->Made(), false) && !there) made << newValue;
    } catch (const vb::VbError&) {
      ShowFailure(Failure::CopyFile, {from});
      return false;
    }
    copies.emplace_back(from, target + "/" + newValue);
    return true;
  };
  // A numeric background lives in the album folder: copied and renamed "0<count>.jpg".
  auto remapBackground = [&](vb::XmlNode e, const QString& fromAlbum) {
    const QString bg = e.attr(QStringLiteral("BACKGROUND"));
    if (bg.isEmpty() || !bg.startsWith(QLatin1Char('0'))) return true;
    const QString renamed = "0" + QString::number(++backgrounds) + ".jpg";
    if (!copyAs(fromAlbum, bg, renamed)) return false;
    e.setAttr(QStringLiteral("BACKGROUND"), renamed);
    return true;
  };
  auto remapPage = [&](vb::XmlNode page, const QString& fromAlbum) {
    if (!remapBackground(page, fromAlbum)) return false;
    for (vb::XmlNode e : page.children(QStringLiteral("PICTURE"))) {
      const QString file = e.attr(QStringLiteral("FILE"));
      if (file.isEmpty()) continue;
      const QString renamed = "_" + QString::number(++pictures) + ".jpg";
      if (!copyAs(fromAlbum, file, renamed)) return false;
      e.setAttr(QStringLiteral("FILE"), renamed);
    }
    return true;
  };

  vb::XmlDoc joined = docs[0];
  vb::XmlNode root = joined.root();
  bool ok = remapBackground(root, names[0]);
  int pageCount = 0;
  for (vb::XmlNode page : root.children()) {
    if (!ok) break;
    ++pageCount;
    ok = remapPage(page, names[0]);
  }
  for (qsizetype k = 1; ok && k < names.size(); ++k)
    for (vb::XmlNode page : docs[size_t(k)].root().children()) {
      page.setAttr(QStringLiteral("NR"), ++pageCount);
      if (!(ok = remapPage(page, names[k]))) break;
      root.appendCopy(page, true);
    }
  if (!ok) return undo();
  root.setAttr(QStringLiteral("ORDER"), QString());
  root.setAttr(QStringLiteral("PICCOUNT"), backgrounds + pictures);
  root.setAttr(QStringLiteral("PAGETYPE"), plan.pageType);
  const QString file = album::AlbumPath(dir, newName);
  if (!mainform::WriteAlbumFile(joined, file, joinedFolder)) return undo();
  // The copies' miniatures and reduced copies come from the sources' caches: the first
  // open decodes nothing.
  imaging::CarryPictureCaches(copies, target);
  t(14, [&] { w.RefreshList(); });
}

void ConnectAlbumListMenus(wizard::frmWizard& w) {
  vb::Menu& single = *w.mnuPopupLV;
  vb::Menu& order = *single.Items()[0];
  order.Items()[0]->Click = [&w](int) { mnuOrderInternet_Click(w); };
  order.Items()[1]->Click = [&w](int) { mnuOrderCD_Click(w); };
  single.Items()[1]->Click = [&w](int) { mnuDelAlbum_Click(w); };
  w.mnuPopupLV2->Items()[0]->Click = [&w](int) { mnuJoinAlbums_Click(w); };
  w.mnuPopupLV2->Items()[1]->Click = [&w](int) { mnuDeleteAlbums_Click(w); };
}

}  // namespace order
