#pragma once
// The picture browser of the main window: the folder tree FT1 over the thumbnail
// list IkThumb1, reloading the list for a folder, the folder click, and the list's
// events (information, hover, progress, mouse press, drag over the list).
//
// InstallPictureBrowser puts both widgets into the main window in place of its
// placeholders and connects them; the window's start-up then sets FT1's folder.

#include <QString>

#include <functional>
#include <vector>

#include "platform/forms/container.h"
#include "platform/imaging/folder_tree.h"
#include "platform/imaging/thumb_list.h"

namespace shell {

class frmBrenvix;

// The thumbnail list as a windowed control: a drag source and drop target of the
// program's manual drag.
class ThumbListControl : public vb::Windowed<imaging::ThumbList> {
 public:
  explicit ThumbListControl(QWidget* parent);
};

struct PictureBrowser {
  imaging::FolderTree* FT1 = nullptr;
  ThumbListControl* IkThumb1 = nullptr;

  // Information texts by thumbnail index from 1; element 0 is never used.
  std::vector<QString> ThumbInfoTexts{QString()};
  int ThumbCount = 0;  // number of thumbnails last reported
  // Index whose tooltip was set last, for the list as it shows now: a reloaded list
  // starts with none, so that its first hover sets its own text.
  static constexpr int kNoThumbHover = -1;
  int LastThumbHover = kNoThumbHover;

  void CreatePicThumbs(const QString& sPath);
  void FT1_FolderClick();
  void IkThumb1_ThumbInfo(const QString& folder, const QString& file, int index, int count);
  void IkThumb1_ThumbHover(const QString& folder, const QString& file, int index);
  void IkThumb1_Progress(int value);
  void IkThumb1_MouseDown(int button, int shift, float x, float y);
  void IkThumb1_DragOver(vb::Control* source, float x, float y, int state);
  // The marks of the thumbnails whose pictures came into use in the album or went out of
  // it since the marks were last drawn (album::PicFilesTable::TakeChangedSources) drawn
  // anew: the information event raised again for those thumbnails alone.
  void RedrawChangedMarks();
  // The list's sort order: 1 by name, 2 by date.
  void SetThumbSortMode(int mode);
  // Writes the list's thumbnail cache (only when it has a cache file).
  void WriteThumbCache();
};

// The main window's browser.
PictureBrowser& Browser();

// mnuPopupThumb at the pointer.
void PopupThumbMenu();
// The thumbnail list's tooltip text.
void SetThumbToolTip(const QString& text);

// The main window's folder tree FT1: its selected folder (no trailing "/"), and
// pointing it at a folder.
QString CurrentFolder();
void SetCurrentFolder(const QString& folder);

// Makes FT1 and IkThumb1 (replacing the window's placeholders), connects their
// events, and offers the browser's procedures to the shell's hooks.
void InstallPictureBrowser(frmBrenvix& window);

// Connects a folder tree and a thumbnail list to Browser() (used by the above; tests
// use it without a main window).
void ConnectPictureBrowser(imaging::FolderTree* tree, ThumbListControl* list);

}  // namespace shell
