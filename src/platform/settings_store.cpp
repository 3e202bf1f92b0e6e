#include "platform/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include "platform/fs_util.h"

namespace vb {

namespace {

// An application name becomes one folder name: separators and control
// characters are replaced, so a name from the language file cannot point elsewhere.
QString FolderName(const QString& app) {
  QString s;
  for (QChar c : app) s += (c == '/' || c == '\\' || c.unicode() < 32) ? QChar('_') : c;
  if (s.isEmpty() || s == "." || s == "..") s = "_" + s;
  return s;
}

// Reads the whole file; *broken tells a file that exists but is not our JSON.
QJsonObject ReadAll(const QString& path, bool* broken = nullptr) {
  if (broken) *broken = false;
  QByteArray bytes;
  if (!ReadFileBytes(path, bytes)) return {};
  QJsonDocument d = QJsonDocument::fromJson(bytes);
  if (!d.isObject() && broken) *broken = true;
  return d.isObject() ? d.object() : QJsonObject();
}

}  // namespace

QString SettingsFilePath(const QString& app) {
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (base.isEmpty()) base = QDir::homePath() + "/.config";
  return base + "/" + FolderName(app) + "/registry.json";
}

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& def) {
  QJsonObject all = ReadAll(SettingsFilePath(app));
  QJsonValue sec = all.value(section);
  if (!sec.isObject()) return def;
  QJsonValue v = sec.toObject().value(key);
  if (!v.isString()) return def;
  return v.toString();
}

bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
  const QString path = SettingsFilePath(app);
  QDir().mkpath(QFileInfo(path).absolutePath());
  bool broken = false;
  QJsonObject all = ReadAll(path, &broken);
  if (broken) {
    // Keep a damaged file aside rather than overwrite what it may still hold.
    QString aside = path + ".damaged";
    QFile::remove(aside);
    if (!QFile::rename(path, aside)) return false;
  }
  QJsonObject sec = all.value(section).toObject();
  sec.insert(key, value);
  all.insert(section, sec);
  return WriteFileAtomic(path, QJsonDocument(all).toJson(QJsonDocument::Indented));
}

}  // namespace vb
