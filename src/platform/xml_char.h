#pragma once
// The characters of XML 1.0.

namespace vb {

// Whether XML 1.0 allows the character (its grammar's Char).
inline bool IsXmlChar(char32_t c) {
  return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace vb
