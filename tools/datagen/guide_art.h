#pragma once
// Illustrations of the quick-start guide: simplified views of the program's windows.

#include <QString>

namespace datagen {

bool MakeGuidePictures(const QString& quickstartDir);

}  // namespace datagen
