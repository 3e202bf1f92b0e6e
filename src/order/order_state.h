#pragma once
// What an order works on: the album to order (the one open in the main window, or a
// listed album read into a document of its own), the customer's details kept in the
// settings section "Order", and the order server's account from the partner settings.

#include <QString>

#include <functional>
#include <memory>

#include "album/album_folder.h"
#include "platform/ftp_client.h"
#include "platform/xml_doc.h"

namespace order {

struct OrderAlbum {
  vb::XmlDoc* doc = nullptr;  // the album's document (never owned)
  QString albumsDir;          // with its trailing "/"
  QString albumName;
  QString coverType;
  // Writes the album file with the ORDER just set in doc; false when it was not saved
  // (its box was shown).
  std::function<bool()> save;
  // The one owner of the album's folder, borrowed and asked at the moment the album file is
  // written and the unused copies are cleaned: the open album's (Album().Folder), or the one
  // the listed album's order made (kept alive by `save`, which writes through it). None: the
  // folder by its path.
  album::AlbumFolderOwner* folder = nullptr;
  QString Folder() const { return albumsDir + albumName; }
  QString File() const;
};

// The album open in the main window, saved with its change mark and CRC record.
OrderAlbum OpenAlbumOrder();

// Settings section "Order": the customer's details of the last order.
struct CustomerDetails {
  QString first, last, mail;
};
CustomerDetails LoadCustomerDetails();
void SaveCustomerDetails(const CustomerDetails& d);

// The order server's account: host, port, user and password of the partner settings.
vb::FtpAccount OrderAccount();

// True when FILE and BACKGROUND values of the album's pages name the file (compared
// lower-cased).
bool UsesPicture(const OrderAlbum& a, const QString& lowerName);

// The names of the album folder's files, as the folder lists them; none without an
// album.
QStringList FolderFiles(const OrderAlbum& a);

// The used picture files among `folderFiles` that an order sends or copies: numbered
// backgrounds and picture copies when `programMadeOnly`, else every used ".jpg".
QStringList UsedPictures(const OrderAlbum& a, const QStringList& folderFiles, bool programMadeOnly);

// After a successful order: deletes the unused picture files the program made in the
// album folder (numbered backgrounds and "_n.jpg" copies); no other file. Each goes as the
// entry it is (a link as the link, never changing what it names), read-only or not; below
// the folder the album's folder owner holds now (where the order's save wrote the album
// file, else the folder held since the order began), wherever its path leads now.
void DeleteUnusedPictures(const OrderAlbum& a);

}  // namespace order
