#pragma once
// Opening fixture albums into the main window's overview, offscreen.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include "album/album_create.h"
#include "album/album_file.h"
#include "album/album_state.h"
#include "album/product_table.h"
#include "app/text_table.h"
#include "common/test_env.h"
#include "mainform/album_answers.h"
#include "mainform/main_form.h"
#include "overview/overview.h"
#include "overview/page_model.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/vb.h"
#include "platform/vb_error.h"
#include "shell/album_commands.h"
#include "styles/style_library.h"
#include "wiring.h"

namespace ovtest {

inline QStringList& Reported() {
  static QStringList r;
  return r;
}

// A picture of a colour with a darker left half (so mirroring shows).
inline QImage Picture(int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  QPainter(&img).fillRect(0, 0, w / 2, h, c.darker(200));
  return img;
}

inline void WriteJpeg(const QString& path, int w, int h, QColor c) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  imaging::SaveJpeg(Picture(w, h, c), path, 85);
}

// A fresh state with the texts, libraries and main window the overview needs.
inline void FreshOverview() {
  ResetProgramState();
  WireProgram();
  mainform::Form();  // the main window's form holds the page model
  Reported().clear();
  vb::SetErrorReporter([](const vb::VbError& e, const QString& proc, int line) {
    Reported() << proc + ":" + QString::number(line) + " " + QString::number(e.number);
  });
  Texts().AppName = "Album Test";
  Texts().DefaultBackground = "White";
  Texts().modGlobal_sPage = "Page";
  Texts().modGlobal_sRectoPage = "Front";
  Texts().modGlobal_sVersoPage = "Back";
  Texts().modGlobal_sChanged = "(changed)";
  Texts().frmBrenvix_optPage_ToolTipText1 = "Empty page";
  Texts().frmBrenvix_optPage_ToolTipText2 = "Page with content";
  const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                          "July",    "August",   "September", "October", "November", "December"};
  for (int m = 1; m <= 12; ++m) Texts().MonthTable[2][m] = months[m - 1];
  vb::SetDefaultTitle(Texts().AppName);
  QFile::remove(vb::SettingsFilePath(Texts().AppName));  // no settings left from an earlier test
  // The program folder's libraries as every case expects them, whatever an earlier case
  // removed or wrote there.
  const QString pf = testenv::ProgramFolder();
  for (const char* key : {"A4", "A5H", "LUX", "KAL", "KALP", "CRD1", "POSTER"}) {
    const QString dir = pf + "/Backgrounds/" + key + "/";
    if (!QFile::exists(dir + "White.jpg")) WriteJpeg(dir + "White.jpg", 64, 48, Qt::white);
    if (!QFile::exists(dir + "Sea.jpg")) WriteJpeg(dir + "Sea.jpg", 300, 200, QColor(40, 120, 220));
  }
  for (const char* key : {"CRD1", "KAL"})
    if (!QFile::exists(pf + "/Versos/" + key + "/White.jpg"))
      WriteJpeg(pf + "/Versos/" + key + "/White.jpg", 64, 48, Qt::white);
  if (!QFile::exists(pf + "/dummy.bmp")) QImage(16, 16, QImage::Format_RGB32).save(pf + "/dummy.bmp");
  testenv::CopyData("Styles.xml");
  // The English language file, whose texts the commands read when they show them.
  testenv::CopyData("Text.ini");
  vb::ClearIniCache();
  QFile::remove(pf + "/Styles2.xml");
  QFile::copy(pf + "/Styles.xml", pf + "/Styles2.xml");  // the user's library, made at start-up
}

// Copies a fixture album into a new albums folder with its pictures; returns its file.
inline QString FixtureAlbum(const QString& name) {
  static int serial = 0;
  const QString albums = testenv::NewDir("albums" + QString::number(++serial)) + "/";
  testenv::CopyFixture("overview/" + name, albums + name);
  const QString dir = albums + name + "/";
  WriteJpeg(dir + "01.jpg", 600, 400, QColor(200, 60, 40));
  WriteJpeg(dir + "02.jpg", 500, 300, QColor(60, 160, 60));
  WriteJpeg(dir + "03.jpg", 600, 400, QColor(230, 200, 40));
  testenv::WriteFile(dir + "bad.jpg", "this is no picture");
  return dir + name + ".aml";
}

// Creates and shows a new album of the product (calendars start in November 2026).
inline bool CreateNewAlbum(const QString& code, const QString& cover) {
  static int serial = 0;
  album::AlbumState& st = album::Album();
  st.AlbumsDir = testenv::NewDir("new_" + code + QString::number(++serial)) + "/";
  st.PageType = code;
  st.CoverType = cover;
  st.StartMonth = "11";
  st.StartYear = "2026";
  const QString name = "New" + code;
  std::shared_ptr<vb::HeldFolder> folder;
  if (!mainform::CreateAlbumFolder(name, &folder)) return false;
  shell::MakeNewAlbum(name, folder);
  return true;
}

inline overview::PageModel& M() {
  return overview::Model();
}

}  // namespace ovtest
