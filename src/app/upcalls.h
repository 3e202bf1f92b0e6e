#pragma once
// The one table of calls that run against the order of the areas.
//
// The areas depend downwards only (platform, app, album, mainform, styles, overview,
// ..., shell; see the top-level CMakeLists.txt), and a call downwards is a plain call:
// the caller includes the lower area's header. The slots below are the calls that must
// run upwards, from an area into one above it (the album document tells the window its
// new caption, applying a style builds the overview's boxes, the picture commands
// reload the shell's thumbnail list, ...); src/wiring.cpp fills each with the
// procedure named in its comment. An area above the procedure's own calls it plainly,
// not through its slot. The table lies in app, the lowest area that makes such calls
// (the thumbnail loading shows its progress window). Until WireProgram() runs, a slot
// is empty or does nothing (app/upcalls.cpp), and the areas work without windows.
// Opening, making and resizing an album are not among them: the document answers
// what happened and the main window's commands do the window work (shell/album_commands.h).

#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>

#include "platform/xml_doc.h"

namespace imaging {
class ThumbList;
}

namespace wizard {
class frmWizard;
}

struct UpCalls {
  // ---- The main window's form (mainform::MainForm) ----
  // The album's caption changed (named, or its change mark set or removed by any edit):
  // the window title follows.                           MainForm::setWindowTitle
  std::function<void(const QString&)> CaptionChanged;

  // The page controls are about to be unloaded (the album is closed or replaced): the
  // windows bound to the album's elements close first.   text::CloseImportWindow, UnloadTextEditor
  std::function<void()> PagesUnloading;

  // ---- The overview (overview/) ----
  // Applying a style: the page's element controls go, and the new boxes get controls at
  // their slots.        overview::UnloadPageElements, BuildStylePictureBox, BuildStyleTextBox
  std::function<void(int page)> UnloadPageElements;
  std::function<void(int slot, const vb::XmlNode& picture, int page)> BuildPictureBox;
  std::function<void(int slot, const vb::XmlNode& text, int page)> BuildTextBox;

  // ---- The page commands (pages/) ----
  // A page model was made for the main window: its page buttons and elements get their
  // mouse, menu and drag-and-drop handlers, the element menus' items their commands.
  //   pages::WirePageStrip, events::WireElementEvents, WirePictureDrop, ConnectElementMenus,
  //   text::ConnectElementMenus, decor::ConnectElementMenus
  std::function<void()> PageModelMade;

  // ---- The shell (shell/) ----
  // shell::frmBrenvix::ArrangePages; a page number names the page back from the page view.
  std::function<void(int)> ArrangePages;
  // The start dialog's album list acts on the album open in the main window as the
  // window's own menu items do: closing it (with its save prompt), ordering it.
  //                 shell::frmBrenvix::mnuClose_Click, mnuOrderInternet_Click, mnuOrderCD_Click
  std::function<void()> CloseAlbum;
  std::function<void(bool internet)> OrderOpenAlbum;
  // TabStrip1's client area in twips of the main window, and picPages placed on a
  // rectangle of those twips.                          shell::TabClient, frmBrenvix::Place
  std::function<QRectF()> TabClientArea;
  std::function<void(const QRectF&)> PlacePagesPanel;
  // The picture browser: FT1's folder (no trailing "/"), and redrawing the thumbnail
  // list's used-picture marks.                            shell::Browser()
  std::function<QString()> CurrentFolder;
  std::function<void()> RefreshThumbs;
  // A picture came into use in the album's picture-box table or went out of it (after
  // none did since the marks were last drawn): the list's marks of the pictures changed
  // are drawn anew once the event under way is handled.  shell::Browser().RedrawChangedMarks
  std::function<void()> UsedPicturesChanged;
  std::function<void(const QString& folder)> CreatePicThumbs;  // shell::Browser().CreatePicThumbs
  // frmProgress2's Cancel stops the main window's thumbnail list.  shell::Browser().IkThumb1
  std::function<void()> CancelIkThumb1;
  // The main window's thumbnail list (its picture kinds, selection and current file
  // for the batch fill); null before the window has one.     shell::Browser().IkThumb1
  std::function<imaging::ThumbList*()> IkThumb1;

  // ---- Picture editing (picture/) ----
  // The thumbnail loading's progress window (frmProgress2): the bar's maximum set and
  // shown; hidden.                    picture::ShowThumbProgress, picture::HideThumbProgress
  std::function<void(int maximum)> ShowThumbProgress;
  std::function<void()> HideThumbProgress;

  // ---- Page view (pageview/) ----
  std::function<void(int page)> SetTab1;  // returns a page to its slot     pageview::SetTab1
  std::function<void(int page)> SetTab2;  // shows a page large (empty: the page only becomes CurPage)
                                          //                               pageview::SetTab2
  std::function<void()> TabStrip1_Click;  // the tab switch                 pageview::TabStrip1_Click
  // Holes and guide lines to the front once a style placed new boxes.
  //                                                               pageview::PutHolesLinesOnTop
  std::function<void()> PutHolesLinesOnTop;

  // ---- Edit frame (placement/) ----
  std::function<void()> CommitHeld;     // commits the element held in the edit frame  placement::CommitHeld
  std::function<void()> ParkEditFrame;  // picDyn and frmLines back into picPages placement::ParkEditFrame

  // ---- Ordering (order/) ----
  // The start dialog was made: its album list's pop-up menus get the commands that
  // delete, order and join the selected albums.        order::ConnectAlbumListMenus
  std::function<void(wizard::frmWizard&)> StartDialogMade;

  // ---- The decorations (decor/) ----
  // frmProgress2's Cancel stops the background dialog's list while that dialog is loaded.
  std::function<bool()> BackgroundLoaded;  // decor: frmBackground loaded
  std::function<void()> CancelIkThumb2;    // decor: frmBackground's IkThumb2
};

// The slots in force.
UpCalls& Up();
// Puts every slot back to its default.
void ResetUpCalls();

// Calls a slot that may be empty.
template <class F, class... A>
void CallUp(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}
