#include "picture/batch_fill.h"

#include <QDir>
#include <QFileInfo>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <thread>

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/editor_gate.h"
#include "album/page_plan.h"
#include "app/control_helpers.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "mainform/main_form.h"
#include "overview/miniatures.h"
#include "overview/page_model.h"
#include "picture/frm_picture_processor.h"
#include "picture/frm_progress_batch.h"
#include "picture/image_display.h"
#include "picture/sort_file_names.h"
#include "platform/forms/busy.h"
#include "platform/forms/units.h"
#include "platform/imaging/thumb_list.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace picture {

namespace {

bool UsedByAlbum(const QString& path) {
  const auto& files = album::Plan().PicFiles;
  for (size_t i = 1; i < files.size(); ++i)
    if (!files[i].isEmpty() && files[i].section('|', 1) == path) return true;
  return false;
}

QString Folder() {
  return Up().CurrentFolder ? Up().CurrentFolder() : QString();
}

imaging::ThumbList* Thumbs() {
  return Up().IkThumb1 ? Up().IkThumb1() : nullptr;
}

// The fits decode every picture into buffers of many megabytes on worker threads, each
// thread in an allocator arena of its own. By default the allocator raises its mapping
// threshold to the largest buffer freed, so such buffers then stay in the arenas, and
// an arena of another thread keeps its free top (malloc_trim does not shrink it): about
// 1 MB per filled box stayed resident after a fill. During the run, buffers of a megabyte
// and more are mapped on their own instead, and given back when freed.
void ReturnBigBuffersWhenFreed() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

// What the run freed and the allocator still holds goes back to the system. Then buffers
// below 32 MB come from the heap again, as the allocator's own threshold would have them:
// mapped afresh each time, the picture files an album's open reads one after another
// cost a page fault per page, and the open two and a half times its time.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

QString WithSlash(const QString& folder) {
  return folder.endsWith('/') || folder.endsWith('\\') ? folder : folder + "/";
}

// Collects the names of a run in the browser's folder (the main window busy meanwhile)
// and fills the boxes with them.
void RunBatch(const char* procedure,
              const std::function<void(const QString& folder, QStringList& names)>& collect) {
  vb::Trap t(procedure);
  if (album::RefuseWhileEditorOpen()) return;
  const QString folder = Folder();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  QStringList names;
  mainform::Busy();
  t(3, [&] { collect(folder, names); });
  mainform::NotBusy();
  FillEmptyBoxes(folder, names, procedure);
}

}  // namespace

void mnuBatch1_Click() {
  RunBatch("frmBrenvix:mnuBatch1_Click", [](const QString& folder, QStringList& names) {
    const imaging::ThumbList* list = Thumbs();
    const QString types = list ? list->FileTypes().toUpper() : QString();
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files, QDir::Unsorted)) {
      const QString ext = f.fileName().right(3).toUpper();
      if (ext.size() == 3 && types.contains(ext) && !UsedByAlbum(f.absoluteFilePath())) names << f.fileName();
    }
  });
}

void mnuBatch2_Click() {
  RunBatch("frmBrenvix:mnuBatch2_Click", [](const QString&, QStringList& names) {
    imaging::ThumbList* list = Thumbs();
    if (!list) return;
    for (int i = 1; i <= list->Count(); ++i)
      if (list->IsSelected(i)) {
        list->SetCurrentIndex(i);
        names << list->CurrentFile();
      }
  });
}

