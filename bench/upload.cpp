// The order upload of an album of camera pictures to the local order services, as the
// order dialog runs it (progress window shown, offscreen): the album file and every
// picture, then the notification. Prints the seconds it took.
//
//   bench_upload <picture folder> <ftp port> <web port>
// bench/run_upload starts the services, makes the pictures and compares with ftplib.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <cstdio>
#include <cstdlib>

#include "bench_program.h"
#include "order/frm_order.h"
#include "order/frm_progress_ftp.h"
#include "platform/forms/busy.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/xml_doc.h"

namespace {

// A program folder beside the build's: its files linked, its language file pointing at
// the services' ports.
bool MakeProgramFolder(const QString& to, int ftpPort, int webPort) {
  const QDir from(QCoreApplication::applicationDirPath());
  for (const QString& name : from.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
    if (name == QLatin1String("Text.ini")) continue;
    if (!QFile::link(from.filePath(name), to + "/" + name)) return false;
  }
  QFile in(from.filePath("Text.ini"));
  if (!in.open(QIODevice::ReadOnly)) return false;
  QString text = QString::fromUtf8(in.readAll());
  text.replace(QStringLiteral("sOrderPort=2121"), QStringLiteral("sOrderPort=%1").arg(ftpPort));
  text.replace(QStringLiteral("http://127.0.0.1:8765/"), QStringLiteral("http://127.0.0.1:%1/").arg(webPort));
  QFile out(to + "/Text.ini");
  return out.open(QIODevice::WriteOnly) && out.write(text.toUtf8()) > 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_upload <picture folder> <ftp port> <web port>\n");
    return 2;
  }
  OffscreenProgram program(argc, argv, [&](const QString& tmp) {
    const QString folder = tmp + "/program";
    if (!QDir().mkpath(folder) || !MakeProgramFolder(folder, atoi(argv[2]), atoi(argv[3]))) return false;
    vb::SetAppPath(folder);
    vb::ClearIniCache();
    return true;
  });
  if (!program.ok()) {
    std::fprintf(stderr, "cannot make the program folder\n");
    return 1;
  }

  // The album: one page per picture, the pictures as the program names its copies.
  const QString albums = program.Temp() + "/albums/";
  const QString folder = albums + "Upload";
  QDir().mkpath(folder);
  QStringList pictures = QDir(QString::fromLocal8Bit(argv[1])).entryList({"*.JPG", "*.jpg"}, QDir::Files);
  pictures.sort();
  QString pages;
  for (int i = 0; i < pictures.size(); ++i) {
    const QString name = QStringLiteral("_%1.jpg").arg(i + 1);
    const QString source = QString::fromLocal8Bit(argv[1]) + "/" + pictures[i];
    if (!QFile::link(QFileInfo(source).absoluteFilePath(), folder + "/" + name)) return 1;
    pages +=
        QStringLiteral("<PAGE NR=\"%1\" BACKGROUND=\"\"><PICTURE FILE=\"%2\"/></PAGE>").arg(i + 1).arg(name);
  }
  vb::XmlDoc doc;
  doc.loadXml(QStringLiteral("<ALBUM BACKGROUND=\"\" PAPERCOLOR=\"FFFFFF\" PAGETYPE=\"20A4\" ORDER=\"\" "
                             "VERSION=\"2.9a\" PICCOUNT=\"%1\">%2</ALBUM>")
                  .arg(pictures.size())
                  .arg(pages));
  QFile albumFile(folder + "/Upload.aml");
  if (!albumFile.open(QIODevice::WriteOnly) || albumFile.write(doc.toBytes()) <= 0) return 1;
  albumFile.close();

  order::OrderAlbum a;
  a.doc = &doc;
  a.albumsDir = albums;
  a.albumName = QStringLiteral("Upload");
  a.save = [] { return false; };  // the number is only shown
  // The upload starts from the order dialog on the screen: by then the program has its
  // fonts, style and icon reader loaded, as it has at an order. (python imports ftplib
  // before its clock starts too.)
  QPointer<order::frmOrderInternet> dialog = new order::frmOrderInternet(a);
  dialog->Load();
  dialog->show();
  vb::DoEvents();
  dialog->Unload();
  QElapsedTimer t;
  t.start();
  const order::UploadOutcome outcome = order::FTPAlbum(a, "Bench", "Mark", "bench@example.org");
  const double s = t.nsecsElapsed() / 1e9;
  if (outcome != order::UploadOutcome::NotSaved) {
    std::fprintf(stderr, "the upload failed (outcome %d)\n", int(outcome));
    return 1;
  }
  std::printf("%.3f\n", s);
  return 0;
}
