// An album file opened as the user opens one: the XML parse, the CRC, version and
// product checks, and the overview built from the document, in the main window as
// the program starts it (offscreen).

#include <QDir>
#include <QFile>
#include <QImage>

#include <set>
#include <string_view>

#include "album/album_file.h"
#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "entries.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/xml_doc.h"
#include "shell/album_commands.h"
#include "shell/frm_brenvix.h"
#include "wiring.h"

namespace fuzz {

namespace {

bool CopyTree(const QString& from, const QString& to) {
  QDir().mkpath(to);
  bool ok = true;
  for (const QFileInfo& e : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
    const QString target = to + QLatin1Char('/') + e.fileName();
    ok = (e.isDir() ? CopyTree(e.filePath(), target)
                    : QFile::exists(target) || QFile::copy(e.filePath(), target)) &&
         ok;
  }
  return ok;
}

// The program folder with the supplied data, the texts, the main window and the
// album folder with a few pictures an album may name; once per process.
QString AlbumFolder() {
  static const QString folder = [] {
    CopyTree(QStringLiteral(ALBUM_DATA_DIR), vb::AppPath());
    QFile::copy(vb::ProgramFile(QStringLiteral("Styles.xml")),
                vb::ProgramFile(QStringLiteral("Styles2.xml")));
    ResetTextTable();
    LoadTextTableStage1();
    LoadTextTableStage2();
    shell::MainWindow();
    const QString dir = WorkDir("album_file") + QStringLiteral("/Albums/Fuzz/");
    QDir().mkpath(dir);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    for (const char* name : {"01.jpg", "_1.jpg", "_2.jpg"})
      imaging::SaveJpeg(picture, dir + QLatin1String(name), 80);
    WriteBytes(dir + QStringLiteral("bad.jpg"), "no picture");
    return dir;
  }();
  return folder;
}

// Every element's attribute names differ (a repeated one makes the file not XML).
class RepeatedAttributes : public pugi::xml_tree_walker {
 public:
  bool found = false;
  bool for_each(pugi::xml_node& n) override {
    std::set<std::string_view> names;
    for (const pugi::xml_attribute& a : n.attributes())
      if (!names.insert(a.name()).second) found = true;
    return !found;
  }
};

}  // namespace

int AlbumFile(const uint8_t* data, size_t size) {
  const QByteArray bytes = Bytes(data, size);
  const QString path = AlbumFolder() + QStringLiteral("Fuzz.aml");
  vb::ScopedScriptedPrompts prompts;  // every box is answered at once

  // A document that parses repeats no attribute, and it is written back as it would
  // be saved; that text reads again into the same document.
  vb::XmlDoc doc;
  if (doc.loadBytes(bytes)) {
    RepeatedAttributes repeated;
    doc.documentNode().raw().traverse(repeated);
    Check(!repeated.found, "an element with a repeated attribute was read");
    const QByteArray saved = doc.toBytes();
    vb::XmlDoc again;
    Check(again.loadBytes(saved), "a saved document does not parse");
    Check(again.toBytes() == saved, "a saved document reads back differently");
  }

  // No album open, no CRC record: each input is opened afresh.
  album::Album() = album::AlbumState();
  album::Product() = album::ProductSpecs();
  QFile::remove(vb::SettingsFilePath(Texts().AppName));
  album::Plan() = album::PagePlan();
  ResetUpCalls();
  WireProgram();
  if (!WriteBytes(path, bytes)) return 0;
  shell::OpenAlbumFile(path);
  return 0;
}

}  // namespace fuzz
