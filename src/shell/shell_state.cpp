#include "shell/shell_state.h"

#include <QStandardPaths>

#include "app/text_table.h"
#include "shell/standins.h"

namespace shell {

ShellState& Shell() {
  static ShellState s;
  return s;
}

void ResetShellState() { Shell() = ShellState{}; }

QString Txt(const QString& section, const QString& key) {
  return Hooks().GetFromINI ? Hooks().GetFromINI(section, key) : QString();
}

QString PartnerCode() { return Texts().PartnerCode; }
QString LanguageCode() { return Texts().LanguageCode; }
QString AppName() { return Texts().AppName; }
QString AppMail() { return Texts().AppMail; }
QString AlbumsDirName() { return Texts().AlbumsDirName; }

QString DocumentsDir() {
  QString d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  while (d.size() > 1 && d.endsWith('/')) d.chop(1);
  return d;
}

SettingsContext Settings() { return {AppName(), AlbumsDirName(), DocumentsDir(), Texts().modGlobal_sFileName}; }

}  // namespace shell
