/*
 * Draws the program's icons, logo and button pictures as vector glyphs on a 64 x 64 design grid
 * and writes them under the data folder. Render scales a glyph to the pixel size wanted, so one
 * drawing serves 32-, 24- and 16-pixel buttons alike. Three static glyph tables pair each file
 * name with its drawing. MakeIcons renders every entry into Buttons/, and IconFiles lists the same
 * names from the same tables, so the two stay in step. Small helpers such as Sheet, MiniPhoto,
 * Arrow and Badge are shared by several glyphs.
 */
#include "icons.h"

#include <QPainterPath>
#include <functional>

#include "art.h"

namespace datagen {

namespace {

using Glyph = std::function<void(QPainter&)>;

// Renders a glyph drawn on a 64 x 64 design grid at the given pixel size.
QImage Render(int size, const Glyph& glyph) {
  QImage img = Canvas(size, size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Design units map to pixels by size / 64. At 16 pixels one unit is a quarter pixel, so a 3-unit
  // stroke comes out 0.75 pixels wide.
  p.scale(size / 64.0, size / 64.0);
  glyph(p);
  return img;
}

QPen Stroke(QColor c, double w) {
  return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A page outline with rounded corners, filled white unless another fill is given.
void Sheet(QPainter& p, const QRectF& r, QColor fill = Qt::white) {
  p.setPen(Stroke(kInk, 3));
  p.setBrush(fill);
  p.drawRoundedRect(r, 3, 3);
}

// A tiny landscape filling r: sky, a hill whose curve is pulled up toward 20% of r's height in the
// middle, and a sun 28% across. Every part scales with r, so any box size works.
void MiniPhoto(QPainter& p, const QRectF& r) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xcf, 0xe6, 0xf7));
  p.drawRect(r);
  QPainterPath hill;
  hill.moveTo(r.bottomLeft());
  hill.lineTo(r.left(), r.top() + r.height() * 0.7);
  hill.quadTo(QPointF(r.center().x(), r.top() + r.height() * 0.2),
              QPointF(r.right(), r.top() + r.height() * 0.75));
  hill.lineTo(r.bottomRight());
  p.setBrush(kGood);
  p.drawPath(hill);
  p.setBrush(kWarm);
  p.drawEllipse(QPointF(r.left() + r.width() * 0.28, r.top() + r.height() * 0.3), r.width() * 0.1,
                r.width() * 0.1);
}

void Arrow(QPainter& p, QPointF from, QPointF to, QColor c, double w) {
  p.setPen(Stroke(c, w));
  p.drawLine(from, to);
  // d is the unit direction of the shaft and n is d turned a quarter turn, so each head stroke
  // goes 10 units back along the shaft and 8 to one side.
  const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
  const QPointF n(-d.y(), d.x());
  p.drawLine(to, to - d * 10 + n * 8);
  p.drawLine(to, to - d * 10 - n * 8);
}

// ---- the album icon ----
void AlbumGlyph(QPainter& p) {
  p.setPen(Stroke(kInk, 3));
  p.setBrush(kAccent);
  p.drawRoundedRect(QRectF(10, 6, 46, 54), 5, 5);
  p.setBrush(kAccent.darker(130));
  p.drawRect(QRectF(10, 6, 8, 54));
  p.setPen(Stroke(Qt::white, 2));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(23, 14, 27, 22));
  // The white frame under this leaves a 2-unit border around the picture.
  MiniPhoto(p, QRectF(25, 16, 23, 18));
  p.setPen(Stroke(Qt::white, 3));
  p.drawLine(QPointF(25, 46), QPointF(48, 46));
}

// ---- drag icons: round badges ----
void Badge(QPainter& p, QColor c) {
  // A disc filling most of the grid, ringed in white; the yes, no and arrow icons draw on top of
  // it.
  p.setPen(Stroke(Qt::white, 3));
  p.setBrush(c);
  p.drawEllipse(QRectF(6, 6, 52, 52));
}

