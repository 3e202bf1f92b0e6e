// The fitting of the editor's picture into its box and the storing of the fitted copy.
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "album/album_doc.h"
#include "album/album_file.h"
#include "album/album_rules.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/control_helpers.h"
#include "app/failure_texts.h"
#include "app/print_size_texts.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "overview/miniatures.h"
#include "overview/overview_elements.h"
#include "overview/page_model.h"
#include "overview/rotated_picture.h"
#include "picture/frm_picture_processor.h"
#include "picture/frm_progress_batch.h"
#include "picture/image_display.h"
#include "platform/forms/units.h"
#include "platform/fs_util.h"
#include "platform/imaging/fit_pool.h"
#include "platform/imaging/image_ops.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/jpeg_fit.h"
#include "platform/prompts.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

namespace picture {

namespace {

int32_t Rnd(double v) {
  return int32_t(vb::RoundHalfEven(v));
}

QString FormatCm(float v) {
  return QLocale().toString(double(v), 'f', 1);
}

std::function<void(const QString&)>& CopyObserver() {
  static std::function<void(const QString&)> observer;
  return observer;
}

// Makes the copy of `path` with `make(path, buffers)` on a worker of the pool.
template <typename Make>
std::future<QByteArray> StartCopy(imaging::FitPool& pool, const QString& path, Make make) {
  return pool.Start([observer = CopyObserver(), path, make = std::move(make)](imaging::FitBuffers& buffers) {
    if (observer) observer(path);
    return make(path, buffers);
  });
}

// What decoding a picture of `picture` pixels to cover `need` takes, at the DCT scale
// the decode chooses (1/8 .. 1): the bound a run keeps its fits in flight under.
qint64 DecodeBytes(QSize picture, QSize need) {
  int scale = 8;
  while (scale > 1 && (picture.width() / scale < need.width() || picture.height() / scale < need.height()))
    scale /= 2;
  return 4 * (qint64(picture.width()) / scale) * (picture.height() / scale) +
         4 * qint64(need.width()) * need.height();
}

// The fitted copy of a picture file at exactly `size` pixels, JPEG encoded; empty when
// the file could not be read. Runs on a worker thread, a JPEG file in that worker's
// buffers.
QByteArray FittedCopy(const QString& path, QSize size, int quality, imaging::FitBuffers& buffers) {
  if (vb::ReadFileInto(path, buffers.file) && buffers.file.size() > 4 &&
      imaging::IsJpeg(QByteArray::fromRawData(buffers.file.data(), 4))) {
    QByteArray copy = imaging::FitJpegCopy(buffers.file.data(), buffers.file.size(), size, quality, buffers);
    if (!copy.isEmpty()) return copy;
  }
  QImage img;
  QByteArray jpeg;
  if (!imaging::LoadImageFileAt(path, size, img, {}, &jpeg, quality)) return {};
  return jpeg.isEmpty() ? imaging::EncodeJpeg(img, quality) : jpeg;
}

// The area (in the picture's upright pixels, the picture being `picture` pixels) cut
// out of a picture file and scaled to exactly `size`, JPEG encoded; the file is decoded
// at the smallest DCT scale that still covers the area at that size. Empty when the
// file could not be read. Runs on a worker thread.
QByteArray CroppedCopy(const QString& path, QSize picture, QRect area, QSize size, int quality) {
  if (area.isEmpty() || size.isEmpty()) return {};
  QImage img;
  QFile f(path);
  if (f.open(QIODevice::ReadOnly) && imaging::IsJpeg(f.peek(4))) {
    const QSize need(int((qint64(picture.width()) * size.width() + area.width() - 1) / area.width()),
                     int((qint64(picture.height()) * size.height() + area.height() - 1) / area.height()));
    img = imaging::DecodeJpegCovering(f.readAll(), need);
  }
  f.close();
  if (img.isNull() && !imaging::LoadImageFile(path, img)) return {};
  if (img.size() != picture) {
    const double sx = double(img.width()) / picture.width(), sy = double(img.height()) / picture.height();
    area = QRect(QPoint(int(area.left() * sx), int(area.top() * sy)),
                 QPoint(std::min(img.width(), int(std::ceil((area.right() + 1) * sx))) - 1,
                        std::min(img.height(), int(std::ceil((area.bottom() + 1) * sy))) - 1));
  }
  if (!imaging::Crop(img, area) || !imaging::Resample(img, size.width(), size.height())) return {};
  return imaging::EncodeJpeg(img, quality);
}

// Shows the stored copy `path` in `img`; the pixels shown, null (and told) when the
// copy cannot be read. The control gets the pixels it shows, not the copy's.
QImage ShowCopy(vb::Image& img, const QString& path) {
  const QSize px = overview::PixelSize(img.Width(), img.Height());
  QImage shown = overview::MiniatureOf(imaging::LoadPicture(path, px), px);
  if (shown.isNull())
    ShowFailure(Failure::LoadPicture, {path});
  else
    img.Picture(shown);
  return shown;
}

// Box i turned by `angle`: its turned frame shrinks to the picture inside it and is
// drawn anew.
void RedrawTurnedBox(int i, int angle) {
  overview::PageModel& m = overview::Model();
  vb::Frame& fr = m.frmPicPageRot(i);
  vb::PictureBox& pr = m.picPageRot(i);
  MoveObject(fr, Rnd(fr.Left() + pr.Left()), Rnd(fr.Top() + pr.Top()), Rnd(fr.Width() - 2 * pr.Left()),
             Rnd(fr.Height() - 2 * pr.Top()));
  MoveObject(pr, 0, 0, Rnd(fr.Width()), Rnd(fr.Height()));
  overview::DrawRotatedPicture(m.frmPicPage(i), m.shpPicPage(i), fr, pr, m.linPicPageLeftBorder(i),
                               m.linPicPageTopBorder(i), m.linPicPageRightBorder(i),
                               m.linPicPageBottomBorder(i), angle, false, &m.picPage(i));
}

}  // namespace

bool PrepareEmptyBox(int i) {
  overview::PageModel& m = overview::Model();
  if (!album::Plan().PicFiles.at(i).isEmpty() && m.picPage.IsLoaded(i)) return true;
  vb::Image& img = m.picPage.IsLoaded(i) ? m.picPage(i) : m.picPage.Load(i);
  vb::Frame& f = m.frmPicPage(i);
  img.Container(&f);
  img.Visible(true);
  const vb::Shape& s = m.shpPicPage(i);
  if (s.Tag() == QLatin1String("0.0")) {
    MoveObject(img, 0, 0, Rnd(f.Width()), Rnd(f.Height()));
  } else {
    const int bx = s.BorderWidth() * vb::TwipsPerPixelX, by = s.BorderWidth() * vb::TwipsPerPixelY;
    // A box narrower than its two borders gets an image of no size, not a negative one.
    MoveObject(img, bx, by, std::max(0, Rnd(f.Width() - 2 * bx)), std::max(0, Rnd(f.Height() - 2 * by)));
  }
  return true;
}

void mnuEdtFigure_Click(int i) {
  vb::Trap t("frmBrenvix:mnuEdtFigure_Click");
  QString file;
  t(2, [&] {
    const auto& files = album::Plan().PicFiles;
    if (i < 0 || size_t(i) >= files.size()) vb::Raise(vb::ErrSubscript);
    // A filled box's entry is the copy's name, "|" and the source.
    const album::PicFilesPair pair = album::PicFilesPair::Read(files[size_t(i)]);
    if (!pair.paired) vb::Raise(vb::ErrInvalidCall);
    file = album::AlbumFolder() + pair.file;
  });
  if (file.isEmpty()) return;
  t(3, [&] {
    overview::PageModel& m = overview::Model();
    ProcessPicture(file, i, Rnd(m.picPage(i).Width()), Rnd(m.picPage(i).Height()), false);
  });
}

void frmPictureProcessor::SetLocalDPI() {
  LocalDPI = EffectiveDPI(settings::Run().PrintDPI);
}

int frmPictureProcessor::ResolveTarget() const {
  const QString album = album::Album().AlbumName.isEmpty() ? QString() : album::AlbumPath();
  if (album != targetAlbum_) return 0;
  if (!targetNode_) return BoxIndex;
  // The element may have moved to another slot since the window opened.
  const int perPage = FixedTarget ? album::kFixedPictureSlots : album::PicSlots();
  const QString kind = FixedTarget ? "FIXED_PICTURE" : "PICTURE";
  const vb::XmlNode root = album::Album().oDOM.root();
  if (!root) return 0;
  const auto pages = root.children();
  for (int p = 0; p < int(pages.size()); ++p) {
    const auto list = pages[p].children(kind);
    for (int k = 0; k < int(list.size()); ++k)
      if (list[k] == targetNode_) return k < perPage ? p * perPage + k + 1 : 0;
  }
  return 0;
}

QString frmPictureProcessor::TargetSize() const {
  if (!targetNode_) return {};
  QStringList size;
  for (const char* a : {"WIDTH", "HEIGHT", "WIDTH2", "HEIGHT2"})
    size << targetNode_.attr(QString::fromLatin1(a));
  return size.join(',');
}

void frmPictureProcessor::MeasureSizedBox(const vb::Control& I, int page) {
  if (!targetNode_ || TargetSize() == targetSize_) return;
  const QSizeF pageTw = album::PageSizeTwips(page);
  if (pageTw.isEmpty() || !(I.Width() > 0) || !(I.Height() > 0)) return;
  // As the opening measures it, at the scale the box's page shows now.
  const album::ProductSpecs& pr = album::Product();
  BoxRatio = float(I.Width() / I.Height());
  BoxWidthCm = float(pr.PrintWidthMM / 10.0 * I.Width() / pageTw.width());
  BoxHeightCm = float(pr.PrintHeightMM / 10.0 * I.Height() / pageTw.height());
}

void frmPictureProcessor::Fit(int Batch) {
  vb::Trap t("frmPictureProcessor:Fit");
  BatchFit = Batch;
  SetLocalDPI();
  const int i = ResolveTarget();
  if (i == 0) {
    vb::MsgBox(GetFromINI("frmPictureProcessor", "TargetGone"), vb::vbInformation, Texts().AppName);
    return;
  }
  BoxIndex = i;
  overview::PageModel& m = overview::Model();
  vb::Control* I = nullptr;
  // A box renumbered since the drop may have lost the image control the drop made.
  t(2, [&] {
    if (!FixedTarget) PrepareEmptyBox(i);
    I = FixedTarget ? static_cast<vb::Control*>(&m.fpicPage(i)) : &m.picPage(i);
  });
  if (!I) return;
  // A box sized in the edit frame since the window opened takes the picture at the size
  // it has now: measured at its opening, the picture would reach past it.
  t(6, [&] {
    MeasureSizedBox(*I, album::PageOfSlot(i, FixedTarget ? album::kFixedPictureSlots : album::PicSlots()));
  });
  FitInput in;
  in.pixW = PixWidth;
  in.pixH = PixHeight;
  in.boxWcm = BoxWidthCm;
  in.boxHcm = BoxHeightCm;
  in.boxRatio = BoxRatio;
  in.picRatio = PicRatio;
  in.aspectDone = AspectDone;
  in.dpi = LocalDPI;
  in.image = QRectF(I->Left(), I->Top(), I->Width(), I->Height());
  const FitResult r = PlanFit(in);
  PicRatio = r.picRatio;
  LowRes = r.lowRes;
  // The box's own copy opened again, not edited and not resized, is kept as it is.
  keepCopy_ = false;
  if (pristine_ && (!r.resize || QSize(r.resizeW, r.resizeH) == QSize(PixWidth, PixHeight))) {
    const QString own = targetNode_ ? targetNode_.attr("FILE") : QString();
    keepCopy_ = album::IsPlainFileName(own) && QFileInfo(fileName_) == QFileInfo(album::AlbumFolder() + own);
  }
  // The control and document steps that follow the fitted copy.
  auto finish = [this, i, in, r, Batch] {
    overview::PageModel& m = overview::Model();
    vb::Control* I = FixedTarget ? static_cast<vb::Control*>(&m.fpicPage(i)) : &m.picPage(i);
    if (r.image != in.image && !keepCopy_) {
      I->Move(r.image.left(), r.image.top(), I->Width(), I->Height());
      I->Width(r.image.width());
      I->Height(r.image.height());
    }
    vb::Trap t("frmPictureProcessor:Fit");
    if (FixedTarget) {
      t(4, [&] {
        const int page = album::PageOfSlot(i, album::kFixedPictureSlots);
        if (album::TwipsPerUnit(page) > 0)
          PastePicture(album::TwipsToPageUnits(I->Left(), page), album::TwipsToPageUnits(I->Top(), page),
                       album::TwipsToPageUnits(I->Width(), page), album::TwipsToPageUnits(I->Height(), page));
      });
    } else {
      t(5, [&] { FitBox(i, Batch == -1, r.lowRes); });
    }
    if (r.lowRes && Batch != -1)
      vb::MsgBox(LowResMessage(r.needW, r.needH), vb::vbInformation, Texts().AppName);
  };
  if (defer_ && pristine_) {
    keepCopy_ = false;
    const QSize size = r.resize ? QSize(r.resizeW, r.resizeH) : QSize(PixWidth, PixHeight);
    const int quality = settings::Run().JPEGQuality;
    DeferredFit d;
    d.bytes = DecodeBytes(QSize(PixWidth, PixHeight), size);
    d.copy = StartCopy(*pool_, fileName_, [size, quality](const QString& path, imaging::FitBuffers& buffers) {
      return FittedCopy(path, size, quality, buffers);
    });
    d.box = i;
    d.source = SourceFile;
    d.dpi = LocalDPI;
    d.finish = std::move(finish);
    defer_(std::move(d));
    return;
  }
  if (r.resize && !keepCopy_) {
    Running running(*this);
    t(3, [&] {
      QImage img;
      imaging::OpControl ctl;
      ctl.progress = [this](int p) { Progress(p); };
      // An unchanged picture is decoded again straight at the size needed, and encoded
      // for the album on the way.
      const int quality = settings::Run().JPEGQuality;
      fittedJpeg_.clear();
      const bool ok = pristine_ ? imaging::LoadImageFileAt(fileName_, QSize(r.resizeW, r.resizeH), img, ctl,
                                                           &fittedJpeg_, quality)
                                : (img = IkDisp1->Image(), imaging::Resample(img, r.resizeW, r.resizeH, ctl));
      if (ok) {
        IkDisp1->SetImage(std::move(img));
        pristine_ = false;
      }
    });
  }
  finish();
}

void frmPictureProcessor::FitBox(int i, bool batch, bool) {
  overview::PageModel& m = overview::Model();
  vb::Frame& F = m.frmPicPage(i);
  vb::Image& P = m.picPage(i);
  vb::Shape& S = m.shpPicPage(i);
  if (batch) {
    MoveObject(F, Rnd(F.Left() + P.Left()), Rnd(F.Top() + P.Top()), Rnd(P.Width()), Rnd(P.Height()));
    MoveObject(P, 0, 0, 0, 0);
    MoveObject(S, 0, 0, Rnd(P.Width()), Rnd(P.Height()));
    PasteArea(i, F.Left(), F.Top(), F.Width(), F.Height());
    return;
  }
  if (S.Tag() == QLatin1String("0.0")) {
    MoveObject(F, Rnd(F.Left() + P.Left()), Rnd(F.Top() + P.Top()), Rnd(P.Width()), Rnd(P.Height()));
    MoveObject(P, 0, 0, 0, 0);
    MoveObject(S, 0, 0, Rnd(F.Width()), Rnd(F.Height()));
  } else {
    const int bx = S.BorderWidth() * vb::TwipsPerPixelX, by = S.BorderWidth() * vb::TwipsPerPixelY;
    MoveObject(F, Rnd(F.Left() + P.Left() - bx), Rnd(F.Top() + P.Top() - by), Rnd(P.Width() + 2 * bx),
               Rnd(P.Height() + 2 * by));
    MoveObject(P, bx, by, 0, 0);
    MoveObject(S, Rnd(bx / 2.0), Rnd(by / 2.0), Rnd(P.Width() + bx), Rnd(P.Height() + by));
  }
  PasteArea(i, F.Left() + P.Left(), F.Top() + P.Top(), F.Width() - 2 * P.Left(), F.Height() - 2 * P.Top());
}

void frmPictureProcessor::PasteArea(int i, double left, double top, double width, double height) {
  const int page = album::PageOfSlot(i, album::PicSlots());
  if (!(album::TwipsPerUnit(page) > 0)) return;
  // A side that did not move keeps its stored value: fitting again changes nothing.
  const vb::XmlNode e = album::SlotElement("PICTURE", i, album::PicSlots());
  const bool turned = e && !e.attr("ROTATION").isEmpty() && e.attr("ROTATION").toDouble() != 0;
  // The fitted picture's shape is only as exact as its pixels.
  const QSize px = IkDisp1->ImageSize();
  const double grain = px.width() > 0 && px.height() > 0
                           ? std::max(width / px.width(), height / px.height()) / album::TwipsPerUnit(page)
                           : 0;
  auto units = [&](double twips, const char* name) {
    return album::KeepUnmoved(album::TwipsToPageUnits(twips, page),
                              e ? e.attr(QString::fromLatin1(name)) : "", page, grain);
  };
  PastePicture(units(left, "LEFT"), units(top, "TOP"), units(width, turned ? "WIDTH2" : "WIDTH"),
               units(height, turned ? "HEIGHT2" : "HEIGHT"));
}

void frmPictureProcessor::Crop2Fit() {
  vb::Trap t("frmPictureProcessor:Crop2Fit");
  Selection s;
  if (!t(1, [&] { s = IkDisp1->Sel(); })) return;
  if (s.empty()) return;
  keepCopy_ = false;
  if (defer_ && pristine_) {
    SetLocalDPI();
    const QRect area(QPoint(std::max(0, s.left), std::max(0, s.top)),
                     QPoint(std::min(PixWidth, s.right) - 1, std::min(PixHeight, s.bottom) - 1));
    const QSize size(NeededPixels(LocalDPI, BoxWidthCm), NeededPixels(LocalDPI, BoxHeightCm));
    const int quality = settings::Run().JPEGQuality;
    LowRes = false;
    DeferredFit d;
    d.bytes = DecodeBytes(QSize(PixWidth, PixHeight),
                          QSize(int(qint64(PixWidth) * size.width() / std::max(1, area.width())),
                                int(qint64(PixHeight) * size.height() / std::max(1, area.height()))));
    d.copy = StartCopy(*pool_, fileName_,
                       [picture = QSize(PixWidth, PixHeight), area, size, quality](const QString& path,
                                                                                   imaging::FitBuffers&) {
                         return CroppedCopy(path, picture, area, size, quality);
                       });
    d.box = BoxIndex;
    d.source = SourceFile;
    d.dpi = LocalDPI;
    d.finish = [this] { PasteCropped(); };
    defer_(std::move(d));
    return;
  }
  {
    Running running(*this);
    const int32_t keepW = PixWidth, keepH = PixHeight;
    t(2, [&] {
      const QRect area(QPoint(std::max(0, s.left), std::max(0, s.top)),
                       QPoint(std::min(PixWidth, s.right) - 1, std::min(PixHeight, s.bottom) - 1));
      QImage img = IkDisp1->Image();
      if (!img.isNull() && imaging::Crop(img, area)) {
        IkDisp1->SetImage(std::move(img));
        pristine_ = false;
        fittedJpeg_.clear();
      }
    });
    SetLocalDPI();
    t(4, [&] {
      QImage img = IkDisp1->Image();
      const int w = NeededPixels(LocalDPI, BoxWidthCm), h = NeededPixels(LocalDPI, BoxHeightCm);
      if (!img.isNull() && w > 0 && h > 0 && imaging::Resample(img, w, h)) IkDisp1->SetImage(std::move(img));
    });
    PixWidth = keepW;
    PixHeight = keepH;
    LowRes = false;
  }
  PasteCropped();
}

void frmPictureProcessor::PasteCropped() {
  vb::Trap t("frmPictureProcessor:Crop2Fit");
  const float ts = album::Plan().ThumbScale;
  if (ts == 0) return;
  t(5, [&] {
    const overview::PageModel& m = overview::Model();
    const vb::Frame& F = m.frmPicPage(BoxIndex);
    const vb::Image& P = m.picPage(BoxIndex);
    PasteArea(BoxIndex, F.Left() + P.Left(), F.Top() + P.Top(), P.Width() - 2 * P.Left(),
              P.Height() - 2 * P.Top());
  });
}

void frmPictureProcessor::DeferFits(std::function<void(DeferredFit)> to) {
  defer_ = std::move(to);
  // The workers and their buffers live as long as the run.
  if (!defer_)
    pool_.reset();
  else if (!pool_)
    pool_ = std::make_unique<imaging::FitPool>();
}

void frmPictureProcessor::DropQueuedFits() {
  if (pool_) pool_->Discard();
}

bool frmPictureProcessor::FinishDeferred(DeferredFit& fit) {
  QByteArray copy = fit.copy.get();
  if (copy.isEmpty()) return false;
  BoxIndex = fit.box;
  FixedTarget = false;
  SourceFile = fit.source;
  LocalDPI = fit.dpi;
  fittedJpeg_ = std::move(copy);
  fit.finish();
  fittedJpeg_.clear();
  return true;
}

QString frmPictureProcessor::LowResMessage(int NW, int NH) const {
  const QString have = QString::number(PixWidth) + "x" + QString::number(PixHeight);
  return TooFewPixelsText(QStringLiteral("frmPictureProcessor"), QStringLiteral("Fit"),
                          QString::number(LocalDPI), FormatCm(BoxWidthCm), FormatCm(BoxHeightCm),
                          QString::number(NW + 1), QString::number(NH + 1), have, QStringLiteral(" "));
}

void frmPictureProcessor::PastePicture(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  vb::Trap t("frmPictureProcessor:PastePicture");
  const QString folder = album::AlbumFolder();
  const int i = BoxIndex;
  vb::XmlNode e;
  t(8, [&] {
    e = album::SlotElement(FixedTarget ? "FIXED_PICTURE" : "PICTURE", i,
                           FixedTarget ? album::kFixedPictureSlots : album::PicSlots());
  });
  // The box's unchanged copy stays its copy, with the source it names.
  const bool keep = std::exchange(keepCopy_, false);
  const int quality = settings::Run().JPEGQuality;
  const QByteArray encoded = std::exchange(fittedJpeg_, QByteArray());
  // The copy under the first free name, in the folder the album holds. The folder is
  // listed once a command: a batch fill keeps its numbers from box to box. A name found
  // taken at the write is passed over, so the copy fails only when no number is left. It
  // reaches the disk before the next album file, which may name it, is written: the user
  // does not wait for the disk at each picture.
  int number = 0;
  bool stored = keep;
  const vb::HeldFolder* held = keep ? nullptr : album::AlbumFolderToWrite();
  std::optional<CopyNumbers> own;
  CopyNumbers* numbers = nullptr;
  if (held) {
    if (keepNumbers_ && !(numbers_ && numbers_->Of(*held))) numbers_.emplace(*held);
    numbers = keepNumbers_ ? &*numbers_ : &own.emplace(*held);
  }
  while (numbers && (number = numbers->Next()) != 0) {
    const vb::NewFile written = vb::WriteNewFile(*held, CopyName(number), [&](const vb::FileWriter& write) {
      return encoded.isEmpty() ? IkDisp1->EncodeJpeg(quality, write)
                               : imaging::IsJpeg(encoded) && write(encoded.constData(), encoded.size());
    });
    if (written == vb::NewFile::kFailed) break;
    numbers->Take(number);
    stored = written == vb::NewFile::kWritten;
    if (stored) {
      album::SyncBeforeAlbumFile(CopyName(number));
      break;
    }
  }
  // Nowhere to write (the album's path leads to no folder of its own): the box names the
  // copy's file, the first free name of the folder the album holds.
  if (!keep && !held)
    if (const vb::HeldFolder* own = album::Album().Folder.Held()) number = CopyNumbers(*own).Next();
  const PastePlan plan = PlanPaste({.fixed = FixedTarget,
                                    .keep = keep,
                                    .ownFile = keep ? targetNode_.attr("FILE") : QString(),
                                    .ownSource = keep ? targetNode_.attr("SOURCE") : QString(),
                                    .copyNumber = number,
                                    .source = SourceFile,
                                    .dpi = LocalDPI,
                                    .quality = quality,
                                    .left = Left,
                                    .top = Top,
                                    .width = Width,
                                    .height = Height,
                                    .rotation = e ? e.attr("ROTATION") : QString()});
  const QString path = folder + plan.file;
  // A copy that could not be stored is recorded nowhere: the box stays as it was.
  if (plan.file.isEmpty() || !stored) {
    ShowFailure(Failure::SaveJPEG, {path});
    return;
  }
  SourceFile = plan.source;
  fileName_ = path;
  overview::PageModel& m = overview::Model();
  QImage shown;
  auto write = [&e](const Attributes& attributes) {
    if (!e) return;
    for (const auto& [name, value] : attributes) e.setAttr(name, value);
  };
  if (!FixedTarget) {
    t(4, [&] { album::Plan().PicFiles.Set(size_t(i), plan.picFiles); });
    t(5, [&] { shown = ShowCopy(m.picPage(i), path); });
    t(6, [&] {
      if (m.shpPicPage(i).Tag() == QLatin1String("0.0")) m.shpPicPage(i).Visible(false);
    });
    // A batch fill refreshes the marks once, at its end.
    t(7, [&] {
      if (!Batch().BatchRunning) CallUp(Up().RefreshThumbs);
    });
    t(9, [&] { write(plan.attributes); });
    t(11, [&] {
      if (!e || !plan.turnedBox) return;
      if (plan.badAngle) vb::Raise(vb::ErrOverflow);
      RedrawTurnedBox(i, plan.angle);
      write(plan.turned);
      album::SetTranslations(e);
    });
  } else {
    t(12, [&] { shown = ShowCopy(m.fpicPage(i), path); });
    t(13, [&] { m.fpicPage(i).BorderStyle(0); });
    t(15, [&] { write(plan.attributes); });
  }
  // The album's next open takes the miniature from the folder's cache.
  vb::Trap::Quiet([&] {
    if (!e || shown.isNull()) return;
    const QSize px = overview::ElementMiniatureSize(e, album::Plan().ThumbScale);
    overview::StoreMiniature(path, px, overview::MiniatureOf(shown, px));
    if (!Batch().BatchRunning) overview::WriteMiniatureCache();
  });
  album::DOMChanged();
}

void frmPictureProcessor::KeepCopyNumbers(bool keep) {
  keepNumbers_ = keep;
  numbers_.reset();
}

void frmPictureProcessor::SetDeferredCopyObserver(std::function<void(const QString& path)> observer) {
  CopyObserver() = std::move(observer);
}

}  // namespace picture
