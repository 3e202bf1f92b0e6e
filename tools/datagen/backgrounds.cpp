/*
 * Paints the bundled pictures and writes them as JPEG files. For each product it draws the library
 * backgrounds at the product's print size and, for products with versos, plain backs plus a page
 * per month for the calendar or a back for certain cards; then it draws the wizard's 209-pixel
 * previews. Each picture is drawn by name on a canvas from art.h, and MakeLibraryPictures gathers
 * every writer's result, so one failed file makes it return false while the rest are still
 * written. A listed name that no drawing branch matches, such as White, stays the plain white
 * canvas.
 */
#include "backgrounds.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>

#include "art.h"
#include "products.h"

namespace datagen {

namespace {

// JPEG quality of the library pictures; the previews use 90.
constexpr int kQuality = 72;

// One library background at the product's print size, drawn by name.
QImage Background(const QString& name, int w, int h, double pxPerMm) {
  // A name matching none of the branches leaves this white canvas as it is.
  QImage img = Canvas(w, h, Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  if (name == "Ivory") {
    p.fillRect(img.rect(), QColor(0xfb, 0xf6, 0xe9));
  } else if (name == "Sky") {
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0xc9, 0xe2, 0xf6));
    g.setColorAt(1, QColor(0xfa, 0xfc, 0xff));
    p.fillRect(img.rect(), g);
  } else if (name == "Sunset") {
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(0xfc, 0xe6, 0xcf));
    g.setColorAt(1, QColor(0xf2, 0xd2, 0xdc));
    p.fillRect(img.rect(), g);
  } else if (name == "Dots") {
    p.fillRect(img.rect(), QColor(0xfb, 0xf6, 0xe9));
    p.setBrush(QColor(0xea, 0xdf, 0xc6));
    // Dots 8 mm apart with a 1.1 mm radius; every other row is shifted by half a step, giving a
    // staggered pattern.
    const double step = 8 * pxPerMm, r = 1.1 * pxPerMm;
    int row = 0;
    for (double y = step / 2; y < h; y += step, ++row)
      for (double x = (row % 2 ? step : step / 2); x < w; x += step) p.drawEllipse(QPointF(x, y), r, r);
  } else if (name == "Stripes") {
    p.fillRect(img.rect(), QColor(0xfd, 0xfd, 0xfb));
    p.setBrush(QColor(0xe4, 0xef, 0xe2));
    const double step = 12 * pxPerMm;
    // Stripes 6 mm wide repeat every 12 mm.
    for (double x = 0; x < w; x += step) p.drawRect(QRectF(x, 0, step / 2, h));
  }
  return img;
}

