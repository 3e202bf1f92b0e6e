#include "styles_gen.h"

#include <QFile>
#include <QTextStream>
#include <cmath>
#include <vector>

#include "products.h"

namespace datagen {

namespace {

// A box in fractions of the product's content area; rot != 0 makes a turned picture box
// whose turned rectangle fits the fraction rectangle.
struct Frac {
  char kind;  // 'P' picture, 'T' text
  double x, y, w, h;
  int rot = 0;
};

struct Layout {
  std::vector<Frac> boxes;
  bool fullBleed = false;  // one picture over the whole page, binding margin included
};

struct Area {
  double x0, y0, x1, y1;
};

constexpr double kGap = 0.03;

// The part of the page a style's boxes may use, in style coordinates (LEFT before the
// binding margin is added): clear of the trim, the binding band and the calendar grid.
Area ContentArea(const Product& p) {
  const double unitsPerMm = static_cast<double>(p.unitsW) / p.printWmm;
  const double inset = (p.key.startsWith("POSTER") ? 12 : p.bindEdge.isEmpty() ? 6 : 9) * unitsPerMm;
  Area a{inset, inset, p.unitsW - inset, p.unitsH - inset};
  if (p.bindEdge == "left") a.x1 = p.unitsW - p.marginUnits - inset;
  if (p.bindEdge == "bottom") a.y1 = p.unitsH - p.bindUnits - inset;
  if (p.bindEdge == "top") {
    a.y0 = p.bindUnits + 12 * unitsPerMm;  // below the binding row and the hanger hole
    a.y1 = 4300;                           // above the month grid
  }
  return a;
}

std::vector<Frac> Grid(int cols, int rows, double x = 0, double y = 0, double w = 1, double h = 1) {
  std::vector<Frac> out;
  const double cw = (w - kGap * (cols - 1)) / cols, ch = (h - kGap * (rows - 1)) / rows;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) out.push_back({'P', x + c * (cw + kGap), y + r * (ch + kGap), cw, ch});
  return out;
}

std::vector<Layout> Layouts(const Product& p, double aspect) {
  const bool wide = aspect >= 1.15;
  const bool album = p.bindEdge == "left";
  std::vector<Layout> out;
  out.push_back({{{'P', 0, 0, 1, 1}}});
  if (wide)
    out.push_back({Grid(2, 1)});
  else
    out.push_back({Grid(1, 2)});
  if (wide)
    out.push_back({{{'P', 0, 0, 0.62, 1}, {'P', 0.65, 0, 0.35, 0.485}, {'P', 0.65, 0.515, 0.35, 0.485}}});
  else
    out.push_back({{{'P', 0, 0, 1, 0.62}, {'P', 0, 0.65, 0.485, 0.35}, {'P', 0.515, 0.65, 0.485, 0.35}}});
  out.push_back({{{'P', 0, 0, 1, 0.8}, {'T', 0.1, 0.84, 0.8, 0.16}}});
  if (p.maxPictures >= 4 && !p.bindEdge.isEmpty()) out.push_back({Grid(2, 2)});
  // Two pictures laid down at a slant, with a title line.
  if (wide) {
    out.push_back({{{'P', 0.02, 0.02, 0.47, 0.76, 6},
                    {'P', 0.51, 0.02, 0.47, 0.76, 354},
                    {'T', 0.15, 0.84, 0.7, 0.16}}});
  } else {
    out.push_back(
        {{{'P', 0.04, 0.0, 0.92, 0.4, 5}, {'P', 0.04, 0.42, 0.92, 0.4, 355}, {'T', 0.1, 0.86, 0.8, 0.14}}});
  }
  if (album || p.key.startsWith("POSTER")) {
    if (wide)
      out.push_back({Grid(3, 2)});
    else
      out.push_back({Grid(2, 3)});
  }
  if (p.key == "LUX") out.push_back({Grid(3, 3)});
  if (p.key.startsWith("POSTER")) {
    out.push_back({wide ? Grid(4, 4) : Grid(4, 4)});
    Layout collage{Grid(wide ? 5 : 4, wide ? 4 : 5, 0, 0, 1, 0.86)};
    collage.boxes.push_back({'T', 0.1, 0.89, 0.8, 0.11});
    out.push_back(collage);
  }
  if (p.key != "KAL" && p.key != "KALP") out.push_back({{}, true});
  if (p.bindEdge.isEmpty()) {
    // Cards: a framed picture with a line of text beside or below it.
    if (wide)
      out.push_back({{{'P', 0, 0, 0.58, 1}, {'T', 0.62, 0.3, 0.38, 0.4}}});
    else
      out.push_back({{{'P', 0, 0, 1, 0.6}, {'T', 0, 0.66, 1, 0.2}}});
  }
  return out;
}

QString Box(const char* name, long l, long t, long w, long h) {
  return QString("<%1 LEFT=\"%2\" TOP=\"%3\" WIDTH=\"%4\" HEIGHT=\"%5\"")
      .arg(name)
      .arg(l)
      .arg(t)
      .arg(w)
      .arg(h);
}

// One style entry in page units of the product.
QString StyleXml(const Product& p, const Layout& lay) {
  QString xml = QString("  <STYLE TYPE=\"%1\">\n").arg(p.key);
  if (lay.fullBleed) {
    xml += "    " + Box("PICTURE", -p.marginUnits, 0, p.unitsW, p.unitsH) + "/>\n";
    return xml + "  </STYLE>\n";
  }
  const Area a = ContentArea(p);
  const double aw = a.x1 - a.x0, ah = a.y1 - a.y0;
  for (const Frac& f : lay.boxes) {
    const double rx = a.x0 + f.x * aw, ry = a.y0 + f.y * ah, rw = f.w * aw, rh = f.h * ah;
    if (f.rot == 0) {
      xml += "    " +
             Box(f.kind == 'P' ? "PICTURE" : "TEXT", std::lround(rx), std::lround(ry), std::lround(rw),
                 std::lround(rh)) +
             "/>\n";
      continue;
    }
    // A 4:3 picture turned by rot degrees, as large as fits the rectangle, centred in it.
    const double th = f.rot * M_PI / 180.0, c = std::fabs(std::cos(th)), s = std::fabs(std::sin(th));
    const double k = std::min(rw / (4 * c + 3 * s), rh / (4 * s + 3 * c));
    const long w2 = std::lround(4 * k), h2 = std::lround(3 * k);
    const long bw = static_cast<long>(std::ceil(w2 * c + h2 * s)),
               bh = static_cast<long>(std::ceil(w2 * s + h2 * c));
    const long left = std::lround(rx + (rw - bw) / 2), top = std::lround(ry + (rh - bh) / 2);
    xml += "    " + Box("PICTURE", left, top, bw, bh) +
           QString(" ROTATION=\"%1\" WIDTH2=\"%2\" HEIGHT2=\"%3\"/>\n").arg(f.rot).arg(w2).arg(h2);
  }
  return xml + "  </STYLE>\n";
}

// The month grid of the portrait calendar: a fixed picture under each of the 37 day cells,
// then 45 cells of text: 7 weekday names, 37 day numbers, the month title.
QString MonthGridXml() {
  const int left = 310, cellW = 714, titleTop = 4400, headTop = 4880, dayTop = 5200, rowH = 400;
  const QString sunday = "B03A2E";
  QString xml = "  <FIXED_STYLE TYPE=\"KALP\">\n";
  for (int k = 0; k < 37; ++k) {
    const int r = k / 7, c = k % 7;
    xml += "    " + Box("FIXED_PICTURE", left + c * cellW + 8, dayTop + r * rowH + 8, cellW - 16, rowH - 16) +
           "/>\n";
  }
  auto text = [&](int l, int t, int w, int h, const char* size, const QString& color) {
    QString s = "    " + Box("FIXED_TEXT", l, t, w, h) + QString(" SIZE=\"%1\"").arg(size);
    if (!color.isEmpty()) s += QString(" COLOR=\"%1\"").arg(color);
    return s + "/>\n";
  };
  for (int c = 0; c < 7; ++c)
    xml += text(left + c * cellW, headTop, cellW, 300, "11pt", c == 6 ? sunday : "55606A");
  for (int k = 0; k < 37; ++k) {
    const int r = k / 7, c = k % 7;
    xml += text(left + c * cellW, dayTop + r * rowH, cellW, rowH, "14pt", c == 6 ? sunday : "");
  }
  xml += text(left, titleTop, 7 * cellW, 420, "28pt", "33414D");
  return xml + "  </FIXED_STYLE>\n";
}

}  // namespace

bool MakeStyles(const QString& dataDir) {
  QString xml = "<STYLES>\n";
  for (const Product& p : Products()) {
    const Area a = ContentArea(p);
    const double mmW = static_cast<double>(p.printWmm) / p.unitsW,
                 mmH = static_cast<double>(p.printHmm) / p.unitsH;
    const double aspect = ((a.x1 - a.x0) * mmW) / ((a.y1 - a.y0) * mmH);
    for (const Layout& lay : Layouts(p, aspect)) xml += StyleXml(p, lay);
    if (p.key == "KALP") xml += MonthGridXml();
  }
  xml += "</STYLES>\n";
  QFile f(dataDir + "/Styles.xml");
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  f.write(xml.toUtf8());
  return f.error() == QFileDevice::NoError;
}

}  // namespace datagen
