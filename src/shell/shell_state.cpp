#include "shell/shell_state.h"

#include "app/text_table.h"
#include "platform/imaging/folder_tree.h"
#include "shell/standins.h"

namespace shell {

ShellState& Shell() {
  static ShellState s;
  return s;
}

void ResetShellState() {
  Shell() = ShellState{};
}

QString Txt(const QString& section, const QString& key) {
  return Hooks().GetFromINI ? Hooks().GetFromINI(section, key) : QString();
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

SettingsContext Settings() {
  return {AppName(), AlbumsDirName(), DocumentsDir(), Texts().modGlobal_sFileName};
}

}  // namespace shell
