#pragma once
// The settings store in place of the registry: one JSON file per application,
// $XDG_CONFIG_HOME/<app>/registry.json (default ~/.config), holding
// sections -> value names -> text values. Value names are any text (the CRC
// section is keyed by full file paths). Every write replaces the file atomically;
// nothing is ever deleted. A write reads, changes and replaces the file under a lock
// that every run of the program takes (registry.json.lock beside it, which stays), so
// that what another run writes meanwhile is never written over.

#include <QString>

#include <chrono>

namespace vb {

// The value, or def when the application, section or value is missing (or the
// file cannot be read).
QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& def = {});
// Stores a value; false when the file could not be written (the old file stays), and
// when another run's write of the same file did not end within the lock's wait.
bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
// How long a write waits for another run's write to end (5 seconds); returns the wait
// before. For the tests, which shorten it.
std::chrono::milliseconds SetSettingsLockWait(std::chrono::milliseconds wait);

// Path of an application's settings file.
QString SettingsFilePath(const QString& app);

}  // namespace vb
