// Deletes of files and folders, each entry removed as the entry it is: no link followed.

#include "platform/fs_util.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/fs_internal.h"
#include "platform/vb_error.h"

namespace vb {

using namespace files;

namespace {

bool RemoveEntry(int folder, const char* name);

// Empties the folder open as `dir` (which it closes), going on past what it cannot
// remove; false when anything stays.
bool EmptyFolder(int dir) {
  std::vector<QByteArray> names;
  bool emptied = NamesIn(dir, &names);
  for (const QByteArray& n : names) emptied = RemoveEntry(dir, n.constData()) && emptied;
  ::close(dir);
  return emptied;
}

// Removes the entry `name` of the folder open as `folder`: a folder with all it holds,
// anything else (a link too) as itself. Nothing is looked at through a link: the entry
// is examined as it is (AT_SYMLINK_NOFOLLOW) and a folder is opened below the handle of
// the one that holds it with O_NOFOLLOW, so that a folder swapped for a link meanwhile
// is removed as the link, never entered.
bool RemoveEntry(int folder, const char* name) {
  struct stat st {};
  if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISDIR(st.st_mode)) {
    if (::unlinkat(folder, name, 0) == 0 || errno == ENOENT) return true;
    if (errno != EISDIR) return false;  // a folder in its place meanwhile: emptied as one
  }
  // The fault hook's "open" comes between the look and the open.
  const int injected = Injected("open");
  const int dir = injected ? (errno = injected, -1)
                           : ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) {
    if (errno == ENOENT) return true;
    // A link or a file in its place meanwhile: removed as that.
    return (errno == ELOOP || errno == ENOTDIR) && ::unlinkat(folder, name, 0) == 0;
  }
  // A folder made again in its place is another: looked at for leftovers afresh.
  ForgetFolder(dir);
  const bool emptied = EmptyFolder(dir);
  return emptied && ::unlinkat(folder, name, AT_REMOVEDIR) == 0;
}

// DeleteFilesIn in the folder open as `dir`, whose path is `folder`: listed from that
// handle (a listing by path could read another folder put at that path meanwhile) and
// each name chosen removed below it.
void DeleteNamesIn(int dir, const QString& folder, const std::function<bool(const QString& name)>& remove) {
  std::vector<QByteArray> names;
  if (Injected("list") || !NamesIn(dir, &names)) return;
  for (const QByteArray& n : names)
    if (const QString name = QFile::decodeName(n); remove(name)) RemoveName(dir, folder, name);
}

}  // namespace

namespace files {

// Removes the entry `name` (a plain name) of the folder open as `dir`, whose path is
// `folder`, as the entry it is (a link as the link, never a folder), and tells the
// listeners; true when nothing of that name is left.
bool RemoveName(int dir, const QString& folder, const QString& name) {
  const QByteArray entry = QFile::encodeName(name);
  // A name with a separator would be looked up through the links on its way.
  if (dir < 0 || entry.isEmpty() || entry.contains('/')) return false;
  if (::unlinkat(dir, entry.constData(), 0) != 0) return errno == ENOENT;
  NoteOwnChange(dir);
  Changed(folder + QLatin1Char('/') + name);
  return true;
}

}  // namespace files

void DeleteFile(const QString& path) {
  if (!FileExists(path)) Raise(ErrFileNotFound);
  if (!QFile::remove(path)) Raise(ErrPermission);
  Changed(path);
}

void DeleteFolder(const QString& path) {
  if (path.isEmpty()) Raise(ErrPathNotFound);
  // The folder's own entry, looked at in the folder that holds it: a link there is
  // removed as a link, and what it names stays whole.
  QByteArray name;
  const int parent = OpenHolder(path, &name);
  if (name.isEmpty()) {  // the root
    if (parent >= 0) ::close(parent);
    Raise(ErrPathFileAccess);
  }
  if (parent < 0) Raise(ErrPathNotFound);
  struct stat st {};
  const bool there = ::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                     (S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode));
  const bool removed = there && RemoveEntry(parent, name.constData());
  ::close(parent);
  if (!there) Raise(ErrPathNotFound);
  if (!removed) Raise(ErrPathFileAccess);
}

void DeleteFilesIn(const QString& folder, const std::function<bool(const QString& name)>& remove) {
  const int dir = OpenFolder(folder);
  if (dir < 0) return;
  DeleteNamesIn(dir, folder, remove);
  ::close(dir);
}

void DeleteFilesIn(const HeldFolder& folder, const std::function<bool(const QString& name)>& remove) {
  if (folder.IsOpen()) DeleteNamesIn(folder.Handle(), folder.Path(), remove);
}

}  // namespace vb