const std::vector<std::pair<QString, Glyph>>& ToolbarGlyphs() {
  // Built on the first call and kept; IconFiles and MakeIcons both follow this order.
  static const std::vector<std::pair<QString, Glyph>> glyphs = {
      {"toolNew",
       [](QPainter& p) {
         Sheet(p, QRectF(12, 6, 36, 48));
         MiniPhoto(p, QRectF(18, 14, 24, 18));
         // A wide white plus is drawn first and a narrower kGood plus over it, leaving a white
         // edge between the plus and the sheet under it.
         p.setPen(Stroke(Qt::white, 9));
         p.drawLine(QPointF(48, 40), QPointF(48, 60));
         p.drawLine(QPointF(38, 50), QPointF(58, 50));
         p.setPen(Stroke(kGood, 5));
         p.drawLine(QPointF(48, 41), QPointF(48, 59));
         p.drawLine(QPointF(39, 50), QPointF(57, 50));
       }},
      {"toolOpen",
       [](QPainter& p) {
         p.setPen(Stroke(kInk, 3));
         p.setBrush(QColor(0xf3, 0xc8, 0x6b));
         p.drawRoundedRect(QRectF(6, 14, 50, 40), 3, 3);
         p.setBrush(QColor(0xf8, 0xdc, 0x95));
         // The folder's front flap is drawn over the back, slanting from the bottom left up to the
         // right.
         QPainterPath front;
         front.moveTo(6, 54);
         front.lineTo(14, 28);
         front.lineTo(60, 28);
         front.lineTo(56, 54);
         front.closeSubpath();
         p.drawPath(front);
       }},
      {"toolSave",
       [](QPainter& p) {
         p.setPen(Stroke(kInk, 3));
         p.setBrush(kAccent);
         p.drawRoundedRect(QRectF(8, 8, 48, 48), 4, 4);
         p.setBrush(Qt::white);
         p.drawRect(QRectF(18, 8, 28, 18));
         p.setBrush(kInk);
         p.drawRect(QRectF(36, 12, 6, 10));
         p.setBrush(QColor(0xe8, 0xee, 0xf4));
         p.drawRect(QRectF(16, 36, 32, 20));
       }},
      {"toolQuickstart",
       [](QPainter& p) {
         p.setPen(Stroke(kInk, 3));
         p.setBrush(kAccent);
         p.drawEllipse(QRectF(6, 6, 52, 52));
         p.setPen(Stroke(Qt::white, 6));
         // Qt arc angles are in sixteenths of a degree. The first arc is the upper half circle and
         // the second runs 60 degrees clockwise from its right end; together with the stem and the
         // dot below, they form a question mark.
         p.drawArc(QRectF(22, 15, 20, 18), 0, 180 * 16);
         p.drawArc(QRectF(22, 15, 20, 18), 0, -60 * 16);
         p.drawLine(QPointF(32, 33), QPointF(32, 38));
         p.setBrush(Qt::white);
         p.setPen(Qt::NoPen);
         p.drawEllipse(QPointF(32, 47), 3.5, 3.5);
       }},
      {"toolBatch1",
       [](QPainter& p) {
         p.setPen(Stroke(kInk, 3));
         p.setBrush(QColor(0xf3, 0xc8, 0x6b));
         p.drawRoundedRect(QRectF(4, 30, 30, 24), 2, 2);
         Sheet(p, QRectF(34, 8, 26, 34));
         MiniPhoto(p, QRectF(38, 12, 18, 14));
         Arrow(p, QPointF(20, 26), QPointF(34, 14), kWarm, 4);
       }},
      {"toolBatch2",
       [](QPainter& p) {
         // Three overlapping frames, each 5 units right of and above the last, with a picture in
         // the front one.
         for (int i = 0; i < 3; ++i) {
           p.setPen(Stroke(kInk, 2));
           p.setBrush(Qt::white);
           p.drawRect(QRectF(4 + i * 5, 38 - i * 5, 20, 16));
         }
         MiniPhoto(p, QRectF(15, 29, 18, 14));
         Sheet(p, QRectF(34, 8, 26, 34));
         MiniPhoto(p, QRectF(38, 12, 18, 14));
         Arrow(p, QPointF(26, 22), QPointF(34, 14), kWarm, 4);
       }},
      {"toolSettings",
       [](QPainter& p) {
         p.setPen(Stroke(kInk, 3));
         p.setBrush(QColor(0xb0, 0xbe, 0xc5));
         QPainterPath gear;
         // Sixteen points, 22.5 degrees apart, alternate between radius 26 and radius 19, which
         // gives eight teeth around the centre (32, 32).
         for (int i = 0; i < 16; ++i) {
           const double a = i * M_PI / 8, r = (i % 2 == 0) ? 26 : 19;
           const QPointF pt(32 + r * std::cos(a), 32 + r * std::sin(a));
           if (i == 0)
             gear.moveTo(pt);
           else
             gear.lineTo(pt);
         }
         gear.closeSubpath();
         p.drawPath(gear);
         p.setBrush(Qt::white);
         p.drawEllipse(QPointF(32, 32), 8, 8);
       }},
      {"toolOrder",
       [](QPainter& p) {
         p.setPen(Stroke(kInk, 3));
         p.setBrush(QColor(0xe8, 0xee, 0xf4));
         p.drawEllipse(QRectF(6, 6, 52, 52));
         p.setPen(Stroke(kAccent, 2.5));
         p.setBrush(Qt::NoBrush);
         p.drawEllipse(QRectF(20, 6, 24, 52));
         p.drawLine(QPointF(7, 32), QPointF(57, 32));
         p.drawLine(QPointF(12, 18), QPointF(52, 18));
         p.drawLine(QPointF(12, 46), QPointF(52, 46));
         Arrow(p, QPointF(46, 58), QPointF(58, 44), kWarm, 5);
       }},
      {"toolOrderCD",
       [](QPainter& p) {
         p.setPen(Stroke(kInk, 3));
         p.setBrush(QColor(0xdf, 0xe6, 0xee));
         p.drawEllipse(QRectF(6, 6, 52, 52));
         p.setPen(Stroke(QColor(0xa9, 0xc7, 0xea), 4));
         p.setBrush(Qt::NoBrush);
         // Two 70-degree arcs on opposite sides of the disc, starting at 30 and at 210 degrees.
         p.drawArc(QRectF(14, 14, 36, 36), 30 * 16, 70 * 16);
         p.drawArc(QRectF(14, 14, 36, 36), 210 * 16, 70 * 16);
         p.setPen(Stroke(kInk, 3));
         p.setBrush(Qt::white);
         p.drawEllipse(QPointF(32, 32), 7, 7);
       }},
  };
  return glyphs;
}

