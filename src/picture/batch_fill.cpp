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
#include <optional>

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/editor_gate.h"
#include "album/page_plan.h"
#include "app/control_helpers.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "mainform/album_answers.h"
#include "overview/miniatures.h"
#include "overview/page_model.h"
#include "picture/batch_plan.h"
#include "picture/frm_picture_processor.h"
#include "picture/frm_progress_batch.h"
#include "picture/image_display.h"
#include "picture/sort_file_names.h"
#include "platform/forms/busy.h"
#include "platform/forms/units.h"
#include "platform/imaging/fit_pool.h"
#include "platform/imaging/thumb_list.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace picture {

namespace {

bool UsedByAlbum(const QString& path) {
  return album::Plan().PicFiles.Uses(path);
}

QString Folder() {
  return Up().CurrentFolder ? Up().CurrentFolder() : QString();
}

imaging::ThumbList* Thumbs() {
  return Up().IkThumb1 ? Up().IkThumb1() : nullptr;
}

// What the run freed and the allocator still holds goes back to the system.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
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
  if (mainform::RefuseWhileEditorOpen()) return;
  const QString folder = Folder();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  QStringList names;
  {
    vb::BusyScope busy;
    t(3, [&] { collect(folder, names); });
  }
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

namespace {

// The empty boxes of the album, in slot order.
std::vector<int> EmptyBoxes() {
  const overview::PageModel& m = overview::Model();
  const auto& files = album::Plan().PicFiles;
  std::vector<int> empty;
  for (int i = 1; i <= m.frmPicPage.UBound(); ++i)
    if (m.frmPicPage.IsLoaded(i) && i < int(files.size()) && files[i].isEmpty()) empty.push_back(i);
  return empty;
}

// A fitted copy being made for its box on a worker thread.
struct Pending {
  size_t step = 0;  // its place in the plan
  int number = 0;   // the picture's place in the run, as the progress window counts
  QString path;
  bool lowRes = false;
  frmPictureProcessor::DeferredFit fit;
};

// One run of the fill: it follows the plan box by box, the fitted copies made on worker
// threads, as many at once as there are cores and a memory budget allows, and stored in
// box order on this thread. The copies are queued well ahead of the box stored next: a
// worker slow to make its copy holds up the store, not the other workers. A picture
// found unreadable is marked and the plan made again: the box it was meant for takes
// the next picture.
class FillRun {
 public:
  FillRun(const QString& folder, const QStringList& names, std::vector<int> empty, vb::Trap& t)
      : dir_(WithSlash(folder)),
        names_(names),
        empty_(std::move(empty)),
        t_(t),
        unreadableFlags_(size_t(names.size()), false) {
    Replan();
  }

  void Run();
  // The boxes the progress window counts to.
  size_t Boxes() const { return std::min(empty_.size(), size_t(names_.size())); }

  QStringList unreadable, lowRes;
  bool storeFailed = false;

 private:
  enum class Outcome { Done, Unreadable, Stop };

  void Replan() { plan_ = PlanBatchFill(empty_, int(names_.size()), unreadableFlags_); }
  void MarkUnreadable(int picture, const QString& path) {
    unreadableFlags_[size_t(picture)] = true;
    if (!unreadable.contains(path)) unreadable << path;
    Replan();
  }
  Outcome Queue(size_t step);
  Outcome Store();
  bool Ready(Pending& p);
  void Drop();
  qint64 Held(size_t workers) const;

