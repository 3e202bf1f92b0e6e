#pragma once
// JPEG decode and encode through TurboJPEG, and the loading of any picture file with
// an optional reduced size. Every result is shown upright by its EXIF orientation.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

namespace imaging {

// Why a picture file gave no picture.
enum class PictureFault {
  None,
  Unreadable,  // missing, not a picture, or its data ends early or is damaged
  TooLarge,    // its header states more pixels than the program holds or its file can carry
};

// The most pixels a picture may have (about 1 GB as 32-bit pixels).
constexpr qint64 kMaxPicturePixels = 250'000'000;

// The stated size of a picture file of another kind than JPEG against the limit and
// against what a file of `fileBytes` can carry; judged before any decode.
PictureFault JudgePictureSize(QSize stated, qint64 fileBytes);

// The stated size of a JPEG picture against the limit and against what its coded data
// can carry at the most; judged before any decode.
PictureFault JudgeJpegSize(QSize stated, const QByteArray& data);

// The size a picture file's header states (as stored, not turned); invalid when
// the header cannot be read.
QSize StatedPictureSize(const QString& path);

// True when the data starts as a JPEG file does.
bool IsJpeg(const QByteArray& data);

// The size of the picture JPEG data holds as it is shown (upright), read from its
// header alone; invalid when the data has no readable JPEG header.
QSize JpegSize(const QByteArray& data);

// Decodes JPEG data. With a valid `fitBox`, decodes at the smallest DCT scale (1/8,
// 1/4, ...) whose result still covers the picture fitted into that box, so the caller
// only scales down from there. Null image on failure: a header refused by
// JudgeJpegSize, or data that ends early or is damaged (the decoder's warnings
// count as failures, but for stray bytes after the last scan).
QImage DecodeJpeg(const QByteArray& data, QSize fitBox = QSize());

// Decodes JPEG data at the smallest DCT scale whose upright result is at least `need`
// in both directions (the full size when the picture is smaller). Null on failure.
QImage DecodeJpegCovering(const QByteArray& data, QSize need);

// Encodes a picture as JPEG at quality 1..100, its colour at half resolution unless
// `fullChroma`. Empty on failure.
QByteArray EncodeJpeg(const QImage& image, int quality, bool fullChroma = false);

// Gives the rows top .. top + count - 1 of a picture being encoded, as a picture of
// that many rows and the picture's width (any format; transparent parts go on white).
using JpegBand = std::function<QImage(int top, int count)>;
// Takes the encoded data piece by piece; false when it could not take a piece.
using JpegSink = std::function<bool(const char* data, qint64 size)>;
// Encodes a picture of `size` at quality 1..100 asking `band` for its rows, `bandRows` at
// a time, in order, and handing the data to `sink` as it is made: only one band is held.
// The same bytes as EncodeJpeg of the whole picture. False on failure (a band of the
// wrong size, or the sink refusing data).
bool EncodeJpegBands(QSize size, int quality, int bandRows, const JpegBand& band, const JpegSink& sink,
                     bool fullChroma = false);
// The same, the data collected; empty on failure.
QByteArray EncodeJpegBands(QSize size, int quality, int bandRows, const JpegBand& band,
                           bool fullChroma = false);
// The same, the data written as the file `path` while it is made (replaced only when the
// whole new file was written). Returns success.
bool SaveJpegBands(QSize size, int quality, int bandRows, const JpegBand& band, const QString& path);

// Writes a JPEG file at the quality; the file is replaced only when the whole new
// file was written. Returns success.
bool SaveJpeg(const QImage& image, const QString& path, int quality);

// Loads a picture file of any supported kind, upright. With a valid `fitBox` the
// result may be reduced, but still covers the picture fitted into the box. Null on
// failure (a file missing, refused by its stated size, or whose data ends early or is
// damaged, in every format), with `fault` (when given) telling why, and
// `smallestScale` (when given) whether a JPEG file was decoded at the smallest DCT
// scale the decoder offers (1/8).
QImage LoadPicture(const QString& path, QSize fitBox = QSize(), PictureFault* fault = nullptr,
                   bool* smallestScale = nullptr);

// Whether LoadPicture decodes the file for `fitBox` at the smallest DCT scale, told by
// the file's header alone (in its first MB): false for a file that is no JPEG, or one
// that TurboJPEG does not decode itself.
bool DecodesAtSmallestScale(const QString& path, QSize fitBox);

// The picture stretched smoothly to exactly `px`; itself when null or already that size.
QImage StretchedTo(const QImage& picture, QSize px);

// How many picture files LoadPicture has read so far (in every thread): lets a caller
// see whether a step decoded files or took what it had kept.
long long PictureFileDecodes();

// The size of the picture a file holds as it is shown (upright), from its header;
// invalid when the file is no readable picture.
QSize PictureFileSize(const QString& path);

// A thumbnail: the picture fitted into a box of `box` by `box` pixels (never enlarged),
// upright, opaque (transparent parts on white). Null when the file cannot be read.
QImage MakeThumbnail(const QString& path, int box);

}  // namespace imaging
