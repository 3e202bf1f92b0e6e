// The File menu: new, open, save, save as, close, the two orders and exit, with the
// save prompt they share.

#include <QScrollBar>
#include <QTabBar>

#include "album/album_create.h"
#include "album/album_file.h"
#include "album/album_pages.h"
#include "album/album_state.h"
#include "album/product_table.h"
#include "app/failure_texts.h"
#include "mainform/album_answers.h"
#include "order/frm_order.h"
#include "pageview/page_pass.h"
#include "pageview/page_view.h"
#include "placement/edit_frame.h"
#include "platform/forms/busy.h"
#include "platform/imaging/picture_cache.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "shell/album_commands.h"
#include "shell/file_commands.h"
#include "shell/frm_brenvix.h"
#include "shell/picture_browser.h"
#include "shell/shell_state.h"
#include "styles/style_strip.h"
#include "wizard/wizard.h"

namespace shell {

bool frmBrenvix::SaveOpenAlbum() {
  // The frame's moves of a held element go into the file, and only then is the album saved.
  placement::CommitHeld();
  return mainform::SaveAlbum(album::AlbumPath());
}

wizard::MainWindowCalls frmBrenvix::WizardCalls() {
  return {[this] { return SavePromptThenGoOn({}); }, [](const QString& path) { OpenAlbumFile(path); },
          MakeNewAlbum};
}

bool frmBrenvix::SavePromptThenGoOn(const QString&) {
  // An element held in the edit frame belongs to the album that is about to be saved.
  placement::CommitHeld();
  const album::AlbumState& a = album::Album();
  const SavePromptInput in{a.AlbumName, a.AlbumSaved, AppName(), Txt("frmBrenvix", "SaveChanges1"),
                           Txt("frmBrenvix", "SaveChanges2")};
  return SaveChangesPrompt(in, [this] { return SaveOpenAlbum(); }) == PromptOutcome::GoOn;
}

void frmBrenvix::mnuNew_Click() {
  vb::Trap t("frmBrenvix:mnuNew_Click");
  bool goOn = false;
  t(1, [&] { goOn = SavePromptThenGoOn(t.Proc()); });
  if (goOn) t(2, [&] { wizard::ShowNew1(WizardCalls()); });
}

void frmBrenvix::mnuOpen_Click() {
  vb::Trap t("frmBrenvix:mnuOpen_Click");
  bool goOn = false;
  t(1, [&] { goOn = SavePromptThenGoOn(t.Proc()); });
  if (goOn) t(2, [&] { OpenAlbum(); });
}

void frmBrenvix::mnuSave_Click() {
  vb::Trap t("frmBrenvix:mnuSave_Click");
  t(1, [&] { SaveOpenAlbum(); });
}

void frmBrenvix::mnuSaveAs_Click() {
  vb::Trap t("frmBrenvix:mnuSaveAs_Click");
  album::AlbumState& a = album::Album();
  const QString t1 = Txt("frmBrenvix", "SaveAs1"), t2 = Txt("frmBrenvix", "SaveAs2");
  for (;;) {
    const QString answer = vb::prompts().InputBox(SaveAsPromptText(t1, t2), AppName(), a.AlbumName);
    if (answer.isEmpty() || answer == a.AlbumName) return;
    if (HasForbiddenChar(answer)) {
      vb::prompts().MsgBox(ForbiddenNameText(t1), vb::vbCritical, AppName());
      continue;
    }
    std::shared_ptr<vb::HeldFolder> folder;
    bool created = false;
    t(4, [&] { created = mainform::CreateAlbumFolder(answer, &folder); });
    if (!created || !folder) continue;
    // The new album is made in the albums folder, in the folder held for the whole command
    // and then by the album: the one made here as it was made, or one that was there
    // before, reached the way its name led at that moment (a link there followed once).
    // When the name no longer leads to that folder (something was put in its place), no
    // album is made of it: its box, and the name is asked again, the old album open as it
    // was. A folder that is there but cannot be opened goes on as a save that fails.
    const QString to = a.AlbumsDir + answer;
    if (folder->IsOpen() ? !folder->IsAt(to) : folder->NoneThere()) {
      mainform::Refused(album::Say(album::Said::FolderLeft, {album::AlbumPath(a.AlbumsDir, answer)}));
      continue;
    }
    // The pictures are the album's own: those of the folder it holds (the copies still
    // waiting for the disk among them), wherever its old path leads now. Nothing in a
    // folder made here is replaced: whatever came there is not the album's.
    PictureCopies copies;
    t(5, [&] {
      const QString from = album::AlbumFolder();
      copies = CopyAlbumPictures(a.Folder.Held(), *folder, !folder->Made());
      if (!copies.listed) ShowFailure(Failure::CopyFile, {from});
      for (const QString& name : std::as_const(copies.failed)) ShowFailure(Failure::CopyFile, {from + name});
    });
    // The copies reach the disk with one sync, before the album file that names them. A
    // folder found here that could not be held takes nothing of the album yet: the album
    // keeps the folder that holds its pictures, so that the next Save As still carries them,
    // and goes on into the one found here once it can be held, the pictures carried there.
    album::AlbumFolderOwner next(folder, {{}, true});
    if (!folder->IsOpen()) a.Folder.MoveTo(*folder);
    album::AlbumFolderOwner& owner = folder->IsOpen() ? next : a.Folder;
    album::Answer saved;
    t(7, [&] {
      placement::CommitHeld();  // the frame's moves go into the file
      saved = album::SaveAlbumTo(album::AlbumPath(a.AlbumsDir, answer), owner);
    });
    if (folder->IsOpen() && saved.said == album::Said::FolderLeft) {
      mainform::Refused(saved);
      continue;
    }
    // From here on the album is the new one, whether its file can be written or not: the
    // old album stays exactly as it was last saved, and a later save writes the new one.
    a.AlbumName = answer;
    a.AlbumHome = a.AlbumsDir;
    if (folder->IsOpen()) a.Folder = std::move(next);
    // A failed save shows its box; the album keeps its new name, and AlbumSaved and the
    // caption's words are what the save left.
    mainform::Refused(saved);
    t(8, [&] { album::UpdateCaption(album::AlbumPath()); });
    // The picture cache follows the album: what it made of the old folder's pictures
    // holds for their copies, and what the new album makes is kept for its folder.
    t(9, [&] { imaging::Pictures().MoveTo(album::AlbumFolder(), copies.copied); });
    pageview::ForgetDecodedAhead();
    return;
  }
}

void frmBrenvix::mnuClose_Click() {
  vb::Trap t("frmBrenvix:mnuClose_Click");
  bool goOn = false;
  t(1, [&] { goOn = SavePromptThenGoOn(t.Proc()); });
  if (goOn) CloseOpenAlbum();
}

void frmBrenvix::CloseOpenAlbum() {
  vb::Trap t("frmBrenvix:mnuClose_Click");
  vb::BusyScope busy;
  t(3, [&] { UnloadPages(); });
  t(4, [&] {
    if (styles::MainStripExists()) styles::UnloadStyles(styles::MainStrip());
  });
  // The album's own state: its document, name, pages, picture table and caption.
  t(5, [&] { album::CloseAlbum(); });
  // No thumbnail stays marked as used, and the empty sheet of the overview is not shown.
  t(13, [&] {
    picSlidePage->hide();
    if (Browser().IkThumb1) Browser().IkThumb1->Redraw();
  });
  t(7, [&] { pageview::SetTab1(0); });
  // The page view starts afresh (the album's close emptied the picture cache).
  pageview::ForgetDecodedAhead();
  t(8, [&] {
    SelectTab(1);
    TabStrip1Tabs->setTabText(1, Txt("modGlobal", "sPage"));
  });
  t(9, [&] {
    for (QScrollBar* b : {vsbPage, vsbStyle}) {
      b->setMaximum(0);
      b->setEnabled(false);
      b->setVisible(true);
    }
  });
  t(10, [&] { ShowCommandStates(); });
}

void frmBrenvix::mnuExit_Click() {
  vb::Trap t("frmBrenvix:mnuExit_Click");
  t(1, [&] { close(); });
}

void frmBrenvix::OrderCommand(const QString& proc, const std::function<void()>& dialog) {
  vb::Trap t(proc);
  // An order takes the album with the moves of an element held in the frame.
  t(5, [] { placement::CommitHeld(); });
  const album::AlbumState& a = album::Album();
  bool refused = false;
  t(1, [&] {
    if (a.PageType == "SAMPLE" && !a.oDOM.root().attr("ORDER").isEmpty()) {
      vb::prompts().MsgBox(Txt("frmBrenvix", "SampleOrdered"), vb::vbInformation, AppName());
      refused = true;
    }
  });
  if (refused) return;
  bool mayGoOn = false;
  t(2, [&] {
    const album::EmptyLeafs empty = album::CheckEmptyLeafs();
    ShowPagesRemoved(empty.dropped);
    mayGoOn = mainform::AskEmptyLeafs(empty.left);
  });
  if (!mayGoOn) return;
  if (!a.AlbumSaved) {
    bool saved = false;
    t(3, [&] { saved = SaveOpenAlbum(); });
    if (!saved) return;  // never order an album whose changes did not reach the disk
  }
  t(4, [&] { dialog(); });
}

void frmBrenvix::mnuOrderInternet_Click() {
  OrderCommand("frmBrenvix:mnuOrderInternet_Click",
               [] { order::ShowOrderInternet(order::OpenAlbumOrder()); });
}

void frmBrenvix::mnuOrderCD_Click() {
  OrderCommand("frmBrenvix:mnuOrderCD_Click", [] { order::ShowOrderCD(order::OpenAlbumOrder()); });
}

}  // namespace shell