// A perpetual month page (no weekdays; the month's days, 29 for February) for the back
// of an A5 calendar leaf. The pictures serve every language: the month's number is the
// title, with its name in the three interface languages beside it.
QImage MonthVerso(int month, int w, int h, double pxPerMm) {
  static const char* names[] = {"January \u00b7 januari \u00b7 janvier",
                                "February \u00b7 februari \u00b7 f\u00e9vrier",
                                "March \u00b7 maart \u00b7 mars",
                                "April \u00b7 april \u00b7 avril",
                                "May \u00b7 mei \u00b7 mai",
                                "June \u00b7 juni \u00b7 juin",
                                "July \u00b7 juli \u00b7 juillet",
                                "August \u00b7 augustus \u00b7 ao\u00fbt",
                                "September \u00b7 september \u00b7 septembre",
                                "October \u00b7 oktober \u00b7 octobre",
                                "November \u00b7 november \u00b7 novembre",
                                "December \u00b7 december \u00b7 d\u00e9cembre"};
  // February has 29 days so the perpetual page serves leap years.
  static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  static const QColor hues[] = {{0x3f, 0x6f, 0xb5}, {0x55, 0x7f, 0xc4}, {0x3f, 0x9a, 0x6e},
                                {0x5a, 0xa8, 0x4f}, {0x8c, 0xb0, 0x3a}, {0xd9, 0xa4, 0x1c},
                                {0xe0, 0x83, 0x1e}, {0xd8, 0x63, 0x2b}, {0xb8, 0x5a, 0x2e},
                                {0xa0, 0x4a, 0x3c}, {0x6f, 0x5a, 0x8e}, {0x2f, 0x5f, 0x8f}};
  // The month must be 1 to 12; it indexes the tables from zero.
  const QColor hue = hues[month - 1];
  QImage img = Canvas(w, h, kPaper);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const double mm = pxPerMm;
  // The holes lie along the top edge of a back; keep 14 mm clear there.
  const QRectF band(0, 14 * mm, 10 * mm, h - 24 * mm);
  p.fillRect(band, hue);
  p.setPen(hue);
  p.setFont(HouseFont(16 * mm, true));
  const QRectF title(16 * mm, 14 * mm, w - 32 * mm, 20 * mm);
  QRectF number;
  // The month as two digits, so 3 shows as 03; its drawn rectangle is kept so the names can start
  // 6 mm to its right.
  p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, QString("%1").arg(month, 2, 10, QChar('0')), &number);
  p.setPen(hue.darker(115));
  p.setFont(HouseFont(5 * mm, false));
  p.drawText(title.adjusted(number.width() + 6 * mm, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromUtf8(names[month - 1]));
  const QRectF grid(16 * mm, 40 * mm, w - 28 * mm, h - 50 * mm);
  // Eight columns by four rows give 32 cells, enough for 31 days; day d sits in column (d - 1) % 8
  // and row (d - 1) / 8, so day 9 starts row 1.
  const int cols = 8, rows = 4;
  const double cw = grid.width() / cols, ch = grid.height() / rows;
  p.setFont(HouseFont(4.2 * mm, true));
  for (int d = 1; d <= days[month - 1]; ++d) {
    const int c = (d - 1) % cols, r = (d - 1) / cols;
    const QRectF cell(grid.left() + c * cw, grid.top() + r * ch, cw, ch);
    p.setPen(QPen(hue.lighter(150), 0.35 * mm));
    // An underline for each day, inset 1 mm at both ends.
    p.drawLine(cell.bottomLeft() + QPointF(1 * mm, 0), cell.bottomRight() - QPointF(1 * mm, 0));
    p.setPen(hue.darker(115));
    p.drawText(cell.adjusted(1.5 * mm, 1 * mm, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(d));
  }
  return img;
}

// The back of a card: a message half, an address half with a stamp box, and a credit line.
QImage CardBack(int w, int h, double mm) {
  QImage img = Canvas(w, h, Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QPen line(QColor(0xb8, 0xbe, 0xc4), 0.4 * mm);
  p.setPen(line);
  // The divider between the message and address halves runs from 12 mm below the top to 16 mm
  // above the bottom.
  p.drawLine(QPointF(w / 2.0, 12 * mm), QPointF(w / 2.0, h - 16 * mm));
  // A 20 by 24 mm stamp box ending 12 mm from the right edge.
  const QRectF stamp(w - 32 * mm, 10 * mm, 20 * mm, 24 * mm);
  p.setPen(QPen(QColor(0xb8, 0xbe, 0xc4), 0.4 * mm, Qt::DashLine));
  p.drawRect(stamp);
  p.setPen(line);
  for (int i = 0; i < 4; ++i) {
    const double y = h * 0.45 + i * 11 * mm;
    if (y > h - 18 * mm) break;
    p.drawLine(QPointF(w / 2.0 + 8 * mm, y), QPointF(w - 12 * mm, y));
  }
  // A small picture mark at the foot, without words: the back prints the same in every language.
  const QRectF mark(w / 2.0 - 5 * mm, h - 13 * mm, 10 * mm, 7 * mm);
  p.setPen(QPen(QColor(0x9a, 0xa3, 0xab), 0.3 * mm));
  p.setBrush(Qt::white);
  // A white frame 0.6 mm larger than the mark on every side, with rounded corners.
  p.drawRoundedRect(mark.adjusted(-0.6 * mm, -0.6 * mm, 0.6 * mm, 0.6 * mm), 1 * mm, 1 * mm);
  DrawScene(p, mark, 0);
  return img;
}

// ---- previews of the wizard (209 x 209 pixels) ----

void Shadowed(QPainter& p, const QRectF& r, const QColor& fill, double radius = 2) {
  // The shadow, offset 3 right and 4 down, is drawn first so the fill covers all but its edge.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 40));
  p.drawRoundedRect(r.translated(3, 4), radius, radius);
  p.setBrush(fill);
  p.drawRoundedRect(r, radius, radius);
}

// A white 1-pixel border around the painted scene.
void PhotoOn(QPainter& p, const QRectF& r, int seed) {
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRect(r);
  DrawScene(p, r.adjusted(1, 1, -1, -1), seed);
}

// An open album: two pages side by side on a cover that is thin (P) or a thick board (H).
void OpenAlbum(QPainter& p, double pageW, double pageH, bool hard, QColor cover) {
  // The centre of the 209 by 209 preview.
  const double cx = 104.5, cy = 104.5;
  // A hard cover shows a 6-pixel board around the pages, a thin one 2 pixels.
  const double board = hard ? 6 : 2;
  QRectF outer(cx - pageW - board, cy - pageH / 2 - board, 2 * pageW + 2 * board, pageH + 2 * board);
  Shadowed(p, outer, cover, hard ? 4 : 1);
  for (int side = 0; side < 2; ++side) {
    const QRectF page(side == 0 ? cx - pageW : cx, cy - pageH / 2, pageW, pageH);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(page);
    // The page margin is a tenth of the page width.
    const double m = pageW * 0.1;
    if (side == 0) {
      // The left page holds one photo above a grey caption bar.
      PhotoOn(p, page.adjusted(m, m, -m, -pageH * 0.3), 0);
      p.setBrush(QColor(0xcf, 0xd6, 0xdc));
      p.drawRect(QRectF(page.left() + m, page.bottom() - pageH * 0.2, pageW - 2 * m, pageH * 0.05));
    } else {
      // The right page holds two small photos side by side above one wide photo.
      const QRectF a = page.adjusted(m, m, -pageW / 2 - m / 4, -pageH / 2 - m / 4);
      PhotoOn(p, a, 1);
      PhotoOn(p, a.translated(pageW / 2 - m / 2, 0), 2);
      PhotoOn(p, QRectF(page.left() + m, page.top() + pageH / 2 + m / 4, pageW - 2 * m, pageH / 2 - 1.25 * m),
              3);
    }
  }
  p.setPen(QPen(QColor(0, 0, 0, 60), 1));
  // A faint line down the middle marks the fold between the pages.
  p.drawLine(QPointF(cx, cy - pageH / 2), QPointF(cx, cy + pageH / 2));
}

// A closed book standing at an angle: a cover photo and, for a hard cover, its spine.
void ClosedBook(QPainter& p, double w, double h, QColor cover) {
  const QRectF r(104.5 - w / 2, 104.5 - h / 2, w, h);
  Shadowed(p, r, cover, 4);
  p.setBrush(cover.darker(125));
  // A darker 8-pixel strip along the left edge of the cover.
  p.drawRect(QRectF(r.left(), r.top(), 8, h));
  PhotoOn(p, QRectF(r.left() + 16, r.top() + 14, w - 26, h * 0.62), 2);
  // A title line without words: the preview serves every interface language.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 210));
  p.drawRect(QRectF(r.left() + 16 + (w - 26) * 0.15, r.bottom() - h * 0.28 + 7, (w - 26) * 0.7, 4));
}

void Rings(QPainter& p, double left, double right, double y) {
  p.setPen(QPen(QColor(0x70, 0x78, 0x80), 1.6));
  // Ring arcs 4 by 8 pixels every 6 pixels; Qt angles are in sixteenths of a degree, so 180 * 16
  // is a half circle.
  for (double x = left; x <= right; x += 6) p.drawArc(QRectF(x, y - 4, 4, 8), 0, 180 * 16);
}

QImage Preview(const QString& name) {
  QImage img = Canvas(209, 209, QColor(0xee, 0xf1, 0xf4));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor blue(0x2f, 0x5f, 0x8f), red(0x9e, 0x3b, 0x3b), green(0x3f, 0x7a, 0x5a);
  // Each preview name picks a drawing: open albums by size and cover, closed books, calendars,
  // cards or a poster; other names leave the grey canvas empty.
  if (name == "A5P")
    OpenAlbum(p, 76, 54, false, blue);
  else if (name == "A5H")
    OpenAlbum(p, 76, 54, true, red);
  else if (name == "A4P")
    OpenAlbum(p, 93, 66, false, blue);
  else if (name == "A4H")
    OpenAlbum(p, 93, 66, true, red);
  else if (name == "A4S")
    ClosedBook(p, 118, 164, green);
  else if (name == "LUX")
    ClosedBook(p, 150, 150, QColor(0x4a, 0x44, 0x5a));
  else if (name == "KALA4" || name == "KALA5") {
    const bool portrait = name == "KALA4";
    // KALA4 is drawn upright, 120 by 170; KALA5 lies flat, 170 by 120.
    const double w = portrait ? 120 : 170, h = portrait ? 170 : 120;
    const QRectF r(104.5 - w / 2, 104.5 - h / 2 + 4, w, h);
    Shadowed(p, r, Qt::white, 1);
    const double photoH = portrait ? h * 0.5 : h * 0.78;
    PhotoOn(p, QRectF(r.left() + 8, r.top() + 12, w - 16, photoH - 8), portrait ? 1 : 3);
    if (portrait) {
      p.setPen(QPen(QColor(0xb8, 0xbe, 0xc4), 0.8));
      // The upright calendar has a seven-column grid of five rows under its photo.
      const double top = r.top() + photoH + 14, cell = (w - 16) / 7;
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 7; ++col)
          p.drawRect(QRectF(r.left() + 8 + col * cell, top + row * cell * 0.8, cell, cell * 0.8));
    } else {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xcf, 0xd6, 0xdc));
      p.drawRect(QRectF(r.left() + w * 0.3, r.bottom() - 16, w * 0.4, 5));
    }
    Rings(p, r.left() + 6, r.right() - 10, r.top() + 2);
    p.setPen(QPen(QColor(0x70, 0x78, 0x80), 1.5));
    // Two lines from the top centre form the hanger.
    p.drawLine(QPointF(104.5, r.top() - 2), QPointF(98, r.top() - 14));
    p.drawLine(QPointF(104.5, r.top() - 2), QPointF(111, r.top() - 14));
  } else if (name.startsWith("CRD")) {
    // CRD1 is wide, 176 by 84, CRD2 square, 130, and CRD3 or any other CRD name tall, 84 by 168.
    const double w = name == "CRD1" ? 176 : name == "CRD2" ? 130 : 84;
    const double h = name == "CRD1" ? 84 : name == "CRD2" ? 130 : 168;
    // The back card is offset up and to the right, the front down and to the left, so both show.
    const QRectF back(104.5 - w / 2 + 8, 104.5 - h / 2 - 6, w, h);
    Shadowed(p, back, QColor(0xf7, 0xf3, 0xea), 1);
    const QRectF front(104.5 - w / 2 - 4, 104.5 - h / 2 + 4, w, h);
    Shadowed(p, front, Qt::white, 1);
    PhotoOn(p, front.adjusted(6, 6, -6, -h * 0.24), name == "CRD2" ? 1 : 0);
    // A greeting line without words, as on the albums' covers: the preview serves every
    // interface language.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xcf, 0xd6, 0xdc));
    // The greeting bar is 60 percent of the card's width, but never more than 70 pixels.
    const double lineW = std::min(w * 0.6, 70.0), lineY = front.bottom() - h * 0.12 - 2.5;
    p.drawRoundedRect(QRectF(front.center().x() - lineW / 2, lineY, lineW, 5), 2, 2);
  } else if (name == "POSTER") {
    // The poster is drawn about the preview's centre, tilted 4 degrees anticlockwise.
    p.translate(104.5, 104.5);
    p.rotate(-4);
    const QRectF r(-90, -64, 180, 128);
    Shadowed(p, r, Qt::white, 0);
    PhotoOn(p, r.adjusted(5, 5, -5, -5), 2);
  }
  return img;
}

}  // namespace

