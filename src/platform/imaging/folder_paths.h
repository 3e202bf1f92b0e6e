#pragma once
// The folder paths of the folder tree (folder_tree.h) without the tree: the path form
// used throughout and the user's documents folder, for the layers that show nothing.

#include <QString>

namespace imaging {

// Path form used throughout: cleaned, without trailing "/" except for the root.
QString NormalisedFolder(const QString& path);
// The user's documents folder, without a trailing "/".
QString DocumentsFolder();

}  // namespace imaging
