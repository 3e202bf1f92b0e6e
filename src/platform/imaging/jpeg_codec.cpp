#include "platform/imaging/jpeg_codec.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/fs_util.h"
#include "platform/imaging/exif_orientation.h"
#include "platform/imaging/jpeg_fit.h"
#include "platform/imaging/libjpeg_errors.h"
#include "platform/imaging/picture_data.h"

namespace imaging {

namespace {

// One decompressor per thread; TurboJPEG handles are not shared.
struct Handles {
  tjhandle dec = nullptr;
  ~Handles() {
    if (dec) tjDestroy(dec);
  }
};
Handles& ThreadHandles() {
  thread_local Handles h;
  return h;
}
tjhandle Decompressor() {
  auto& h = ThreadHandles();
  if (!h.dec) h.dec = tjInitDecompress();
  return h.dec;
}
// A failed call can leave the handle unusable (libjpeg's state is not reset when it
// gives up on a damaged file, so the next file fails too): drop it so that the next
// call starts with a fresh one.
void DropDecompressor() {
  auto& h = ThreadHandles();
  if (h.dec) tjDestroy(h.dec);
  h.dec = nullptr;
}

// The size of a w x h picture fitted into the box (never enlarged).
QSize Fitted(QSize picture, QSize box) {
  if (!box.isValid() || (picture.width() <= box.width() && picture.height() <= box.height())) return picture;
  return picture.scaled(box, Qt::KeepAspectRatio);
}

QImage OpaqueOnWhite(const QImage& img) {
  if (!img.hasAlphaChannel()) return img;
  QImage out(img.size(), QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter p(&out);
  p.drawImage(0, 0, img);
  return out;
}

// The stored width and height from JPEG data's header; invalid when unreadable.
QSize JpegHeaderSize(const QByteArray& data) {
  tjhandle tj = Decompressor();
  if (!tj || data.isEmpty()) return {};
  int w = 0, h = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(tj, reinterpret_cast<const unsigned char*>(data.constData()),
                          static_cast<unsigned long>(data.size()), &w, &h, &subsamp, &colorspace) != 0) {
    DropDecompressor();
    return {};
  }
  if (w <= 0 || h <= 0) return {};
  return {w, h};
}

// The size a picture reader states for its file, as stored: the one reading of a
// header of another kind than JPEG on every road. Qt's BMP reader gives a top-down
// bitmap's height as its header stores it, negative; the picture is that many rows.
QSize ReaderSize(QImageReader& reader) {
  QSize size = reader.size();
  if (size.height() < 0 && size.height() > std::numeric_limits<int>::min() && reader.format() == "bmp")
    size.setHeight(-size.height());
  return size;
}

}  // namespace

namespace {

PictureFault JudgeAgainst(QSize stated, qint64 dataBytes, qint64 pixelsPerByte) {
  if (stated.width() <= 0 || stated.height() <= 0) return PictureFault::Unreadable;
  const qint64 pixels = qint64(stated.width()) * stated.height();
  if (pixels > kMaxPicturePixels ||
      (pixelsPerByte > 0 && pixels > pixelsPerByte * std::max<qint64>(dataBytes, 1)))
    return PictureFault::TooLarge;
  return PictureFault::None;
}

}  // namespace

PictureFault JudgePictureSize(QSize stated, qint64 fileBytes) {
  // Compression of the other formats stops near 8000 pixels a byte (a one-bit PNG of
  // one colour): twice that leaves room to spare.
  return JudgeAgainst(stated, fileBytes, 16384);
}

PictureFault JudgeJpegSize(QSize stated, const QByteArray& data) {
  // Huffman coding spends at least one bit on each 8 x 8 block of the component with
  // the finest sampling (a DC code; in a progressive file the first DC scan): 512 pixels
  // a byte of coded data at the most. Arithmetic coding has no such least.
  const qint64 coded = JpegCodedBytes(data);
  return JudgeAgainst(stated, coded, coded < 0 ? 0 : 512);
}

QSize StatedPictureSize(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  if (IsJpeg(f.peek(4))) return JpegHeaderSize(f.readAll());
  QImageReader reader(&f);
  return ReaderSize(reader);
}

bool IsJpeg(const QByteArray& data) {
  return data.size() > 3 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8 && uchar(data[2]) == 0xFF;
}

QSize JpegSize(const QByteArray& data) {
  const QSize stored = JpegHeaderSize(data);
  if (!stored.isValid()) return {};
  return SwapsSides(ExifOrientation(data)) ? stored.transposed() : stored;
}

namespace {

// The need of a decode whose result covers the picture fitted into the box (the whole
// picture without a box).
auto FittedInto(QSize fitBox) {
  return [fitBox](QSize stored, int orientation) {
    if (!fitBox.isValid()) return stored;
    return Fitted(stored, SwapsSides(orientation) ? fitBox.transposed() : fitBox);
  };
}

// The size TurboJPEG decodes a picture stored at `stored` to for `want`: the smallest of
// its scales whose result still covers `want` (the stored size when none is smaller);
// `smallest` tells whether that is the smallest scale it offers.
QSize DctScaled(QSize stored, QSize want, bool* smallest) {
  const int w = stored.width(), h = stored.height();
  int scaledW = w, scaledH = h;
  int nFactors = 0;
  int64_t least = int64_t(w) * h;  // the pixels of the smallest scale offered
  if (tjscalingfactor* f = tjGetScalingFactors(&nFactors)) {
    for (int i = 0; i < nFactors; ++i) {
      const int sw = TJSCALED(w, f[i]), sh = TJSCALED(h, f[i]);
      least = std::min(least, sw * int64_t(sh));
      if (sw >= want.width() && sh >= want.height() && sw * int64_t(sh) < scaledW * int64_t(scaledH)) {
        scaledW = sw;
        scaledH = sh;
      }
    }
  }
  *smallest = scaledW * int64_t(scaledH) == least;
  return {scaledW, scaledH};
}

// Decodes at the smallest DCT scale whose result is at least `need(stored size,
// orientation)` in the stored orientation. What TurboJPEG refuses outright (four-colour
// pictures, unusual sampling) goes through libjpeg itself. On failure `fault` tells why;
// `smallest` (when given) tells whether TurboJPEG decoded at its smallest scale.
template <class Need>
QImage DecodeScaled(const QByteArray& data, Need need, PictureFault* fault, bool* smallest = nullptr) {
  if (smallest) *smallest = false;
  auto fail = [&](PictureFault why) {
    if (fault) *fault = why;
    return QImage();
  };
  tjhandle tj = Decompressor();
  if (!tj || data.isEmpty()) return fail(PictureFault::Unreadable);
  auto* src = reinterpret_cast<const unsigned char*>(data.constData());
  const int orientation = ExifOrientation(data);
  auto otherway = [&] {
    PictureFault why = PictureFault::None;
    const QImage img = DecodeJpegLibjpeg(
        data, [&](QSize stored) { return need(stored, orientation); }, why);
    return img.isNull() ? fail(why) : ApplyOrientation(img, orientation);
  };
  int w = 0, h = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(tj, src, static_cast<unsigned long>(data.size()), &w, &h, &subsamp, &colorspace) !=
      0) {
    DropDecompressor();
    return otherway();
  }
  // Refused before any pixel is allocated or decoded.
  const PictureFault judged = JudgeJpegSize(QSize(w, h), data);
  if (judged != PictureFault::None) return fail(judged);
  if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK) return otherway();
  bool atSmallest = false;
  const QSize scaled = DctScaled(QSize(w, h), need(QSize(w, h), orientation), &atSmallest);
  const int scaledW = scaled.width(), scaledH = scaled.height();
  const bool grey = colorspace == TJCS_GRAY;
  QImage img(scaledW, scaledH, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
  if (img.isNull()) return fail(PictureFault::TooLarge);
  const int pf = grey ? TJPF_GRAY : TJPF_BGRX;
  if (tjDecompress2(tj, src, static_cast<unsigned long>(data.size()), img.bits(), scaledW,
                    static_cast<int>(img.bytesPerLine()), scaledH, pf,
                    scaledW < w ? TJFLAG_FASTDCT : 0) != 0) {
    // A warning means data that ends early or is damaged, and the missing part came
    // out grey. Stray bytes before the end marker may be padding or a scan that lost
    // its sync: libjpeg's own decode, which sees those bytes, tells.
    const bool warning = tjGetErrorCode(tj) == TJERR_WARNING;
    const bool stray =
        warning && QByteArray(tjGetErrorStr2(tj)).contains("extraneous bytes before marker 0xd9");
    DropDecompressor();
    return stray ? otherway() : fail(PictureFault::Unreadable);
  }
  if (smallest) *smallest = atSmallest;
  return ApplyOrientation(img, orientation);
}

}  // namespace

