#pragma once
// The open album: its document and the shared variables that name it.

#include <QString>

#include "platform/xml_doc.h"

namespace album {

struct AlbumState {
  vb::XmlDoc oDOM;    // the album document
  QString PageType;   // page-type code (20A4, KALP, ...)
  QString CoverType;  // cover letter of albums ("H", "P" or "")
  QString AlbumName;  // folder and file base name of the open album; "" = none
  QString AlbumsDir;  // albums folder, trailing "/"
  bool AlbumSaved = true;
  int CurPage = 0;
  QString OrderNumber;
  // Wizard choices for a new KALP calendar.
  QString StartMonth, StartYear;
  QString NewAlbumName;
  // The main window's caption; the window shows it (hook CaptionChanged).
  QString Caption;
};

// The one album state of the program.
AlbumState& Album();

// The album area's run-time state as at start: no album, no product, an empty page
// plan and page view, the checksum object fresh.
void ResetAlbumState();

// Full path of the open album's file: AlbumsDir + name + "/" + name + ".aml".
QString AlbumPath(const QString& albumsDir, const QString& name);
QString AlbumPath();

// Number of PAGE elements of the open album's document.
int DocumentPages();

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
