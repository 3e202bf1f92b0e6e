#pragma once
// Library backgrounds and versos of every product folder, the month versos of the
// A5 calendar, the card backs and the product previews of the wizard.

#include <QString>

namespace datagen {

// Writes Backgrounds/, Versos/ and Images/ under the data folder; false on a write error.
bool MakeLibraryPictures(const QString& dataDir);

// The names of the plain, gradient and patterned backgrounds every folder gets.
QStringList BackgroundNames();

// The product previews of Images/, without extension.
QStringList PreviewNames();

}  // namespace datagen
