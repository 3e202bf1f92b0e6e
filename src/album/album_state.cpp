/*
 * Process-wide album state and the helpers around it: the album's path and folder, its caption,
 * text and settings lookups, and a CRC record kept per album file path. ResetAlbumState clears the
 * album, product, plan, view and CRC singletons together; CloseAlbum keeps the albums folder and
 * leaves view and CRC as they are.
 */
#include "album/album_state.h"

#include "album/cls_crc.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "platform/imaging/picture_cache.h"
#include "platform/settings_store.h"

namespace album {

AlbumState& Album() {
  static AlbumState state;
  return state;
}

void ResetAlbumState() {
  Album() = AlbumState();
  Product() = ProductSpecs();
  Plan() = PagePlan();
  View() = PageView();
  oCRC() = clsCRC();
}

QString AlbumPath(const QString& albumsDir, const QString& name) {
  // No separator is added after albumsDir, so it must end in one: "Albums/" and "Trip" give
  // "Albums/Trip/Trip.aml".
  return albumsDir + name + QLatin1Char('/') + name + QStringLiteral(".aml");
}

QString AlbumPath() {
  return AlbumPath(Album().AlbumHome, Album().AlbumName);
}

QString AlbumFolder() {
  const AlbumState& st = Album();
  // Without a home or a name there is no folder, and "" is returned rather than half a path.
  if (st.AlbumHome.isEmpty() || st.AlbumName.isEmpty()) return {};
  return st.AlbumHome + st.AlbumName + QLatin1Char('/');
}

void SetCaption(const QString& caption) {
  Album().Caption = caption;
  CallUp(Up().CaptionChanged, caption);
}

QString AppNameText() {
  return Texts().AppName;
}

QString IniText(const QString& section, const QString& key) {
  return GetFromINI(section, key);
}

QString LanguageCodeText() {
  return Texts().LanguageCode;
}

QString PartnerCodeText() {
  return Texts().PartnerCode;
}

QString ReadCrcRecord(const QString& path) {
  // Records sit in the app's settings under section CRC, keyed by the album file's path; a missing
  // one reads as "".
  return vb::GetSetting(AppNameText(), QStringLiteral("CRC"), path, QString());
}

bool WriteCrcRecord(const QString& path, const QString& crc) {
  return vb::SaveSetting(AppNameText(), QStringLiteral("CRC"), path, crc);
}

void SaveSettingsValue(const QString& key, const QString& value) {
  settings::Store(settings::Settings(), key, value);
}

const vb::HeldFolder* AlbumFolderToWrite() {
  // With no album open, no folder is looked for at a path.
  return AlbumOpen() ? Album().Folder.ToWrite(AlbumPath()) : nullptr;
}

bool AlbumOpen() {
  return !Album().AlbumName.isEmpty();
}

int DocumentPages() {
  const vb::XmlNode root = Album().oDOM.root();
  return root ? int(root.children(QStringLiteral("PAGE")).size()) : 0;
}

void CountPages() {
  Product().PageCount = DocumentPages();
  // One slot more than pages: with 0 pages PageSlots is 1.
  Plan().PageSlots = Product().PageCount + 1;
}

void CloseAlbum() {
  // What was made of the album's pictures goes to its cache files; nothing stays in memory.
  imaging::Pictures().Close();
  AlbumState& st = Album();
  const QString albumsDir = st.AlbumsDir;
  st = AlbumState();
  // Only the albums folder survives the reset, so the next album still knows where albums live.
  st.AlbumsDir = albumsDir;
  Product() = ProductSpecs();
  Plan().ReDimPicFiles(0);
  CountPages();
  SetCaption(AppNameText());
}

}  // namespace album
