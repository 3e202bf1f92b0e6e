#pragma once
// What the shell calls in other subsystems, by the procedure names they carry.
// Each is a slot: its default is the real procedure where one exists already, or
// a stand-in that does the least the shell needs (listed in standins.cpp). Owners
// replace a slot when their procedure lands; tests replace slots to watch calls.

#include <QPoint>
#include <QString>

#include <functional>

namespace shell {

struct ShellHooks {
  // --- Texts and identity (language file) ---
  std::function<QString(const QString& section, const QString& key)> GetFromINI;

  // --- Album document ---
  std::function<bool(const QString& path)> SaveAlbum;  // false: not saved (its box was shown)
  std::function<void()> OpenAlbum;                     // file dialog, then LoadAlbum
  std::function<bool(const QString& name)> CreateAlbumFolder;
  std::function<bool()> CheckEmptyLeafs;  // true: the order may go on
  std::function<void(const QString& path)> UpdateCaption;
  std::function<void()> ReleaseDocuments;  // oStylesDOM, oDOM, oErrorDOM, Excel_App

  // --- Overview and navigation ---
  std::function<void(int page)> SetTab1;
  std::function<void()> TabStrip1_Click;  // the tab switch (overview <-> page view)
  std::function<void()> FirstPage, PreviousPage, NextPage, LastPage;
  std::function<void()> ParkEditFrame;  // picDyn and frmLines back into picPages
  // Places page i's slot optPage(i) and its picture frmPage(i) on the slot sheet (pixels).
  std::function<void(int page, QPoint slot, QPoint picture)> MoveSlot;

  // --- Page view and edit frame ---
  std::function<void()> StartKeepRatio, StopKeepRatio;
  std::function<void()> GetWidthHeight;
  std::function<void()> ResizePage;
  std::function<void(int gridSize)> DrawGrid;
  std::function<void()> ClearGrid;     // grid dots of frmPage(CurPage)
  std::function<QString()> picDynTag;  // "" while no element is held
  std::function<void(int dxTwips, int dyTwips)> NudgeEditFrame;

  // --- Element events and the edit frame's coordinate panel ---
  std::function<void()> picDyn_DblClick;  // ends the move or resize of the held element
  std::function<void(int index)> picPageRot_DblClick, frmPicPage_DblClick;
  std::function<void(int index)> txtPage_DblClick, frmTxtPage_DblClick;
  std::function<QString(const QString& field)> CoordText;  // txtWidth ... txtBottom of frmCoord
  std::function<void(const QString& field, const QString& text)> SetCoordText;  // raises its change handler
  std::function<void(bool visible)> SetHeldTextVisible;  // txtPage or frmTxtPage of CurTxtIndex
  std::function<void(bool visible)> SetRatioRowVisible;  // lblRatio and txtRatio
  std::function<void()> ShowCoordPanel, HideCoordPanel;

  // --- Styles ---
  std::function<void()> UnloadStyles;
  std::function<void()> ArrangeStyles;

  // --- Dialogs of other subsystems (modal) ---
  std::function<void()> ShowNew1, ShowWizard, ShowSample, ShowOrderInternet, ShowOrderCD, ShowPages;
  std::function<void(bool forAll)> ShowBackground, ShowBorder;
  std::function<void()> ShowStyleStandard;
  std::function<void()> Batch1, Batch2;

  // --- Picture browser ---
  std::function<void(const QString& folder)> CreatePicThumbs;
  std::function<void(int mode)> SetThumbSortMode;  // 1 by name, 2 by date
  std::function<void()> WriteThumbCache;           // only when a cache file is set
  std::function<QString()> CurrentFolder;          // FT1's selected folder, no trailing "/"
  std::function<void(const QString& folder)> SetCurrentFolder;

  // --- Text table: the two load stages of the about window's start-up ---
  std::function<void()> LoadTexts1, LoadTexts2;
  // Whether a font of this name is installed.
  std::function<bool(const QString& name)> FontExists;

  // --- Web ---
  std::function<bool()> CheckInternet;                      // true = offline
  std::function<QString(const QString& query)> InetGetURL;  // "" on failure
  std::function<void(const QString& url)> OpenBrowser;
};

ShellHooks& Hooks();
void ResetHooks();

// The order server's host name and FTP port (the upload host until the probe confirms it).
QString OrderServerHost();
int OrderServerPort();

}  // namespace shell
