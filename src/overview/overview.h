#pragma once
// The album overview of the main window: building every page's controls from the
// album document, the binding holes, and page navigation.

#include <QPoint>
#include <QString>

#include <vector>

#include "album/album_rules.h"
#include "platform/xml_doc.h"

namespace vb {
class Shape;
}

namespace overview {

// Empties the page model and builds it again from the open album's document.
// A document the page model cannot hold is refused with a message and the album is
// closed; false then, and when the build ended early (it is closed the same way).
bool CreatePageThumbs();
// True while a build runs.
bool Building();

// The area's run-time state as at start: no miniature cache folder held, nothing
// stored, no request observer. The page model goes with its window.
void ResetOverviewState();

// The binding holes of one page, in its hidden hole overlay.
void LoadHoles(int page);
// Clips the page's hole overlay to its holes and shows it (page view).
void DrawHoles(int page);
// The binding holes of `page`: those its overlay holds (every hole of a page lies on
// the page's own overlay), without a look at the other pages'.
std::vector<vb::Shape*> HolesOf(int page);

// Page navigation from the Page menu, the keys and the page-view buttons.
void FirstPage();
void PreviousPage();
void NextPage();
void LastPage();
// Returns the old page to its slot and shows the new page large.
void ChangePage(int oldPage, int newPage);
// The page-view buttons: save a changed album, then navigate.
void cmdFirst_Click();
void cmdPrevious_Click();
void cmdNext_Click();
void cmdLast_Click();

// Selects page p's slot (the current page of the overview).
void SelectPageSlot(int page);

// ---- Page controls as the album document and the styles change them ----
// Slot optPage(p) and frame frmPage(p) of an added page; `mirrored` shows the mirrored
// album-wide background.
void LoadPageSlot(int page, const QString& caption, bool mirrored);
void ShowPageSlot(int page);
// Removing pages at the album's end: element controls first, then from the last page
// down its slot, holes, hole overlay and frame.
void UnloadPageControls(int firstPage, int lastPage);
// Places the slots and frames of pages 1 to n on the slot sheet (pixels): page p's at
// slot[p - 1] and picture[p - 1]. When those places and the pages' controls are the
// ones placed last, only page `moved` (one back from the page view) is placed again.
void PlaceSlots(const std::vector<QPoint>& slot, const std::vector<QPoint>& picture, int moved);
// No fault when the page model can hold `doc` as a product of this code and format, else
// why it is refused.
album::AlbumRefusal CheckAlbumShape(const vb::XmlDoc& doc, const QString& pageType,
                                    const QString& albumFormat);
// Applying a style: the page's element controls go, the new boxes get controls at their slots.
void UnloadPageElements(int page);
void BuildStylePictureBox(int slot, const vb::XmlNode& picture, int page);
void BuildStyleTextBox(int slot, const vb::XmlNode& text, int page);
// The binding holes above every other control of their pages.
void PutHolesOnTop();
// Registers the page model's control arrays with the main window's unloading.
void RegisterPageArrays();

}  // namespace overview
