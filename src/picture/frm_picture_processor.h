#pragma once
// frmPictureProcessor: the one picture editor window. It loads a picture, proposes a
// crop of its target's shape, offers the editing commands and ends by fitting the
// picture into a picture box or fixed picture, making a background, or saving the
// file in place.
//
// The window is bound to the target it was opened for: the album and the element of
// the album document (not its slot number, which commits, removals and page moves
// change). It stores nothing when that element is gone, and another entry point reuses
// the window only when it is free or holds no picture.

#include <QImage>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "album/editor_gate.h"
#include "picture/fit_rules.h"
#include "platform/forms/busy.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/inputs.h"
#include "platform/forms/lightweight.h"
#include "platform/imaging/fit_pool.h"
#include "platform/xml_doc.h"

class QGroupBox;
class QLabel;

namespace imaging {
struct OpControl;
}

namespace picture {

class ImageDisplay;

// How the editor's background mode ended: OK with the new background stored, OK
// without it (its store failed), or Cancel (or the window closed).
enum class BackgroundEnd { Stored, NotStored, Cancelled };

class frmPictureProcessor : public vb::Form {
 public:
  frmPictureProcessor();

  vb::CommandButton *cmdReload, *cmdRedEye, *cmdGrayscale, *cmdReverse, *cmdSepia;
  vb::CommandButton *cmdRotate1, *cmdRotate2, *cmdMirror1, *cmdMirror2, *cmdOK, *cmdCancel;
  QGroupBox *FrmBrightness, *FrmContrast, *frmInfo;
  vb::HScrollBar *HScrollBrightness, *HScrollContrast;
  QLabel *lblProgress, *lblInfo;
  ImageDisplay* IkDisp1;

  // Editor state.
  int BrightnessLast = 0, ContrastLast = 0;
  int BoxIndex = 0;
  int LocalDPI = 0;
  int32_t PixWidth = 0, PixHeight = 0;
  float BoxWidthCm = 0, BoxHeightCm = 0;
  float PicRatio = 0, BoxRatio = 0;
  bool Reloading = false, AspectDone = false, Cropped = false, EditOnly = false;
  int BatchFit = 0;
  bool LowRes = false;  // the last fit placed the picture below the print resolution
  QString SourceFile;
  bool FixedTarget = false;  // the target is a fixed picture of a calendar page

  // What OK does now: place the picture in its box, save the file, add the picture to
  // the page backgrounds, or first cut it to the frame.
  enum class OkAction { Place, Save, Background, Crop };
  OkAction Ok() const { return ok_; }

  // The entry points; false when the window was not free or the picture not loaded.
  // `fixedTarget`: box lIndex is a fixed picture of a calendar page, not a picture box.
  bool ProcessPicture(const QString& sFileName, int lIndex, int32_t lWidthTwips, int32_t lHeightTwips,
                      bool fixedTarget);
  bool EditPicture(const QString& sFileName);
  // Background mode for the current page; `done` follows once the window closes.
  bool ProcessBackground(const QString& sFileName, std::function<void(BackgroundEnd)> done);
  void Fit(int Batch);
  // The batch fill's crop: the proposed selection cut out, scaled to exactly the box's
  // pixels at the print resolution (enlarged when it has fewer, without a message) and
  // stored. Nothing at all without a selection.
  void Crop2Fit();
  // The batch fill's fits on worker threads: while a run defers, ProcessPicture reads
  // only the picture's size, and Fit and Crop2Fit start the fitted copy's making (file
  // in, JPEG out) on a thread of its own and hand the box's control and document steps
  // to the run, which finishes them in box order with FinishDeferred.
  struct DeferredFit {
    std::shared_future<QByteArray> copy;  // the fitted copy, JPEG encoded; empty when it failed
    qint64 bytes = 0;                     // the memory its making takes at most, roughly
    int box = 0;
    QString source;
    int dpi = 0;
    std::function<void()> finish;  // the control and document steps
  };
  void DeferFits(std::function<void(DeferredFit)> to);
  // Called on the worker thread with the picture file as each deferred copy starts (tests).
  static void SetDeferredCopyObserver(std::function<void(const QString& path)> observer);
  // Waits for the copy and stores it into its box; false when the copy could not be made.
  bool FinishDeferred(DeferredFit& fit);
  // Drops the deferred copies not started yet (their futures hold no copy).
  void DropQueuedFits();
  // While a command that places many pictures runs (the batch fill), its placements share
  // the copy numbers of the first: the album folder is listed once for the command. Each
  // placement outside it lists the folder afresh.
  void KeepCopyNumbers(bool keep);

  void Form_Load() override;
  void Form_Resize() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;

  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdReload_Click();
  void cmdRedEye_Click();
  void PictureCommand(int which);  // 0 mirror1, 1 mirror2, 2 reverse, 3 sepia, 4 grey, 5 rotate1, 6 rotate2
  void SliderChange(bool brightness);
  void SliderScroll(bool brightness);
  void Progress(int percent);

  void ShowRectangle();
  void Deselect();
  bool CheckSelection();
  void IkDisp1_MouseMoveImage();
  void IkDisp1_MouseUpImage();

  // The picture file the display shows (IkFile1's file name).
  const QString& FileName() const { return fileName_; }
  // Red eyes: the frame marks the eyes, and the red-eye button applies the removal.
  bool RedEyeMode() const { return redEye_; }

