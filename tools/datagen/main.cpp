// datagen: makes the program folder's pictures, icons and style library reproducibly.
// Usage: datagen <repository root>   (writes data/ and docs/contact_sheet.png there)

#include <QGuiApplication>
#include <cstdio>

#include "backgrounds.h"
#include "contact_sheet.h"
#include "guide_art.h"
#include "icons.h"
#include "styles_gen.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: datagen <repository root>\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  const QString data = root + "/data";
  bool ok = datagen::MakeStyles(data);
  ok &= datagen::MakeIcons(data);
  ok &= datagen::MakeLibraryPictures(data);
  ok &= datagen::MakeGuidePictures(data);
  ok &= datagen::MakeContactSheet(data, root + "/docs/contact_sheet.png");
  if (!ok) {
    std::fprintf(stderr, "datagen: some files could not be made\n");
    return 1;
  }
  return 0;
}
