#pragma once
// Making a new album: the name check with its folder, and the new document.

#include <QString>

#include "platform/xml_doc.h"

namespace album {

// Checks the name and makes the folder AlbumsDir + name (one level). True when the
// folder exists afterwards and holds no album file of that name; else shows the
// message of the first failing check and returns false.
bool CreateAlbumFolder(const QString& name);

// The new album document for the product in PageType / CoverType (product values
// already decoded): root attributes in file order and one PAGE per page, no styles.
vb::XmlDoc NewAlbumDocument(const QString& lastMap);

// Builds, saves and shows the new album `name` (which passed CreateAlbumFolder),
// then opens the standard-style and background dialogs. "" does nothing.
void CreateAlbum(const QString& name);

}  // namespace album