 private:
  void EnableControls(bool on);  // every command button and slider
  // The program busy while it lives, the window's commands disabled and the progress
  // label shown meanwhile.
  vb::BusyScope Working();
  // The commands enabled (Cancel alone without a picture), the progress label hidden.
  void ShowIdle();
  bool LoadFile(const QString& path);
  // ProcessPicture once the window is free.
  bool Open(const QString& sFileName, int lIndex, int32_t lWidthTwips, int32_t lHeightTwips,
            bool fixedTarget);
  // An entry point takes over a window left vacant: what it was opened for ends as its
  // Cancel ends it, except the image control `keepImage` (the new drop's own).
  void TakeOver(const void* keepImage);
  // The state a freshly loaded window starts from, for a window used again (left
  // without a picture, or by the batch fill): no selection and no selection aspect,
  // red eyes off, the sliders at 0, no help, no picture ratio known.
  void Afresh();
  // The picture could not be loaded: the window stays, with the focus, for Cancel.
  void Vacant();
  // Unloads the image control the drop loaded into an empty box, while it is empty.
  void ReleaseDropImage();
  void SetCaptionSize();
  void SetOK(OkAction action);
  // OK finishes: places, saves or adds the background, as the target asks.
  void SetModeOK();
  // The help beside the picture, for the target and the state it names.
  enum class Help { Shaped, Proposal, TooFewPixels, RedEye };
  void ShowHelp(Help help);
  void SetRedEye(bool on);
  // Both sliders back at 0 with nothing applied, their frames at 50%.
  void SlidersAtZero();
  void ProposalAgain();
  template <class Op>
  void RunOp(Op op);
  void SetLocalDPI();
  // The target's slot now; 0 when its element or album is gone.
  int ResolveTarget() const;
  // The target element's stored size, to tell whether the box was sized since it opened.
  QString TargetSize() const;
  // The box's print size and shape taken again from its image I as it stands on page
  // `page`, when the box was sized since the window opened.
  void MeasureSizedBox(const vb::Control& I, int page);
  void PastePicture(int32_t Left, int32_t Top, int32_t Width, int32_t Height);
  void FitBox(int i, bool batch, bool lowRes);
  // Stores the fitted picture for box i with its picture area in twips of the box's page.
  void PasteArea(int i, double left, double top, double width, double height);
  void PasteCropped();  // Crop2Fit's storing into the box
  QString LowResMessage(int needW, int needH) const;

  // Shows the picture before the sliders with both sliders' present values applied.
  void ShowAdjusted();

  QString fileName_;
  bool pristine_ = false;  // the display holds the file's pixels unchanged
  // The picture with every edit but the sliders'; the commands change it, and the
  // display shows it adjusted by the sliders.
  QImage unadjusted_;
  bool unadjustedPristine_ = false;
  QByteArray fittedJpeg_;
  // The target's own copy, opened again and placed unchanged: OK writes no new copy.
  bool keepCopy_ = false;
  std::function<void(DeferredFit)> defer_;             // set while a batch fill defers its fits
  std::unique_ptr<imaging::FitPool> pool_;             // the workers making the deferred copies
  bool keepNumbers_ = false;                           // the running command keeps numbers_
  std::optional<CopyNumbers> numbers_;                 // the copy numbers of that command
  std::function<void(BackgroundEnd)> backgroundDone_;  // the background dialog waiting
  int running_ = 0;                                    // operations under way: no close, no release
  // Counts an operation under way in running_ for its lifetime, however it ends.
  class Running {
   public:
    explicit Running(frmPictureProcessor& f) : n_(f.running_) { ++n_; }
    ~Running() { --n_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

   private:
    int& n_;
  };
  OkAction ok_ = OkAction::Place;
  bool redEye_ = false;
  Help help_ = Help::Shaped;  // the help shown, and shown again after red eyes
  // In the list of open editors while shown for a target (box, fixed picture, background
  // or file): it takes one picture at a time.
  std::optional<album::OpenEditor> open_;
  // The target: the album it belongs to and its element of the document.
  QString targetAlbum_;
  vb::XmlNode targetNode_;
  QString targetSize_;               // TargetSize() when the window opened
  const void* dropImage_ = nullptr;  // the empty image control a drop loaded for this target
};

// The window, made and loaded on first use.
frmPictureProcessor& PictureProcessor();
bool PictureProcessorLoaded();
void UnloadPictureProcessor();

// The area's run-time state as at start: no batch under way, no image header read, no
// copy observer.
void ResetPictureState();

// The entry points others call.
bool ProcessPicture(const QString& sFileName, int lIndex, int32_t lWidthTwips, int32_t lHeightTwips,
                    bool fixedTarget);
bool EditPicture(const QString& sFileName);
void Fit(int Batch);
void Crop2Fit();
// The background dialog's hand-over: the editor in background mode for the current
// page; `done` follows when OK has stored the new library background (or failed to),
// or when the window was cancelled or closed. False (and `done` not called) when the
// window was not free.
bool ProcessBackground(const QString& sFileName, std::function<void(BackgroundEnd)> done);

// The picture-box command that edits a placed picture: the editor opened again on the
// album folder's copy for box i, at the size of the box's image.
void mnuEdtFigure_Click(int i);

// Loads the image control of an empty picture box (PicFiles(i) "") into its frame,
// inside the border; a filled box keeps its image. True when the image is there.
bool PrepareEmptyBox(int i);

}  // namespace picture
