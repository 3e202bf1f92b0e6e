#pragma once
// One picture that shows every supplied icon, button, preview and library picture.

#include <QString>

namespace datagen {

// Reads the pictures under dataDir and writes the sheet to outFile.
bool MakeContactSheet(const QString& dataDir, const QString& outFile);

}  // namespace datagen
