/*
 * Builds one large PNG that shows the icons, previews, page styles, backgrounds and versos found
 * under the data folder, section by section, each in a labelled cell of a ten-column grid. Each
 * section is a list of Items. An Item's load function is only called while its cell is painted, so
 * nothing is read before then. Style cells are not files: ReadStyles parses Styles.xml into
 * StyleEntry records, and StyleMiniature paints each one against the size and binding of the
 * product that FindProduct returns for its key.
 */
#include "contact_sheet.h"

#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QPainterPath>
#include <QXmlStreamReader>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "art.h"
#include "icons.h"
#include "products.h"

namespace datagen {

namespace {

// Sheet geometry in pixels. Each cell is kCell square with a kLabel strip below it, pictures are
// fitted into kThumb, and each section starts with a kHead title row. The sheet is 2 * 16 + 10 *
// 128 = 1312 pixels wide.
constexpr int kCols = 10, kCell = 128, kThumb = 104, kLabel = 26, kHead = 34, kMargin = 16;

struct Item {
  QString label;
  // Called only when the cell is painted; a null result counts as a failed picture.
  std::function<QImage()> load;
  bool magnify = false;  // small pictures drawn at twice their size
};

struct Section {
  QString title;
  std::vector<Item> items;
};

std::vector<Item> FilesItems(const QString& dataDir, const QStringList& files, bool magnify) {
  std::vector<Item> out;
  for (const QString& f : files)
    out.push_back({f, [dataDir, f] { return QImageReader(dataDir + "/" + f).read(); }, magnify});
  return out;
}

QStringList PicturesUnder(const QString& dataDir, const QString& sub) {
  QStringList out;
  QDirIterator it(dataDir + "/" + sub, {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) out << it.next().mid(dataDir.size() + 1);
  out.sort();
  return out;
}

// One entry of the style library: its key and its boxes with their attributes.
struct StyleEntry {
  QString key;
  bool grid = false;
  std::vector<std::pair<QString, QXmlStreamAttributes>> boxes;
};

// Flattens the file: each STYLE or FIXED_STYLE element starts an entry keyed by its TYPE
// attribute. Every other start element after it, at any depth except STYLES, is added to that
// entry's boxes. Elements before the first style are dropped, and a file that cannot be opened
// gives an empty list.
std::vector<StyleEntry> ReadStyles(const QString& path) {
  std::vector<StyleEntry> out;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return out;
  QXmlStreamReader xml(&f);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QString name = xml.name().toString();
    if (name == "STYLE" || name == "FIXED_STYLE")
      out.push_back({xml.attributes().value("TYPE").toString(), name == "FIXED_STYLE", {}});
    else if (!out.empty() && name != "STYLES")
      out.back().boxes.push_back({name, xml.attributes()});
  }
  return out;
}

// A miniature of a style as it lands on an odd page: the binding band, picture boxes in
// grey (turned ones turned), text boxes in white, month-grid cells outlined.
QImage StyleMiniature(const StyleEntry& style, const Product& p) {
  // Fits the product's longer side into kThumb pixels and paints in product units; a product 200
  // by 100 units wide gives a scale of 0.52 and a 104 x 52 picture.
  const double scale = kThumb / static_cast<double>(std::max(p.unitsW, p.unitsH));
  QImage img = Canvas(std::lround(p.unitsW * scale), std::lround(p.unitsH * scale), Qt::white);
  QPainter painter(&img);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xf3, 0xe3, 0xd3));
  // Only a left binding moves the boxes: each box shifts right by marginUnits, the width of the
  // shaded band. Top and bottom bands are painted over the page without moving anything.
  const bool shifted = p.bindEdge == "left";
  if (shifted) painter.drawRect(QRectF(0, 0, p.marginUnits, p.unitsH));
  if (p.bindEdge == "bottom") painter.drawRect(QRectF(0, p.unitsH - p.bindUnits, p.unitsW, p.bindUnits));
  if (p.bindEdge == "top") painter.drawRect(QRectF(0, 0, p.unitsW, p.bindUnits));
  // Divided by scale so the outline stays about 1.2 pixels wide after the painter's scaling.
  const QPen outline(kInk, 1.2 / scale);
  for (const auto& box : style.boxes) {
    const auto& name = box.first;
    const auto& a = box.second;
    auto num = [&a](const char* n) { return a.value(n).toDouble(); };
    QRectF r(num("LEFT") + (shifted ? p.marginUnits : 0), num("TOP"), num("WIDTH"), num("HEIGHT"));
    painter.setPen(outline);
    // FIXED_TEXT boxes are outlined but not filled; FIXED_PICTURE boxes are left out of the
    // miniature.
    if (name == "FIXED_TEXT") {
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(r);
      continue;
    }
    if (name == "FIXED_PICTURE") continue;
    painter.setBrush(name == "TEXT" ? QColor(Qt::white) : QColor(0xc9, 0xd1, 0xd8));
    const double rot = num("ROTATION");
    // A picture whose ROTATION is not a multiple of 90 is drawn as a WIDTH2 by HEIGHT2 rectangle
    // turned about the centre of its box. At 0, 90 or 180 degrees the box itself is drawn
    // unturned.
    if (name == "PICTURE" && std::fmod(rot, 90) != 0) {
      painter.save();
      painter.translate(r.center());
      painter.rotate(rot);
      const double w2 = num("WIDTH2"), h2 = num("HEIGHT2");
      painter.drawRect(QRectF(-w2 / 2, -h2 / 2, w2, h2));
      painter.restore();
    } else {
      painter.drawRect(r);
    }
  }
  // The frame is drawn in pixels, not units; the -1 adjustment keeps its right and bottom edges
  // inside the image.
  painter.resetTransform();
  painter.setPen(QColor(0x9a, 0xa5, 0xb0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(img.rect().adjusted(0, 0, -1, -1));
  return img;
}

std::vector<Item> StyleItems(const QString& dataDir) {
  std::vector<Item> out;
  std::map<QString, int> count;
  for (const StyleEntry& s : ReadStyles(dataDir + "/Styles.xml")) {
    const Product* p = FindProduct(s.key);
    if (!p) continue;
    // Month grids keep the bare key. Other styles of one key are numbered 1, 2, 3 in file order,
    // and grids do not use up a number. Styles whose key names no product were skipped just above.
    const QString label =
        s.grid ? s.key + " month grid" : QString("%1 style %2").arg(s.key).arg(++count[s.key]);
    out.push_back({label, [s, p] { return StyleMiniature(s, *p); }});
  }
  return out;
}

int Rows(const Section& s) {
  // Rounds up: 0 items give 0 rows, 10 give 1 and 11 give 2.
  return (static_cast<int>(s.items.size()) + kCols - 1) / kCols;
}

}  // namespace

bool MakeContactSheet(const QString& dataDir, const QString& outFile) {
  const std::vector<Section> sections = {
      {"Icons, logo, slot picture and buttons", FilesItems(dataDir, IconFiles(), true)},
      {"Product previews (Images)", FilesItems(dataDir, PicturesUnder(dataDir, "Images"), false)},
      {"Page styles (Styles.xml), as placed on an odd page; binding band shaded", StyleItems(dataDir)},
      {"Backgrounds", FilesItems(dataDir, PicturesUnder(dataDir, "Backgrounds"), false)},
      {"Versos", FilesItems(dataDir, PicturesUnder(dataDir, "Versos"), false)},
  };
  // Must match how far y advances in the painting loop, or the last section is cut off or followed
  // by blank space.
  int height = kMargin;
  for (const Section& s : sections) height += kHead + Rows(s) * (kCell + kLabel) + kMargin;
  QImage sheet = Canvas(kMargin * 2 + kCols * kCell, height, Qt::white);
  QPainter p(&sheet);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  int y = kMargin;
  bool ok = true;
  for (const Section& s : sections) {
    p.setPen(kInk);
    p.setFont(HouseFont(18, true));
    p.drawText(QRect(kMargin, y, kCols * kCell, kHead), Qt::AlignLeft | Qt::AlignVCenter, s.title);
    y += kHead;
    for (size_t i = 0; i < s.items.size(); ++i) {
      const Item& item = s.items[i];
      const int x = kMargin + static_cast<int>(i % kCols) * kCell;
      const int top = y + static_cast<int>(i / kCols) * (kCell + kLabel);
      const QImage img = item.load();
      if (img.isNull()) {
        ok = false;
        continue;
      }
      QSize size = img.size();
      // Only pictures 32 pixels wide or less are doubled, so a 32 x 32 icon becomes 64 x 64.
      if (item.magnify && size.width() <= 32) size *= 2;
      // A picture larger than kThumb is fitted and keeps its shape, e.g. 400 x 300 becomes 104 x
      // 78. It is then centred in the cell at x + (128 - 104) / 2 = x + 12.
      if (size.width() > kThumb || size.height() > kThumb) size.scale(kThumb, kThumb, Qt::KeepAspectRatio);
      const QRect target(x + (kCell - size.width()) / 2, top + (kCell - size.height()) / 2, size.width(),
                         size.height());
      p.fillRect(target.adjusted(-1, -1, 1, 1), QColor(0xd5, 0xdb, 0xe0));
      p.drawImage(target, img.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
      p.setPen(kInk);
      p.setFont(HouseFont(10));
      p.drawText(QRect(x, top + kCell - 2, kCell, kLabel), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                 item.label);
    }
    y += Rows(s) * (kCell + kLabel) + kMargin;
  }
  p.end();
  // A failed load or a failed save gives false; the sheet is saved either way.
  return SavePng(sheet, outFile) && ok;
}

}  // namespace datagen
