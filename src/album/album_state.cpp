#include "album/album_state.h"

#include "album/album_hooks.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

namespace album {

AlbumState& Album() {
  static AlbumState state;
  return state;
}

QString AlbumPath(const QString& albumsDir, const QString& name) {
  return albumsDir + name + QLatin1Char('/') + name + QStringLiteral(".aml");
}

QString AlbumPath() { return AlbumPath(Album().AlbumsDir, Album().AlbumName); }

void SetCaption(const QString& caption) {
  Album().Caption = caption;
  CallHook(Hooks().CaptionChanged, caption);
}

QString AppNameText() { return vb::DefaultTitle(); }

QString IniText(const QString&, const QString&) { return {}; }

QString LanguageCodeText() { return {}; }

QString PartnerCodeText() { return {}; }

QString ReadCrcRecord(const QString& path) {
  return vb::GetSetting(AppNameText(), QStringLiteral("CRC"), path, QString());
}

void WriteCrcRecord(const QString& path, const QString& crc) {
  vb::SaveSetting(AppNameText(), QStringLiteral("CRC"), path, crc);
}

void SaveSettingsValue(const QString& key, const QString& value) {
  vb::SaveSetting(AppNameText(), QStringLiteral("Settings"), key, value);
}

}  // namespace album
