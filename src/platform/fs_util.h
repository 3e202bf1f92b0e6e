#pragma once
// File-system helpers in place of the scripting runtime's file system object, written in
// src/platform/files, a file for each concern.
// The raising helpers throw VbError with the classic numbers (53 file not found,
// 58 file already exists, 70 permission denied, 75 path/file access error,
// 76 path not found), so callers can wrap them in a Trap step.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace vb {

bool FileExists(const QString& path);
bool FolderExists(const QString& path);

// Copies a file. Raises 53 when the source is missing, 76 when the target's folder
// is missing, 58 when the target exists and overwrite is false, 70 when it is
// read-only, 75 otherwise.
void CopyFile(const QString& source, const QString& target, bool overwrite = true);

// A folder held open, to be written into and emptied below its handle (openat,
// unlinkat) rather than by its path: should the folder be moved away meanwhile and a
// link be put in its place, the folder held is still the one written to, and what the
// link names is never touched.
class HeldFolder {
 public:
  // What a link in the folder's place at the open is taken for.
  enum class Link {
    kRefuse,  // no folder: the folder is not held
    kFollow,  // the way to the folder (an album folder the user reached through a link):
              // followed this once, and the folder it names is held
  };
  // Opens the folder at `path` below the handle of the folder that holds it: not open
  // when there is no folder there (with kRefuse, a link is none), or it cannot be opened.
  // The fault hook is asked "hold" between the look at the entry and the open (a non-zero
  // errno fails the open as the system would: EACCES, EMFILE). A folder held is looked at
  // for the leftovers of stopped writes (once per folder and run, as a write does).
  explicit HeldFolder(const QString& path, Link link = Link::kRefuse);
  // Makes the one folder `path` in the folder that holds it, which must exist, and holds
  // the folder made, never another: it is made under a hidden name of its own, opened
  // there and only then given its name, by a rename that never replaces an entry (a
  // folder, a link or a file of that name that is there, or comes meanwhile, leaves it
  // unmade). The fault hook is told "made" once it has its name (the answer not used).
  static std::unique_ptr<HeldFolder> Make(const QString& path);
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;
  ~HeldFolder();

  bool IsOpen() const { return fd_ >= 0; }
  int Handle() const { return fd_; }
  // Why the folder is not held, an errno value: ENOENT, ENOTDIR or ELOOP when no folder
  // (or, with kRefuse, a link) is at its path, EEXIST when Make found its name taken, any
  // other when it could not be opened or made (EACCES, EMFILE); 0 when it is held.
  int Error() const { return error_; }
  // Whether no folder lies at the path (Error() says so): nothing of it to hold.
  bool NoneThere() const { return error_ == ENOENT || error_ == ENOTDIR || error_ == ELOOP; }
  // Whether the folder held was made by Make, not found.
  bool Made() const { return made_; }
  // The folder's absolute, clean path when it was opened (a link in it not resolved).
  const QString& Path() const { return path_; }
  // The device and inode of the folder that lay at the path itself (a folder, not a link)
  // when it was looked at, whether it could be opened or not; false when none lay there.
  bool Found(quint64* device, quint64* inode) const;
  // With kFollow, when a link lay at the path: the path it named, as LinkTarget tells it
  // (kept only while it leads to the folder held, when one is); "" otherwise.
  const QString& Way() const { return way_; }
  // Whether `path` leads to the folder held now, however it is reached (the folder's own
  // entry, a link made again to it): a folder or a link to another put in its place is not.
  bool IsAt(const QString& path) const;
  // Removes the entry `name` of the folder held, a link as itself (never a folder), and
  // tells the listeners of file changes; false when it stays.
  bool Remove(const QString& name) const;
  // Removes the folder held from the folder that holds it, only while its own path still
  // leads to it itself (no link) and only when it is empty (rmdir): never a folder that
  // holds anything, nor one put in its place. False when it stays.
  bool RemoveIfEmpty() const;
  // The names of the folder held (but "." and ".."), listed through a handle of the
  // listing's own opened below the folder's: each listing reads the folder as it is now,
  // whatever was listed before. False when it cannot be listed.
  bool Names(std::vector<QByteArray>* names) const;
  // The device and inode of the folder held (the same folder, however it is reached);
  // false when it is not open.
  bool Identity(quint64* device, quint64* inode) const;
  // Whether the folder held has an entry `name` (of any kind, a link as itself).
  bool Has(const QString& name) const;
  // Whether its entry `name` is a file (a link to a file counts, as a listing of files
  // takes it).
  bool IsFile(const QString& name) const;
  // Reads the file `name` of the folder held (a link there is not followed) into `out`,
  // as ReadFileBytes does; false when it cannot be read.
  bool Read(const QString& name, QByteArray& out, qint64 maxBytes = -1) const;
  // Brings to the disk what was written into the folder held without waiting for it: with
  // `fileSystem` the whole file system that holds it in one pass, else each of its entries
  // `names` (one gone meanwhile is passed over), then the folder itself. The fault hook
  // (SetFileFaultHook) is asked "copies" before each sync. False when a sync failed (each
  // is still tried).
  bool Sync(const QStringList& names, bool fileSystem) const;

