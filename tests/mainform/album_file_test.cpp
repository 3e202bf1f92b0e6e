#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "album/album_create.h"
#include "album/album_doc.h"
#include "album/album_file.h"
#include "album/cls_crc.h"
#include "album_test_util.h"
#include "common/tiny_disk.h"
#include "mainform/album_answers.h"
#include "platform/fs_util.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

using namespace album;
using albumtest::MakeAlbum;

namespace {

QString RootStartTag(const QByteArray& bytes) {
  const int end = bytes.indexOf('>');
  return QString::fromUtf8(bytes.left(end + 1));
}

QStringList AttrNames(const QString& tag) {
  QStringList names;
  static const QRegularExpression re(" ([A-Z_]+)=\"");
  for (auto it = re.globalMatch(tag); it.hasNext();) names << it.next().captured(1);
  return names;
}

// Copies a fixture album into its own folder of the albums folder.
QString PlaceFixture(const QString& fixture, const QString& name) {
  const QString path = AlbumPath(Album().AlbumsDir, name);
  testenv::CopyFixture("album/" + fixture, path);
  return path;
}

}  // namespace

TEST(AlbumFile, NewAlbumFilesByProduct) {
  struct Case {
    const char* code;
    int pages;
    const char* tail;  // attributes after PARTNER
  } cases[] = {{"20A4", 40, "COVER"}, {"KALP", 12, "MONTH YEAR"}, {"POSTER", 1, ""},
               {"KAL", 24, ""},       {"30LUXR", 30, "COVER"},    {"SAMPLE", 10, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    albumtest::FreshAlbumState("new");
    vb::ScopedScriptedPrompts prompts;
    const QString path = MakeAlbum("Holiday", c.code);
    const QByteArray bytes = testenv::ReadFile(path);
    ASSERT_TRUE(bytes.startsWith("<ALBUM "));
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_FALSE(bytes.contains("> <"));
    QString expected =
        "BACKGROUND PAPERCOLOR BORDERCOLOR BORDERWIDTH PAGETYPE ORDER VERSION PICCOUNT LASTMAP LANG PARTNER";
    if (*c.tail) expected += QString(" ") + c.tail;
    const QString tag = RootStartTag(bytes);
    EXPECT_EQ(AttrNames(tag).join(' '), expected);
    EXPECT_TRUE(tag.contains("VERSION=\"2.9a\""));
    EXPECT_TRUE(tag.contains(QString("PAGETYPE=\"%1\"").arg(c.code)));
    if (QString(c.code) == "KALP") {
      EXPECT_TRUE(tag.contains("MONTH=\"3\" YEAR=\"2027\""));
    }
    const auto pages = Album().oDOM.root().children("PAGE");
    ASSERT_EQ(int(pages.size()), c.pages);
    for (int i = 0; i < c.pages; ++i) EXPECT_EQ(pages[i].attr("NR"), QString::number(i + 1));
    EXPECT_EQ(vb::GetSetting(AppNameText(), "CRC", path), GetFileCRC(path));
    EXPECT_TRUE(Album().AlbumSaved);
    EXPECT_EQ(Product().PageCount, c.pages);
    EXPECT_TRUE(prompts->shown().empty());
  }
}

TEST(AlbumFile, NewAlbumPagesAndSettings) {
  albumtest::FreshAlbumState("newpages");
  vb::ScopedScriptedPrompts prompts;
  MakeAlbum("Cal", "KALP");
  NoteProductMade();
  vb::XmlNode root = Album().oDOM.root();
  EXPECT_EQ(root.attr("BACKGROUND"), "White.jpg");
  EXPECT_EQ(root.attr("PAPERCOLOR"), "");
  EXPECT_EQ(root.child(11).attr("BACKGROUND"), "White.jpg");
  EXPECT_EQ(vb::GetSetting(AppNameText(), "Settings", "KAL"), "1");

  albumtest::FreshAlbumState("newpages");
  MakeAlbum("Wall", "KAL");
  root = Album().oDOM.root();
  EXPECT_EQ(root.child(1).attr("BACKGROUND"), "January.jpg");
  EXPECT_EQ(root.child(23).attr("BACKGROUND"), "December.jpg");
  EXPECT_EQ(root.child(0).attr("PAPERCOLOR"), "FFFFFF");

  albumtest::FreshAlbumState("newpages");
  MakeAlbum("Try", "SAMPLE");
  EXPECT_EQ(vb::GetSetting(AppNameText(), "Settings", "VB"), "");
  NoteProductMade();
  EXPECT_EQ(vb::GetSetting(AppNameText(), "Settings", "VB"), "1");
}

TEST(AlbumFile, NewPagesTakeTheStylesInTurn) {
  struct Case {
    int page, styles;
    bool versos;
    int style;  // 0-based, -1 = none
  } cases[] = {{1, 3, false, 0}, {2, 3, false, 1}, {3, 3, false, 2}, {4, 3, false, 0}, {1, 3, true, 0},
               {2, 3, true, -1}, {3, 3, true, 1},  {5, 3, true, 2},  {7, 3, true, 0},  {1, 0, false, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(NewPageStyle(c.page, c.styles, c.versos), c.style) << c.page << " " << c.versos;
}

TEST(AlbumFile, ANewAlbumIsDressedBeforeItIsSaved) {
  albumtest::FreshAlbumState("dressed");
  vb::ScopedScriptedPrompts prompts;
  Album().PageType = "20A4";
  Album().CoverType = "P";
  std::shared_ptr<vb::HeldFolder> folder;
  ASSERT_TRUE(mainform::CreateAlbumFolder("S", &folder));
  int dressed = 0;
  const CreateOutcome made = mainform::CreateAlbum("S", folder, "/home/u/Pictures", [&] {
    ++dressed;
    EXPECT_EQ(DocumentPages(), 40);
    Album().oDOM.root().child(2).appendChild("TEXT").setText("dressed");
  });
  EXPECT_TRUE(made.created);
  EXPECT_TRUE(made.saved);
  EXPECT_EQ(dressed, 1);
  const QByteArray bytes = testenv::ReadFile(AlbumPath());
  EXPECT_TRUE(bytes.contains("<PAGE NR=\"3\" BACKGROUND=\"\" PAPERCOLOR=\"FFFFFF\"><TEXT>dressed</TEXT>"));
  EXPECT_TRUE(bytes.contains("LASTMAP=\"/home/u/Pictures\""));
  EXPECT_EQ(Album().AlbumName, "S");
  EXPECT_TRUE(Album().AlbumSaved);
  EXPECT_EQ(Product().PageCount, 40);
}

TEST(AlbumFile, SaveRegroupsCountsAndClearsTheMark) {
  const QString dir = albumtest::FreshAlbumState("regroup");
  vb::ScopedScriptedPrompts prompts;
  const QString path = PlaceFixture("indented.aml", "Trip");
  ASSERT_TRUE(mainform::LoadAlbum(path).loaded());
  EXPECT_EQ(Album().AlbumName, "Trip");
  EXPECT_EQ(Album().AlbumsDir, dir);
  const QString caption = Album().Caption;
  DOMChanged();
  DOMChanged();
  EXPECT_EQ(Album().Caption, caption + ChangeMark());
  EXPECT_FALSE(Album().AlbumSaved);

  ASSERT_TRUE(mainform::SaveAlbum(path));
  EXPECT_EQ(Album().Caption, caption);
  EXPECT_TRUE(Album().AlbumSaved);
  const vb::XmlNode root = Album().oDOM.root();
  EXPECT_EQ(root.attr("PICCOUNT"), "3");  // _1.jpg twice, _2.jpg, 01.jpg on two pages
  EXPECT_EQ(root.attr("VERSION"), "2.5");
  EXPECT_EQ(root.attr("LANG"), "en");  // the installation that saved it last
  QStringList order;
  for (const auto& e : root.child(0).children()) order << e.name() + (e.hasAttr("TOP") ? e.attr("TOP") : "");
  EXPECT_EQ(order.join(' '), "PICTURE0 FIXED_PICTURE5 TEXT20 TEXT90");
  EXPECT_EQ(root.child(2).childCount(), 0);  // only the four kinds of element belong on a page
  EXPECT_EQ(ElementText(root.child(0).child(2)), "first\nsecond");
  EXPECT_EQ(root.child(0).child(3).text(), "   ");  // a text of blanks is kept
  EXPECT_EQ(vb::GetSetting(AppNameText(), "CRC", path), GetFileCRC(path));
  EXPECT_TRUE(testenv::ReadFile(path).contains("first&lt;RETURN/&gt;second"));
  EXPECT_TRUE(prompts->shown().empty());
}

TEST(AlbumFile, HandIndentedFileLoadsWithoutWhitespace) {
  albumtest::FreshAlbumState("indent");
  vb::ScopedScriptedPrompts prompts;
  ASSERT_TRUE(mainform::LoadAlbum(PlaceFixture("indented.aml", "Trip")).loaded());
  const vb::XmlNode root = Album().oDOM.root();
  int textNodes = 0;
  for (pugi::xml_node n = root.raw().first_child(); n; n = n.next_sibling())
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_pcdata) ++textNodes;
  EXPECT_EQ(textNodes, 0);
  EXPECT_EQ(root.childCount(), 3);
  EXPECT_EQ(root.child(0).childCount(), 4);
  EXPECT_EQ(Album().PageType, "10A4R");
  EXPECT_EQ(Album().CoverType, "P");
  EXPECT_EQ(Product().AlbumFormat, "A4");
}

TEST(AlbumFile, TwoLineTextRoundTrip) {
  albumtest::FreshAlbumState("text");
  vb::ScopedScriptedPrompts prompts;
  const QString path = MakeAlbum("T", "20A4");
  vb::XmlNode text = Album().oDOM.root().child(0).appendChild("TEXT");
  SetElementText(text, "line one\nline two");
  ASSERT_TRUE(mainform::SaveAlbum(path));
  EXPECT_TRUE(testenv::ReadFile(path).contains(">line one&lt;RETURN/&gt;line two</TEXT>"));
  ASSERT_TRUE(mainform::LoadAlbum(path).loaded());
  EXPECT_EQ(ElementText(Album().oDOM.root().child(0).child(0)), "line one\nline two");
  // A saved file reloads to the same bytes.
  const QByteArray before = testenv::ReadFile(path);
  ASSERT_TRUE(mainform::SaveAlbum(path));
  EXPECT_EQ(testenv::ReadFile(path), before);
}

TEST(AlbumFile, VersionOnSave) {
  struct Case {
    std::optional<QString> before;
    std::optional<QString> after;
  } cases[] = {{QString("1.2"), QString("2.9a")},
               {QString(""), QString("2.9a")},
               {QString("3.0"), QString("3.0")},
               {std::nullopt, std::nullopt}};
  albumtest::FreshAlbumState("version");
  vb::ScopedScriptedPrompts prompts;
  const QString path = MakeAlbum("V", "20A4");
  for (const auto& c : cases) {
    vb::XmlNode root = Album().oDOM.root();
    if (c.before)
      root.setAttr("VERSION", *c.before);
    else
      root.removeAttr("VERSION");
    ASSERT_TRUE(mainform::SaveAlbum(path));
    EXPECT_EQ(root.getAttr("VERSION"), c.after);
  }
}

TEST(AlbumFile, RefusedLoadsKeepTheOpenAlbum) {
  struct Case {
    const char* name;
    QByteArray bytes;  // "" = the saved album changed by hand after its save
    bool reported;
    const char* box;  // the box's text, %1 = the file's path; "" = not compared
    LoadResult result = LoadResult::Refused;
  } cases[] = {
      {"changed", "", false, "%1 was changed outside the program.\nIt cannot be opened."},
      {"old", "<ALBUM PAGETYPE=\"20A4\" VERSION=\"1.9\"><PAGE NR=\"1\"/></ALBUM>", false,
       "This album was made with version 1.9 and cannot be opened (needs2.9a)."},
      {"zero", "<ALBUM PAGETYPE=\"20A4\" VERSION=\"0\"><PAGE NR=\"1\"/></ALBUM>", false,
       "This album was made with version 0 and cannot be opened (needs2.9a)."},
      {"empty", "<ALBUM PAGETYPE=\"20A4\" VERSION=\"\"><PAGE NR=\"1\"/></ALBUM>", true,
       "This album was made with version  and cannot be opened (needs2.9a)."},
      {"letter", "<ALBUM PAGETYPE=\"20A4\" VERSION=\"x2\"><PAGE NR=\"1\"/></ALBUM>", true,
       "This album was made with version x2 and cannot be opened (needs2.9a)."},
      {"unknown", "<ALBUM PAGETYPE=\"20A6\" VERSION=\"2.9a\"><PAGE NR=\"1\"/></ALBUM>", false,
       "Unknown product type '20A6' in '%1'."},
      {"notype", "<ALBUM VERSION=\"2.9a\"><PAGE NR=\"1\"/></ALBUM>", false, ""},
      {"broken", "<ALBUM PAGETYPE=\"20A4\"><PAGE NR=\"1\"></ALBUM>", false, "", LoadResult::Damaged},
      {"misplaced", "<ALBUM PAGETYPE=\"20A4\" VERSION=\"2.9a\"><PAGE NR=\"1\"/></ALBUM>", false,
       "The album file '%1' is not named like its folder (name/name.aml) and cannot be opened."},
      {"suffix", "<ALBUM PAGETYPE=\"20A4\" VERSION=\"2.9a\"><PAGE NR=\"1\"/></ALBUM>", false, ""},
      // Sound as a file, but more than the page model can hold.
      {"shape", "<ALBUM PAGETYPE=\"KAL\" VERSION=\"2.9a\"><PAGE NR=\"2\"/></ALBUM>", false,
       "The album file is damaged: page 1 carries the number '2'."},
      // A box far larger than its page, in a small poster file and on a later page.
      {"tall",
       "<ALBUM PAGETYPE=\"POSTER\" VERSION=\"2.9a\"><PAGE NR=\"1\"><TEXT LEFT=\"9\" TOP=\"9\" WIDTH=\"90\" "
       "HEIGHT=\"2147483647\">Poster</TEXT></PAGE></ALBUM>",
       false,
       "The album file is damaged: page 1 holds a text box whose height is 2147483647, more than 4 times the "
       "size of the page."},
      {"turned",
       "<ALBUM PAGETYPE=\"20A4\" VERSION=\"2.9a\"><PAGE NR=\"1\"/><PAGE NR=\"2\"><PICTURE LEFT=\"0\" "
       "TOP=\"0\" WIDTH=\"900\" HEIGHT=\"900\" ROTATION=\"30\" WIDTH2=\"1000000\" "
       "HEIGHT2=\"500\"/></PAGE></ALBUM>",
       false,
       "The album file is damaged: page 2 holds a picture box whose width before turning is 1000000, more "
       "than 4 times the "
       "size of the page."},
      // Well-formed, but nested far deeper than an album can be: the parse-error box.
      {"deep",
       "<ALBUM PAGETYPE=\"20A4\" VERSION=\"2.9a\"><PAGE NR=\"1\">" + QByteArray("<TEXT>").repeated(90000) +
           QByteArray("</TEXT>").repeated(90000) + "</PAGE></ALBUM>",
       false, "", LoadResult::Damaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString dir = albumtest::FreshAlbumState("refuse");
    vb::ScopedScriptedPrompts prompts;
    QString path;
    if (c.bytes.isEmpty()) {
      // Saved by the program, then changed by hand.
      path = MakeAlbum("Other", "30A4");
      const QByteArray saved = testenv::ReadFile(path);
      testenv::WriteFile(path, QByteArray(saved).replace("<PAGE NR=\"1\"", "<PAGE NR=\"1\" X=\"\""));
    } else if (QString(c.name) == "misplaced") {
      path = dir + "Folder/File.aml";  // would be saved as File/File.aml
      testenv::WriteFile(path, c.bytes);
    } else if (QString(c.name) == "suffix") {
      path = dir + "Up/Up.AML";  // would be saved as Up/Up.aml
      testenv::WriteFile(path, c.bytes);
    } else {
      path = AlbumPath(dir, c.name);
      testenv::WriteFile(path, c.bytes);
    }
    QStringList shapeAsked;
    const ShapeCheck checkShape = [&](const vb::XmlDoc& d, const QString& type, const QString& format) {
      shapeAsked << type + " " + format;
      const QString nr = d.root().child(0).attr("NR");
      return nr == "1" ? AlbumRefusal() : AlbumRefusal{AlbumFault::PageNumber, {"1", nr}};
    };
    MakeAlbum("Open", "20A4");
    shapeAsked.clear();
    DOMChanged();
    Album().CurPage = 7;
    const QByteArray doc = Album().oDOM.toBytes();
    const QString caption = Album().Caption;
    prompts->ClearShown();
    albumtest::Reported().clear();
    // The hand-changed file is opened by another spelling of its path.
    const LoadOutcome outcome =
        mainform::LoadAlbum(c.bytes.isEmpty() ? dir + "./Other//Other.aml" : path, checkShape);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_FALSE(outcome.lastMap);
    const auto boxes = prompts->Shown("MsgBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style & vb::vbCritical, vb::vbCritical);
    if (*c.box) {
      EXPECT_EQ(boxes[0].text, QString(c.box).replace("%1", path));
    }
    EXPECT_EQ(albumtest::Reported().contains("modGlobal:CheckOldVersion:1"), c.reported);
    EXPECT_EQ(Album().AlbumName, "Open");
    EXPECT_EQ(Album().AlbumsDir, dir);
    EXPECT_EQ(Album().PageType, "20A4");
    EXPECT_FALSE(Album().AlbumSaved);
    EXPECT_EQ(Album().oDOM.toBytes(), doc);
    EXPECT_EQ(Album().CurPage, 7);
    EXPECT_EQ(Album().Caption, caption);
    EXPECT_EQ(Product().AlbumFormat, "A4");
    EXPECT_EQ(Product().PageCount, 40);
    if (QString(c.name) == "deep") {
      EXPECT_TRUE(boxes[0].text.startsWith("The file could not be read."));
      EXPECT_TRUE(boxes[0].text.endsWith("Reason: Elements are nested deeper than 32 levels."));
    }
    if (QString(c.name) == "shape") {
      EXPECT_EQ(shapeAsked, QStringList{"KAL A5"});  // asked of the product the file names
    }
  }
}

TEST(AlbumFile, AcceptedVersionsAndFilesWithoutRecord) {
  for (const char* v : std::initializer_list<const char*>{"2", "2.9a", "3.1", "9x", nullptr}) {
    const QString dir = albumtest::FreshAlbumState("accept");
    vb::ScopedScriptedPrompts prompts;
    const QString version = v ? QString(" VERSION=\"%1\"").arg(v) : QString();
    const QString path = AlbumPath(dir, "A");
    testenv::WriteFile(path,
                       QString("<ALBUM PAGETYPE=\"KAL\"%1><PAGE NR=\"1\"/></ALBUM>").arg(version).toUtf8());
    EXPECT_TRUE(mainform::LoadAlbum(path).loaded()) << (v ? v : "absent");
    EXPECT_TRUE(prompts->shown().empty());
  }
}

TEST(AlbumFile, FailedSaveKeepsMarkRecordAndFile) {
  albumtest::FreshAlbumState("failsave");
  vb::ScopedScriptedPrompts prompts;
  const QString path = MakeAlbum("F", "20A4");
  const QByteArray before = testenv::ReadFile(path);
  const QString record = vb::GetSetting(AppNameText(), "CRC", path);
  DOMChanged();
  const QString caption = Album().Caption;
  const QString bad = Album().AlbumsDir + "missing/F.aml";
  EXPECT_FALSE(mainform::SaveAlbum(bad));
  const auto boxes = prompts->Shown("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error saving DOM to '" + bad + "'.");
  EXPECT_EQ(vb::GetSetting(AppNameText(), "CRC", bad), "");
  EXPECT_EQ(Album().Caption, caption);
  EXPECT_FALSE(Album().AlbumSaved);
  EXPECT_EQ(testenv::ReadFile(path), before);
  EXPECT_EQ(vb::GetSetting(AppNameText(), "CRC", path), record);

  // A file that cannot be replaced keeps its bytes and its record: it still opens.
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  EXPECT_FALSE(mainform::SaveAlbum(path));
  EXPECT_EQ(testenv::ReadFile(path), before);
  EXPECT_FALSE(mainform::CheckCRC(path));
  EXPECT_FALSE(Album().AlbumSaved);
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

  // An empty document never replaces an album file.
  Album().oDOM.clear();
  EXPECT_FALSE(mainform::SaveAlbum(path));
  EXPECT_EQ(testenv::ReadFile(path), before);
}

namespace {

// Saves a changed small album while its disk refuses the write (made by `fail`):
// the save reports it and leaves the file, its record and the change mark.
void ExpectSaveRefusedWhole(const QString& albumsDir, const std::function<void()>& fail) {
  vb::ScopedScriptedPrompts prompts;
  Album().AlbumsDir = albumsDir;
  const QString path = MakeAlbum("Small", "POSTER");
  ASSERT_FALSE(path.isEmpty());
  const QByteArray before = testenv::ReadFile(path);
  const QString record = vb::GetSetting(AppNameText(), "CRC", path);
  Album().oDOM.root().setAttr("LASTMAP", "/pictures");
  DOMChanged();
  prompts->ClearShown();
  fail();
  EXPECT_FALSE(mainform::SaveAlbum(path));
  vb::SetFileFaultHook({});
  const auto boxes = prompts->Shown("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error saving DOM to '" + path + "'.");
  EXPECT_EQ(testenv::ReadFile(path), before);
  EXPECT_EQ(vb::GetSetting(AppNameText(), "CRC", path), record);
  EXPECT_FALSE(mainform::CheckCRC(path));
  EXPECT_FALSE(Album().AlbumSaved);
  EXPECT_TRUE(Album().Caption.endsWith(ChangeMark()));
}

}  // namespace

TEST(AlbumFile, SaveOnAFullDiskKeepsFileRecordAndMark) {
  albumtest::FreshAlbumState("fulldisk");
  testenv::TinyDisk disk("fulldiskalbums");
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  ExpectSaveRefusedWhole(disk.Dir() + "/", [&] { disk.Fill(); });
}

TEST(AlbumFile, SaveWithAFailingWriteKeepsFileRecordAndMark) {
  const QString dir = albumtest::FreshAlbumState("failwrite");
  ExpectSaveRefusedWhole(dir, [] {
    vb::SetFileFaultHook([](const char* step) { return QByteArray(step) == "write" ? ENOSPC : 0; });
  });
}

TEST(AlbumFile, BoxesReachAtMostFourPagesFromTheirPage) {
  // An A4 page is 7886 x 5620 units: a box reaches at most 4 x 7886 = 31544 from it.
  struct Case {
    const char* attrs;
    const char* measure;  // the one refused, with its value; nullptr = accepted
    const char* value;
  } cases[] = {
      {"LEFT=\"-31544\" TOP=\"31544\" WIDTH=\"31544\" HEIGHT=\"31544\"", nullptr, nullptr},
      {"WIDTH=\"31545\"", "WIDTH", "31545"},
      {"LEFT=\"-31545\"", "LEFT", "-31545"},
      {"HEIGHT2=\"1e9\"", "HEIGHT2", "1e9"},
      {"WIDTH2=\"\" HEIGHT2=\"\" ROTATION=\"0\"", nullptr, nullptr},
      {"WIDTH=\"40000 units\"", "WIDTH", "40000 units"},  // read as the views read it
  };
  for (const auto& c : cases)
    for (const char* kind : {"PICTURE", "TEXT", "FIXED_PICTURE", "FIXED_TEXT"}) {
      vb::XmlDoc doc;
      ASSERT_TRUE(doc.loadXml(
          QString("<ALBUM><PAGE NR=\"1\"/><PAGE NR=\"2\"><PICTURE WIDTH=\"9\"/><%1 %2/></PAGE></ALBUM>")
              .arg(kind, c.attrs)));
      const AlbumRefusal refusal = CheckBoxSizes(doc, 7886, 5620);
      const AlbumRefusal expected =
          c.measure ? AlbumRefusal{AlbumFault::BoxTooLarge, {"2", kind, c.measure, c.value, "4"}}
                    : AlbumRefusal();
      EXPECT_EQ(refusal, expected) << kind << " " << c.attrs << ": "
                                   << refusal.values.join(' ').toStdString();
    }
}

TEST(AlbumFile, RepeatedAttributesAreSavedOnce) {
  const QString dir = albumtest::FreshAlbumState("repeat");
  vb::ScopedScriptedPrompts prompts;
  const QString path = AlbumPath(dir, "Twice");
  testenv::WriteFile(path,
                     "<ALBUM PAGETYPE=\"KAL\" VERSION=\"2.9a\" PAGETYPE=\"20A4\"><PAGE NR=\"1\" NR=\"2\">"
                     "<TEXT LEFT=\"1\" LEFT=\"2\">a</TEXT></PAGE></ALBUM>");
  ASSERT_TRUE(mainform::LoadAlbum(path).loaded());
  EXPECT_EQ(Album().PageType, "KAL");  // the first value holds
  ASSERT_TRUE(mainform::SaveAlbum(path));
  const QByteArray saved = testenv::ReadFile(path);
  QXmlStreamReader reader(saved);
  while (!reader.atEnd()) reader.readNext();
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  EXPECT_EQ(saved.count("NR="), 1);
  EXPECT_TRUE(saved.contains("<TEXT LEFT=\"1\">"));
  EXPECT_TRUE(mainform::LoadAlbum(path).loaded());
  EXPECT_TRUE(prompts->Shown("MsgBox").empty());
}

TEST(AlbumFile, OpenDialogTakesNameAndFolder) {
  const QString dir = albumtest::FreshAlbumState("open");
  vb::ScopedScriptedPrompts prompts;
  const QString path = PlaceFixture("indented.aml", "Holiday");
  Album().AlbumsDir = "/elsewhere/";
  prompts->AnswerText("");
  EXPECT_EQ(mainform::AskAlbumFile(), "");
  EXPECT_EQ(prompts->Shown("OpenFile")[0].text, "/elsewhere/");
  prompts->AnswerText(path);
  const QString chosen = mainform::AskAlbumFile();
  EXPECT_EQ(Album().AlbumName, "");
  const LoadOutcome outcome = mainform::LoadAlbum(chosen);
  EXPECT_EQ(outcome.result, LoadResult::Loaded);
  EXPECT_EQ(outcome.lastMap, std::optional<QString>("/home/u/Pictures"));
  EXPECT_EQ(Album().AlbumName, "Holiday");
  EXPECT_EQ(Album().AlbumsDir, dir);
}

TEST(AlbumFile, ParseErrorBoxes) {
  albumtest::FreshAlbumState("parse");
  vb::ScopedScriptedPrompts prompts;
  vb::XmlDoc doc;
  EXPECT_FALSE(mainform::DOMLoadXML(doc, "<ALBUM><PAGE/>"));
  EXPECT_FALSE(mainform::DOMLoad(doc, testenv::Root() + "/no-such.aml"));
  EXPECT_TRUE(mainform::DOMLoad(doc, testenv::Fixture("album/indented.aml")));
  const auto boxes = prompts->Shown("MsgBox");
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& b : boxes) EXPECT_EQ(b.style, vb::vbCritical);
  const QStringList lines = boxes[0].text.split('\n');
  ASSERT_EQ(lines.size(), 7);
  EXPECT_EQ(lines[0], "The file could not be read.");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Line: 1");
  EXPECT_TRUE(lines[3].startsWith("Position: "));
  EXPECT_EQ(lines[4], "Text: <ALBUM><PAGE/>");
  EXPECT_TRUE(lines[5].startsWith("Code: -"));
  EXPECT_TRUE(lines[6].startsWith("Reason: "));
  EXPECT_EQ(doc.root().name(), "ALBUM");
}

TEST(AlbumFile, FileNamesUsedByTheAlbum) {
  albumtest::FreshAlbumState("fig");
  vb::ScopedScriptedPrompts prompts;
  ASSERT_TRUE(mainform::LoadAlbum(PlaceFixture("indented.aml", "Trip")).loaded());
  Album().oDOM.root().child(1).child(0).setAttr("FILE", "_9.JPG");
  struct Case {
    const char* name;
    bool used;
  } cases[] = {{"_9.jpg", true}, {"_9.JPG", false},   {"_2.jpg", true},
               {"01.jpg", true}, {"white.jpg", true}, {"_7.jpg", false}};
  for (const auto& c : cases) EXPECT_EQ(FigInDOM(c.name), c.used) << c.name;
}

TEST(AlbumFile, TurnedBoxOffsetsInTheDocument) {
  albumtest::FreshAlbumState("turn");
  vb::XmlDoc doc;
  ASSERT_TRUE(
      doc.loadXml("<PAGE><PICTURE WIDTH=\"900\" HEIGHT=\"800\" ROTATION=\"135\" WIDTH2=\"1000\" "
                  "HEIGHT2=\"500\"/><PICTURE WIDTH=\"9\"/><PICTURE ROTATION=\"abc\"/></PAGE>"));
  SetTranslations(doc.root().child(0));
  EXPECT_EQ(doc.root().child(0).attr("TRANSLATION_X"), "707");
  EXPECT_EQ(doc.root().child(0).attr("TRANSLATION_Y"), "800");
  SetTranslations(doc.root().child(1));
  EXPECT_FALSE(doc.root().child(1).hasAttr("TRANSLATION_X"));
  SetTranslations(doc.root().child(2));
  EXPECT_EQ(doc.root().child(2).attr("TRANSLATION_X"), "0");
  EXPECT_EQ(doc.root().child(2).attr("TRANSLATION_Y"), "0");
  EXPECT_EQ(albumtest::Reported(), QStringList{"modGlobal:SetTranslations:1"});
}

TEST(AlbumFile, SaveWithoutItsRecordIsNotASuccess) {
  albumtest::FreshAlbumState("norecord");
  vb::ScopedScriptedPrompts prompts;
  const QString path = MakeAlbum("N", "20A4");
  const QByteArray before = testenv::ReadFile(path);
  // A settings store that cannot be written: its file's place is taken by a folder.
  Texts().AppName = "Unwritable Store";
  QDir().mkpath(vb::SettingsFilePath(Texts().AppName));
  prompts->ClearShown();
  DOMChanged();
  EXPECT_FALSE(mainform::SaveAlbum(path));
  EXPECT_FALSE(Album().AlbumSaved);
  EXPECT_TRUE(Album().Caption.endsWith(ChangeMark()));
  // The user is told, whoever takes the error reports; the file stays the one saved before.
  const auto boxes = prompts->Shown("MsgBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, path + " " + IniText("frmBrenvix", "NotSaved"));
  EXPECT_TRUE(albumtest::Reported().isEmpty());
  EXPECT_EQ(testenv::ReadFile(path), before);
  EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Hidden | QDir::Files).filter(".aml"),
            QStringList{"N.aml"});
}

// A save stores the new file beside the old one, then the record, then renames. Whatever
// step fails, or wherever a crash stops it, the file and its record agree when the album
// is next opened.
TEST(AlbumFile, AFileAndItsRecordAgreeWhereverASaveStops) {
  albumtest::FreshAlbumState("savesteps");
  vb::ScopedScriptedPrompts prompts;
  const QString path = MakeAlbum("S", "20A4");
  const QString staged = QFileInfo(path).absolutePath() + "/.S.aml.album-studio-staged";
  const QByteArray before = testenv::ReadFile(path);
  const QString oldRecord = ReadCrcRecord(path);
  ASSERT_EQ(oldRecord, CrcText(before));

  // The rename over the album file fails (the third rename: the first stages the file, the
  // second stores the record): the old record goes back.
  int renames = 0;
  vb::SetFileFaultHook(
      [&](const char* step) { return QByteArray(step) == "rename" && ++renames == 3 ? EIO : 0; });
  Album().oDOM.root().setAttr("LASTMAP", "/changed");
  DOMChanged();
  prompts->ClearShown();
  EXPECT_FALSE(mainform::SaveAlbum(path));
  vb::SetFileFaultHook({});
  ASSERT_EQ(prompts->Shown("MsgBox").size(), 1u);
  EXPECT_EQ(prompts->Shown("MsgBox")[0].text, "Error saving DOM to '" + path + "'.");
  EXPECT_EQ(testenv::ReadFile(path), before);
  EXPECT_EQ(ReadCrcRecord(path), oldRecord);
  EXPECT_FALSE(QFileInfo::exists(staged));
  EXPECT_FALSE(Album().AlbumSaved);

  // What a crash leaves: the next check finds the pair that agrees, without a question.
  // The file in place, the last save that completed, stands; a record that names the
  // staged file is written again from it, and the staged file goes.
  const QByteArray after = "<ALBUM VERSION=\"2.9a\" PAGETYPE=\"20A4\"/>";
  const QString refusal =
      path + " " + IniText("frmBrenvix", "CheckCRC1") + "\n" + IniText("frmBrenvix", "CheckCRC2");
  struct Case {
    const char* stop;
    bool stagedFile;
    bool recordOfNew;
    bool refused;
  } cases[] = {
      {"after staging", true, false, false},
      {"after the record", true, true, false},
      {"a record of another file, nothing staged", false, true, true},
  };
  for (const Case& c : cases) {
    testenv::WriteFile(path, before);
    QFile::remove(staged);
    if (c.stagedFile) testenv::WriteFile(staged, after);
    ASSERT_TRUE(WriteCrcRecord(path, c.recordOfNew ? CrcText(after) : oldRecord));
    prompts->ClearShown();
    EXPECT_EQ(mainform::CheckCRC(path), c.refused) << c.stop;
    EXPECT_EQ(testenv::ReadFile(path), before) << c.stop;
    EXPECT_FALSE(QFileInfo::exists(staged)) << c.stop;
    EXPECT_EQ(ReadCrcRecord(path), c.refused ? CrcText(after) : oldRecord) << c.stop;
    QStringList boxes;
    for (const auto& b : prompts->Shown("MsgBox")) boxes << b.text;
    EXPECT_EQ(boxes, c.refused ? QStringList{refusal} : QStringList{}) << c.stop;
  }

  // With no album file in place, the staged file is the only copy: nothing is removed.
  QFile::remove(path);
  testenv::WriteFile(staged, after);
  ASSERT_TRUE(WriteCrcRecord(path, CrcText(after)));
  EXPECT_FALSE(SettlePendingSave(path));
  EXPECT_EQ(testenv::ReadFile(staged), after);
}

// The rename over the album file fails and the old record cannot go back either: the
// user is told the save failed, and quits without saving. The next open neither brings
// that save back nor refuses the album, and asks nothing: the album as it was before that
// save opens, its file and record agreeing, and the staged file is gone.
TEST(AlbumFile, ASaveReportedAsFailedNeverWinsAtTheNextOpen) {
  albumtest::FreshAlbumState("faileddropped");
  vb::ScopedScriptedPrompts prompts;
  const QString path = MakeAlbum("F", "20A4");
  const QString staged = QFileInfo(path).absolutePath() + "/.F.aml.album-studio-staged";
  const QByteArray before = testenv::ReadFile(path);
  Album().oDOM.root().setAttr("LASTMAP", "/changed");
  DOMChanged();
  prompts->ClearShown();
  // Every rename from the one over the album file on fails (the record's way back too).
  int renames = 0;
  vb::SetFileFaultHook(
      [&](const char* step) { return QByteArray(step) == "rename" && ++renames >= 3 ? EIO : 0; });
  EXPECT_FALSE(mainform::SaveAlbum(path));
  vb::SetFileFaultHook({});
  EXPECT_EQ(renames, 4);
  ASSERT_EQ(prompts->Shown("MsgBox").size(), 1u);
  EXPECT_EQ(prompts->Shown("MsgBox")[0].text, "Error saving DOM to '" + path + "'.");
  ASSERT_TRUE(QFileInfo::exists(staged));
  ASSERT_EQ(ReadCrcRecord(path), GetFileCRC(staged));
  CloseAlbum();

  prompts->ClearShown();
  ASSERT_TRUE(mainform::LoadAlbum(path).loaded());
  EXPECT_TRUE(prompts->Shown("MsgBox").empty());
  EXPECT_EQ(Album().oDOM.root().attr("LASTMAP"), "");
  EXPECT_EQ(testenv::ReadFile(path), before);
  EXPECT_EQ(ReadCrcRecord(path), GetFileCRC(path));
  EXPECT_FALSE(QFileInfo::exists(staged));
}

// A save killed while it wrote left its temporary files in the album folder. The album's
// open, which holds its folder, removes those of the program's own pattern that no writer
// holds, young ones too while no writer is making a file there; a write under way, a
// user's file named like the temporary files of older versions, a name that only looks
// like the pattern, and the staged file a record may name, all stay. Later saves do not
// look again.
TEST(AlbumFile, TheFirstSaveIntoAFolderRemovesWhatKilledSavesLeftAndNothingElse) {
  albumtest::FreshAlbumState("killedsaves");
  vb::ScopedScriptedPrompts prompts;
  // The album K, put in place without a write of the program, as a user finds it.
  const QByteArray made = testenv::ReadFile(MakeAlbum("Made", "20A4"));
  const QString folder = Album().AlbumsDir + "K/", path = folder + "K.aml";
  ASSERT_TRUE(QDir().mkpath(folder));
  testenv::WriteFile(path, made);
  struct Case {
    QString file;
    bool old;   // last written two minutes ago
    bool held;  // locked, as a writer holds its file
    bool removed;
  } cases[] = {
      {folder + ".K.aml.album-studio-write-0123456789abcdef.tmp", true, false, true},
      {folder + "..K.aml.album-studio-staged.album-studio-write-00000000000000ff.tmp", true, false, true},
      {folder + ".thumbnail.dat.album-studio-write-fedcba9876543210.tmp", true, false, true},
      // Young, but no writer is between making a file there and locking it.
      {folder + ".K.aml.album-studio-write-1111111111111111.tmp", false, false, true},
      {folder + ".K.aml.album-studio-write-2222222222222222.tmp", true, true, false},
      {folder + ".K.aml.backup.tmp", true, false, false},  // the user's own
      {folder + ".K.aml.new", true, false, false},         // the user's own, named as older versions staged
      {folder + ".K.aml.k3.tmp", true, false, false},      // like an older version's
      {folder + "..K.aml.new.1x2y3z.tmp", true, false, false},
      {folder + ".K.aml.album-studio-write-0123456789ABCDEF.tmp", true, false, false},
      {folder + ".K.aml.album-studio-write-0123456789abcde.tmp", true, false, false},
      {folder + ".K.aml.album-studio-write-0123456789abcdef0.tmp", true, false, false},
      {folder + ".K.aml.album-studio-write-0123456789abcdef.tmp.tmp", true, false, false},
      {folder + "K.aml.album-studio-write-0123456789abcdef.tmp", true, false, false},
  };
  std::vector<std::unique_ptr<QFile>> holders;
  const auto place = [&](const QString& file, bool old) {
    testenv::WriteFile(file, "left");
    if (!old) return;
    const timespec twoMinutesAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), twoMinutesAgo, 0), 0);
  };
  for (const Case& c : cases) {
    place(c.file, c.old);
    if (c.held) {
      holders.push_back(std::make_unique<QFile>(c.file));
      ASSERT_TRUE(holders.back()->open(QIODevice::ReadOnly));
      ASSERT_EQ(::flock(holders.back()->handle(), LOCK_EX), 0);
    }
  }
  ASSERT_TRUE(LoadAlbum(path).loaded());
  DOMChanged();
  EXPECT_TRUE(mainform::SaveAlbum(path));
  for (const Case& c : cases) EXPECT_EQ(QFileInfo::exists(c.file), !c.removed) << c.file.toStdString();
  EXPECT_TRUE(prompts->Shown("MsgBox").empty());

  // Looked for once: a leftover that appears later stays until the next run, and the
  // user's file stays through every save.
  const QString later = folder + ".K.aml.album-studio-write-3333333333333333.tmp";
  place(later, true);
  DOMChanged();
  EXPECT_TRUE(mainform::SaveAlbum(path));
  EXPECT_TRUE(QFileInfo::exists(later));
  EXPECT_TRUE(QFileInfo::exists(folder + ".K.aml.backup.tmp"));
  EXPECT_TRUE(LoadAlbum(path).loaded());
  EXPECT_TRUE(prompts->Shown("MsgBox").empty());
}

