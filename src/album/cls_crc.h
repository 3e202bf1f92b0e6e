#pragma once
// Checksums of album files: the reflected CRC-32 of zlib (polynomial EDB88320) and,
// as a second algorithm, CRC-16/XMODEM (polynomial 1021).

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace album {

class clsCRC {
 public:
  clsCRC();

  // Runs the selected register over the bytes; returns Value().
  int32_t AddBytes(const QByteArray& bytes);
  int32_t AddString(const QString& text);
  // Non-zero selects CRC-32, 0 selects CRC-16; builds that table once; then Clear().
  void setAlgorithm(int32_t newValue);
  // -1 for CRC-32, 0 for CRC-16.
  int32_t Algorithm() const { return crc32_ ? -1 : 0; }
  int32_t CalculateBytes(const QByteArray& bytes);
  // Empty optional for a 0-byte file; a missing or unreadable file raises error 53 or 75.
  std::optional<int32_t> CalculateFile(const QString& fileName);
  int32_t CalculateString(const QString& text);
  int32_t Value() const;
  void setValue(int32_t newValue);
  void Clear();

 private:
  bool crc32_ = true;
  uint32_t reg32_ = 0xFFFFFFFFu;
  uint32_t reg16_ = 0;
};

// The program's one checksum object (CRC-32).
clsCRC& oCRC();

// CRC-32 of a file as upper-case hexadecimal without leading zeros: "" for the path
// "" or a file that cannot be read, "0" for an empty file.
QString GetFileCRC(const QString& fileName);

// The same text for bytes already in memory.
QString CrcText(const QByteArray& bytes);

}  // namespace album