QStringList BackgroundNames() {
  // Background has no branch for White, so it comes out plain white.
  return {"White", "Ivory", "Sky", "Sunset", "Dots", "Stripes"};
}

bool MakeLibraryPictures(const QString& dataDir) {
  bool ok = true;
  static const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
  for (const Product& prod : Products()) {
    const int w = PixelsAt200(prod.printWmm), h = PixelsAt200(prod.printHmm);
    // Millimetres are turned into pixels at 200 dots per inch: 200 / 25.4 is about 7.87 pixels per
    // millimetre.
    const double pxPerMm = 200.0 / 25.4;
    // Using &= records a failure but still writes every other file.
    for (const QString& name : BackgroundNames())
      ok &= SaveJpeg(Background(name, w, h, pxPerMm),
                     dataDir + "/Backgrounds/" + prod.key + "/" + name + ".jpg", kQuality);
    // Only products marked as having versos get the folder of backs.
    if (!prod.hasVersos) continue;
    const QString versos = dataDir + "/Versos/" + prod.key + "/";
    for (const QString& name : {QString("White"), QString("Ivory"), QString("Sky")})
      ok &= SaveJpeg(Background(name, w, h, pxPerMm), versos + name + ".jpg", kQuality);
    if (prod.key == "KAL")
      for (int m = 1; m <= 12; ++m)
        ok &= SaveJpeg(MonthVerso(m, w, h, pxPerMm), versos + months[m - 1] + ".jpg", kQuality);
    // Only these three product keys get the card back.
    if (prod.key == "K1" || prod.key == "K2" || prod.key == "CRD1")
      ok &= SaveJpeg(CardBack(w, h, pxPerMm), versos + "Back1.jpg", kQuality);
  }
  for (const QString& name : PreviewNames())
    ok &= SaveJpeg(Preview(name), dataDir + "/Images/" + name + ".jpg", 90);
  return ok;
}

QStringList PreviewNames() {
  // Every name here matches a branch of Preview.
  return {"A4S", "A5P", "A5H", "A4P", "A4H", "LUX", "KALA4", "KALA5", "CRD1", "CRD2", "CRD3", "POSTER"};
}

}  // namespace datagen
