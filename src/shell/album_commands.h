#pragma once
// Opening, making and resizing the album as the main window shows it: the album
// document loads, checks and answers what happened; these do the window work its
// answer asks for.

#include <QString>

#include <memory>

namespace vb {
class HeldFolder;
}

namespace album {
struct PagesOutcome;
}

namespace shell {

// The album just loaded or made, shown: the overview's page controls built, the
// first page selected, the pages arranged, the thumbnails' used marks redrawn and
// the change-pages command set for its product. False when the overview could not
// build them (it closed the album and said why).
bool ShowOpenedAlbum();

// Opens the album file `path` in place of the open album: the overview's tab first,
// busy meanwhile, then the album shown with the picture folder it was made from.
// False when the file was refused or could not be shown.
bool OpenAlbumFile(const QString& path);

// The open dialog, then OpenAlbumFile. Cancelling changes nothing.
void OpenAlbum();

// Makes the new album `name` of the product in the album state (its folder made by
// CreateAlbumFolder), with the product's styles on its pages and the browser's
// folder as its picture folder, and shows it from the overview's tab; then the
// standard-style dialog and the background dialog for all pages. "" does nothing.
void MakeNewAlbum(const QString& name, std::shared_ptr<const vb::HeldFolder> folder);

// Pages added at the album's end, or removed from it, shown in the overview.
void ShowPagesAdded(const album::PagesOutcome& added);
void ShowPagesRemoved(const album::PagesOutcome& removed);

}  // namespace shell
