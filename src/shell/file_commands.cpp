/*
 * The File menu's window-free helpers: a save-changes prompt that turns a Yes/No/Cancel box into
 * going on or stopping, the texts and the character check for a save-as name, and a copy of an
 * album's pictures that records each name as copied or failed.
 */
#include "shell/file_commands.h"

#include <utility>

#include "album/album_folder.h"
#include "platform/fs_util.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"

namespace shell {

PromptOutcome SaveChangesPrompt(const SavePromptInput& in, const std::function<bool()>& save) {
  if (in.albumName.isEmpty() || in.albumSaved) return PromptOutcome::GoOn;
  const int answer =
      vb::prompts().MsgBox(in.text1 + " " + in.albumName + " " + in.text2, vb::vbYesNoCancel, in.appName);
  if (answer == vb::vbNo) return PromptOutcome::GoOn;
  // Yes goes on only when save() reports success; a failed save stops the command just as Cancel
  // does.
  if (answer == vb::vbYes) return save() ? PromptOutcome::GoOn : PromptOutcome::Cancel;
  return PromptOutcome::Cancel;
}

static QString ForbiddenList() {
  // The same nine characters HasForbiddenChar looks for, spaced for display; the double quote is
  // appended on its own.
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

PictureCopies CopyAlbumPictures(const vb::HeldFolder* from, const vb::HeldFolder& to, bool overwrite) {
  PictureCopies result;
  QStringList names;
  if (!from || !album::AlbumPictures(*from, &names)) return result;
  result.listed = true;
  for (const QString& name : std::as_const(names)) {
    try {
      vb::CopyFileInto(*from, name, to, name, overwrite, false);
      result.copied << name;
    } catch (const vb::VbError&) {
      result.failed << name;
    }
  }
  return result;
}

}  // namespace shell
