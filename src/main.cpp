// Album Studio: design photo albums, calendars, cards and posters and order them.

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return 0;
}
