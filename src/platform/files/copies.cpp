// Copies and moves of files, each on the checked road of an atomic write.

#include "platform/fs_util.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/atomic_writer.h"
#include "platform/files/fs_internal.h"
#include "platform/vb_error.h"

namespace vb {

using namespace files;

namespace {

// Whether the file `source` is the one `to` describes: the same file on the same device.
bool SameFile(const QString& source, const struct stat& to) {
  struct stat from {};
  return ::stat(QFile::encodeName(source).constData(), &from) == 0 && from.st_dev == to.st_dev &&
         from.st_ino == to.st_ino;
}

// The source of a copy, open for reading; raises 70 when it cannot be read.
int OpenSource(const QString& source) {
  const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) Raise(ErrPermission);
  return in;
}

// Copies the open file `in` (which it closes) to the temporary file of `out` and makes
// that the target, so that a failed copy never leaves a half target. Raises 58 when the
// target may not be replaced and an entry took its name, 75 when any step failed.
void CopyThrough(int in, AtomicWriter& out, bool sync, bool replace) {
  const bool copied = out.IsOpen() && out.CopyFrom(in);
  ::close(in);
  if (!copied) Raise(ErrPathFileAccess);
  if (!out.Commit(sync, replace))
    Raise(!replace && out.Error() == EEXIST ? ErrFileExists : ErrPathFileAccess);
}

// CopyFile but for the announcement of the change.
void CopyInto(const QString& source, const QString& target, bool overwrite, bool sync) {
  if (!FileExists(source)) Raise(ErrFileNotFound);
  if (!FolderExists(QFileInfo(target).absolutePath())) Raise(ErrPathNotFound);
  if (QFileInfo(target).isDir()) Raise(ErrPathFileAccess);
  // Never onto itself, under whatever name or link.
  struct stat to {};
  if (::stat(QFile::encodeName(target).constData(), &to) == 0 && SameFile(source, to)) Raise(ErrPermission);
  if (QFileInfo::exists(target)) {
    if (!overwrite) Raise(ErrFileExists);
    // A read-only target is not replaced.
    if (!(QFileInfo(target).permissions() & QFileDevice::WriteOwner)) Raise(ErrPermission);
  }
  const int in = OpenSource(source);
  AtomicWriter out(target);
  CopyThrough(in, out, sync, true);
}

}  // namespace

void CopyFile(const QString& source, const QString& target, bool overwrite) {
  CopyInto(source, target, overwrite, true);
  Changed(target);
}

namespace {

// Where a copy's source lies: `name` in the folder open as `at`, or with AT_FDCWD a path;
// none when `name` is "". A link there is followed: the copy is of the file it names.
struct CopySource {
  int at;
  QByteArray name;
};

// CopyFileInto from `source`.
bool CopyIntoHeld(const CopySource& source, const HeldFolder& folder, const QString& name, bool overwrite,
                  bool sync) {
  struct stat from {};
  if (source.name.isEmpty() || ::fstatat(source.at, source.name.constData(), &from, 0) != 0 ||
      S_ISDIR(from.st_mode))
    Raise(ErrFileNotFound);
  if (!folder.IsOpen()) Raise(ErrPathNotFound);
  const QByteArray entry = QFile::encodeName(name);
  if (!IsEntryName(entry)) Raise(ErrPathFileAccess);
  // What lies at the name, looked at without following a link.
  struct stat there {};
  if (::fstatat(folder.Handle(), entry.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
    // The source itself already (a hard link): that is the copy.
    if (there.st_dev == from.st_dev && there.st_ino == from.st_ino) return false;
    if (!overwrite) Raise(ErrFileExists);
    if (S_ISDIR(there.st_mode)) Raise(ErrPathFileAccess);
  }
  const int in = ::openat(source.at, source.name.constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) Raise(ErrPermission);
  // The writer closes its own handle of the folder.
  AtomicWriter out(OwnHandle(folder.Handle()), entry, -1);
  CopyThrough(in, out, sync, overwrite);
  Changed(folder.Path() + "/" + name);
  return true;
}

}  // namespace

bool CopyFileInto(const QString& source, const HeldFolder& folder, const QString& name, bool overwrite,
                  bool sync) {
  return CopyIntoHeld({AT_FDCWD, QFile::encodeName(source)}, folder, name, overwrite, sync);
}

bool CopyFileInto(const HeldFolder& from, const QString& sourceName, const HeldFolder& folder,
                  const QString& name, bool overwrite, bool sync) {
  const QByteArray source = QFile::encodeName(sourceName);
  return CopyIntoHeld({from.Handle(), from.IsOpen() && IsEntryName(source) ? source : QByteArray()}, folder,
                      name, overwrite, sync);
}

void MoveFile(const QString& source, const QString& target) {
  if (!QFileInfo::exists(source)) Raise(ErrFileNotFound);
  if (QFileInfo::exists(target)) Raise(ErrFileExists);
  if (!FolderExists(QFileInfo(target).absolutePath())) Raise(ErrPathNotFound);
  // The system's rename, never replacing a target; Qt's own would copy across file
  // systems without checking the writes.
  const QByteArray from = QFile::encodeName(source), to = QFile::encodeName(target);
  int moved = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
  if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) moved = ::rename(from.constData(), to.constData());
  if (moved != 0) {
    if (errno == EEXIST) Raise(ErrFileExists);
    // Across file systems: copy (on the checked road, so a failed copy leaves no
    // half target), then remove the source.
    if (errno != EXDEV || !QFileInfo(source).isFile()) Raise(ErrPathFileAccess);
    CopyInto(source, target, false, true);
    if (!QFile::remove(source)) {
      QFile::remove(target);
      Raise(ErrPermission);
    }
  }
  Changed(source);
  Changed(target);
}

}  // namespace vb
