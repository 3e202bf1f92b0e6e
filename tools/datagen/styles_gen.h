#pragma once
// The supplied style library: page styles for every style key in page units, and
// the month grid of the portrait wall calendar.

#include <QString>

namespace datagen {

// Writes Styles.xml into the data folder; false on a write error.
bool MakeStyles(const QString& dataDir);

}  // namespace datagen