 private:
  HeldFolder() = default;

  QString path_;
  int fd_ = -1;
  int error_ = ENOENT;
  bool made_ = false;
  bool found_ = false;
  quint64 foundDevice_ = 0, foundInode_ = 0;
  QString way_;
};
// The path the link at `path` names, absolute and clean (a relative text taken from the
// folder that holds the link); "" when no link lies there.
QString LinkTarget(const QString& path);
// CopyFile into the folder held: the copy is made as `name` below the folder's handle (a
// temporary file there renamed onto `name`), whatever lies at the folder's path now, and
// told to the listeners as the folder's path and `name`. An entry at `name` that already
// is the source itself (a hard link, or the source's own name) counts as the copy: nothing
// is written and false is returned; true when the copy was made. With `overwrite` false
// any other entry of that name is never replaced (58, checked by the rename itself:
// RENAME_NOREPLACE); with it true whatever lies there (a file, a link) is replaced, never
// written through. With `sync` false the copy (still never a half target) is left to
// reach the disk later, for a batch of copies that ends with HeldFolder::Sync. Raises 53
// when the source is missing, 76 when the folder is not open, 70 when the source cannot be
// read, 75 otherwise.
bool CopyFileInto(const QString& source, const HeldFolder& folder, const QString& name, bool overwrite,
                  bool sync = true);
// The same with the source the file `sourceName` of the folder held `from`, opened below its
// handle (a link there followed), wherever the folder's path leads now; 53 when `from` is
// not open.
bool CopyFileInto(const HeldFolder& from, const QString& sourceName, const HeldFolder& folder,
                  const QString& name, bool overwrite, bool sync = true);
// Deletes a file. Raises 53 when missing, 70 when it cannot be removed.
void DeleteFile(const QString& path);
// Moves or renames a file; never replaces an existing target (58).
void MoveFile(const QString& source, const QString& target);
// Creates a folder (and its missing parents). Raises 58 when it exists, 76 on failure.
void CreateFolder(const QString& path);
// Deletes a folder with everything in it, as `rm -r` does: no link is followed, neither
// one in the folder's place (removed as a link: what it names stays whole) nor one met
// inside (removed as itself), nor a folder swapped for a link meanwhile. Goes on past
// what it cannot remove. Raises 76 when there is no folder or link at `path`, 75 when
// anything stays.
void DeleteFolder(const QString& path);

// Size in bytes and last modification time. Raise 53 when the file is missing.
qint64 FileLen(const QString& path);
QDateTime FileDateTime(const QString& path);

// Writes a file atomically: a temporary file in the same folder is written (every
// write checked), synced to disk and closed, and only then renamed over the target.
// On failure the old file is untouched, no temporary file is left, false is
// returned and *error (if given) says why. An existing target that is not writable
// is refused. Every file the program rewrites goes this way (CopyFile as well). The
// temporary file is named ".name.album-studio-write-<16 random hex digits>.tmp"; the
// first write into a folder in a run of the program (or its first hold, HeldFolder)
// removes the files of exactly that pattern that earlier writes, stopped by a crash or a
// kill, left there (held by no writer; while another writer may be between making its
// file and locking it, only those a minute old), and the empty folders HeldFolder::Make
// left under its own pattern, and later writes into that folder do not look again. A
// folder is known by its device, inode and time of birth, or where the file system keeps
// none, by the time of its last change other than the program's own writes: one removed
// and made again at its path is another, looked at again.
bool WriteFileAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The same with the bytes written as they are made: `produce` hands them, piece by piece,
// to the writer it is given (which answers false when a write failed) and answers false
// when it could not make them all; the old file is then untouched.
using FileWriter = std::function<bool(const char* data, qint64 size)>;
bool WriteFileAtomicFrom(const QString& path, const std::function<bool(const FileWriter&)>& produce,
                         QString* error = nullptr);
