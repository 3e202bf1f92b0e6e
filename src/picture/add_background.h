#pragma once
// New background pictures of the product: a picture made in the editor's background
// mode, stored in the product's library under the next free numbered name.

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

namespace picture {

// "0" & n & ".jpg": 01.jpg ... 09.jpg, 010.jpg, 011.jpg.
QString BackgroundName(int n);

// The first n from 1 whose BackgroundName is not taken; 0 when all up to 32767 are.
int FreeBackgroundNumber(const std::function<bool(const QString& name)>& taken);

// The pixels of a print size at a resolution: Int(dpi x cm / 2.54), dpi times cm in
// single precision (300 dpi on 30.1 x 21.4 cm: 3555 x 2527).
QSize PrintPixels(int dpi, float widthCm, float heightCm);

// Scales `picture` to exactly the product's page at the print resolution and stores
// it as JPEG at the quality setting, as the next numbered background: a number free
// in both the backgrounds and the versos folder, the file in the folder of `page`
// (GetBGPath). Writes nothing into the album. Returns the file written, "" when
// nothing was saved: no free number (reported as a run-time error of
// "frmPictureProcessor:AddBackground"), or a write that failed (the box "Error saving
// JPEG file '...'."; no file is left behind).
QString AddBackground(const QImage& picture, int page);

}  // namespace picture