void FillEmptyBoxes(const QString& folder, QStringList names, const char* procedure) {
  vb::Trap t(procedure);
  if (names.isEmpty()) return;
  t(2, [&] {
    const QString sort = Up().RunSettings ? Up().RunSettings().ThumbSort : QString();
    if (sort == Texts().modGlobal_sFileName)
      SortFileNames(names, 0, int(names.size()) - 1, "");
    else if (sort == Texts().modGlobal_sDate)
      SortFileNames(names, 0, int(names.size()) - 1, folder);
  });
  overview::PageModel& m = overview::Model();
  const auto& files = album::Plan().PicFiles;
  std::vector<int> empty;
  for (int i = 1; i <= m.frmPicPage.UBound(); ++i)
    if (m.frmPicPage.IsLoaded(i) && i < int(files.size()) && files[i].isEmpty()) empty.push_back(i);
  if (empty.empty()) return;

  ReturnBigBuffersWhenFreed();
  mainform::Busy();
  Batch().BatchRunning = true;
  const int boxes = std::min(int(empty.size()), int(names.size()));
  QStringList unreadable, lowRes;
  bool storeFailed = false;
  {
    vb::PumpInputWindow onlyCancel(&ProgressBatch());
    ShowBatchProgress(boxes);
    const QString text = GetFromINI("frmBrenvix", "Batch");
    const QString dir = WithSlash(folder);
    frmPictureProcessor& ed = PictureProcessor();
    // The fitted copies are made on worker threads, as many at once as there are cores
    // and a memory budget allows; the boxes take them in box order on this thread.
    struct Pending {
      int slot = 0;
      int number = 0;  // the picture's place in the run, as the progress window counts
      QString path;
      bool lowRes = false;
      frmPictureProcessor::DeferredFit fit;
    };
    std::deque<Pending> pending;
    qint64 inFlight = 0;
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    constexpr qint64 kBudget = 96LL << 20;
    ed.DeferFits([&](frmPictureProcessor::DeferredFit fit) {
      inFlight += fit.bytes;
      pending.push_back({0, 0, QString(), false, std::move(fit)});
    });
    // Waits for the copy of a box, the progress window live meanwhile: Cancel is the only
    // input let through, and it stops the run without waiting for the copy.
    auto ready = [&](Pending& p) {
      vb::DoEvents();
      while (!Batch().BatchCancel &&
             p.fit.copy.wait_for(std::chrono::milliseconds(15)) != std::future_status::ready)
        vb::DoEvents();
      return !Batch().BatchCancel;
    };
    // Drops the copies in flight once they are made: nothing of them was written.
    auto drop = [&] {
      for (Pending& p : pending)
        while (p.fit.copy.wait_for(std::chrono::milliseconds(15)) != std::future_status::ready)
          vb::DoEvents();
      pending.clear();
      inFlight = 0;
    };
    auto listUnreadable = [&](const QString& path) {
      if (!unreadable.contains(path)) unreadable << path;  // a box taken again meets it again
    };
    bool queueing = true;
    size_t next = 0;  // the next empty box to take a picture
    int k = 0;        // the pictures taken so far
    enum class Stored { Yes, Unreadable, Stop };
    // Stores the oldest box.
    auto store = [&] {
      if (!ready(pending.front())) return Stored::Stop;
      Pending p = std::move(pending.front());
      pending.pop_front();
      inFlight -= p.fit.bytes;
      bool made = false;
      t(10, [&] { made = ed.FinishDeferred(p.fit); });
      if (!made) {
        // Readable by its header only: the box it was meant for takes the next picture,
        // and the later boxes the pictures after that. The copies made for them meanwhile
        // are dropped and made again.
        listUnreadable(p.path);
        drop();
        next = size_t(std::find(empty.begin(), empty.end(), p.slot) - empty.begin());
        k = p.number;
        return Stored::Unreadable;
      }
      if (p.slot >= int(files.size()) || files[p.slot].isEmpty()) {
        storeFailed = true;  // the store reported its failure itself
        return Stored::Stop;
      }
      if (p.lowRes) lowRes << p.path;
      return Stored::Yes;
    };
    for (;;) {
      // A box takes the next picture while the copies in flight leave room.
      if (queueing && next < empty.size() && k < names.size() && pending.size() < workers &&
          inFlight <= kBudget) {
        const int slot = empty[next];
        bool placed = false;
        for (;;) {
          vb::DoEvents();  // Cancel is the only input let through
          if (++k > names.size()) break;
          if (pending.empty()) BatchProgressStep(text, k);
          if (Batch().BatchCancel) break;
          const QString path = dir + names[k - 1];
          vb::Image* I = nullptr;
          t(7, [&] {
            I = m.picPage.IsLoaded(slot) ? &m.picPage(slot) : &m.picPage.Load(slot);
            I->Container(&m.frmPicPage(slot));
            I->Visible(true);
            MoveObject(*I, 0, 0, vb::CLng(m.frmPicPage(slot).Width()), vb::CLng(m.frmPicPage(slot).Height()));
          });
          if (!I) break;
          t(8, [&] { ProcessPicture(path, slot, vb::CLng(I->Width()), vb::CLng(I->Height()), false); });
          if (ed.PixWidth <= 0 || ed.PixHeight <= 0) {
            listUnreadable(path);
            continue;  // the same box takes the next picture
          }
          const size_t before = pending.size();
          t(9, [&] {
            const Selection s = ed.IkDisp1->Sel();
            const int page = album::Album().CurPage;
            bool crop = !s.empty();
            if (crop && m.frmPage.IsLoaded(page)) {
              const vb::PictureBox& p = m.frmPage(page);
              const bool fullWidth =
                  std::abs(I->Width() - p.Width() * vb::TwipsPerPixelX) <= vb::TwipsPerPixelX;
              const bool fullHeight =
                  std::abs(I->Height() - p.Height() * vb::TwipsPerPixelY) <= vb::TwipsPerPixelY;
              crop = fullWidth || fullHeight;
            } else {
              crop = false;
            }
            if (crop)
              Crop2Fit();
            else
              Fit(-1);
          });
          placed = pending.size() > before;
          if (placed) {
            pending.back().slot = slot;
            pending.back().number = k;
            pending.back().path = path;
            pending.back().lowRes = ed.LowRes;
          } else {
            storeFailed = true;  // the fit reported its failure itself
          }
          break;
        }
        // Cancel, or a fit that failed: no box takes a picture any more; the boxes in
        // flight are stored (or, on Cancel, dropped).
        if (!placed && k <= names.size()) queueing = false;
        if (placed) ++next;
        continue;
      }
      if (pending.empty()) break;
      if (store() == Stored::Stop) break;
      // The progress window counts the picture to be placed in its box next, not the later
      // ones whose copies are being made meanwhile: a run cancelled at picture k keeps the
      // boxes of the pictures before it.
      if (!pending.empty()) BatchProgressStep(text, pending.front().number);
    }
    // A stopped run drops the copies still being made. The progress window goes at once;
    // the windows stay painted while the copies finish.
    HideBatchProgress();
    drop();
    ed.DeferFits({});
    // An image control loaded for a box left empty would block a later drop.
    for (int slot : empty)
      if (slot < int(files.size()) && files[slot].isEmpty() && m.picPage.IsLoaded(slot) &&
          m.picPage(slot).Picture().isNull())
        UnloadObject(m.picPage(slot));
    if (PictureProcessorLoaded()) PictureProcessor().Hide();
    Batch().BatchRunning = false;
    Batch().BatchCancel = false;
  }
  album::SaveAlbum(album::AlbumPath());
  overview::WriteMiniatureCache();
  CallUp(Up().RefreshThumbs);
  ReturnFreedMemory();
  mainform::NotBusy();
  if (storeFailed || (unreadable.isEmpty() && lowRes.isEmpty())) return;
  QString msg;
  if (!unreadable.isEmpty())
    msg += GetFromINI("frmBrenvix", "BatchUnreadable") + "\r\n" + unreadable.join("\r\n");
  if (!lowRes.isEmpty()) {
    if (!msg.isEmpty()) msg += "\r\n\r\n";
    msg += GetFromINI("frmBrenvix", "BatchLowRes") + "\r\n" + lowRes.join("\r\n");
  }
  vb::MsgBox(msg, vb::vbInformation, Texts().AppName);
}

}  // namespace picture