void PageGlyph(QPainter& p) {
  Sheet(p, QRectF(12, 8, 40, 48));
}

// A magnifying glass with a minus, or a plus when zooming in.
void Magnifier(QPainter& p, bool plus) {
  p.setPen(Stroke(kInk, 4));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(8, 8, 34, 34));
  p.setPen(Stroke(kInk, 7));
  p.drawLine(QPointF(38, 38), QPointF(56, 56));
  p.setPen(Stroke(kAccent, 4));
  p.drawLine(QPointF(17, 25), QPointF(33, 25));
  if (plus) p.drawLine(QPointF(25, 17), QPointF(25, 33));
}

const std::vector<std::pair<QString, Glyph>>& PageViewGlyphs() {
  // Makes a triangle glyph that points right for dir > 0, with its tip at 46, and left otherwise,
  // with its tip at 18. bar adds a stop bar just past the tip, at 49 or 9, for the first and last
  // buttons.
  auto nav = [](int dir, bool bar) {
    return [dir, bar](QPainter& p) {
      p.setPen(Stroke(kInk, 3));
      p.setBrush(kAccent);
      QPainterPath tri;
      const double tip = dir > 0 ? 46 : 18, back = dir > 0 ? 20 : 44;
      tri.moveTo(tip, 32);
      tri.lineTo(back, 14);
      tri.lineTo(back, 50);
      tri.closeSubpath();
      p.drawPath(tri);
      if (bar) {
        p.setBrush(kInk);
        p.drawRect(QRectF(dir > 0 ? 49 : 9, 14, 6, 36));
      }
    };
  };
  // Built on the first call and kept, like the toolbar table.
  static const std::vector<std::pair<QString, Glyph>> glyphs = {
      {"cmdFirst", nav(-1, true)},
      {"cmdPrevious", nav(-1, false)},
      {"cmdNext", nav(1, false)},
      {"cmdLast", nav(1, true)},
      {"cmdText",
       [](QPainter& p) {
         PageGlyph(p);
         p.setPen(Stroke(kAccent, 6));
         p.drawLine(QPointF(22, 20), QPointF(42, 20));
         p.drawLine(QPointF(32, 20), QPointF(32, 46));
       }},
      {"cmdPicture",
       [](QPainter& p) {
         PageGlyph(p);
         MiniPhoto(p, QRectF(18, 16, 28, 22));
         p.setPen(Stroke(kInk, 2));
         p.setBrush(Qt::NoBrush);
         p.drawRect(QRectF(18, 16, 28, 22));
       }},
      {"cmdGrid",
       [](QPainter& p) {
         PageGlyph(p);
         p.setPen(Qt::NoPen);
         p.setBrush(kAccent);
         for (int r = 0; r < 4; ++r)
           for (int c = 0; c < 3; ++c) p.drawEllipse(QPointF(22 + c * 10, 18 + r * 10), 2.2, 2.2);
       }},
      {"cmdZoomIn", [](QPainter& p) { Magnifier(p, true); }},
      {"cmdZoomOut", [](QPainter& p) { Magnifier(p, false); }},
  };
  return glyphs;
}

