#pragma once
// Drawing helpers shared by the picture makers: the house colours, file writers
// and a small painted landscape that stands in for a photograph.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace datagen {

// House colours: one accent, one dark ink, a warm second accent.
inline const QColor kInk{0x33, 0x41, 0x4d};
inline const QColor kAccent{0x1e, 0x7f, 0xd0};
inline const QColor kWarm{0xe8, 0x8a, 0x2c};
inline const QColor kGood{0x2e, 0x9d, 0x4f};
inline const QColor kBad{0xd2, 0x3c, 0x3c};
inline const QColor kPaper{0xfb, 0xf8, 0xf1};

// Writers; each makes the folder and fails loudly (returns false) on error.
bool SaveJpeg(const QImage& img, const QString& path, int quality);
bool SavePng(const QImage& img, const QString& path);
bool SaveBmp(const QImage& img, const QString& path);
bool SaveIco(const QImage& img, const QString& path);

// A transparent ARGB canvas of size x size.
QImage Canvas(int w, int h, QColor fill = Qt::transparent);

// A painted photograph: sky, sun, hills and a lake, varied by seed.
void DrawScene(QPainter& p, const QRectF& r, int seed);

// A font of the house face at a pixel size.
QFont HouseFont(double pixelSize, bool bold = false);

}  // namespace datagen