QImage DecodeJpeg(const QByteArray& data, QSize fitBox) {
  return DecodeScaled(data, FittedInto(fitBox), nullptr);
}

QImage DecodeJpegCovering(const QByteArray& data, QSize need) {
  return DecodeScaled(
      data,
      [&](QSize stored, int orientation) {
        if (!need.isValid()) return stored;
        return SwapsSides(orientation) ? need.transposed() : need;
      },
      nullptr);
}

namespace {

// A libjpeg destination handing its data to a sink a buffer at a time.
struct SinkDest {
  jpeg_destination_mgr mgr;
  const JpegSink* sink;
  std::vector<JOCTET> buffer;
};
void DestInit(j_compress_ptr enc) {
  auto* d = reinterpret_cast<SinkDest*>(enc->dest);
  d->mgr.next_output_byte = d->buffer.data();
  d->mgr.free_in_buffer = d->buffer.size();
}
boolean DestFlush(j_compress_ptr enc) {
  // Called when the buffer is full: all of it holds data.
  auto* d = reinterpret_cast<SinkDest*>(enc->dest);
  if (!(*d->sink)(reinterpret_cast<const char*>(d->buffer.data()), qint64(d->buffer.size())))
    ERREXIT(enc, JERR_FILE_WRITE);
  DestInit(enc);
  return TRUE;
}
void DestTerm(j_compress_ptr enc) {
  auto* d = reinterpret_cast<SinkDest*>(enc->dest);
  const size_t used = d->buffer.size() - d->mgr.free_in_buffer;
  if (used > 0 && !(*d->sink)(reinterpret_cast<const char*>(d->buffer.data()), qint64(used)))
    ERREXIT(enc, JERR_FILE_WRITE);
}

// The steps of an encode through libjpeg, each under a jump point of its own and holding
// nothing that needs destroying when libjpeg jumps back. The settings are TurboJPEG's
// for BGRX pixels, 4:2:0 and no flags, so that the bytes are those TurboJPEG writes.
bool StartEncode(jpeg_compress_struct& enc, ErrorJump& err, SinkDest& dest, QSize size, int quality,
                 bool fullChroma) {
  if (setjmp(err.jump)) return false;
  jpeg_create_compress(&enc);
  dest.mgr.init_destination = DestInit;
  dest.mgr.empty_output_buffer = DestFlush;
  dest.mgr.term_destination = DestTerm;
  enc.dest = &dest.mgr;
  enc.image_width = JDIMENSION(size.width());
  enc.image_height = JDIMENSION(size.height());
  enc.in_color_space = JCS_EXT_BGRX;
  enc.input_components = 4;
  jpeg_set_defaults(&enc);
  jpeg_set_quality(&enc, quality, TRUE);
  enc.dct_method = quality >= 96 ? JDCT_ISLOW : JDCT_FASTEST;
  jpeg_set_colorspace(&enc, JCS_YCbCr);
  enc.comp_info[0].h_samp_factor = enc.comp_info[0].v_samp_factor = fullChroma ? 1 : 2;
  for (int c = 1; c < 3; ++c) enc.comp_info[c].h_samp_factor = enc.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&enc, TRUE);
  return true;
}
bool WriteRows(jpeg_compress_struct& enc, ErrorJump& err, JSAMPROW* rows, int count) {
  if (setjmp(err.jump)) return false;
  // The destination never suspends: every row is taken.
  return jpeg_write_scanlines(&enc, rows, JDIMENSION(count)) == JDIMENSION(count);
}
bool FinishEncode(jpeg_compress_struct& enc, ErrorJump& err) {
  if (setjmp(err.jump)) return false;
  jpeg_finish_compress(&enc);
  return true;
}

}  // namespace

