/*
 * Computes CRC checksums of album files and texts with one of two table-driven registers. The
 * reflected CRC-32 register starts at all ones and is inverted when read. The CRC-16 register
 * starts at zero and only its low 16 bits are read. Each 256-entry table is built at first use and
 * then kept in a function-local static. Add calls fold more bytes into the running register, while
 * Calculate calls Clear first, so a checksum over several pieces takes one Calculate followed by
 * Adds. GetFileCRC and CrcText print a CRC-32 as upper-case hexadecimal.
 */
#include "album/cls_crc.h"

#include <QFile>
#include <QFileInfo>

#include <array>

#include "platform/fs_util.h"
#include "platform/vb_error.h"

namespace album {

namespace {

std::array<uint32_t, 256> MakeTable32() {
  std::array<uint32_t, 256> t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // Shifts right and folds in the polynomial whenever the low bit falls out, giving the
    // bit-reversed form that AddBytes indexes with the register's low byte.
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    t[n] = c;
  }
  return t;
}

std::array<uint32_t, 256> MakeTable16() {
  std::array<uint32_t, 256> t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t h = 0, a = n << 8;
    for (int k = 0; k < 8; ++k) {
      h = ((h ^ a) & 0x8000u) ? (h << 1) ^ 0x1021u : h << 1;
      a <<= 1;
    }
    t[n] = h & 0xFFFFu;
  }
  return t;
}

// Built once, on first use of each algorithm.
const std::array<uint32_t, 256>& Table32() {
  static const auto t = MakeTable32();
  return t;
}
const std::array<uint32_t, 256>& Table16() {
  static const auto t = MakeTable16();
  return t;
}

}  // namespace

clsCRC::clsCRC() {
  setAlgorithm(1);
}

int32_t clsCRC::AddBytes(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype n = bytes.size();
  if (crc32_) {
    const auto& t = Table32();
    uint32_t r = reg32_;
    for (qsizetype i = 0; i < n; ++i) r = (r >> 8) ^ t[(r ^ p[i]) & 0xFFu];
    reg32_ = r;
  } else {
    const auto& t = Table16();
    uint32_t r = reg16_;
    for (qsizetype i = 0; i < n; ++i) r = ((r << 8) & 0xFFFFu) ^ t[((r >> 8) & 0xFFu) ^ p[i]];
    reg16_ = r;
  }
  return Value();
}

int32_t clsCRC::AddString(const QString& text) {
  return AddBytes(text.toLocal8Bit());
}

void clsCRC::setAlgorithm(int32_t newValue) {
  crc32_ = newValue != 0;
  if (crc32_)
    Table32();
  else
    Table16();
  Clear();
}

int32_t clsCRC::CalculateBytes(const QByteArray& bytes) {
  Clear();
  return AddBytes(bytes);
}

std::optional<int32_t> clsCRC::CalculateFile(const QString& fileName) {
  if (!QFile::exists(fileName)) vb::Raise(vb::ErrFileNotFound);
  QByteArray bytes;
  if (!vb::ReadFileBytes(fileName, bytes)) vb::Raise(vb::ErrPathFileAccess);
  if (bytes.isEmpty()) return std::nullopt;
  return CalculateBytes(bytes);
}

int32_t clsCRC::CalculateString(const QString& text) {
  Clear();
  return AddString(text);
}

int32_t clsCRC::Value() const {
  // Only CRC-32 is inverted on reading; setValue stores the register as given, so a CRC-32 value
  // written back reads as its complement.
  return crc32_ ? static_cast<int32_t>(~reg32_) : static_cast<int32_t>(reg16_ & 0xFFFFu);
}

void clsCRC::setValue(int32_t newValue) {
  if (crc32_)
    reg32_ = static_cast<uint32_t>(newValue);
  else
    reg16_ = static_cast<uint32_t>(newValue);
}

void clsCRC::Clear() {
  reg16_ = 0;
  reg32_ = 0xFFFFFFFFu;
}

clsCRC& oCRC() {
  static clsCRC crc;
  return crc;
}

QString GetFileCRC(const QString& fileName) {
  if (fileName.isEmpty()) return {};
  try {
    const auto v = oCRC().CalculateFile(fileName);
    // An empty file gives "0" and any raised error gives "". The value is printed unsigned without
    // leading zeros, so 0x00A1B2C3 reads "A1B2C3".
    if (!v) return QStringLiteral("0");
    return QString::number(static_cast<uint32_t>(*v), 16).toUpper();
  } catch (...) {
    return {};
  }
}

QString CrcText(const QByteArray& bytes) {
  if (bytes.isEmpty()) return QStringLiteral("0");
  // A local object leaves oCRC's algorithm and running register untouched.
  clsCRC c;
  return QString::number(static_cast<uint32_t>(c.CalculateBytes(bytes)), 16).toUpper();
}

}  // namespace album