  const QString dir_;
  const QStringList& names_;
  const std::vector<int> empty_;
  vb::Trap& t_;
  std::vector<bool> unreadableFlags_;
  BatchPlan plan_;
  size_t next_ = 0;  // the step to queue next
  std::deque<Pending> pending_;
  const QString text_ = GetFromINI("frmBrenvix", "Batch");
};

// Waits for the copy of a box, the progress window live meanwhile: Cancel is the only
// input let through, and it stops the run without waiting for the copy.
bool FillRun::Ready(Pending& p) {
  vb::DoEvents();
  while (!Batch().BatchCancel &&
         p.fit.copy.wait_for(std::chrono::milliseconds(15)) != std::future_status::ready)
    vb::DoEvents();
  return !Batch().BatchCancel;
}

// Drops the copies in flight, those started once they are made: nothing of them was
// written.
void FillRun::Drop() {
  PictureProcessor().DropQueuedFits();
  for (Pending& p : pending_)
    while (p.fit.copy.wait_for(std::chrono::milliseconds(15)) != std::future_status::ready) vb::DoEvents();
  pending_.clear();
}

// What the copies in flight hold at most: the copies made, and the making of the oldest
// of the others, as many as there are workers (the pool starts them in queue order);
// those queued behind them hold nothing yet.
qint64 FillRun::Held(size_t workers) const {
  qint64 held = 0;
  size_t making = 0;
  for (const Pending& p : pending_) {
    if (p.fit.copy.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      if (making++ < workers) held += p.fit.bytes;
      continue;
    }
    try {
      held += p.fit.copy.get().size();
    } catch (...) {
      // A making that threw holds nothing; its store meets the fault.
    }
  }
  return held;
}

// Loads the box's image, reads the picture's size and starts the making of its copy.
FillRun::Outcome FillRun::Queue(size_t index) {
  overview::PageModel& m = overview::Model();
  frmPictureProcessor& ed = PictureProcessor();
  const BatchStep step = plan_.steps[index];
  const int slot = step.slot;
  const QString path = dir_ + names_[step.picture];
  vb::Image* I = nullptr;
  t_(7, [&] {
    I = m.picPage.IsLoaded(slot) ? &m.picPage(slot) : &m.picPage.Load(slot);
    I->Container(&m.frmPicPage(slot));
    I->Visible(true);
    MoveObject(*I, 0, 0, vb::CLng(m.frmPicPage(slot).Width()), vb::CLng(m.frmPicPage(slot).Height()));
  });
  if (!I) return Outcome::Stop;
  t_(8, [&] { ProcessPicture(path, slot, vb::CLng(I->Width()), vb::CLng(I->Height()), false); });
  if (ed.PixWidth <= 0 || ed.PixHeight <= 0) {
    MarkUnreadable(step.picture, path);
    return Outcome::Unreadable;
  }
  const size_t before = pending_.size();
  t_(9, [&] {
    const int page = album::Album().CurPage;
    if (m.frmPage.IsLoaded(page) && BatchTakesCrop(!ed.IkDisp1->Sel().empty(), I->Width(), I->Height(),
                                                   m.frmPage(page).Width(), m.frmPage(page).Height()))
      Crop2Fit();
    else
      Fit(-1);
  });
  if (pending_.size() == before) {
    storeFailed = true;  // the fit reported its failure itself
    return Outcome::Stop;
  }
  Pending& p = pending_.back();
  p.step = index;
  p.number = step.picture + 1;
  p.path = path;
  p.lowRes = ed.LowRes;
  return Outcome::Done;
}

// Stores the oldest box.
FillRun::Outcome FillRun::Store() {
  if (!Ready(pending_.front())) return Outcome::Stop;
  Pending p = std::move(pending_.front());
  pending_.pop_front();
  bool made = false;
  t_(10, [&] { made = PictureProcessor().FinishDeferred(p.fit); });
  if (!made) {
    // Readable by its header only: the box it was meant for takes the next picture, and
    // the later boxes the pictures after that. The copies made for them meanwhile are
    // dropped and made again.
    Drop();
    MarkUnreadable(p.number - 1, p.path);
    next_ = p.step;
    return Outcome::Unreadable;
  }
  const int slot = plan_.steps[p.step].slot;
  const auto& files = album::Plan().PicFiles;
  if (slot >= int(files.size()) || files[slot].isEmpty()) {
    storeFailed = true;  // the store reported its failure itself
    return Outcome::Stop;
  }
  if (p.lowRes) lowRes << p.path;
  return Outcome::Done;
}

void FillRun::Run() {
  const size_t workers = size_t(imaging::FitThreads());
  // Boxes queued at most beyond the one stored next, and the bound of what their copies
  // hold (every worker busy with a 12-megapixel camera picture fits in it).
  const size_t ahead = 4 * workers;
  constexpr qint64 kBudget = 128LL << 20;
  frmPictureProcessor& ed = PictureProcessor();
  ed.DeferFits([this](frmPictureProcessor::DeferredFit fit) {
    pending_.push_back({0, 0, QString(), false, std::move(fit)});
  });
  ed.KeepCopyNumbers(true);  // the album folder is listed once for the run
  bool queueing = true;
  for (;;) {
    // A box takes its picture while the copies in flight leave room.
    if (queueing && next_ < plan_.steps.size() && pending_.size() < ahead && Held(workers) <= kBudget) {
      vb::DoEvents();  // Cancel is the only input let through
      if (pending_.empty()) BatchProgressStep(text_, plan_.steps[next_].picture + 1);
      // Cancel, or a fit that failed: no box takes a picture any more; the boxes in
      // flight are stored (or, on Cancel, dropped).
      const Outcome queued = Batch().BatchCancel ? Outcome::Stop : Queue(next_);
      if (queued == Outcome::Done) ++next_;
      if (queued == Outcome::Stop) queueing = false;
      continue;
    }
    if (pending_.empty() || Store() == Outcome::Stop) break;
    // The progress window counts the picture to be placed in its box next, not the later
    // ones whose copies are being made meanwhile: a run cancelled at picture k keeps the
    // boxes of the pictures before it.
    if (!pending_.empty()) BatchProgressStep(text_, pending_.front().number);
  }
  // A stopped run drops the copies still being made. The progress window goes at once;
  // the windows stay painted while the copies finish.
  HideBatchProgress();
  Drop();
  ed.DeferFits({});
  ed.KeepCopyNumbers(false);
  // An image control loaded for a box left empty would block a later drop.
  overview::PageModel& m = overview::Model();
  const auto& files = album::Plan().PicFiles;
  for (int slot : empty_)
    if (slot < int(files.size()) && files[slot].isEmpty() && m.picPage.IsLoaded(slot) &&
        m.picPage(slot).Picture().isNull())
      UnloadObject(m.picPage(slot));
}

}  // namespace

void FillEmptyBoxes(const QString& folder, QStringList names, const char* procedure) {
  vb::Trap t(procedure);
  if (names.isEmpty()) return;
  t(2, [&] {
    const QString sort = settings::Run().ThumbSort;
    if (sort == Texts().modGlobal_sFileName)
      SortFileNames(names, 0, int(names.size()) - 1, "");
    else if (sort == Texts().modGlobal_sDate)
      SortFileNames(names, 0, int(names.size()) - 1, folder);
  });
  std::vector<int> empty = EmptyBoxes();
  if (empty.empty()) return;

  std::optional<vb::BusyScope> busy(std::in_place);  // until the run is saved, before its report
  Batch().BatchRunning = true;
  FillRun run(folder, names, std::move(empty), t);
  {
    vb::PumpInputWindow onlyCancel(&ProgressBatch());
    ShowBatchProgress(int(run.Boxes()));
    run.Run();
    if (PictureProcessorLoaded()) PictureProcessor().Hide();
    Batch().BatchRunning = false;
    Batch().BatchCancel = false;
  }
  mainform::SaveAlbum(album::AlbumPath());
  overview::WriteMiniatureCache();
  CallUp(Up().RefreshThumbs);
  ReturnFreedMemory();
  busy.reset();
  if (run.storeFailed) return;
  const QString msg = BatchEndMessage(GetFromINI("frmBrenvix", "BatchUnreadable"), run.unreadable,
                                      GetFromINI("frmBrenvix", "BatchLowRes"), run.lowRes);
  if (!msg.isEmpty()) vb::MsgBox(msg, vb::vbInformation, Texts().AppName);
}

}  // namespace picture