bool EncodeJpegBands(QSize size, int quality, int bandRows, const JpegBand& band, const JpegSink& sink,
                     bool fullChroma) {
  if (size.isEmpty() || bandRows <= 0) return false;
  jpeg_compress_struct enc{};
  ErrorJump err{};
  enc.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  err.mgr.emit_message = Quiet;
  SinkDest dest{{}, &sink, std::vector<JOCTET>(64 * 1024)};
  bool ok = StartEncode(enc, err, dest, size, std::clamp(quality, 1, 100), fullChroma);
  std::vector<JSAMPROW> rows;
  for (int top = 0; ok && top < size.height(); top += bandRows) {
    const int count = std::min(bandRows, size.height() - top);
    QImage b;
    try {
      b = band(top, count);
    } catch (...) {  // the encoder is destroyed below whatever happens
    }
    ok = b.size() == QSize(size.width(), count);
    if (!ok) break;
    b = OpaqueOnWhite(b).convertToFormat(QImage::Format_RGB32);
    rows.resize(size_t(count));
    for (int y = 0; y < count; ++y) rows[size_t(y)] = const_cast<JSAMPROW>(b.constScanLine(y));
    ok = WriteRows(enc, err, rows.data(), count);
  }
  ok = ok && FinishEncode(enc, err);
  jpeg_destroy_compress(&enc);
  return ok;
}

