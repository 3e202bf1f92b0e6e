#pragma once
// Window icon, drag icons, logo, slot picture and the button pictures.

#include <QString>
#include <QStringList>

namespace datagen {

// Writes the icons and bitmaps into the data folder and Buttons/ below it.
bool MakeIcons(const QString& dataDir);

// File names (relative to the data folder) of every icon and button picture made.
QStringList IconFiles();

}  // namespace datagen
