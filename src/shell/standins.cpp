#include "shell/standins.h"

#include "album/album_create.h"
#include "album/album_file.h"
#include "album/album_pages.h"
#include "album/album_state.h"
#include "album/product_table.h"
#include "app/error_reporter.h"
#include "app/text_keys.h"
#include "app/text_table.h"
#include "app/value_helpers.h"
#include "app/web_requests.h"
#include "platform/imaging/folder_tree.h"
#include "platform/prompts.h"
#include "shell/frm_brenvix.h"
#include "shell/shell_state.h"
#include "wizard/wizard.h"

// Stand-ins, until their owners' procedures land (each is listed in the report).
// The overview replaces FirstPage ... LastPage and MoveSlot, the styles replace
// UnloadStyles, ArrangeStyles and ShowStyleStandard when they are installed.
//   ReleaseDocuments    releases the album document and the error log (not yet the styles')
//   SetTab1, TabStrip1_Click, ParkEditFrame: no page view or edit frame yet; they do nothing
//   FirstPage, PreviousPage, NextPage, LastPage: do nothing until the overview is installed
//   StartKeepRatio, StopKeepRatio, GetWidthHeight, ResizePage, DrawGrid, ClearGrid,
//   NudgeEditFrame, picDynTag (""): no edit frame or page view yet
//   picDyn_DblClick, picPageRot_DblClick, frmPicPage_DblClick, txtPage_DblClick,
//   frmTxtPage_DblClick, CoordText (""), SetCoordText, SetHeldTextVisible,
//   SetRatioRowVisible, ShowCoordPanel, HideCoordPanel: no edit frame or element
//                       handlers yet; they do nothing
//   UnloadStyles, ArrangeStyles: do nothing until the styles are installed
//   ShowOrderInternet, ShowOrderCD, ShowBackground, ShowBorder, Batch1, Batch2:
//                       dialogs not built yet; they do nothing and return
//   CreatePicThumbs, SetThumbSortMode, WriteThumbCache: set by the picture browser
//                       when it is installed in the main window

namespace shell {

namespace {

ShellHooks Defaults() {
  ShellHooks h;
  h.GetFromINI = [](const QString& s, const QString& k) { return ::GetFromINI(s, k); };
  h.SaveAlbum = [](const QString& p) { return album::SaveAlbum(p); };
  h.OpenAlbum = [] { album::OpenAlbum(); };
  h.CreateAlbumFolder = [](const QString& name) { return album::CreateAlbumFolder(name); };
  h.CheckEmptyLeafs = [] { return album::CheckEmptyLeafs(); };
  h.UpdateCaption = [](const QString& p) { album::UpdateCaption(p); };
  h.ReleaseDocuments = [] {
    // The style document is the styles' to release.
    album::Album().oDOM.clear();
    ReleaseErrorLog();
  };
  h.SetTab1 = [](int) {};
  h.TabStrip1_Click = [] {};
  h.FirstPage = h.PreviousPage = h.NextPage = h.LastPage = [] {};
  h.ParkEditFrame = [] {};
  h.MoveSlot = [](int, QPoint, QPoint) {};
  h.StartKeepRatio = h.StopKeepRatio = h.GetWidthHeight = h.ResizePage = h.ClearGrid = [] {};
  h.DrawGrid = [](int) {};
  h.picDynTag = [] { return QString(); };
  h.NudgeEditFrame = [](int, int) {};
  h.picDyn_DblClick = h.ShowCoordPanel = h.HideCoordPanel = [] {};
  h.picPageRot_DblClick = h.frmPicPage_DblClick = h.txtPage_DblClick = h.frmTxtPage_DblClick = [](int) {};
  h.CoordText = [](const QString&) { return QString(); };
  h.SetCoordText = [](const QString&, const QString&) {};
  h.SetHeldTextVisible = h.SetRatioRowVisible = [](bool) {};
  h.UnloadStyles = h.ArrangeStyles = [] {};
  h.ShowOrderInternet = h.ShowOrderCD = [] {};
  h.ShowNew1 = [] { wizard::ShowNew1([] { return MainWindow().SavePromptThenGoOn({}); }); };
  h.ShowWizard = [] { wizard::ShowWizard([] { return MainWindow().SavePromptThenGoOn({}); }); };
  h.ShowSample = [] { wizard::ShowSample([] { return MainWindow().SavePromptThenGoOn({}); }); };
  h.ShowPages = [] { wizard::ShowPages(); };
  h.ShowBackground = h.ShowBorder = [](bool) {};
  h.ShowStyleStandard = h.Batch1 = h.Batch2 = [] {};
  h.CreatePicThumbs = [](const QString&) {};
  h.SetThumbSortMode = [](int) {};
  h.WriteThumbCache = [] {};
  h.CurrentFolder = [] {
    auto* tree = MainWindowLoaded() ? qobject_cast<imaging::FolderTree*>(MainWindow().FT1) : nullptr;
    return tree ? tree->SelectedFolder() : QString();
  };
  h.SetCurrentFolder = [](const QString& folder) {
    if (auto* tree = MainWindowLoaded() ? qobject_cast<imaging::FolderTree*>(MainWindow().FT1) : nullptr)
      tree->SetSelectedFolder(folder);
  };
  h.LoadTexts1 = [] { LoadTextTableStage1(); };
  h.LoadTexts2 = [] { LoadTextTableStage2(); };
  h.FontExists = [](const QString& name) { return ::FontExists(name); };
  h.CheckInternet = [] { return ::CheckInternet(); };
  h.InetGetURL = [](const QString& query) {
    const QString url = WebServiceURL(query);
    return url.isEmpty() ? QString() : ::InetGetURL(url);
  };
  h.OpenBrowser = [](const QString& url) { ::OpenBrowser(url); };
  return h;
}

}  // namespace

ShellHooks& Hooks() {
  static ShellHooks h = Defaults();
  return h;
}

void ResetHooks() {
  Hooks() = Defaults();
}

QString OrderServerHost() {
  return PartnerSetting(kKeyOrderHost);
}

int OrderServerPort() {
  bool ok = false;
  const int port = PartnerSetting(kKeyOrderPort).toInt(&ok);
  return ok ? port : 21;
}

}  // namespace shell
