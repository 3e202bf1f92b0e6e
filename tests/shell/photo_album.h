#pragma once
// A 10A4 album of `pages` pages whose first `filled` pages hold `boxes` boxes each, every
// box a photo-like 1600 x 1200 picture file of its own ("p<page>b<box>.jpg"), written as
// <folder>/<name>/<name>.aml. Returns the album's folder, ending in "/".
#include <QDir>
#include <QString>

#include "common/test_env.h"
#include "platform/imaging/jpeg_codec.h"

namespace phototest {

inline QString BoxPicture(int page, int box) {
  return QString("p%1b%2.jpg").arg(page).arg(box);
}

inline QString WritePhotoAlbum(const QString& name, int pages, int filled, int boxes) {
  const QString dir = testenv::NewDir(name.toLower()) + "/" + name + "/";
  QDir().mkpath(dir);
  QString xml =
      "<ALBUM BACKGROUND=\"\" PAPERCOLOR=\"\" PAGETYPE=\"10A4\" ORDER=\"\" VERSION=\"2.9a\" COVER=\"P\">";
  for (int p = 1; p <= pages; ++p) {
    xml += QString("<PAGE NR=\"%1\">").arg(p);
    for (int b = 1; b <= boxes && p <= filled; ++b) {
      imaging::SaveJpeg(testenv::PhotoLikePicture(1600, 1200, p * boxes + b), dir + BoxPicture(p, b), 90);
      xml += QString(
                 "<PICTURE LEFT=\"%1\" TOP=\"500\" WIDTH=\"1600\" HEIGHT=\"1200\" FILE=\"%2\" "
                 "SOURCE=\"/home/u/%2\" BORDERWIDTH=\"0.0\"/>")
                 .arg(400 + (b - 1) * 2000)
                 .arg(BoxPicture(p, b));
    }
    xml += "</PAGE>";
  }
  testenv::WriteFile(dir + name + ".aml", (xml + "</ALBUM>").toUtf8());
  return dir;
}

}  // namespace phototest