// Writes the new file `name` in the folder held, below its handle, as WriteFileAtomicFrom
// does, but never in place of an entry of that name (the rename never replaces one:
// kTaken, the entry stays as it was) and without waiting for the disk: neither the file's
// data nor its name are synced, which HeldFolder::Sync does later, before anything that
// names the file is written. Told to the listeners of file changes.
enum class NewFile { kWritten, kTaken, kFailed };
NewFile WriteNewFile(const HeldFolder& folder, const QString& name,
                     const std::function<bool(const FileWriter&)>& produce, QString* error = nullptr);
namespace files {
struct StagedAccess;
}
// A staged file's lock, on an open of the file of its own: the save that staged it holds it
// from the file's making until the save is done (its rename and whatever must change with
// it), and a settle of what a stopped save left takes it before it touches the file, so
// that a staged file stays its save's until it has its name, in this run or another.
// Released when destroyed.
class StagedLock {
 public:
  StagedLock() = default;
  StagedLock(StagedLock&& other) noexcept;
  StagedLock& operator=(StagedLock&& other) noexcept;
  StagedLock(const StagedLock&) = delete;
  StagedLock& operator=(const StagedLock&) = delete;
  ~StagedLock();

  bool Held() const { return fd_ >= 0; }
  // The staged file's bytes, read through the lock's open; false when they cannot be read
  // or are more than `maxBytes` (refused before they are read).
  bool Read(QByteArray& out, qint64 maxBytes) const;
  // Removes the staged file's name while it still names the file locked, and tells the
  // listeners of file changes; false when it stays.
  bool Remove() const;
  // Ends the lock (nothing when none is held).
  void Release();

 private:
  friend struct files::StagedAccess;
  int fd_ = -1;   // the locked open of the staged file
  int dir_ = -1;  // the folder that holds it, an open of the lock's own
  QByteArray name_;
  QString folder_;  // the folder's path, for the listeners
};
// The same write in two steps, for a file that must change together with a record kept
// elsewhere. StageFile makes every check of WriteFileAtomic on `path`, then writes the
// bytes atomically to `staged` (a name beside `path`) with `path`'s permissions;
// CommitStaged renames `staged` over `path` and syncs the folder. Each leaves `path` as it
// was when it fails. With `in`, `staged` and `path` (the file a link there names) are names
// of that folder held: written and renamed below its handle, wherever its path leads now.
// `stillThere`, when given, is asked right before the rename (after the fault hook's
// "rename"): false refuses it.
// The staged file is locked from its making (StagedLock) and handed to `lock` when given,
// to be held until the save is done; it takes its name by a rename that never replaces a
// staged file another save or settle holds: that one is waited for (the fault hook is
// asked "noreplace" at each try), up to kStagedWait, and the stage fails after that. One
// that no one holds (a stopped save's) is replaced, under its own lock.
inline constexpr std::chrono::milliseconds kStagedWait{10000};
bool StageFile(const QString& path, const QString& staged, const QByteArray& bytes, QString* error = nullptr,
               const HeldFolder* in = nullptr, StagedLock* lock = nullptr);
bool CommitStaged(const QString& staged, const QString& path, QString* error = nullptr,
                  const std::function<bool()>& stillThere = {}, const HeldFolder* in = nullptr);
// What TakeStaged found at a staged file's name.
enum class Staged {
  kNone,   // no staged file (nothing, or no file of the program's: a link, a folder)
  kBusy,   // a save under way (or a settle in another run) holds it: left alone
  kTaken,  // `lock` holds it, and the name still names the file locked
};
// Takes the lock of the staged file `staged` without waiting, for a settle of what a
// stopped save left: the name is looked at again once the lock is had.
Staged TakeStaged(const QString& staged, StagedLock* lock);

