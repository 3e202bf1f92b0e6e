#pragma once
// Cache files crafted to cost a reader dear, each index with a right check: a long chain
// of small indexes, a sparse file of a chain of large ones, and a real file of a few
// large ones. Each starts with `head`, the 16 bytes a cache file of the wanted kind and
// box starts with.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include "common/test_env.h"
#include "platform/imaging/thumb_cache.h"

namespace testenv {

// The trailer of an index of `length` bytes lying at `at`, holding no entry.
inline QByteArray CraftedTrailer(qint64 at, qint64 length, uint32_t crc) {
  return Be64(quint64(at)) + Be32(uint32_t(length)) + Be32(0) + Be32(crc) + "ASTHUMBS";
}

// A file of about `bytes` bytes: indexes of 8 bytes (no entry), each with its trailer and
// each extending the content that ends just before it, the first extending bytes with no
// trailer: no index of every entry ends the chain, and a trailer ends every 36 bytes.
inline void WriteChainOfSmallIndexes(const QString& path, const QByteArray& head, qint64 bytes) {
  QByteArray file = head + QByteArray(28, '\0');
  file.reserve(bytes + 64);
  while (file.size() + 36 <= bytes) {
    const QByteArray index = Be64(quint64(file.size()));
    const qint64 at = file.size();
    file += index + CraftedTrailer(at, 8, imaging::Crc32(index.constData(), 8));
  }
  WriteFile(path, file);
}

// A sparse file of `count` chained indexes of `length` bytes each, zeros after their head
// (no entry), the oldest holding every entry: it holds a few KB on disk and claims
// count x length bytes.
inline bool WriteSparseChainOfBigIndexes(const QString& path, const QByteArray& head, int count,
                                         qint64 length) {
  QFile::remove(path);
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::pwrite(fd, head.constData(), size_t(head.size()), 0) == head.size();
  const QByteArray zeros(1 << 20, '\0');
  qint64 at = head.size(), extends = 0;
  for (int k = 0; k < count && ok; ++k) {
    const QByteArray indexHead = Be64(quint64(extends));
    uint32_t crc = imaging::Crc32(indexHead.constData(), 8);
    for (qint64 left = length - 8; left > 0; left -= zeros.size())
      crc = imaging::Crc32(zeros.constData(), size_t(std::min<qint64>(left, zeros.size())), crc);
    const QByteArray trailer = CraftedTrailer(at, length, crc);
    ok = ::pwrite(fd, indexHead.constData(), 8, at) == 8 &&
         ::pwrite(fd, trailer.constData(), size_t(trailer.size()), at + length) == trailer.size();
    extends = at + length + trailer.size();
    at = extends;
  }
  return ::close(fd) == 0 && ok;
}

// A file of `count` chained indexes of about `length` bytes each, every byte on the disk:
// `data` after the head, then the indexes, each with its trailer and extending the
// content before it (the oldest holding every entry), each listing the names p0.jpg,
// p1.jpg and p2.jpg over and over, each record pointing at `data`. A reader takes three
// entries from it, and reads each index whole.
inline void WriteChainOfBigIndexes(const QString& path, const QByteArray& head, int count, qint64 length,
                                   const QByteArray& data) {
  QByteArray file = head + data;
  qint64 extends = 0;
  for (int k = 0; k < count; ++k) {
    QByteArray index = Be64(quint64(extends));
    uint32_t records = 0;
    for (; index.size() + 58 <= length; ++records) {
      const QByteArray name = "p" + QByteArray::number(records % 3) + ".jpg";
      index += Be32(uint32_t(name.size())) + name;
      index += Be64(quint64(data.size())) + Be64(1) + Be64(2) + Be64(3);  // size, times, inode
      index += Be64(quint64(head.size())) + Be32(uint32_t(data.size())) + Be32(0);
    }
    const qint64 at = file.size();
    file += index;
    file += Be64(quint64(at)) + Be32(uint32_t(index.size())) + Be32(records) +
            Be32(imaging::Crc32(index.constData(), size_t(index.size()))) + "ASTHUMBS";
    extends = file.size();
  }
  WriteFile(path, file);
}

}  // namespace testenv
