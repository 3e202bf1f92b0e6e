#pragma once
// Pictures of the program folder that windows load at start: a missing file is a
// run-time error (53), an unreadable one error 481.

#include <QPixmap>
#include <QString>

class QWidget;

QPixmap ProgramPicture(const QString& name);
// Gives the window the program's icon "icon32.ico".
void LoadProgramIcon(QWidget& window);
