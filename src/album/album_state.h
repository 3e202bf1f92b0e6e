#pragma once
// The open album: its document and the shared variables that name it.

#include <QString>
#include <QStringList>

#include <memory>

#include "album/album_folder.h"
#include "platform/xml_doc.h"

namespace album {

struct AlbumState {
  vb::XmlDoc oDOM;    // the album document
  QString PageType;   // page-type code (20A4, KALP, ...)
  QString CoverType;  // cover letter of albums ("H", "P" or "")
  QString AlbumName;  // folder and file base name of the open album; "" = none
  // The albums folder, trailing "/": where new albums are made, what the album manager
  // lists and where the open dialog starts. The settings change it at once.
  QString AlbumsDir;
  // The folder that holds the open album's folder, trailing "/"; "" = none. The album
  // stays where it lives (its file and pictures) when the albums folder changes.
  QString AlbumHome;
  bool AlbumSaved = true;
  int CurPage = 0;
  QString OrderNumber;
  // Wizard choices for a new KALP calendar.
  QString StartMonth, StartYear;
  QString NewAlbumName;
  // The main window's caption; the window shows it (hook CaptionChanged).
  QString Caption;
  // The open album's folder, held from the album's new, open or Save As until its close,
  // with its copies not yet on the disk: every file the program writes into the album's
  // folder goes below it, and a save whose path no longer leads there writes nothing. A
  // close, a load or a new album replace it, the copies waiting with it.
  AlbumFolderOwner Folder;
};

// The one album state of the program.
AlbumState& Album();

// The album area's run-time state as at start: no album, no product, an empty page
// plan and page view, the checksum object fresh.
void ResetAlbumState();

// Full path of an album's file: albumsDir + name + "/" + name + ".aml"; without
// arguments the open album's (in AlbumHome).
QString AlbumPath(const QString& albumsDir, const QString& name);
QString AlbumPath();
// The open album's folder, trailing "/"; "" when no album is open.
QString AlbumFolder();
// The folder the open album's files go into now (AlbumFolderOwner::ToWrite with the album's
// path): what a command writes into the album's folder (a picture's copy, a background's
// copy) goes there or nowhere, never into a folder put in its place nor into one the user
// no longer reaches. nullptr when no album is open.
const vb::HeldFolder* AlbumFolderToWrite();

// True while an album is the open one.
bool AlbumOpen();

// Number of PAGE elements of the open album's document.
int DocumentPages();

// The one count of the open album's pages, taken from its document: the product's
// PageCount and the overview's page slots (the template included). Whatever adds,
// removes or replaces pages of the document calls it.
void CountPages();

// The one close of the open album's state: no document, name, product, pages, picture
// table or current page, nothing unsaved, the caption the program's name. The albums
// folder stays. The windows that show the album unload their controls themselves.
void CloseAlbum();

// Sets the caption and tells the main window.
void SetCaption(const QString& caption);

// Texts the album needs from the application layer.
QString AppNameText();
QString IniText(const QString& section, const QString& key);
QString LanguageCodeText();
QString PartnerCodeText();

// The CRC record of an album file (settings section "CRC", keyed by the full path).
QString ReadCrcRecord(const QString& path);
bool WriteCrcRecord(const QString& path, const QString& crc);
// A "Settings" value of the application.
void SaveSettingsValue(const QString& key, const QString& value);

}  // namespace album
