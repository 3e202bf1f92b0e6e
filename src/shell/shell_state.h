#pragma once
// The shell's shared variables: the start-up flags, the upload host and the
// settings read at start-up (the album's own state lives in album/album_state.h).

#include <QString>
#include <QStringList>

#include <cstdint>

#include "app/settings_table.h"

namespace shell {

// The shell reads and writes the settings through the settings table.
using namespace settings;

// The running settings (GridOn, PrintDPI, ...) are settings::Run(); AlbumsDir is
// album::Album().AlbumsDir.
struct ShellState {
  bool StartingUp = false;     // True while the main window waits for the splash's start-up service
  bool QuitRequested = false;  // set by a required update: the program ends
  QString FTPServer;           // upload host
  // Scope of the background and border dialogs, set just before they open.
  bool BGForAll = false;
  bool BorderForAll = false;
  QStringList FontCandidates;
};

ShellState& Shell();
// The area's run-time state as at start: the shell's variables and running settings,
// and the picture browser's record of the list it shows (the browser's controls stay
// with their window).
void ResetShellState();

// Identity texts of the language file.
QString PartnerCode();
QString LanguageCode();
QString AppName();
QString AppMail();
QString AlbumsDirName();
// The user's documents folder, without trailing "/".
QString DocumentsDir();
// The order server's host name and FTP port (the upload host until the probe confirms it).
QString OrderServerHost();
int OrderServerPort();
// A text of the language file, read now.
QString Txt(const QString& section, const QString& key);

}  // namespace shell
