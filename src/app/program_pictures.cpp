/*
 * Loads pictures from the program folder and raises a run-time error named for the file when it is
 * absent or is not a readable picture. It also sets the window icon and the desktop entry.
 */
#include "app/program_pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QWidget>

#include "platform/program_folder.h"
#include "platform/vb_error.h"

QPixmap ProgramPicture(const QString& name) {
  const QString path = vb::ProgramFile(name);
  if (!QFile::exists(path)) vb::RaiseAbout(vb::ErrFileNotFound, name);
  QPixmap p(path);
  if (p.isNull()) vb::RaiseAbout(vb::ErrInvalidPicture, name);
  return p;
}

void LoadProgramIcon(QWidget& window) {
  window.setWindowIcon(QIcon(ProgramPicture("icon32.ico")));
}

void UseDesktopEntry() {
  QGuiApplication::setDesktopFileName(QStringLiteral(ALBUM_DESKTOP_ID));
}
