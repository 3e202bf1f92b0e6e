#pragma once
// The album overview of the main window: building every page's controls from the
// album document, the binding holes, and page navigation.

namespace overview {

// Empties the page model and builds it again from the open album's document.
// A document the page model cannot hold is refused with a message and the album is
// closed; false then, and when the build ended early (it is closed the same way).
bool CreatePageThumbs();
// True while a build runs.
bool Building();

// The binding holes of one page, in its hidden hole overlay.
void LoadHoles(int page);
// Clips the page's hole overlay to its holes and shows it (page view).
void DrawHoles(int page);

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

// Connects the overview to the album document, the main window and the styles.
void InstallOverview();

}  // namespace overview
