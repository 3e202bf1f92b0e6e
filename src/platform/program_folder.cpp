/*
 * Finds the program folder on the first AppPath call and keeps it in a static that SetAppPath can
 * replace. The user's data folder is worked out again on each call, from the platform's writable
 * data location and a folder name checked by SetUserDataName. DataFile prefers the user's copy of
 * a file over the program folder's. UserDataFile and UserDataFolder also create the folders they
 * return.
 */
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace vb {

namespace {
QString& folder() {
  static QString f;
  return f;
}

QString& userDataName() {
  static QString n = QStringLiteral("album-studio");
  return n;
}

QString Joined(const QString& base, const QString& relative) {
  return base.endsWith('/') ? base + relative : base + '/' + relative;
}

#ifndef ALBUM_INSTALLED_DATA
#define ALBUM_INSTALLED_DATA "../share/album-studio"
#endif

// The executable's folder, or share/album-studio of its prefix when the program is
// installed (the supplied language file tells where the data lies).
QString InstalledProgramFolder() {
  const QString exe = QCoreApplication::applicationDirPath();
  // Text.ini beside the executable marks a build tree. Otherwise the relative install path is
  // tried. The executable's folder is returned when neither holds the file.
  if (QFileInfo::exists(exe + "/Text.ini")) return exe;
  const QString shared = QDir::cleanPath(exe + "/" ALBUM_INSTALLED_DATA);
  if (QFileInfo::exists(shared + "/Text.ini")) return shared;
  return exe;
}
}  // namespace

QString AppPath() {
  // An empty cache counts as not yet found, so SetAppPath("") makes the next call search again.
  if (folder().isEmpty()) folder() = InstalledProgramFolder();
  return folder();
}

void SetAppPath(const QString& f) {
  QString p = QDir::cleanPath(f);
  folder() = p;
}

QString ProgramFile(const QString& relative) {
  return Joined(AppPath(), relative);
}

void SetUserDataName(const QString& name) {
  QString s;
  // Each slash, backslash or control character becomes '_', so " a/b " gives "a_b". A result that
  // is empty, "." or ".." is ignored, and the previous name stays.
  for (QChar c : name.trimmed()) s += (c == '/' || c == '\\' || c.unicode() < 32) ? QChar('_') : c;
  if (s.isEmpty() || s == "." || s == "..") return;
  userDataName() = s;
}

QString UserDataPath() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) base = QDir::homePath() + "/.local/share";
  return Joined(base, userDataName());
}

QString UserDataFile(const QString& relative) {
  const QString path = Joined(UserDataPath(), relative);
  // The result of mkpath is ignored, so the path is returned even when its folder could not be
  // made.
  QDir().mkpath(QFileInfo(path).absolutePath());
  return path;
}

QString DataFile(const QString& relative) {
  const QString user = Joined(UserDataPath(), relative);
  if (QFileInfo::exists(user)) return user;
  return ProgramFile(relative);
}

QString UserDataFolderPath(const QString& relativeFolder) {
  const QString user = Joined(UserDataPath(), relativeFolder);
  return user.endsWith('/') ? user : user + '/';
}

QString UserDataFolder(const QString& relativeFolder) {
  const QString user = UserDataFolderPath(relativeFolder);
  return QDir().mkpath(user) ? user : QString();
}

}  // namespace vb
