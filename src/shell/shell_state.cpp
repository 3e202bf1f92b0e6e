/*
 * Keeps the shell's single ShellState and resets it together with the browser's records. Also
 * reads the identity texts from the text table and the order server settings from the partner
 * settings.
 */
#include "shell/shell_state.h"

#include "app/text_keys.h"
#include "app/text_table.h"
#include "platform/imaging/folder_tree.h"
#include "shell/picture_browser.h"

namespace shell {

ShellState& Shell() {
  static ShellState s;
  return s;
}

void ResetShellState() {
  Shell() = ShellState{};
  PictureBrowser& b = Browser();
  // The texts go back to the single unused element 0, the same state CreatePicThumbs leaves.
  b.ThumbInfoTexts.assign(1, QString());
  b.ThumbCount = 0;
  b.LastThumbHover = PictureBrowser::kNoThumbHover;
}

QString Txt(const QString& section, const QString& key) {
  return ::GetFromINI(section, key);
}

QString PartnerCode() {
  return Texts().PartnerCode;
}
QString LanguageCode() {
  return Texts().LanguageCode;
}
QString AppName() {
  return Texts().AppName;
}
QString AppMail() {
  return Texts().AppMail;
}
QString AlbumsDirName() {
  return Texts().AlbumsDirName;
}

QString DocumentsDir() {
  return imaging::FolderTree::DocumentsFolder();
}

QString OrderServerHost() {
  return PartnerSetting(kKeyOrderHost);
}

int OrderServerPort() {
  bool ok = false;
  const int port = PartnerSetting(kKeyOrderPort).toInt(&ok);
  // A port text that is not an integer gives 21, the standard FTP port.
  return ok ? port : 21;
}

}  // namespace shell