// An older version wrote the control characters of a picture's path, a folder or a font
// name as character references, which a strict XML parser (the print service's) refuses.
// Opened, such an album is cleaned and marked changed, and its next save is read by a
// strict parser; a file name keeps its characters, and so stays refused as a name.
TEST(AlbumFile, AttributesAnXmlFileCannotCarryAreCleanedOnOpening) {
  albumtest::FreshAlbumState("xmlsafe");
  vb::ScopedScriptedPrompts prompts;
  const QString path = AlbumPath(Album().AlbumsDir, "Old");
  testenv::WriteFile(
      path,
      "<ALBUM BACKGROUND=\"\" PAPERCOLOR=\"FFFFFF\" PAGETYPE=\"20A4\" ORDER=\"\" VERSION=\"2.9a\" "
      "LASTMAP=\"/home/u/Pic&#31;tures\" COVER=\"P\"><PAGE NR=\"1\" BACKGROUND=\"\" PAPERCOLOR=\"\">"
      "<PICTURE LEFT=\"0\" TOP=\"0\" WIDTH=\"100\" HEIGHT=\"100\" FILE=\"_1.jpg\" "
      "SOURCE=\"/p/a&#1;b&#9;c.jpg\"/><PICTURE LEFT=\"0\" TOP=\"0\" WIDTH=\"100\" HEIGHT=\"100\" "
      "FILE=\"_2&#1;.jpg\" SOURCE=\"/p/d.jpg\"/>"
      "<TEXT LEFT=\"0\" TOP=\"0\" WIDTH=\"100\" HEIGHT=\"10\" FONT=\"Ari&#8;al\">x</TEXT></PAGE></ALBUM>");
  ASSERT_FALSE(testenv::StrictXmlReads(path));
  ASSERT_TRUE(mainform::LoadAlbum(path).loaded());
  const vb::XmlNode root = Album().oDOM.root();
  const vb::XmlNode page = root.child(0);
  EXPECT_EQ(root.attr("LASTMAP"), "/home/u/Pictures");
  EXPECT_EQ(page.child(0).attr("SOURCE"), "/p/ab\tc.jpg");
  EXPECT_EQ(page.child(2).attr("FONT"), "Arial");
  EXPECT_EQ(page.child(1).attr("FILE"), "_2\x01.jpg");
  EXPECT_EQ(FileAttr(page.child(1), "FILE"), "");
  EXPECT_TRUE(Album().Caption.endsWith(ChangeMark()));

  // Without the refused name the saved file is clean.
  Album().oDOM.root().child(0).removeChild(page.child(1));
  ASSERT_TRUE(mainform::SaveAlbum(path));
  EXPECT_TRUE(testenv::StrictXmlReads(path));
  ASSERT_TRUE(mainform::LoadAlbum(path).loaded());
  EXPECT_EQ(Album().oDOM.root().child(0).child(0).attr("SOURCE"), "/p/ab\tc.jpg");
  EXPECT_FALSE(Album().Caption.endsWith(ChangeMark()));
}
