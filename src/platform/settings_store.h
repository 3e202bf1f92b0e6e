#pragma once
// The settings store in place of the registry: one JSON file per application,
// $XDG_CONFIG_HOME/<app>/registry.json (default ~/.config), holding
// sections -> value names -> text values. Value names are any text (the CRC
// section is keyed by full file paths). Every write replaces the file atomically;
// nothing is ever deleted.

#include <QString>

namespace vb {

// The value, or def when the application, section or value is missing (or the
// file cannot be read).
QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& def = {});
// Stores a value; false when the file could not be written (the old file stays).
bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);

// Path of an application's settings file.
QString SettingsFilePath(const QString& app);

}  // namespace vb