// Writes a file of the program's own (a cache file), `name` in `folder`, as
// WriteFileAtomicFrom does, but never through a link: the folder is opened once, the
// temporary file is made in it without following a link and renamed onto `name`, so that
// whatever lies at `name` (a link, put there meanwhile or not) is replaced, never written
// through, and the leftovers of stopped writes are looked for in that folder alone.
// `mayReplace`, when given, is asked first, with the open folder and the name, whether
// what lies there may be replaced (it looks without following a link: fstatat with
// AT_SYMLINK_NOFOLLOW, openat with O_NOFOLLOW); false refuses the write. The write is not
// told to the listeners of file changes: the file is no picture of the user's.
using OwnFileCheck = std::function<bool(int folder, const char* name)>;
bool WriteOwnFile(const QString& folder, const QString& name,
                  const std::function<bool(const FileWriter&)>& produce, const OwnFileCheck& mayReplace = {},
                  QString* error = nullptr);

// Extends a file of the program's own in place (a cache file whose last bytes say what it
// holds, so that bytes after its last complete content are told apart by its reader):
// `name` in `folder` is opened for writing without following a link and without waiting
// (a pipe), and extended only when it is a regular file of this user with no other name
// (a hard link elsewhere would change with it) that `same` accepts, given its status (the
// very file, of the very size, that the caller read), and that no other writer extends
// meanwhile (a lock). `produce` hands the bytes added at its end to
// the writer it is given and sets `last`; those bytes are synced, then `last` is written
// after them and synced: the file's new content is complete once `last` is whole. A
// failed write cuts the file back to its old size; a stop at any moment (a kill) leaves
// the old content whole, with bytes after it. kRefused when the file was not touched
// (the caller writes it whole instead). Not told to the file change listener.
enum class Extension { kRefused, kFailed, kDone };
using OwnFileSame = std::function<bool(qint64 device, qint64 inode, qint64 size)>;
Extension ExtendOwnFile(const QString& folder, const QString& name, const OwnFileSame& same,
                        const std::function<bool(const FileWriter&, QByteArray* last)>& produce);
// Writes `size` bytes at `offset` of the open file `fd`, every write checked (the fault
// hook asked before each, as a file write asks it); false when not all were written.
bool WriteAt(int fd, const char* data, qint64 size, qint64 offset);
// Reads `size` bytes at `offset` of the open file `fd`; false unless all were read. The
// bytes read count in FileBytesRead.
bool ReadAt(int fd, char* data, qint64 size, qint64 offset);
// Renames the entry `from` of the folder open as `dir` to `to` in that folder, never
// replacing what lies at `to`; false with errno set otherwise (EEXIST, or ENOTEMPTY and
// ENOTDIR for a folder). A file system that refuses the rename that never replaces
// (EINVAL, ENOSYS: FUSE without it, some network mounts) gets a file linked at `to`
// instead and its old name removed, which never replaces either, and a folder renamed
// plainly, which replaces nothing but an empty folder: never a file, a link or a folder
// that holds anything. The fault hook (SetFileFaultHook) is asked "noreplace" before the
// rename: EINVAL there is a file system without it.
bool RenameNoReplaceAt(int dir, const char* from, const char* to);
// Removes what stopped writes left in `folder` (as the first write into it in a run of
// the program does, and then that write does not look again), however young: for a
// folder of the program's own caches alone. A write that another instance began there a
// moment ago and had not yet locked may lose its file; it then fails (its rename finds
// nothing) and leaves the cache file as it was, to be written again later.
void RemoveLeftoversIn(const QString& folder);
// Deletes the files of `folder` that `remove` chooses by name, each as the entry it is: the
// folder is opened once (a link that names it followed), listed from that handle and each
// name chosen removed below the same handle with no link followed, so that a folder put in
// its place meanwhile (a link to another) is neither listed nor touched, a link goes as the
// link and what it names stays as it was, and no file's permissions change (a read-only file
// goes too: a removal asks only for the folder's). A folder, a name gone meanwhile or one
// that cannot go is passed over. Each file removed is told to the listeners of file changes,
// under `folder`'s path.
void DeleteFilesIn(const QString& folder, const std::function<bool(const QString& name)>& remove);
// The same in the folder held, below its handle, wherever its path leads now.
void DeleteFilesIn(const HeldFolder& folder, const std::function<bool(const QString& name)>& remove);

// A listener of file changes is told once of every file that CopyFile (its target),
// DeleteFile, MoveFile (its source and its target), WriteFileAtomic, WriteFileAtomicFrom,
// WriteNewFile and CommitStaged changed, with the file's absolute, clean path (a link in it not
// resolved), in the thread that changed it. Any number listen at once, each told once a
// file, from ListenToFileChanges on until its registration ends.
using FileChangeListener = std::function<void(const QString& path)>;

