#pragma once
// Pictures of the program folder that windows load at start: a missing file is a
// run-time error (53), an unreadable one error 481. And the desktop entry, through
// which a desktop finds the running program's name and icon.

#include <QPixmap>
#include <QString>

class QWidget;

QPixmap ProgramPicture(const QString& name);
// Gives the window the program's icon "icon32.ico".
void LoadProgramIcon(QWidget& window);
// Names the program's desktop entry (the install's share/applications/album-studio.desktop),
// so that a desktop links the running program's windows to that entry.
void UseDesktopEntry();