QByteArray EncodeJpegBands(QSize size, int quality, int bandRows, const JpegBand& band, bool fullChroma) {
  QByteArray out;
  const bool ok = EncodeJpegBands(
      size, quality, bandRows, band,
      [&out](const char* data, qint64 n) {
        try {
          out.append(data, qsizetype(n));
        } catch (...) {  // no exception may pass through libjpeg
          return false;
        }
        return true;
      },
      fullChroma);
  return ok ? out : QByteArray();
}

bool SaveJpegBands(QSize size, int quality, int bandRows, const JpegBand& band, const QString& path) {
  return vb::WriteFileAtomicFrom(path, [&](const vb::FileWriter& write) {
    return EncodeJpegBands(size, quality, bandRows, band, write);
  });
}

QByteArray EncodeJpeg(const QImage& image, int quality, bool fullChroma) {
  if (image.isNull()) return {};
  return EncodeJpegBands(
      image.size(), quality, image.height(), [&](int, int) { return image; }, fullChroma);
}

bool SaveJpeg(const QImage& image, const QString& path, int quality) {
  const JpegBand whole = [&](int, int) { return image; };
  return !image.isNull() && SaveJpegBands(image.size(), quality, image.height(), whole, path);
}

namespace {
std::atomic<long long> g_fileDecodes{0};
}  // namespace

long long PictureFileDecodes() {
  return g_fileDecodes.load();
}

QImage StretchedTo(const QImage& picture, QSize px) {
  return picture.isNull() || picture.size() == px
             ? picture
             : picture.scaled(px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool DecodesAtSmallestScale(const QString& path, QSize fitBox) {
  // The header and what precedes it (the picture's tags) lie in the first bytes.
  constexpr qint64 kHead = 1 << 20;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly) || !IsJpeg(f.peek(4))) return false;
  const QByteArray head = f.read(kHead);
  tjhandle tj = Decompressor();
  if (!tj) return false;
  int w = 0, h = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(tj, reinterpret_cast<const unsigned char*>(head.constData()),
                          static_cast<unsigned long>(head.size()), &w, &h, &subsamp, &colorspace) != 0) {
    DropDecompressor();
    return false;
  }
  // Four-colour pictures go through libjpeg itself, at no scale of TurboJPEG's.
  if (w <= 0 || h <= 0 || colorspace == TJCS_CMYK || colorspace == TJCS_YCCK) return false;
  bool smallest = false;
  DctScaled(QSize(w, h), FittedInto(fitBox)(QSize(w, h), ExifOrientation(head)), &smallest);
  return smallest;
}

QImage LoadPicture(const QString& path, QSize fitBox, PictureFault* fault, bool* smallestScale) {
  PictureFault why = PictureFault::None;
  if (smallestScale) *smallestScale = false;
  const QImage img = [&]() -> QImage {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      why = PictureFault::Unreadable;
      return {};
    }
    ++g_fileDecodes;
    if (IsJpeg(f.peek(4))) return DecodeScaled(f.readAll(), FittedInto(fitBox), &why, smallestScale);
    // The GIF and BMP readers pad a file that ends early; others fail themselves.
    if (CutShort(f)) {
      why = PictureFault::Unreadable;
      return {};
    }
    QImageReader reader(&f);
    reader.setAutoTransform(true);
    QSize size = ReaderSize(reader);
    if (size.isValid()) {
      why = JudgePictureSize(size, f.size());
      if (why != PictureFault::None) return {};
    }
    if (fitBox.isValid()) {
      if (size.isValid() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        size.transpose();
      const QSize fitted = Fitted(size, fitBox);
      if (size.isValid() && fitted != size && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        // The reader scales before it turns the picture.
        reader.setScaledSize(reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)
                                 ? fitted.transposed()
                                 : fitted);
      }
    }
    QImage read = reader.read();
    if (read.isNull()) why = PictureFault::Unreadable;
    return read;
  }();
  if (fault) *fault = img.isNull() ? why : PictureFault::None;
  return img;
}

QSize PictureFileSize(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  if (IsJpeg(f.peek(4))) {
    // The header and the Exif block lie at the start; the whole file only when they
    // reach further.
    constexpr qint64 kHead = 256 * 1024;
    QSize size = JpegSize(f.read(kHead));
    if (!size.isValid() && f.size() > kHead && f.seek(0)) size = JpegSize(f.readAll());
    if (size.isValid()) return size;
    f.seek(0);
  }
  QImageReader reader(&f);
  reader.setAutoTransform(true);
  QSize size = ReaderSize(reader);
  if (size.isValid() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
    size.transpose();
  return size;
}

QImage MakeThumbnail(const QString& path, int box) {
  const QSize boxSize(box, box);
  QImage img = LoadPicture(path, boxSize);
  if (img.isNull()) return {};
  if (img.width() > box || img.height() > box)
    img = img.scaled(boxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return OpaqueOnWhite(img);
}

}  // namespace imaging
