#pragma once
// The shown main window (as the wizard's tests have it) with albums made for ordering,
// the local order services and helpers to read back what an order left.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include "album/album_doc.h"
#include "album/cls_crc.h"
#include "common/local_order_ftp.h"
#include "common/local_webservice.h"
#include "mainform/album_answers.h"
#include "order/order_state.h"
#include "platform/ini_file.h"
#include "wizard/wizard_fixture.h"

class OrderTest : public WizardWindowTest {
 protected:
  QString dir;

  void SetUp() override {
    WizardWindowTest::SetUp();
    dir = album::Album().AlbumsDir;
    ASSERT_FALSE(dir.isEmpty());
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
  }

  // Points the partner's web service and order server at the local ones.
  static void UseServices(int httpPort, int ftpPort) {
    QString text = QString::fromUtf8(testenv::ReadFile(vb::ProgramFile("Text.ini")));
    text.replace(QRegularExpression("http://127\\.0\\.0\\.1:\\d+/"),
                 QString("http://127.0.0.1:%1/").arg(httpPort));
    text.replace(QRegularExpression("sOrderPort=\\d+"), QString("sOrderPort=%1").arg(ftpPort));
    testenv::WriteFile(vb::ProgramFile("Text.ini"), text.toUtf8());
    vb::ClearIniCache();
  }

  // An album folder with its file and picture files (a few bytes each). `pages` is the
  // markup of its PAGE elements.
  void MakeAlbum(const QString& name, const QString& pageType, const QString& pages, const QStringList& files,
                 const QString& rootExtra = {}) {
    const QString xml = QString(
                            "<ALBUM BACKGROUND=\"\" PAPERCOLOR=\"FFFFFF\" PAGETYPE=\"%1\" ORDER=\"\" "
                            "VERSION=\"2.9a\" PICCOUNT=\"%2\"%3>%4</ALBUM>")
                            .arg(pageType)
                            .arg(files.size())
                            .arg(rootExtra.isEmpty() ? QString() : " " + rootExtra, pages);
    testenv::WriteFile(dir + name + "/" + name + ".aml", xml.toUtf8());
    for (const QString& f : files) {
      QImage img(8, 8, QImage::Format_RGB32);
      img.fill(QColor::fromHsv(int(qHash(f) % 360), 200, 200));
      ASSERT_TRUE(img.save(dir + name + "/" + f, "JPG"));
    }
  }

  // Pages 1..n, each with one picture box showing `file`.
  static QString Pages(int n, const QString& file) {
    QString pages;
    for (int i = 1; i <= n; ++i)
      pages += QString(
                   "<PAGE NR=\"%1\" BACKGROUND=\"\" PAPERCOLOR=\"FFFFFF\"><PICTURE LEFT=\"100\" TOP=\"100\" "
                   "WIDTH=\"2000\" HEIGHT=\"1500\" FILE=\"%2\" SOURCE=\"\"/></PAGE>")
                   .arg(i)
                   .arg(file);
    return pages;
  }

  // A listed album read into its own document, as the list's order commands do.
  order::OrderAlbum Listed(const QString& name) {
    auto doc = std::make_shared<vb::XmlDoc>();
    EXPECT_TRUE(doc->load(album::AlbumPath(dir, name)));
    docs.push_back(doc);
    order::OrderAlbum a;
    a.doc = doc.get();
    a.albumsDir = dir;
    a.albumName = name;
    const QString f = a.File();
    a.save = [doc, f] {
      QByteArray written;
      return mainform::DOMSave(*doc, f, &written) && album::WriteCrcRecord(f, album::CrcText(written));
    };
    return a;
  }

  QString RootOf(const QString& name, const char* attr) {
    vb::XmlDoc d;
    EXPECT_TRUE(d.load(album::AlbumPath(dir, name)));
    return d.root().attr(attr);
  }

  QStringList FilesOf(const QString& name) { return QDir(dir + name).entryList(QDir::Files, QDir::Name); }

  // The box of a reply that is not XML: where and why the reading stopped.
  static QString NotXmlBox(const char* line, const char* pos, const QString& text, const char* reason) {
    return QString(
               "The file could not be read.\n\nLine: %1\nPosition: %2\nText: %3\nError code: "
               "-1072898103\nReason: %4")
        .arg(line, pos, text, reason);
  }

  // With ORDER_SCREENSHOTS=<folder> set, a picture of the window for the documentation.
  static void Shot(QWidget* w, const char* name) {
    const QString out = qEnvironmentVariable("ORDER_SCREENSHOTS");
    if (!out.isEmpty()) {
      EXPECT_TRUE(w->grab().save(out + "/" + name + ".png"));
    }
  }

  std::vector<std::shared_ptr<vb::XmlDoc>> docs;
};
