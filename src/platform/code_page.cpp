/*
 * Converts between windows-1252 bytes and UTF-16 text. Bytes below 0x80 and from 0xA0 up keep
 * their own code point, and 0x80 to 0x9F go through a table of 32 entries. Decoding works one byte
 * at a time. Encoding searches the table for each character outside the direct ranges.
 */
#include "platform/code_page.h"

namespace vb {

namespace {

// 0x80 to 0x9F of windows-1252; 0 marks a byte the code page leaves undefined.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

char16_t FromWindows1252(unsigned char byte) {
  // Byte 0x85 reads entry 5 of the table.
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char16_t(byte);
}

QString FromWindows1252(QByteArrayView bytes) {
  // One UTF-16 unit per byte, so the text has as many characters as there are bytes.
  QString text(bytes.size(), Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  for (const char b : bytes) {
    // A table entry of 0 falls back to the byte's own value.
    const char16_t c = FromWindows1252(static_cast<unsigned char>(b));
    *out++ = c ? c : char16_t(static_cast<unsigned char>(b));
  }
  return text;
}

QByteArray ToWindows1252(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
    char b = '?';
    // Other characters are searched for in the table. A zero entry never matches, and no match
    // leaves "?".
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      b = char(u);
    } else {
      for (int i = 0; i < 32; ++i)
        if (kHigh[i] && kHigh[i] == u) b = char(0x80 + i);
    }
    out.append(b);
  }
  return out;
}

}  // namespace vb