void Letter(QPainter& p, const QString& s, bool bold, bool italic, bool underline) {
  // Liberation Serif is asked for by family name, and Qt falls back to another font when it is
  // absent. The 50-pixel size is in design units and shrinks with Render's scale: at 16 pixels it
  // comes out 12.5 pixels.
  QFont f("Liberation Serif");
  f.setPixelSize(50);
  f.setBold(bold);
  f.setItalic(italic);
  p.setFont(f);
  p.setPen(kInk);
  p.drawText(QRectF(0, -2, 64, 60), Qt::AlignCenter, s);
  if (underline) {
    p.setPen(Stroke(kAccent, 5));
    p.drawLine(QPointF(14, 58), QPointF(50, 58));
  }
}

void Lines(QPainter& p, int align) {
  p.setPen(Stroke(kInk, 5));
  const double widths[] = {44, 30, 44, 24};
  for (int i = 0; i < 4; ++i) {
    const double w = widths[i], y = 12 + i * 13;
    // align < 0 starts each line at 10, 0 centres it on 32, and > 0 ends it at 54. For example, a
    // 30-wide line runs 10 to 40, 17 to 47 or 24 to 54.
    const double x = align < 0 ? 10 : align == 0 ? 32 - w / 2 : 54 - w;
    p.drawLine(QPointF(x, y), QPointF(x + w, y));
  }
}

