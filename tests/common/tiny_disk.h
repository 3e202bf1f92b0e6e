#pragma once
// A tiny tmpfs mounted on a fresh folder, for tests of a full disk. Mounting needs
// privileges (root in CI); where it is not permitted Mounted() is false and the
// test skips. The disk is unmounted when the object goes.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include "common/test_env.h"

namespace testenv {

class TinyDisk {
 public:
  explicit TinyDisk(const QString& name, int kib = 64) : dir_(NewDir(name)) {
    const QByteArray options = "size=" + QByteArray::number(kib) + "k";
    mounted_ = ::mount("tmpfs", QFile::encodeName(dir_).constData(), "tmpfs", 0, options.constData()) == 0;
  }
  ~TinyDisk() {
    if (mounted_) ::umount2(QFile::encodeName(dir_).constData(), MNT_DETACH);
  }
  TinyDisk(const TinyDisk&) = delete;
  TinyDisk& operator=(const TinyDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const QString& Dir() const { return dir_; }

  // Fills the disk with one file ("filler") until it refuses another byte.
  void Fill() const {
    const int fd =
        ::open(QFile::encodeName(dir_ + "/filler").constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    const QByteArray block(4096, 'f');
    for (qsizetype size = block.size(); size > 0;)
      if (::write(fd, block.constData(), size_t(size)) < 0 && errno == ENOSPC) size /= 2;
    ::close(fd);
  }

 private:
  QString dir_;
  bool mounted_ = false;
};

}  // namespace testenv
