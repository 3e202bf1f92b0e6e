#pragma once
// The program folder, which holds the supplied data, and the user's data folder, which
// holds what the user adds to it or changes of it.
//
// The program folder is the executable's folder when the supplied data lies beside it (a
// build tree); an installed program finds it under share/album-studio of its prefix. It is
// only read: what the program writes there in the user's name (the user's style library,
// added backgrounds) goes to the user's data folder, $XDG_DATA_HOME/<name>, and every
// lookup of a supplied file looks there first, so the program behaves as if the program
// folder were writable.

#include <QString>

namespace vb {

// The program folder without a trailing separator (tests may point it elsewhere).
QString AppPath();
void SetAppPath(const QString& folder);
// AppPath() joined with a relative name.
QString ProgramFile(const QString& relative);

// The name of the user's data folder (the program's name; a name from the language file
// is made into one plain folder name). Before it is set, "album-studio".
void SetUserDataName(const QString& name);
// The user's data folder, without a trailing separator.
QString UserDataPath();
// Where the user's copy of a supplied file is written; its folder is made when missing.
QString UserDataFile(const QString& relative);
// A supplied file as the user has it: the user's copy when there is one, else the
// program folder's (which may not exist either).
QString DataFile(const QString& relative);
// The user's folder of a supplied folder (trailing separator), whether or not it exists.
QString UserDataFolderPath(const QString& relativeFolder);
// The user's folder of a supplied folder (trailing separator), made when missing, for what
// the user adds to that folder: it holds only that, beside the supplied files, which stay
// in the program folder. "" when it cannot be made.
QString UserDataFolder(const QString& relativeFolder);

}  // namespace vb
