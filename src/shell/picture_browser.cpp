/*
 * Holds one browser for the whole run, which ties the folder tree FT1 to the thumbnail list
 * IkThumb1. InstallPictureBrowser puts real widgets in place of the window's placeholders.
 * ConnectPictureBrowser routes each tree and list signal through vb::RunHandler into a
 * PictureBrowser method. A folder click reloads the list through CreatePicThumbs, which first
 * clears the info texts, the hover record and the tip. The list then raises ThumbInfo once per
 * thumbnail to fill ThumbInfoTexts, which ThumbHover later shows as the tooltip. When the list is
 * destroyed, the browser's widget pointers are cleared, so the methods that test them return
 * early.
 */
#include "shell/picture_browser.h"

#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QProgressBar>

#include <cmath>

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "app/cls_tooltip.h"
#include "app/get_thumbs.h"
#include "app/text_table.h"
#include "overview/page_model.h"
#include "picture/frm_progress2.h"
#include "placement/edit_frame.h"
#include "platform/forms/busy.h"
#include "platform/forms/control.h"
#include "platform/forms/drag.h"
#include "platform/imaging/cls_resolution.h"
#include "platform/imaging/thumb_cache.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_browser_info.h"
#include "shell/shell_state.h"
#include "styles/style_library.h"