// A filled polygon with the house outline (or none), used by the turn and mirror buttons.
void Poly(QPainter& p, std::initializer_list<QPointF> points, QColor fill, bool outline = true) {
  p.setPen(outline ? Stroke(kInk, 3.5) : QPen(Qt::NoPen));
  p.setBrush(fill);
  // The points are copied into a QList so QPolygonF can take them.
  p.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

const std::vector<std::pair<QString, Glyph>>& EditorGlyphs() {
  static const std::vector<std::pair<QString, Glyph>> glyphs = {
      {"chkBold", [](QPainter& p) { Letter(p, "B", true, false, false); }},
      {"chkItalic", [](QPainter& p) { Letter(p, "I", false, true, false); }},
      {"chkUnderline", [](QPainter& p) { Letter(p, "U", false, false, true); }},
      {"optLeft", [](QPainter& p) { Lines(p, -1); }},
      {"optCenter", [](QPainter& p) { Lines(p, 0); }},
      {"optRight", [](QPainter& p) { Lines(p, 1); }},
      {"cmdRotate1",
       [](QPainter& p) {
         // A wedge, an arrow over the top from left to right, and the wedge turned clockwise.
         Poly(p, {{4, 60}, {4, 34}, {24, 60}}, QColor(0xb0, 0xbe, 0xc5));
         Poly(p, {{60, 60}, {34, 60}, {60, 40}}, kAccent);
         p.setPen(Stroke(kWarm, 7));
         p.setBrush(Qt::NoBrush);
         // The arc starts at 170 degrees and sweeps 150 degrees clockwise to 20; the triangle at
         // its right end is the arrowhead.
         p.drawArc(QRectF(12, 6, 40, 40), 170 * 16, -150 * 16);
         Poly(p, {{58, 18}, {42, 20}, {54, 32}}, kWarm, false);
       }},
      {"cmdRotate2",
       [](QPainter& p) {
         // The same turned anticlockwise: the arrow runs from right to left.
         Poly(p, {{60, 60}, {60, 34}, {40, 60}}, QColor(0xb0, 0xbe, 0xc5));
         Poly(p, {{4, 60}, {30, 60}, {4, 40}}, kAccent);
         p.setPen(Stroke(kWarm, 7));
         p.setBrush(Qt::NoBrush);
         // The mirror image: the arc starts at 10 degrees and sweeps 150 degrees anticlockwise to
         // 160, with the head at its left end.
         p.drawArc(QRectF(12, 6, 40, 40), 10 * 16, 150 * 16);
         Poly(p, {{6, 18}, {22, 20}, {10, 32}}, kWarm, false);
       }},
      {"cmdMirror1",
       [](QPainter& p) {
         // Two wedges side by side, mirrored left to right.
         Poly(p, {{28, 6}, {28, 58}, {4, 58}}, QColor(0xb0, 0xbe, 0xc5));
         Poly(p, {{36, 6}, {36, 58}, {60, 58}}, kAccent);
       }},
      {"cmdMirror2",
       [](QPainter& p) {
         // Two wedges one above the other, mirrored top to bottom.
         Poly(p, {{6, 28}, {58, 28}, {58, 4}}, QColor(0xb0, 0xbe, 0xc5));
         Poly(p, {{6, 36}, {58, 36}, {58, 60}}, kAccent);
       }},
  };
  return glyphs;
}

QImage Logo() {
  // A 131 x 129 picture: the album glyph is scaled by 81/64 into an 81-unit square at (25, 4),
  // which centres it because (131 - 81) / 2 = 25. The two words go below it, one in kInk and one
  // in kAccent.
  QImage img = Canvas(131, 129, Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.save();
  p.translate(25, 4);
  p.scale(81 / 64.0, 81 / 64.0);
  AlbumGlyph(p);
  p.restore();
  p.setPen(kInk);
  p.setFont(HouseFont(17, true));
  p.drawText(QRectF(0, 88, 131, 20), Qt::AlignCenter, "Album");
  p.setPen(kAccent);
  p.drawText(QRectF(0, 106, 131, 20), Qt::AlignCenter, "Studio");
  return img;
}

}  // namespace

QStringList IconFiles() {
  // Lists the files MakeIcons writes, relative to the data folder: the fixed icons first, then one
  // Buttons/<name>.png for each entry of the toolbar, page-view and editor tables, in table order.
  QStringList files = {"icon32.ico", "album-studio.png", "yes.ico",  "no.ico",
                       "rarr.ico",   "larr.ico",         "Logo.bmp", "dummy.bmp"};
  // Taking each table's address builds the table if needed and points at the static table itself.
  for (const auto* set : {&ToolbarGlyphs(), &PageViewGlyphs(), &EditorGlyphs()})
    for (const auto& g : *set) files << "Buttons/" + g.first + ".png";
  return files;
}

bool MakeIcons(const QString& dataDir) {
  // ok starts from the first save and every later result is ANDed in, so all files are tried even
  // after a failure.
  bool ok = SaveIco(Render(32, AlbumGlyph), dataDir + "/icon32.ico");
  ok &= Render(64, AlbumGlyph).save(dataDir + "/album-studio.png");  // the desktop's icon
  ok &= SaveIco(Render(32,
                       [](QPainter& p) {
                         Badge(p, kGood);
                         p.setPen(Stroke(Qt::white, 7));
                         p.drawLine(QPointF(19, 33), QPointF(28, 42));
                         p.drawLine(QPointF(28, 42), QPointF(45, 22));
                       }),
                dataDir + "/yes.ico");
  ok &= SaveIco(Render(32,
                       [](QPainter& p) {
                         Badge(p, kBad);
                         p.setPen(Stroke(Qt::white, 7));
                         p.setBrush(Qt::NoBrush);
                         p.drawEllipse(QRectF(18, 18, 28, 28));
                         p.drawLine(QPointF(22, 42), QPointF(42, 22));
                       }),
                dataDir + "/no.ico");
  // dir 1 draws the shaft from x = 18 to x = 46 and gives rarr.ico; dir -1 reverses it for
  // larr.ico.
  for (int dir : {1, -1}) {
    ok &= SaveIco(Render(32,
                         [dir](QPainter& p) {
                           Badge(p, kAccent);
                           Arrow(p, QPointF(32 - dir * 14, 32), QPointF(32 + dir * 14, 32), Qt::white, 7);
                         }),
                  dataDir + (dir > 0 ? "/rarr.ico" : "/larr.ico"));
  }
  ok &= SaveBmp(Logo(), dataDir + "/Logo.bmp");
  // dummy.bmp is a plain 16 x 16 fill with nothing drawn on it.
  ok &= SaveBmp(Canvas(16, 16, QColor(0xe4, 0xe7, 0xea)), dataDir + "/dummy.bmp");
  // Toolbar buttons are rendered at 32 pixels, page-view buttons at 24 and editor buttons at 16,
  // all from the same 64-unit drawings.
  for (const auto& g : ToolbarGlyphs())
    ok &= SavePng(Render(32, g.second), dataDir + "/Buttons/" + g.first + ".png");
  for (const auto& g : PageViewGlyphs())
    ok &= SavePng(Render(24, g.second), dataDir + "/Buttons/" + g.first + ".png");
  for (const auto& g : EditorGlyphs())
    ok &= SavePng(Render(16, g.second), dataDir + "/Buttons/" + g.first + ".png");
  return ok;
}

}  // namespace datagen
