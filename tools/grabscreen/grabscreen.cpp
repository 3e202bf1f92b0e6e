// Saves a picture of the whole screen: grabscreen <file.png> [delay ms]. Run it on the
// display of the program to look at (e.g. both under one xvfb-run).

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: grabscreen <file.png> [delay ms]\n");
    return 2;
  }
  if (argc > 2) QThread::msleep(std::strtoul(argv[2], nullptr, 10));
  const QPixmap shot = app.primaryScreen()->grabWindow(0);
  return shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
