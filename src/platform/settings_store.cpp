#include "platform/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <atomic>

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

std::atomic<std::chrono::milliseconds> g_lockWait{std::chrono::seconds(5)};

enum class StoreState { Missing, Read, Unreadable, Damaged };

// Reads the whole file. Damaged: it was read but is not our JSON.
QJsonObject ReadAll(const QString& path, StoreState* state = nullptr) {
  StoreState st = StoreState::Read;
  QJsonObject all;
  QByteArray bytes;
  if (!QFileInfo::exists(path))
    st = StoreState::Missing;
  else if (!ReadFileBytes(path, bytes))
    st = StoreState::Unreadable;
  else if (const QJsonDocument d = QJsonDocument::fromJson(bytes); d.isObject())
    all = d.object();
  else
    st = StoreState::Damaged;
  if (state) *state = st;
  return all;
}

// Moves a damaged file aside under a name of its own (registry.json.damaged,
// .damaged-2, ...): an earlier damaged copy is never replaced.
bool KeepAside(const QString& path) {
  for (int n = 1; n < 10000; ++n) {
    const QString aside = path + ".damaged" + (n == 1 ? QString() : "-" + QString::number(n));
    if (QFileInfo::exists(aside) || QFileInfo(aside).isSymLink()) continue;
    return QFile::rename(path, aside);
  }
  return false;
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
  // The file is read under the lock: a value another run wrote a moment ago is in it.
  const FileLock lock(path + ".lock", g_lockWait.load());
  if (!lock.Held()) return false;
  StoreState state = StoreState::Missing;
  QJsonObject all = ReadAll(path, &state);
  // A file that cannot be read now may hold every setting: it is never overwritten.
  if (state == StoreState::Unreadable) return false;
  // A damaged one is kept aside rather than overwritten with what it may still hold.
  if (state == StoreState::Damaged && !KeepAside(path)) return false;
  QJsonObject sec = all.value(section).toObject();
  sec.insert(key, value);
  all.insert(section, sec);
  return WriteFileAtomic(path, QJsonDocument(all).toJson(QJsonDocument::Indented));
}

std::chrono::milliseconds SetSettingsLockWait(std::chrono::milliseconds wait) {
  return g_lockWait.exchange(wait);
}

}  // namespace vb
