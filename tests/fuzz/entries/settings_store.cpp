// The settings file (registry.json) read and written by the settings store: every
// value it holds is read, one is stored, and what the file held is kept.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "entries.h"
#include "platform/settings_store.h"

namespace fuzz {

namespace {

// Calls f(section, name, value) for every text value of a settings document.
template <class F>
void ForEachText(const QJsonObject& sections, F f) {
  for (auto s = sections.begin(); s != sections.end(); ++s) {
    const QJsonObject values = s->toObject();
    for (auto v = values.begin(); v != values.end(); ++v)
      if (v->isString()) f(s.key(), v.key(), v->toString());
  }
}

}  // namespace

int SettingsStore(const uint8_t* data, size_t size) {
  const QByteArray bytes = Bytes(data, size);
  const QString app = QStringLiteral("Fuzz Settings");
  const QString path = vb::SettingsFilePath(app);
  QFile::remove(path + QStringLiteral(".damaged"));
  if (!WriteBytes(path, bytes)) return 0;

  const QJsonDocument held = QJsonDocument::fromJson(bytes);
  const QJsonObject sections = held.object();
  ForEachText(sections, [&](const QString& section, const QString& name, const QString& value) {
    Check(vb::GetSetting(app, section, name) == value, "a stored value reads wrong");
  });
  vb::GetSetting(app, QStringLiteral("CRC"), QStringLiteral("/home/u/Albums/Trip/Trip.aml"));

  const bool saved = vb::SaveSetting(app, QStringLiteral("Settings"), QStringLiteral("LastFolder"),
                                     QStringLiteral("/home/u/Pictures"));
  Check(saved, "a value could not be stored");
  Check(vb::GetSetting(app, QStringLiteral("Settings"), QStringLiteral("LastFolder")) ==
            QStringLiteral("/home/u/Pictures"),
        "a stored value does not read back");
  // Nothing is lost: a damaged file is kept aside, and every other value stays.
  if (!held.isObject()) {
    QFile aside(path + QStringLiteral(".damaged"));
    Check(aside.open(QIODevice::ReadOnly) && aside.readAll() == bytes, "a damaged settings file was lost");
  }
  ForEachText(sections, [&](const QString& section, const QString& name, const QString& value) {
    if (section != QStringLiteral("Settings") || name != QStringLiteral("LastFolder"))
      Check(vb::GetSetting(app, section, name) == value, "a stored value was lost");
  });
  return 0;
}

}  // namespace fuzz
