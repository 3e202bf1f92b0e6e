#pragma once
// The album document calls into the main window, the overview, the styles and the
// background dialog through these slots. The window subsystems set them when they
// start; until then each slot has a stand-in that does the least the album needs
// (see album_hooks.cpp).

#include <QString>

#include <functional>

#include "platform/xml_doc.h"

namespace album {

struct AlbumHooks {
  // Busy state of the main window.
  std::function<void()> Busy;
  std::function<void()> NotBusy;
  // The main window's caption changed (album state Caption holds the text).
  std::function<void(const QString&)> CaptionChanged;
  // Enabled state of mnuChangePages.
  std::function<void(bool)> SetChangePagesEnabled;

  // Overview: rebuild every page control from oDOM; sets PageCount from the slots.
  // False when the build could not be completed and the overview closed the album.
  std::function<bool()> CreatePageThumbs;
  // Overview: "" when its page model can hold `doc` as a product of this code and
  // format, else the message that refuses the file. A load asks it before the file
  // replaces the open album.
  std::function<QString(const vb::XmlDoc& doc, const QString& pageType, const QString& albumFormat)>
      CheckAlbumShape;
  // Overview layout of the page slots.
  std::function<void()> ArrangePages;
  // TabStrip1: select the first tab (album overview).
  std::function<void()> SelectFirstTab;
  // Caption of the page-view tab (the second tab).
  std::function<void(const QString&)> SetPageTabCaption;
  // Select page p's slot optPage(p) in the overview.
  std::function<void(int)> SelectPageSlot;
  // Number of loaded page slots minus the template (optPage count - 1).
  std::function<int()> PageSlotCount;

  // Adding pages: load slot optPage(p) and page control frmPage(p) with the slot's
  // caption and tooltip; `mirrored` shows the mirrored album-wide background thumbnail.
  std::function<void(int page, const QString& caption, bool mirrored)> LoadPageSlot;
  // Binding holes of one page.
  std::function<void(int page)> LoadHoles;
  // Make slot and page control of page p visible.
  std::function<void(int page)> ShowPageSlot;
  // Removing pages: unload the element controls of the pages first..last and then,
  // from the last page backwards, their slots, holes and page controls.
  std::function<void(int firstPage, int lastPage)> UnloadPageControls;

  // Picture browser: the folder tree's current folder, and pointing it at a folder.
  std::function<QString()> CurrentFolder;
  std::function<void(const QString&)> SetCurrentFolder;
  // Redraw the thumbnail list (its used-picture marks follow the album).
  std::function<void()> RefreshThumbs;

  // Styles: load the product's styles; their number; apply the style at 0-based
  // position `style` to page `page` (newAlbum: only fill the document).
  std::function<void()> GetStyles;
  std::function<int()> StyleCount;
  std::function<void(int style, int page, bool newAlbum)> SetStyleOnPage;
  // The standard-style dialog (modal).
  std::function<void()> ShowStandardStyle;
  // The background dialog (modal), with BGForAll set to `forAll` first.
  std::function<void(bool forAll)> ShowBackground;
};

// The slots in force (stand-ins until the window subsystems replace them).
AlbumHooks& Hooks();
// Puts every slot back to its stand-in (tests).
void ResetHooks();

// Runs CreatePageThumbs; false when the overview closed the album instead.
bool BuildPageThumbs();

// Calls a slot that may be empty.
template <class F, class... A>
void CallHook(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}

}  // namespace album
