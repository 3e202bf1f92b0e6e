#pragma once
// Making a new album: the name check with its folder, and the new document.

#include <QString>

#include <functional>
#include <memory>

#include "album/album_answer.h"
#include "platform/xml_doc.h"

namespace vb {
class HeldFolder;
}

namespace album {

// Checks the name and makes the folder AlbumsDir + name (one level). Ok when the
// folder exists afterwards and holds no album file of that name; else the first
// failing check. *held (when given) takes the folder: the one made here, held as it was
// made (vb::HeldFolder::Make), or the one that was there, held the way its name leads
// now (a link there followed once; not open when it cannot be opened, Error() says why).
Answer CreateAlbumFolder(const QString& name, std::shared_ptr<vb::HeldFolder>* held = nullptr);

// The new album document for the product in PageType / CoverType (product values
// already decoded): root attributes in file order and one PAGE per page, no styles.
vb::XmlDoc NewAlbumDocument(const QString& lastMap);

// What making a new album did.
struct [[nodiscard]] CreateOutcome {
  bool created = false;  // the album is the open one (it may not have been saved)
  bool saved = false;    // its file was written
  Answer answer;         // why it was not
};

// Makes the new album `name` (which passed CreateAlbumFolder) the open one: the
// product decoded, the new document for it (LASTMAP `lastMap`), then `dressPages`
// puts the product's styles on its pages, and the album is saved and named in the
// caption. Its folder is `folder`, the one CreateAlbumFolder made or found for the name
// (none: its saves fail). "" does nothing. Showing it is the caller's.
CreateOutcome CreateAlbum(const QString& name, std::shared_ptr<const vb::HeldFolder> folder,
                          const QString& lastMap, const std::function<void()>& dressPages = {});

// The 0-based style a page of a new album gets from `styles` styles taken in turn,
// or -1: the backs of a product with versos get none.
int NewPageStyle(int page, int styles, bool versos);

// Notes in the settings that the sample or the calendar was made, once it is shown.
void NoteProductMade();

}  // namespace album
