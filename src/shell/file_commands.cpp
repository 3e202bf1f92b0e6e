#include "shell/file_commands.h"

#include <QDir>

#include "platform/fs_util.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"

namespace shell {

PromptOutcome SaveChangesPrompt(const SavePromptInput& in, const std::function<bool()>& save) {
  if (in.albumName.isEmpty() || in.albumSaved) return PromptOutcome::GoOn;
  const int answer =
      vb::prompts().MsgBox(in.text1 + " " + in.albumName + " " + in.text2, vb::vbYesNoCancel, in.appName);
  if (answer == vb::vbNo) return PromptOutcome::GoOn;
  if (answer == vb::vbYes) return save() ? PromptOutcome::GoOn : PromptOutcome::Cancel;
  return PromptOutcome::Cancel;
}

static QString ForbiddenList() {
  return QStringLiteral("\\ / : * ? ") + '"' + QStringLiteral(" < > |");
}

QString SaveAsPromptText(const QString& saveAs1, const QString& saveAs2) {
  return "\r\n" + saveAs1 + "\r\n" + ForbiddenList() + "\r\n\r\n" + saveAs2;
}

QString ForbiddenNameText(const QString& saveAs1) {
  return saveAs1 + "\r\n" + ForbiddenList();
}

bool HasForbiddenChar(const QString& name) {
  for (QChar c : name)
    if (QStringLiteral("\\/:*?\"<>|").contains(c)) return true;
  return false;
}

QStringList CopyAlbumPictures(const QString& fromDir, const vb::HeldFolder& to, QStringList* copied,
                              bool overwrite) {
  QStringList failed;
  const QDir from(fromDir);
  for (const QString& name : from.entryList(QDir::Files | QDir::Hidden)) {
    if (!name.toLower().endsWith("jpg")) continue;
    try {
      vb::CopyFileInto(from.filePath(name), to, name, overwrite, false);
      if (copied) *copied << name;
    } catch (const vb::VbError&) {
      failed << name;
    }
  }
  return failed;
}

}  // namespace shell
