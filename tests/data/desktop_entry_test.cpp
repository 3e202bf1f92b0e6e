// The desktop entry the install puts under share/applications: the one the running
// program names, and in each interface language.

#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include "app/program_pictures.h"

TEST(DesktopEntry, IsTheRunningProgramsAndSpeaksEachInterfaceLanguage) {
  UseDesktopEntry();
  EXPECT_EQ(QGuiApplication::desktopFileName(), "album-studio");
  QFile f(QString(ALBUM_SOURCE_DIR) + "/cmake/" + QGuiApplication::desktopFileName() + ".desktop");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8(f.readAll());
  ASSERT_FALSE(utf8.hasError());
  QMap<QString, QString> keys;
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
    const qsizetype eq = line.indexOf('=');
    if (eq > 0) keys.insert(line.left(eq), line.mid(eq + 1));
  }
  const QMap<QString, QString> expected = {
      {"Name", "Album Studio"},
      {"Name[nl]", "Album Studio"},
      {"Name[fr]", "Album Studio"},
      {"GenericName", "Photo album designer"},
      {"GenericName[nl]", "Fotoboeken ontwerpen"},
      {"GenericName[fr]", "Création d'albums photo"},
      {"Comment", "Design photo albums, calendars, cards and posters from your own pictures and order them"},
      {"Comment[nl]", "Ontwerp fotoboeken, kalenders, kaarten en posters met uw eigen foto's en bestel ze"},
      {"Comment[fr]",
       "Créez des albums photo, calendriers, cartes et posters avec vos propres photos et commandez-les"},
      {"Icon", "album-studio"},
      {"Exec", "albumstudio"},
      // The window's class on X11 is the program's name (the executable's, as Exec runs
      // it): the entry that names it is the running window's.
      {"StartupWMClass", "albumstudio"},
  };
  for (auto it = expected.begin(); it != expected.end(); ++it)
    EXPECT_EQ(keys.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
}
