#include "platform/fs_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/vb_error.h"

namespace vb {

bool FileExists(const QString& path) {
  if (path.isEmpty()) return false;
  QFileInfo fi(path);
  return fi.exists() && !fi.isDir();
}

bool FolderExists(const QString& path) {
  if (path.isEmpty()) return false;
  return QFileInfo(path).isDir();
}

void CopyFile(const QString& source, const QString& target, bool overwrite) {
  if (!FileExists(source)) Raise(ErrFileNotFound);
  if (!FolderExists(QFileInfo(target).absolutePath())) Raise(ErrPathNotFound);
  if (QFileInfo(target).isDir()) Raise(ErrPathFileAccess);
  if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath()) Raise(ErrPermission);
  if (QFileInfo::exists(target)) {
    if (!overwrite) Raise(ErrFileExists);
    // A read-only target is not replaced.
    if (!(QFileInfo(target).permissions() & QFileDevice::WriteOwner)) Raise(ErrPermission);
  }
  // Copy to a temporary name first, so a failed copy never leaves a half target.
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) Raise(ErrPermission);
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) Raise(ErrPathFileAccess);
  while (!in.atEnd()) {
    QByteArray chunk = in.read(1 << 20);
    if (chunk.isEmpty() && in.error() != QFile::NoError) {
      out.cancelWriting();
      Raise(ErrPathFileAccess);
    }
    if (out.write(chunk) != chunk.size()) {
      out.cancelWriting();
      Raise(ErrPathFileAccess);
    }
  }
  if (!out.commit()) Raise(ErrPathFileAccess);
}

void DeleteFile(const QString& path) {
  if (!FileExists(path)) Raise(ErrFileNotFound);
  if (!QFile::remove(path)) Raise(ErrPermission);
}

void MoveFile(const QString& source, const QString& target) {
  if (!QFileInfo::exists(source)) Raise(ErrFileNotFound);
  if (QFileInfo::exists(target)) Raise(ErrFileExists);
  if (!FolderExists(QFileInfo(target).absolutePath())) Raise(ErrPathNotFound);
  if (!QDir().rename(source, target)) {
    // Across file systems: copy, then remove the source.
    if (!QFileInfo(source).isFile() || !QFile::copy(source, target)) Raise(ErrPathFileAccess);
    if (!QFile::remove(source)) {
      QFile::remove(target);
      Raise(ErrPermission);
    }
  }
}

void CreateFolder(const QString& path) {
  if (QFileInfo::exists(path)) Raise(ErrFileExists);
  if (path.isEmpty() || !QDir().mkpath(path)) Raise(ErrPathNotFound);
}

void DeleteFolder(const QString& path) {
  if (!FolderExists(path)) Raise(ErrPathNotFound);
  if (!QDir(path).removeRecursively()) Raise(ErrPathFileAccess);
}

qint64 FileLen(const QString& path) {
  QFileInfo fi(path);
  if (!fi.exists() || fi.isDir()) Raise(ErrFileNotFound);
  return fi.size();
}

QDateTime FileDateTime(const QString& path) {
  QFileInfo fi(path);
  if (!fi.exists()) Raise(ErrFileNotFound);
  return fi.lastModified();
}

bool WriteFileAtomic(const QString& path, const QByteArray& bytes, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  QFileInfo fi(path);
  if (path.isEmpty() || fi.isDir()) return fail("not a file path");
  if (!FolderExists(fi.absolutePath())) return fail("folder not found");
  // A file without write permission is read-only, also for a privileged user.
  if (fi.exists() && (!fi.isWritable() || !(fi.permissions() & QFileDevice::WriteOwner)))
    return fail("file is read-only");
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return fail(f.errorString());
  if (f.write(bytes) != bytes.size()) {
    QString why = f.errorString();
    f.cancelWriting();
    return fail(why);
  }
  // QSaveFile flushes to disk and renames over the target on commit.
  if (!f.commit()) return fail(f.errorString());
  return true;
}

bool ReadFileBytes(const QString& path, QByteArray& out) {
  QFile f(path);
  if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return false;
  out = f.readAll();
  return f.error() == QFile::NoError;
}

}  // namespace vb