namespace shell {

// The base is built without a parent; the widget is put under parent before InitWindowed runs.
ThumbListControl::ThumbListControl(QWidget* parent) : vb::Windowed<imaging::ThumbList>("IkThumb1", nullptr) {
  setParent(parent);
  InitWindowed();
}

void PopupThumbMenu() {
  // Does nothing until the main window is loaded, or when it has no menu of that name; the menu
  // opens at the cursor's current position, not at the press point.
  if (!MainWindowLoaded()) return;
  if (QMenu* m = MainWindow().Menu("mnuPopupThumb")) vb::prompts().PopupMenu(m, QCursor::pos());
}

void SetThumbToolTip(const QString& text) {
  // The list's tool of the tooltip object. An empty text would remove the tool and
  // end the list's tips for the rest of the run; the list keeps a tool without text
  // instead, which the next thumbnail's text fills again.
  ThumbListControl* list = Browser().IkThumb1;
  // With no list (before install, or after the list is destroyed) no tip is touched.
  if (!list) return;
  clsToolTip& tip = oToolTip();
  if (text.isEmpty()) {
    // Only a list that already has a tool is given a fresh empty one; a list without a tool stays
    // without.
    if (tip.HasToolTip(*list)) {
      tip.RemoveTool(*list);
      tip.AddTool(*list, QString());
    }
    return;
  }
  // A non-empty text replaces the tool's text in place.
  tip.ToolText(*list, text);
}

// Function-local static built on first use; ResetShellState clears its records but leaves FT1 and
// IkThumb1 alone.
PictureBrowser& Browser() {
  static PictureBrowser b;
  return b;
}

void PictureBrowser::CreatePicThumbs(const QString& sPath) {
  // Returns at once without a list, for an empty path, or for a path that is not a directory; each
  // later step runs through the trap t under its own number.
  if (!IkThumb1 || sPath.isEmpty() || !QFileInfo(sPath).isDir()) return;
  vb::Trap t("frmBrenvix:CreatePicThumbs");
  vb::BusyScope busy;
  int position = 0;
  // The view position is read before the reload; step 8 turns it into a row.
  t(3, [&] { position = IkThumb1->ViewPosition(); });
  // The selection is remembered by its exact file name and found again in the
  // reloaded list (a file added or removed meanwhile moves it).
  QString selected;
  t(4, [&] { selected = IkThumb1->SelectedFile(); });
  // The texts and the hover record are the old list's: its tip goes with them.
  t(5, [&] {
    // Element 0 stays as the unused slot, so the vector starts at size 1 and ThumbInfo grows it
    // again from index 1.
    ThumbInfoTexts.assign(1, QString());
    ThumbCount = 0;
    LastThumbHover = kNoThumbHover;
    SetThumbToolTip({});
  });
  t(6, [&] {
    // Loads only while the path is still a directory; otherwise the list keeps its old thumbnails
    // and the later steps work on those.
    if (QFileInfo(sPath).isDir()) GetThumbs(*IkThumb1, sPath);
  });
  // The pixel scroll is zeroed before step 8 sets a view row.
  t(7, [&] { IkThumb1->SetScrollPixels(0); });
  t(8, [&] {
    const int columns = IkThumb1->Columns();
    // Example: position 25 with 4 columns gives 6.25, which rounds to row 6; position 26 gives
    // 6.5, which rounds to even under the default rounding mode, also 6. A list that reports zero
    // columns skips the division.
    if (columns != 0) IkThumb1->SetViewRow(int(std::nearbyint(double(position) / columns)));
  });
  t(9, [&] { IkThumb1->Refresh(); });
  t(10, [&] {
    int remembered = 0;
    // Indices run from 1 to Count. An empty remembered name skips the search, and a name no longer
    // present leaves remembered at 0, which is passed to Select as is.
    for (int i = 1; i <= IkThumb1->Count() && !selected.isEmpty(); ++i) {
      if (IkThumb1->FileAt(i) == selected) {
        remembered = i;
        break;
      }
    }
    IkThumb1->Select(remembered);
  });
  // The view ends at row 1, which is set after the restored row and after the selection.
  t(11, [&] { IkThumb1->SetViewRow(1); });
}

void PictureBrowser::FT1_FolderClick() {
  // Without a tree nothing happens.
  if (!FT1) return;
  vb::Trap t("frmBrenvix:FT1_FolderClick");
  QString folder;
  t(1, [&] { folder = FT1->SelectedFolder(); });
  // An empty selection or one that is not a directory does nothing.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  // A page plan with ThumbScale 0 skips the reload and both saves of the folder.
  if (album::Plan().ThumbScale == 0) return;
  t(3, [&] { CreatePicThumbs(folder); });
  // The folder is saved as the LastMap setting under the program's name before the album document
  // is looked at.
  t(4, [&] { vb::SaveSetting(AppName(), "Settings", "LastMap", folder); });
  t(5, [&] {
    const vb::XmlNode root = album::Album().oDOM.root();
    // An album without a root, or whose root lacks LASTMAP, is left alone; this code never adds
    // the attribute.
    if (root.isNull() || !root.hasAttr("LASTMAP")) return;
    if (root.attr("LASTMAP") != folder) {
      // root is const, so the attribute is set on a non-const copy; DOMChanged is called only when
      // the value differed, so reselecting the same folder marks nothing.
      vb::XmlNode r = root;
      r.setAttr("LASTMAP", folder);
      album::DOMChanged();
    }
  });
}

void PictureBrowser::IkThumb1_ThumbInfo(const QString& folder, const QString& file, int index, int count) {
  // Called for each thumbnail the list reports; index counts from 1 and count is the list's total.
  ThumbCount = count;
  const QString path = JoinPath(folder, file);
  // A text is built only for an index beyond the vector's last element, which then grows to index
  // + 1. Example: at size 1, index 1 grows it to 2 and builds text 1; a repeated index 1 builds
  // nothing.
  if (index >= 1 && int(ThumbInfoTexts.size()) - 1 < index) {
    ThumbInfoTexts.resize(size_t(index) + 1);
    // The slot already exists from the resize, so if the block stops early the slot keeps an empty
    // text.
    vb::Trap::Quiet([&] {
      // The size the picture's header gives: the list keeps it with the thumbnail while
      // the file stays as the list found it; else the header is read.
      const imaging::ThumbCacheEntry now = imaging::StampOf(path);
      QSize size = IkThumb1 ? IkThumb1->KeptHeaderSize(index, now) : QSize();
      if (!size.isValid()) {
        imaging::clsResolution& res = imaging::oResolution();
        res.ReadImageInfo(path);
        size = QSize(res.Width(), res.Height());
      }
      // The file's size and time as the stamp just taken gives them (any other entry
      // than a file as the file system tells it).
      qint64 bytes = now.size;
      QDateTime modified = ModifiedTime(now.mtimeNs);
      // A negative stamp size sends the code to the file system; a missing file raises
      // ErrFileNotFound before any text is stored.
      if (now.size < 0) {
        const QFileInfo info(path);
        if (!info.exists()) vb::Raise(vb::ErrFileNotFound);
        bytes = info.size();
        modified = info.lastModified();
      }
      ThumbInfoTexts[size_t(index)] =
          ThumbInfoText(file, size.width(), size.height(), bytes, Texts().frmBrenvix_IkThumb1_ToolTipText2a,
                        index, Texts().frmBrenvix_IkThumb1_ToolTipText2b, count, modified);
    });
  }
  // Unlike the text, the mark is worked out again on every info event, which is what
  // RedrawChangedMarks relies on.
  vb::Trap::Quiet([&] {
    const album::PicFilesTable& picFiles = album::Plan().PicFiles;
    if (picFiles.size() < 2 || !IkThumb1) return;  // no entries: the colour is not written
    IkThumb1->SetMarkColor(picFiles.Uses(path) ? kUsedPictureColour : 0);
  });
}

void PictureBrowser::RedrawChangedMarks() {
  // Matches each thumbnail by the same JoinPath form that ThumbInfo passes to Uses, so only
  // thumbnails whose path is in the changed set are redrawn.
  const QSet<QString> changed = album::Plan().PicFiles.TakeChangedSources();
  if (changed.isEmpty() || !IkThumb1) return;
  IkThumb1->RedrawWhere(
      [&](const QString& folder, const QString& file) { return changed.contains(JoinPath(folder, file)); });
}

void PictureBrowser::IkThumb1_ThumbHover(const QString&, const QString& file, int index) {
  // Repeated events for the same index do nothing, so the tip changes only when the pointer
  // reaches another thumbnail or empty space.
  if (index == LastThumbHover) return;
  LastThumbHover = index;
  vb::Trap::Quiet([&] {
    QString text;
    // An empty file name means no thumbnail is under the pointer; the list's general tip text is
    // used.
    if (file.isEmpty()) {
      text = Texts().frmBrenvix_IkThumb1_ToolTipText1;
    } else {
      if (index < 0 || size_t(index) >= ThumbInfoTexts.size()) return;  // tooltip unchanged
      text = ThumbInfoTexts[size_t(index)];
    }
    SetThumbToolTip(text);
  });
}

void PictureBrowser::IkThumb1_Progress(int value) {
  vb::Trap::Quiet([&] {
    // DoEvents runs first, even when no progress window is loaded.
    vb::DoEvents();
    if (!picture::Progress2Loaded()) return;
    picture::frmProgress2& w = picture::Progress2();
    // Only the top is clamped: value 130 with maximum 100 sets 100.
    w.PB1->setValue(std::min(value, w.PB1->maximum()));
    w.repaint();
  });
}

void PictureBrowser::IkThumb1_MouseDown(int button, int, float x, float y) {
  vb::Trap t("frmBrenvix:IkThumb1_MouseDown");
  // Button 1 (left) first commits any held placement, then starts the manual drag from the list.
  if (button == 1) {
    t(1, [&] { placement::CommitHeld(); });
    t(2, [&] {
      if (IkThumb1) IkThumb1->Drag(vb::vbBeginDrag);
    });
  } else if (button == 2) {
    // The press selected the thumbnail under it; on empty space no picture is meant, and
    // every command of the menu acts on a picture.
    t(3, [&] {
      // x and y come in the list's own coordinates and are mapped into the viewport, where IndexAt
      // looks; an index above 0 is a thumbnail.
      if (IkThumb1 && IkThumb1->IndexAt(IkThumb1->viewport()->mapFrom(IkThumb1, QPoint(int(x), int(y)))) > 0)
        PopupThumbMenu();
    });
  }
}

void PictureBrowser::IkThumb1_DragOver(vb::Control* source, float, float, int state) {
  vb::Trap t("frmBrenvix:IkThumb1_DragOver");
  t(1, [&] {
    // Only drags whose source widget is a ThumbList change the icon: entering shows rarr.ico,
    // leaving shows no.ico, and other states keep the current icon.
    if (!source || !dynamic_cast<imaging::ThumbList*>(source->Widget())) return;
    if (state == vb::vbEnter)
      source->DragIcon(vb::LoadPicture(vb::ProgramFile("rarr.ico")));
    else if (state == vb::vbLeave)
      source->DragIcon(vb::LoadPicture(vb::ProgramFile("no.ico")));
  });
}

void ConnectPictureBrowser(imaging::FolderTree* tree, ThumbListControl* list) {
  // Each handler calls Browser() when the signal fires and runs inside RunHandler under the
  // control and event name. The tree or list is the connection's context, so the connection ends
  // with that widget.
  PictureBrowser& b = Browser();
  b.FT1 = tree;
  b.IkThumb1 = list;
  b.LastThumbHover = PictureBrowser::kNoThumbHover;
  QObject::connect(tree, &imaging::FolderTree::FolderClick, tree,
                   [] { vb::RunHandler("FT1", "FolderClick", [] { Browser().FT1_FolderClick(); }); });
  QObject::connect(list, &imaging::ThumbList::ThumbInfo, list,
                   [](const QString& folder, const QString& file, int index, int count) {
                     vb::RunHandler("IkThumb1", "ThumbInfo",
                                    [&] { Browser().IkThumb1_ThumbInfo(folder, file, index, count); });
                   });
  QObject::connect(
      list, &imaging::ThumbList::ThumbHover, list, [](const QString& folder, const QString& file, int index) {
        vb::RunHandler("IkThumb1", "ThumbHover", [&] { Browser().IkThumb1_ThumbHover(folder, file, index); });
      });
  // The two string arguments of Progress are not used.
  QObject::connect(list, &imaging::ThumbList::Progress, list, [](const QString&, const QString&, int value) {
    vb::RunHandler("IkThumb1", "Progress", [&] { Browser().IkThumb1_Progress(value); });
  });
  // Integer coordinates are turned into the handler's float parameters.
  QObject::connect(list, &imaging::ThumbList::MouseDown, list, [](int button, int shift, int x, int y) {
    vb::RunHandler("IkThumb1", "MouseDown",
                   [&] { Browser().IkThumb1_MouseDown(button, shift, float(x), float(y)); });
  });
  // A callback of the windowed control rather than a Qt signal; assigning it replaces any earlier
  // callback.
  list->Events().DragOver = [](int, vb::Control* source, float x, float y, int state) {
    Browser().IkThumb1_DragOver(source, x, y, state);
  };
}

void InstallPictureBrowser(frmBrenvix& window) {
  // The tree goes inside picResize and takes the placeholder's geometry; deleting a null
  // placeholder is allowed, so a window without one also works.
  auto* tree = new imaging::FolderTree(window.picResize);
  tree->setObjectName("FT1");
  if (window.FT1) tree->setGeometry(window.FT1->geometry());
  delete window.FT1;
  window.FT1 = tree;
  tree->show();

  auto* list = new ThumbListControl(&window);
  if (window.IkThumb1) {
    list->setGeometry(window.IkThumb1->geometry());
    // The list copies the placeholder's geometry and its visibility relative to the window.
    list->setVisible(window.IkThumb1->isVisibleTo(&window));
  }
  delete window.IkThumb1;
  window.IkThumb1 = list;

  ConnectPictureBrowser(tree, list);
  // Only the list's destruction resets the browser, and it clears FT1 too; with no context object,
  // the connection lasts as long as the list.
  QObject::connect(list, &QObject::destroyed, [] {
    Browser().IkThumb1 = nullptr;
    Browser().FT1 = nullptr;
    Browser().LastThumbHover = PictureBrowser::kNoThumbHover;
  });
}

void PictureBrowser::SetThumbSortMode(int mode) {
  if (IkThumb1) IkThumb1->SetSortMode(mode);
}

void PictureBrowser::WriteThumbCache() {
  // Skipped without a list, or when the list has no cache file name.
  if (IkThumb1 && !IkThumb1->CacheFile().isEmpty()) IkThumb1->WriteCache();
}

QString CurrentFolder() {
  // Reads the tree through the main window's FT1, not through Browser(); with no loaded window or
  // no FolderTree there, the answer is empty.
  auto* tree = MainWindowLoaded() ? qobject_cast<imaging::FolderTree*>(MainWindow().FT1) : nullptr;
  return tree ? tree->SelectedFolder() : QString();
}

void SetCurrentFolder(const QString& folder) {
  // Does nothing when no folder tree is present.
  if (auto* tree = MainWindowLoaded() ? qobject_cast<imaging::FolderTree*>(MainWindow().FT1) : nullptr)
    tree->SetSelectedFolder(folder);
}

}  // namespace shell
