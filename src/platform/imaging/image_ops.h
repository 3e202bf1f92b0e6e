#pragma once
// The picture operations of the editor and the fitting: each works on a picture in
// memory and answers true when it was done. A refused or cancelled operation leaves the
// picture exactly as it was. Long operations report progress in percent and stop when
// the caller's cancel flag is set.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <functional>

#include "platform/imaging/jpeg_codec.h"

namespace imaging {

struct OpControl {
  std::function<void(int percent)> progress;  // may be empty
  const bool* cancel = nullptr;               // set true: the operation stops and answers false
};

// Loads a picture file upright at full size. False (and `out` untouched) when it
// cannot be read, with `fault` (when given) telling why.
bool LoadImageFile(const QString& path, QImage& out, PictureFault* fault = nullptr);
// The picture of a file reduced to exactly `size` pixels: a JPEG is decoded straight
// from its DCT at the smallest scale not below `size`, then reduced with area
// averaging. Never enlarges in the decode; a size above the picture is resampled up.
// With `jpeg` given, it receives the result encoded at `quality` when the reduction
// could encode it on the way (a JPEG at least `size` upright); else it is left empty.
bool LoadImageFileAt(const QString& path, QSize size, QImage& out, const OpControl& ctl = {},
                     QByteArray* jpeg = nullptr, int quality = 90);
// Writes JPEG data as a file, replacing it only when the whole file was written.
bool SaveJpegData(const QByteArray& jpeg, const QString& path);
// Writes the picture as JPEG data at quality 1..100, whatever the file's extension.
// The file is replaced only when the whole new file was written.
bool SaveAsJpeg(const QImage& img, const QString& path, int quality);

// Quarter turn clockwise (true) or anticlockwise (false).
bool TurnQuarter(QImage& img, bool clockwise, const OpControl& ctl = {});
// Left-right (true) or top-bottom (false) mirror.
bool Mirror(QImage& img, bool leftRight, const OpControl& ctl = {});
// Resamples to exactly w x h pixels (area averaging when reducing).
bool Resample(QImage& img, int w, int h, const OpControl& ctl = {});
// Cuts to the rectangle (left, top, right, bottom in pixels); refused when the
// rectangle is empty or leaves the picture.
bool Crop(QImage& img, const QRect& area, const OpControl& ctl = {});
// Adds dr, dg, db to every pixel's channels, each result held in 0..255.
bool ColourShift(QImage& img, int dr, int dg, int db, const OpControl& ctl = {});
// A tone curve through five points (input levels ascending). Output levels may lie
// outside 0..255; every pixel's result is held in 0..255.
bool ToneCurve(QImage& img, const std::array<int, 5>& in, const std::array<int, 5>& out,
               const OpControl& ctl = {});
bool Greyscale(QImage& img, const OpControl& ctl = {});
// Removes red eyes inside the area (clipped to the picture); refused for an empty area.
bool RedEye(QImage& img, const QRect& area, const OpControl& ctl = {});
// Grey tones shifted by +40 red, -20 green and -80 blue.
bool Sepia(QImage& img, const OpControl& ctl = {});

// The tone curve's level for input x (0..255), not yet held in 0..255.
int CurveLevel(const std::array<int, 5>& in, const std::array<int, 5>& out, int x);

// One level table per colour channel: a pixel's red becomes r[red], its green g[green],
// its blue b[blue]; alpha is kept.
struct ChannelTables {
  std::array<uchar, 256> r{}, g{}, b{};
};
// ColourShift and ToneCurve as tables.
ChannelTables ShiftTables(int dr, int dg, int db);
ChannelTables CurveTables(const std::array<int, 5>& in, const std::array<int, 5>& out);
// The tables of `first` followed by `second`.
ChannelTables Then(const ChannelTables& first, const ChannelTables& second);
// `out` becomes `src` with the tables applied, in 32-bit RGB as the operations above
// give, in one pass with its rows spread over `threads` threads. `out`'s pixels are
// written in place when it already has the size and format and is not shared. False
// (and `out` untouched) for a null picture.
bool ApplyTables(const QImage& src, const ChannelTables& t, QImage& out, int threads = 1);
// `src` with the tables applied, saved as a JPEG file at quality 1..100, adjusted and
// encoded a band of rows at a time and written as it is made, never held whole: the
// bytes of ApplyTables followed by SaveJpeg. Returns success.
bool SaveAdjustedJpeg(const QImage& src, const ChannelTables& t, int quality, const QString& path);
// The same bytes handed to `sink` as they are made.
bool EncodeAdjustedJpeg(const QImage& src, const ChannelTables& t, int quality, const JpegSink& sink);
// The threads worth using for a picture of `pixels`: all cores for a large one, one
// for a small one.
int ThreadsFor(qint64 pixels);

}  // namespace imaging