// A listener's registration, held by its owner. Ending it (End, or the destruction of the
// one holding it) waits for calls to its listener under way, so that once it returns the
// listener is called no more and what it refers to may go. A listener must neither begin
// nor end a registration from inside a call (the wait would never end).
class FileChangeListening {
 public:
  FileChangeListening() = default;
  FileChangeListening(FileChangeListening&& other) noexcept;
  // Ends the registration held before.
  FileChangeListening& operator=(FileChangeListening&& other) noexcept;
  FileChangeListening(const FileChangeListening&) = delete;
  FileChangeListening& operator=(const FileChangeListening&) = delete;
  ~FileChangeListening();

  // Whether it holds a registration that has not ended.
  bool Listening() const { return id_ != 0; }
  // Ends the registration (nothing when none is held).
  void End();

 private:
  friend FileChangeListening ListenToFileChanges(FileChangeListener listener);
  explicit FileChangeListening(quint64 id) : id_(id) {}
  quint64 id_ = 0;
};

// Registers `listener`; it is told of changes while the registration returned is held.
[[nodiscard]] FileChangeListening ListenToFileChanges(FileChangeListener listener);

// A lock held across runs of the program, and across threads of one, around a read,
// change and write of a file that they share: the exclusive lock (flock) of the file
// `path`, made empty when missing. The system lets it go when its holder ends, however it
// ends (a kill), so that a run that died holding it never blocks another. The file stays:
// were it removed, a run still waiting on it and one that made it anew would each hold a
// lock of its own. Another holder is waited for up to `wait`, and the fault hook is told
// "locked" each time the lock is found held (the answer not used). Not held when the wait
// ran out or the file could not be made or locked (something other than a file is there).
class FileLock {
 public:
  FileLock(const QString& path, std::chrono::milliseconds wait);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Test seam for disk faults: when set, it is asked before each "read" of
// ReadFileBytes, each "write", "sync" and "rename" of a file write, each "copies" sync of
// HeldFolder::Sync, each "noreplace" rename of RenameNoReplaceAt and of a staged file's
// name, each "hold" of a HeldFolder (between its look and its open), and before each "open"
// of a folder that DeleteFolder looked at (the folder itself and each found inside, between
// its look and its open), and before the "list" of the folder that DeleteFilesIn opened
// (between its open and its listing) and of each HeldFolder::Names; a non-zero errno value
// it returns makes that step fail as the system would (ENOSPC, EIO, EACCES; EEXIST at
// "noreplace": the name is taken). The look for leftovers asks "statx" before it takes the
// folder's times (a non-zero answer fails that call) and "birth" (a non-zero answer is a
// file system that keeps no time of birth). It is told "temp" once a write made its
// temporary file, before it locks it, "done" once a write of a whole file (WriteOwnFile,
// ExtendOwnFile, the atomic writes and copies) is over, whatever its outcome, "made" once
// HeldFolder::Make gave its folder its name, and "locked" each time a FileLock found its
// lock held by another; those answers are not used. Empty = no faults. The hook is asked
// from whatever thread writes (the picture cache writes from threads of its own). Setting
// or removing it waits for the calls of the one before that are under way in other
// threads: once it returns, the old hook is called no more and what it refers to may go.
using FileFaultHook = std::function<int(const char* step)>;
void SetFileFaultHook(FileFaultHook hook);

// Reads a whole file in one buffer sized from the file's size; false when it cannot be
// read (missing, not a file, no permission, an I/O error) or holds more than `maxBytes`
// (< 0: any size), a file already past the bound refused before it is read.
bool ReadFileBytes(const QString& path, QByteArray& out, qint64 maxBytes = -1);
// The same into a buffer that is used again from file to file: it keeps its capacity,
// so a run of files of like size allocates once. Plain system calls, no Qt file layer.
bool ReadFileInto(const QString& path, std::vector<char>& out, qint64 maxBytes = -1);
// The bytes the two readers above and ReadAt have read so far, in every thread: what a
// reading cost, told by the reader itself.
qint64 FileBytesRead();
// The folders read for leftovers of stopped writes so far, in every thread.
qint64 LeftoverFolderScans();

}  // namespace vb
