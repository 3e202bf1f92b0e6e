#pragma once
// What the pieces of the file layer share among themselves: the fault hook's question, the
// listeners' announcement, the temporary names, the leftovers' memory and the handles.
// Not for use outside src/platform/files.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include <sys/file.h>

#include "platform/fs_util.h"

namespace vb::files {

// errno of an injected fault for this step, 0 when none (SetFileFaultHook).
int Injected(const char* step);

// A file written, moved or deleted: every listener is told its absolute, clean path.
void Changed(const QString& path);

// The text of an errno value.
QString ErrnoText(int e);
// Whether `entry` names an entry of a folder itself: not empty, no separator, not "." or "..".
inline bool IsEntryName(const QByteArray& entry) {
  return !entry.isEmpty() && !entry.contains('/') && entry != "." && entry != "..";
}
// A link is followed: the file it names is replaced, the link stays.
QString Followed(const QString& path);
// A rename reaches the disk with its folder.
void SyncFolderOf(const QByteArray& file);
// Why `path` may not be replaced by a write, "" when it may.
QString RefusedTarget(const QString& path);
// A handle of the folder open as `dir` of its own (an open of its own, not a duplicate).
int OwnHandle(int dir);
// The folder at `path` opened (a link followed), < 0 when it cannot be.
int OpenFolder(const QString& path);
// The permission bits of the file at `path` (a link followed), -1 when there is none.
int ModeOf(const QString& path);
// The folder that holds `path` opened, and `path`'s own name in it ("" for the root);
// *clean (when given) takes `path`'s absolute, clean form. < 0 when the folder cannot be
// opened.
int OpenHolder(const QString& path, QByteArray* name, QString* clean = nullptr);
// The path the link `name` of the folder open as `dir`, whose path is `folder`, names
// (LinkTarget); "" when it is no link.
QString LinkTargetAt(int dir, const QByteArray& name, const QString& folder);

// The temporary file of a write: "." + the target's name + kTempMarker + 16 random hex
// digits + ".tmp", beside the target; a folder HeldFolder::Make makes takes the same shape
// with kFolderMarker until it has its name. The marker and the fixed-length random part
// make it a name no user's file carries by chance, so that a leftover is told by its name
// alone. A long target name is cut so that the whole stays a valid name.
inline constexpr char kTempMarker[] = ".album-studio-write-";
inline constexpr char kFolderMarker[] = ".album-studio-folder-";
inline constexpr int kTempRandomDigits = 16;
inline constexpr char kTempEnd[] = ".tmp";

// A fresh temporary name for `name` with `marker`.
QByteArray TemporaryName(const QByteArray& name, const char* marker = kTempMarker);

// A writer holds the folder it writes into shared (flock on its handle of the folder, one
// of its own: a lock belongs to the open, not to the descriptor) from before it makes its
// temporary file until that file is locked; a look for leftovers that holds the folder
// alone knows that no writer is in that moment, so that every file of the pattern no
// writer locks is a leftover, however young. Where the folder cannot be locked (a network
// file system), the look spares the young ones.
class FolderShared {
 public:
  explicit FolderShared(int dir) : fd_(dir) {
    if (fd_ >= 0) (void)::flock(fd_, LOCK_SH);
  }
  ~FolderShared() {
    if (fd_ >= 0) (void)::flock(fd_, LOCK_UN);
  }
  FolderShared(const FolderShared&) = delete;
  FolderShared& operator=(const FolderShared&) = delete;

 private:
  int fd_;
};

// Leftovers are looked for once per folder and process, at its first write or hold (see
// leftovers.cpp); true when the folder is known by its time of birth: its own changes need
// no note.
bool RemoveLeftoversOnce(int folder, bool anyAge = false);
// The program changed the folder open as `folder` itself (a file written into it, renamed
// or removed): where the folder is known by its last change, that change is its own.
void NoteOwnChange(int folder);
// The program removes the folder open as `folder`: it forgets it.
void ForgetFolder(int folder);

// A wait with a bound, for a lock another run holds: Pause sleeps a moment that grows (1 ms
// at first, 50 ms at most), never past the bound, and Over tells when the bound is reached.
// The system offers no wait with a bound on a lock (flock), so the lock is tried again
// after each pause.
class BoundedWait {
 public:
  explicit BoundedWait(std::chrono::milliseconds bound) : until_(std::chrono::steady_clock::now() + bound) {}
  bool Over() const { return std::chrono::steady_clock::now() >= until_; }
  void Pause() {
    const auto left = until_ - std::chrono::steady_clock::now();
    if (left > left.zero())
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause_, left));
    pause_ = std::min(pause_ * 2, std::chrono::milliseconds(50));
  }

 private:
  std::chrono::steady_clock::time_point until_;
  std::chrono::milliseconds pause_{1};
};

// A staged file's lock made of its parts: `file`, a locked open of the staged file, and
// `dir`, an open of the folder that holds it of the lock's own, both closed by the lock;
// `name`, the file's name there, and `folder`, the folder's path for the listeners.
struct StagedAccess {
  static StagedLock Make(int file, int dir, const QByteArray& name, const QString& folder);
};
// The staged file open as `temp` in the folder open as `dir` takes the staged name `name`
// (see StageFile): never in place of a staged file another save or settle holds, which is
// waited for up to kStagedWait; one no one holds is replaced under its lock. False with
// errno set when it could not take it.
bool GiveStagedName(int dir, const char* temp, const char* name);

// RenameNoReplaceAt, with `injected` the fault hook's answer for the rename.
bool RenameNoReplace(int dir, const char* from, const char* to, int injected);

// Removes the entry `name` (a plain name) of the folder open as `dir`, whose path is
// `folder`, as the entry it is (a link as the link, never a folder), and tells the
// listeners; true when nothing of that name is left.
bool RemoveName(int dir, const QString& folder, const QString& name);
// The names in the folder open as `dir` (but "." and ".."), through a handle of their own;
// false when it cannot be listed.
bool NamesIn(int dir, std::vector<QByteArray>* names);

// Reads a whole regular file `name` of the folder open as `at` (AT_FDCWD: a path) into
// `out`, a link there followed or, with `follow` false, not; see reads.cpp.
template <class Buffer>
bool ReadWhole(int at, const QByteArray& name, bool follow, Buffer& out, qint64 maxBytes);

}  // namespace vb::files
