#pragma once
// The File menu's pieces that need no window: the save prompt shared by new, open,
// close and the shut-down, the new-name checks of save as, and the copy of an
// album's pictures into its new folder.

#include <QString>
#include <QStringList>

#include <functional>

#include "platform/fs_util.h"

namespace shell {

struct SavePromptInput {
  QString albumName;  // "" when no album is open
  bool albumSaved = true;
  QString appName;
  QString text1, text2;  // "SaveChanges1", "SaveChanges2"
};

enum class PromptOutcome { GoOn, Cancel };

// Asks only for an open, changed album: Yes saves (save() returns whether it
// succeeded), No goes on, Cancel stops the command. A save that fails also stops
// the command, so that nothing goes on as if the changes were safe.
PromptOutcome SaveChangesPrompt(const SavePromptInput& in, const std::function<bool()>& save);

// The save-as prompt and the refusal of a name with a forbidden character.
QString SaveAsPromptText(const QString& saveAs1, const QString& saveAs2);
QString ForbiddenNameText(const QString& saveAs1);
bool HasForbiddenChar(const QString& name);

// What copying an album's pictures did.
struct PictureCopies {
  bool listed = false;         // the old folder was listed (none held, or one that cannot be, is not)
  QStringList copied, failed;  // the pictures' names
};
// Copies every file directly in the album's folder held `from` (listed and read below its
// handle, wherever its path leads now) whose lower-cased name ends in "jpg" into the folder
// held `to` (below its handle, never through a link put in its place), replacing whatever
// has the same name there when `overwrite`, else never; a file there that already is the
// picture (a hard link) counts as copied. The copies are not synced: the caller syncs them
// all at once (HeldFolder::Sync).
PictureCopies CopyAlbumPictures(const vb::HeldFolder* from, const vb::HeldFolder& to, bool overwrite = true);

}  // namespace shell
