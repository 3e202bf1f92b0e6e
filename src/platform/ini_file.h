#pragma once
// Reader of the language file (a private-profile file in UTF-8): "[section]"
// lines followed by "key=value" lines. Section and key names match without regard
// to letter case; blanks around names and values are trimmed; one pair of double
// quotes around a value is removed; lines starting with ";" are comments; a value
// is cut to 510 characters; a missing file, section or key gives "". The first
// occurrence of a key counts. The parsed file is cached and read again when its
// modification time or size changes.

#include <QString>

namespace vb {

constexpr int kIniMaxValue = 510;

QString ReadIniValue(const QString& path, const QString& section, const QString& key);

// Forgets every cached file (tests that rewrite a file within one clock tick).
void ClearIniCache();

}  // namespace vb
