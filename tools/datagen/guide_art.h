#pragma once
// Illustrations of the quick-start guide: simplified views of the program's windows, one
// set per interface language, with the words of that language's file.

#include <QString>

namespace datagen {

// Writes Quickstart/<language>/step1.png ... step4.png under dataDir for every language
// file data/lang/Text.<language>.ini.
bool MakeGuidePictures(const QString& dataDir);

}  // namespace datagen
