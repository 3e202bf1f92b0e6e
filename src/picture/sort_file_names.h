#pragma once
// The order of the pictures a batch fill places.

#include <QString>
#include <QStringList>

namespace picture {

// Sorts list[first..last] (positions in the list, both included) ascending in place.
// With folder "" by name, code unit by code unit ("10.jpg" before "2.jpg", "Z.jpg"
// before "a.jpg"); otherwise by the last-modified time of each file in that folder,
// oldest first. Each file's time is read once; a file that cannot be found sorts
// after all others. Equal times keep their order. Positions outside the list are
// left out.
void SortFileNames(QStringList& list, int first, int last, const QString& folder);

}  // namespace picture
