#include "contact_sheet.h"

#include <QDirIterator>
#include <QImageReader>
#include <vector>

#include "art.h"
#include "icons.h"

namespace datagen {

namespace {

constexpr int kCols = 10, kCell = 128, kThumb = 104, kLabel = 26, kHead = 34, kMargin = 16;

struct Section {
  QString title;
  QStringList files;  // relative to the data folder
  bool magnify;       // small pictures drawn at twice their size
};

QStringList PicturesUnder(const QString& dataDir, const QString& sub) {
  QStringList out;
  QDirIterator it(dataDir + "/" + sub, {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) out << it.next().mid(dataDir.size() + 1);
  out.sort();
  return out;
}

int Rows(const Section& s) { return (static_cast<int>(s.files.size()) + kCols - 1) / kCols; }

}  // namespace

bool MakeContactSheet(const QString& dataDir, const QString& outFile) {
  const std::vector<Section> sections = {
      {"Icons, logo, slot picture and buttons", IconFiles(), true},
      {"Product previews (Images)", PicturesUnder(dataDir, "Images"), false},
      {"Backgrounds", PicturesUnder(dataDir, "Backgrounds"), false},
      {"Versos", PicturesUnder(dataDir, "Versos"), false},
  };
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
    for (int i = 0; i < s.files.size(); ++i) {
      const int x = kMargin + (i % kCols) * kCell, top = y + (i / kCols) * (kCell + kLabel);
      QImageReader reader(dataDir + "/" + s.files[i]);
      QImage img = reader.read();
      if (img.isNull()) {
        ok = false;
        continue;
      }
      QSize size = img.size();
      if (s.magnify && size.width() <= 32) size *= 2;
      if (size.width() > kThumb || size.height() > kThumb) size.scale(kThumb, kThumb, Qt::KeepAspectRatio);
      const QRect target(x + (kCell - size.width()) / 2, top + (kCell - size.height()) / 2, size.width(),
                         size.height());
      p.fillRect(target.adjusted(-1, -1, 1, 1), QColor(0xd5, 0xdb, 0xe0));
      p.drawImage(target, img.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
      p.setPen(kInk);
      p.setFont(HouseFont(10));
      p.drawText(QRect(x, top + kCell - 2, kCell, kLabel), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                 s.files[i]);
    }
    y += Rows(s) * (kCell + kLabel) + kMargin;
  }
  p.end();
  return SavePng(sheet, outFile) && ok;
}

}  // namespace datagen
