#pragma once
// Fitting a JPEG picture to an exact size in one pass: decoding, area-averaging
// reduction and encoding run side by side, row by row, so that the time is about that
// of the decode alone and only a band of the full-size picture is held at a time.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace imaging {

// Reduces the JPEG data to exactly `size` pixels and, with `jpeg` given, encodes the
// result at `quality` as it goes. Only for pictures stored upright (no EXIF turn) that
// are at least `size` in both directions; false otherwise or on any failure, with
// `out` and `jpeg` untouched.
bool FitJpegStreamed(const QByteArray& data, QSize size, QImage& out, QByteArray* jpeg = nullptr,
                     int quality = 90);

}  // namespace imaging
