/*
 * Builds what an order works on. OpenAlbumOrder borrows the open album's document and folder owner
 * from album::Album(). The customer details and the server account come from the settings. The
 * picture helpers match the album folder's file names against the document: UsedPictures picks
 * what an order sends, and DeleteUnusedPictures clears the leftovers afterwards, both deciding
 * through UsesPicture.
 */
#include "order/order_state.h"

#include <QDir>

#include "album/album_doc.h"
#include "album/album_file.h"
#include "album/album_rules.h"
#include "album/album_state.h"
#include "app/text_keys.h"
#include "app/text_table.h"
#include "mainform/album_answers.h"
#include "order/order_rules.h"
#include "platform/fs_util.h"
#include "platform/settings_store.h"

namespace order {

QString OrderAlbum::File() const {
  return album::AlbumPath(albumsDir, albumName);
}

OrderAlbum OpenAlbumOrder() {
  album::AlbumState& st = album::Album();
  OrderAlbum a;
  // The document and folder owner are pointers into the shared album state, not copies, so they
  // follow that state for as long as the OrderAlbum is used.
  a.doc = &st.oDOM;
  a.albumsDir = st.AlbumHome;
  a.albumName = st.AlbumName;
  a.coverType = st.CoverType;
  // The path is asked when the save runs, not captured now, so the album is written wherever the
  // open album lies at that moment.
  a.save = [] { return mainform::SaveAlbum(album::AlbumPath()); };
  a.folder = &st.Folder;
  return a;
}

namespace {
// The settings section shared by the load and the save of the customer details.
const QString kOrder = QStringLiteral("Order");
}

CustomerDetails LoadCustomerDetails() {
  const QString app = Texts().AppName;
  return {vb::GetSetting(app, kOrder, QStringLiteral("First")),
          vb::GetSetting(app, kOrder, QStringLiteral("Last")),
          vb::GetSetting(app, kOrder, QStringLiteral("Mail"))};
}

void SaveCustomerDetails(const CustomerDetails& d) {
  const QString app = Texts().AppName;
  vb::SaveSetting(app, kOrder, QStringLiteral("First"), d.first);
  vb::SaveSetting(app, kOrder, QStringLiteral("Last"), d.last);
  vb::SaveSetting(app, kOrder, QStringLiteral("Mail"), d.mail);
}

vb::FtpAccount OrderAccount() {
  vb::FtpAccount a;
  a.host = PartnerSetting(kKeyOrderHost);
  bool ok = false;
  const int port = PartnerSetting(kKeyOrderPort).toInt(&ok);
  // A port setting that is empty or not a whole number falls back to 21.
  a.port = ok ? port : 21;
  a.user = PartnerSetting(kKeyOrderUser);
  a.password = PartnerSetting(kKeyOrderPassword);
  return a;
}

bool UsesPicture(const OrderAlbum& a, const QString& lowerName) {
  // Without a document nothing counts as used. The name must also pass IsPlainFileName before the
  // document is searched.
  return a.doc && album::IsPlainFileName(lowerName) && album::FigInDOM(*a.doc, lowerName);
}

QStringList FolderFiles(const OrderAlbum& a) {
  if (a.albumsDir.isEmpty() || a.albumName.isEmpty()) return {};
  // Unsorted keeps the folder's own listing order, which the upload plan keeps for its pictures.
  return QDir(a.Folder()).entryList(QDir::Files, QDir::Unsorted);
}

QStringList UsedPictures(const OrderAlbum& a, const QStringList& folderFiles, bool programMadeOnly) {
  QStringList used;
  for (const QString& f : folderFiles) {
    if (!f.toLower().endsWith(QLatin1String("jpg"))) continue;
    if (programMadeOnly && !IsProgramPicture(f)) continue;
    // The lower-cased name is used for the tests, but the list keeps the name as the folder gives
    // it.
    if (UsesPicture(a, f.toLower())) used << f;
  }
  return used;
}

void DeleteUnusedPictures(const OrderAlbum& a) {
  if (a.albumsDir.isEmpty() || a.albumName.isEmpty()) return;
  // Listed and removed below one open of the album folder, each as the entry it is: a link
  // goes as the link, and no file's permissions change.
  const auto unused = [&a](const QString& f) { return IsProgramPicture(f) && !UsesPicture(a, f.toLower()); };
  // Three cases: no owner deletes by the folder's path; an owner that holds a folder deletes below
  // it; an owner that holds none deletes nothing.
  if (!a.folder) {
    vb::DeleteFilesIn(a.Folder(), unused);
  } else if (const vb::HeldFolder* held = a.folder->Held()) {
    vb::DeleteFilesIn(*held, unused);
  }
}

}  // namespace order
