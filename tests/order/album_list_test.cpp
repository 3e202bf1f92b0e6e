// The album list's commands: deleting albums, ordering a listed album (never touching
// the album open in the main window) and joining albums; and the whole order driven
// from the shown main window.
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "album/page_plan.h"
#include "mainform/album_answers.h"
#include "order/frm_order.h"
#include "order/frm_progress_ftp.h"
#include "order_fixture.h"
#include "overview/page_model.h"
#include "platform/fs_util.h"
#include "platform/imaging/cache_folder.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/picture_cache.h"
#include "platform/imaging/thumb_cache.h"
#include "shell/album_commands.h"
#include "wizard/frm_wizard.h"

using order::frmOrderCD;
using order::frmOrderInternet;
using wizard::frmWizard;

class AlbumListTest : public OrderTest {
 protected:
  frmWizard& List() { return wizard::StartDialog(); }
  void Select(const QStringList& names) {
    frmWizard& w = List();
    for (int i = 1; i <= w.LV1->ListCount(); ++i)
      w.LV1->ListItems(i).Selected(names.contains(w.LV1->ListItems(i).Text()));
  }
  // Selects albums in the list shown in name order, as a join's tests want it: a join
  // names its albums in the list's order, and the list's own order (by order number,
  // then newest file first, to the second) would follow the clock second in which a
  // test happened to write each album file.
  void SelectByName(const QStringList& names) {
    List().LV1->SortKey(0);
    List().LV1->SortOrder(0);
    Select(names);
  }
  // Chooses an item of the list's pop-up menus, as the shown menu does.
  void Choose(const QString& item) {
    std::function<vb::Menu*(vb::Menu&)> find = [&](vb::Menu& m) -> vb::Menu* {
      if (m.Name() == item) return &m;
      for (const auto& child : m.Items())
        if (vb::Menu* f = find(*child)) return f;
      return nullptr;
    };
    vb::Menu* m = find(*List().mnuPopupLV);
    if (!m) m = find(*List().mnuPopupLV2);
    ASSERT_NE(m, nullptr) << item.toStdString();
    m->Action()->trigger();
  }
  QStringList Rows() {
    QStringList l;
    for (int i = 1; i <= List().LV1->ListCount(); ++i) l << List().LV1->ListItems(i).Text();
    return l;
  }
  // Whether a miniature's centre shows `want` (within what JPEG leaves of a flat colour).
  static bool Shows(const QImage& m, QColor want) {
    const QColor c = m.isNull() ? QColor() : m.pixelColor(m.width() / 2, m.height() / 2);
    return std::abs(c.red() - want.red()) <= 6 && std::abs(c.green() - want.green()) <= 6 &&
           std::abs(c.blue() - want.blue()) <= 6;
  }
  // A 10-leaf A4 album whose every page shows _1.jpg.
  void MakeBook(const QString& name) { MakeAlbum(name, "10A4", Pages(20, "_1.jpg"), {"_1.jpg", "_2.jpg"}); }
  // A right click on a row of the shown list, through the window.
  static void RightClickRow(frmWizard& f, const QString& name) {
    QWidget* win = f.window();
    const QRect r = f.LV1->visualItemRect(f.LV1->ListItems("key_" + name).Item());
    const QPoint at = f.LV1->viewport()->mapTo(win, r.center());
    QTest::mousePress(win->windowHandle(), Qt::RightButton, {}, at);
    QTest::mouseRelease(win->windowHandle(), Qt::RightButton, {}, at);
  }
  // The album "Book" open in the shown main window, ordering from the given services.
  void ShowBookOrderingFrom(const testenv::LocalWebService& web, const testenv::LocalOrderFtp& ftp) {
    ASSERT_TRUE(web.running() && ftp.running());
    UseServices(web.port(), ftp.port());
    MakeBook("Book");
    Open("Book");
    Main().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
  }
  void Open(const QString& name) {
    ASSERT_TRUE(shell::OpenAlbumFile(album::AlbumPath(dir, name)));
    p->ClearShown();
  }
  // Orders the open album by the toolbar's order button, as Jan Smit of jan@x.nl.
  void OrderAsJanSmit() {
    QWidget* button = Main().Toolbar1->widgetForAction(Main().ToolButton(10));
    ASSERT_NE(button, nullptr);
    Then<frmOrderInternet>([&](frmOrderInternet& f) {
      QTest::keyClicks(QApplication::focusWidget(), "Jan");
      f.txtLast->Text("Smit");
      f.txtMail->Text("jan@x.nl");
      Click(f.cmdOK);
    });
    Click(button);
  }
};

TEST_F(AlbumListTest, DeletesEachSelectedAlbumAfterItsOwnQuestionFromTheBottomUp) {
  for (const char* n : {"A", "B", "C"}) MakeBook(n);
  wizard::ResetWizard();
  const QStringList rows = Rows();
  ASSERT_EQ(rows.size(), 3);
  Select(rows);
  p->AnswerMsgBox(vb::vbYes);
  p->AnswerMsgBox(vb::vbNo);
  p->AnswerMsgBox(vb::vbYes);
  Choose("mnuDeleteAlbums");
  const auto asked = p->Shown("MsgBox");
  ASSERT_EQ(asked.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(asked[size_t(i)].text, GetFromINI("frmWizard", "mnuDelAlbum1") + " " + rows[2 - i] + " " +
                                         GetFromINI("frmWizard", "mnuDelAlbum2"));
  EXPECT_EQ(asked[0].title, GetFromINI("frmWizard", "mnuDelAlbum3"));
  EXPECT_EQ(Rows(), QStringList({rows[1]}));
  EXPECT_EQ(QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({rows[1]}));

  // The last album, open in the main window: it is closed first, then deleted, and what
  // the program cached of its pictures goes with it.
  Open(rows[1]);
  const QString cache = imaging::CacheFolderOf(dir + rows[1]);
  ASSERT_TRUE(QFileInfo(cache).isDir());
  Select({rows[1]});
  List().optWizard[2]->Value(true);
  Choose("mnuDelAlbum");
  EXPECT_EQ(album::Album().AlbumName, "");
  EXPECT_FALSE(QFileInfo::exists(dir + rows[1]));
  EXPECT_FALSE(QFileInfo::exists(cache));
  EXPECT_EQ(List().LV1->ListCount(), 0);
  EXPECT_TRUE(List().optWizard[0]->Value());
}

TEST_F(AlbumListTest, OrderingAListedAlbumLeavesTheOpenAlbumAlone) {
  testenv::LocalWebService web({"--submit-reply", "<ORDER TYPE=\"OK\">B-5</ORDER>"});
  testenv::LocalOrderFtp ftp;
  ASSERT_TRUE(web.running() && ftp.running());
  UseServices(web.port(), ftp.port());
  MakeBook("Open");
  MakeBook("Listed");
  Open("Open");
  album::DOMChanged();
  wizard::ResetWizard();
  Select({"Listed"});
  Then<frmOrderInternet>([](frmOrderInternet& f) {
    EXPECT_EQ(f.Caption(), "'Listed' " + GetFromINI("frmOrderInternet", "Me.Caption"));
    f.txtFirst->Text("Jan");
    f.txtLast->Text("Smit");
    f.txtMail->Text("Jan@X.nl");
    Click(f.cmdOK);
  });
  Choose("mnuOrderInternet");

  ASSERT_EQ(web.Requests().size(), 1u);
  EXPECT_EQ(web.Requests()[0]["fields"].toObject()["EMAIL"].toString(), "jan@x.nl");
  EXPECT_EQ(web.Requests()[0]["fields"].toObject()["ALBUMNAME"].toString(), "Listed");
  EXPECT_EQ(RootOf("Listed", "ORDER"), "B-5");
  EXPECT_FALSE(mainform::CheckCRC(album::AlbumPath(dir, "Listed")));
  EXPECT_EQ(List().LV1->ListItems("key_Listed").SubItems(2), "B-5");
  // The main window's album: same name, same document, still changed and unordered.
  EXPECT_EQ(album::Album().AlbumName, "Open");
  EXPECT_EQ(album::Album().oDOM.root().attr("ORDER"), "");
  EXPECT_FALSE(album::Album().AlbumSaved);
  EXPECT_EQ(RootOf("Open", "ORDER"), "");
}

TEST_F(AlbumListTest, AnOrderedSampleIsRefusedAndTheDialogStaysOpen) {
  MakeAlbum("Sample", "SAMPLE", Pages(2, "_1.jpg"), {"_1.jpg"});
  QByteArray xml = testenv::ReadFile(album::AlbumPath(dir, "Sample"));
  testenv::WriteFile(album::AlbumPath(dir, "Sample"), xml.replace("ORDER=\"\"", "ORDER=\"12\""));
  wizard::ResetWizard();
  Select({"Sample"});
  QPointer<frmWizard> shown(&List());  // the dialog as it is, not one loaded afresh
  Choose("mnuOrderCD");
  EXPECT_EQ(Boxes(), QStringList({GetFromINI("frmWizard", "mnuOrder")}));
  ASSERT_TRUE(shown);
  EXPECT_FALSE(shown->Unloaded());
  EXPECT_TRUE(p->Shown("Modal").empty());
}

// A listed album whose file was changed, emptied or removed after its record was stored (and
// the list filled) is refused by its record before anything of it is parsed: the box of a file changed
// outside the program, and the list stays open. Without a record, a file that cannot be read gives its parse
// box, and the list goes.
TEST_F(AlbumListTest, AListedAlbumsOrderComparesItsRecordFirst) {
  struct Case {
    const char* what;
    QByteArray file;  // what the album file holds then; "-" when it is removed
    bool recorded;
    bool refusedAsChanged;
  } cases[] = {
      {"changed", "<ALBUM PAGETYPE=\"20A4\" VERSION=\"2.9a\"/>", true, true},
      {"emptied", "", true, true},
      {"removed", "-", true, true},
      {"emptied, never recorded", "", false, false},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString name = "Trip" + QString::number(++row);  // records are never removed
    MakeBook(name);
    const QString file = album::AlbumPath(dir, name);
    if (c.recorded) {
      ASSERT_TRUE(album::WriteCrcRecord(file, album::GetFileCRC(file)));
    }
    wizard::ResetWizard();
    Select({name});
    QPointer<frmWizard> shown(&List());
    // After the list was filled.
    if (c.file == "-")
      ASSERT_TRUE(QFile::remove(file));
    else
      testenv::WriteFile(file, c.file);
    p->ClearShown();
    Choose("mnuOrderCD");
    const QString changed =
        file + " " + GetFromINI("frmBrenvix", "CheckCRC1") + "\n" + GetFromINI("frmBrenvix", "CheckCRC2");
    EXPECT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().value(0) == changed, c.refusedAsChanged) << Boxes().value(0).toStdString();
    EXPECT_EQ(shown && !shown->Unloaded(), c.refusedAsChanged);
    EXPECT_TRUE(p->Shown("Modal").empty());
    QDir(dir + name).removeRecursively();
  }
}

TEST_F(AlbumListTest, JoinsAlbumsIntoANewAlbumWithCopiesOfTheirPictures) {
  // Spring has a numeric default background; Summer two pages sharing a background and
  // a picture used twice.
  MakeAlbum("Summer", "10A5R",
            "<PAGE NR=\"1\" BACKGROUND=\"01.jpg\"><PICTURE FILE=\"_4.jpg\" SOURCE=\"/s/a.jpg\"/><PICTURE "
            "FILE=\"\"/>"
            "</PAGE><PAGE NR=\"2\" BACKGROUND=\"01.jpg\"><PICTURE FILE=\"_4.jpg\"/></PAGE>"
            "<PAGE NR=\"3\" BACKGROUND=\"White.jpg\"/>",
            {"01.jpg", "02.jpg", "_4.jpg"}, "COVER=\"H\"");
  MakeAlbum("Winter", "20A5R", "<PAGE NR=\"1\" BACKGROUND=\"\"><PICTURE FILE=\"_1.jpg\"/></PAGE>",
            {"_1.jpg"});
  MakeAlbum("Spring", "10A5R", "<PAGE NR=\"1\" BACKGROUND=\"03.jpg\"/>", {"03.jpg", "04.jpg"});
  QByteArray spring = testenv::ReadFile(album::AlbumPath(dir, "Spring"));
  testenv::WriteFile(album::AlbumPath(dir, "Spring"),
                     spring.replace("BACKGROUND=\"\" PAPERCOLOR", "BACKGROUND=\"04.jpg\" PAPERCOLOR"));
  const QByteArray before = testenv::ReadFile(album::AlbumPath(dir, "Winter"));
  wizard::ResetWizard();
  SelectByName({"Summer", "Winter", "Spring"});
  ASSERT_EQ(List().SelectedAlbums(), QStringList({"Spring", "Summer", "Winter"}));
  Choose("mnuJoinAlbums");
  EXPECT_TRUE(Boxes().isEmpty());

  const QString joined = "Spring + Summer + Winter";
  vb::XmlDoc d;
  ASSERT_TRUE(d.load(album::AlbumPath(dir, joined)));
  const vb::XmlNode root = d.root();
  EXPECT_EQ(root.attr("PAGETYPE"), "40A5R");
  EXPECT_EQ(root.attr("ORDER"), "");
  QStringList pages;
  for (const vb::XmlNode& pg : root.children("PAGE")) {
    QString s = pg.attr("NR") + ":" + pg.attr("BACKGROUND");
    for (const vb::XmlNode& pic : pg.children("PICTURE")) s += "," + pic.attr("FILE");
    pages << s;
  }
  EXPECT_EQ(pages,
            QStringList({"1:02.jpg", "2:03.jpg,_1.jpg,", "3:04.jpg,_2.jpg", "4:White.jpg", "5:,_3.jpg"}));
  // The root's own numeric background (album 1's default) is copied first.
  EXPECT_EQ(root.attr("BACKGROUND"), "01.jpg");
  EXPECT_EQ(testenv::ReadFile(dir + joined + "/01.jpg"), testenv::ReadFile(dir + "Spring/04.jpg"));
  EXPECT_EQ(root.attr("PICCOUNT"), "7");
  QStringList files = FilesOf(joined);
  files.sort();
  EXPECT_EQ(files, QStringList({"01.jpg", "02.jpg", "03.jpg", "04.jpg", "Spring + Summer + Winter.aml",
                                "_1.jpg", "_2.jpg", "_3.jpg"}));
  EXPECT_EQ(testenv::ReadFile(dir + joined + "/_3.jpg"), testenv::ReadFile(dir + "Winter/_1.jpg"));
  EXPECT_FALSE(mainform::CheckCRC(album::AlbumPath(dir, joined)));
  EXPECT_TRUE(Rows().contains(joined));
  EXPECT_EQ(testenv::ReadFile(album::AlbumPath(dir, "Winter")), before);
}

// The copies of a join go into the new album's folder, which is looked at for leftovers
// of stopped writes once, however many copies the join makes: a join of 40 copies reads
// no more folders than one of 2.
TEST_F(AlbumListTest, AJoinReadsItsFolderOnceHoweverManyCopiesItMakes) {
  // Names of this run's own (--gtest_repeat): the process looks at a folder once by its
  // path, so a joined folder at the path of an earlier run's would not be read again.
  static int runs = 0;
  const QString run = QString::number(++runs);
  const auto named = [&](const QStringList& names) {
    QStringList l;
    for (const QString& n : names) l << n + "-" + run;
    return l;
  };
  for (const QString& name : named({"A1", "A2", "B1", "B2", "C1", "C2"}))
    MakeAlbum(name, "10A4", Pages(name.startsWith('B') ? 20 : 1, "_1.jpg"), {"_1.jpg"});
  wizard::ResetWizard();
  // The folder reads of a join, and the copies in its new folder.
  const auto join = [&](const QStringList& names) {
    Select(named(names));
    const QString joined = List().SelectedAlbums().join(" + ");
    const qint64 before = vb::LeftoverFolderScans();
    Choose("mnuJoinAlbums");
    return std::pair(vb::LeftoverFolderScans() - before,
                     FilesOf(joined).filter(QRegularExpression("^_\\d+\\.jpg$")).size());
  };
  join({"A1", "A2"});  // the folders every join writes besides its own are seen to first
  const auto [many, manyCopies] = join({"B1", "B2"});
  const auto [few, fewCopies] = join({"C1", "C2"});
  EXPECT_EQ(manyCopies, 40);
  EXPECT_EQ(fewCopies, 2);
  EXPECT_EQ(many, few);
  EXPECT_GE(many, 1);
  EXPECT_TRUE(Boxes().isEmpty());
}

// A joined album's first open takes its pictures' miniatures from the caches its
// sources' opens wrote, re-keyed to the copies: like a reopen it decodes none of its 40
// copies, and every page shows its own picture. A source picture changed since its
// album was opened has no valid entry: its copy is decoded and shows the new picture.
TEST_F(AlbumListTest, AJoinedAlbumOpensFromItsSourcesMiniatures) {
  // Autumn and Book, 20 pages each, page k showing _k.jpg; the joined album's page p
  // shows copy _p, a colour of its own (hue 9 (p - 1)).
  auto colour = [](int page) { return QColor::fromHsv((page - 1) * 9, 200, 200); };
  for (const QString& name : QStringList{"Autumn", "Book"}) {
    QString pages;
    for (int k = 1; k <= 20; ++k)
      pages += QString(
                   "<PAGE NR=\"%1\" BACKGROUND=\"\" PAPERCOLOR=\"FFFFFF\"><PICTURE LEFT=\"100\" TOP=\"100\" "
                   "WIDTH=\"2000\" HEIGHT=\"1500\" FILE=\"_%1.jpg\" SOURCE=\"/s/%1.jpg\"/></PAGE>")
                   .arg(k);
    MakeAlbum(name, "10A4", pages, {});
    for (int k = 1; k <= 20; ++k) {
      QImage img(8, 8, QImage::Format_RGB32);
      img.fill(colour(name == "Autumn" ? k : 20 + k));
      ASSERT_TRUE(img.save(dir + name + QString("/_%1.jpg").arg(k), "JPG"));
    }
  }
  Open("Autumn");  // each open writes its folder's miniature cache
  Open("Book");
  auto decodesOfOpen = [&](const QString& name) {
    const long long before = imaging::PictureFileDecodes();
    Open(name);
    return imaging::PictureFileDecodes() - before;
  };
  // The pages whose miniature is not their picture's colour (page 1's given).
  auto wrongPages = [&](QColor first) {
    QList<int> wrong;
    for (int page = 1; page <= 40; ++page) {
      const QImage m = overview::Model().picPage(album::SlotOf(page, 1, album::PicSlots())).Picture();
      if (!Shows(m, page == 1 ? first : colour(page))) wrong << page;
    }
    return wrong;
  };
  EXPECT_EQ(decodesOfOpen("Book"), 0) << "a reopen";
  wizard::ResetWizard();
  SelectByName({"Autumn", "Book"});
  Choose("mnuJoinAlbums");
  EXPECT_EQ(decodesOfOpen("Autumn + Book"), 0);
  EXPECT_EQ(wrongPages(colour(1)), QList<int>());

  // Autumn's _1.jpg turned red after its open: its copy in a new join is decoded.
  Open("Book");
  ASSERT_TRUE(QDir(dir + "Autumn + Book").removeRecursively());
  QImage changed(8, 8, QImage::Format_RGB32);
  changed.fill(Qt::red);
  ASSERT_TRUE(changed.save(dir + "Autumn/_1.jpg", "JPG"));
  wizard::ResetWizard();
  SelectByName({"Autumn", "Book"});
  Choose("mnuJoinAlbums");
  EXPECT_EQ(decodesOfOpen("Autumn + Book"), 1);
  EXPECT_EQ(wrongPages(Qt::red), QList<int>());
}

// A join of albums opened before gives each copy every miniature its source is cached
// at, under the copy's own name, and no other file's: a picture shown in boxes of two
// sizes (two copies), a picture of the same name in each album, and one changed since
// its album was opened, which has nothing to carry and is the only picture the joined
// album's first open decodes.
TEST_F(AlbumListTest, AJoinGivesEachCopyTheMiniaturesOfItsOwnSource) {
  const QString box = "<PICTURE LEFT=\"%1\" TOP=\"100\" WIDTH=\"%2\" HEIGHT=\"%3\" FILE=\"%4\" SOURCE=\"\"/>";
  const QString large = box.arg(100).arg(2000).arg(1500), small = box.arg(2300).arg(1000).arg(750);
  auto page = [](int nr, const QString& boxes) {
    return QString("<PAGE NR=\"%1\" BACKGROUND=\"\" PAPERCOLOR=\"FFFFFF\">%2</PAGE>").arg(nr).arg(boxes);
  };
  // Dawn: _1.jpg large and small on page 1, _2.jpg on page 2; Dusk: _1.jpg, then _2.jpg.
  MakeAlbum("Dawn", "10A4", page(1, large.arg("_1.jpg") + small.arg("_1.jpg")) + page(2, large.arg("_2.jpg")),
            {});
  MakeAlbum("Dusk", "10A4", page(1, large.arg("_1.jpg")) + page(2, large.arg("_2.jpg")), {});
  auto paint = [&](const QString& file, QColor c) {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(c);
    ASSERT_TRUE(img.save(dir + file, "JPG"));
  };
  paint("Dawn/_1.jpg", Qt::darkGreen);
  paint("Dawn/_2.jpg", Qt::blue);
  paint("Dusk/_1.jpg", Qt::darkYellow);
  paint("Dusk/_2.jpg", Qt::darkMagenta);
  Open("Dawn");  // each open writes its folder's miniature file
  Open("Dusk");
  paint("Dusk/_2.jpg", Qt::red);

  // The sizes at which a folder's miniature file holds one of its files as it is now, in order.
  auto sizesOf = [&](const QString& album, const QString& file) {
    imaging::ThumbCache cache;
    cache.Read(imaging::FolderCacheFile(dir + album + "/", imaging::kMiniatureCacheName),
               imaging::kMiniatureCacheBound);
    const imaging::ThumbCacheEntry now = imaging::StampOf(dir + album + "/" + file);
    QStringList sizes;
    for (const QString& key : cache.Names())
      if (key.startsWith(imaging::SizedKeyPrefix(file)) && cache.Holds(key, now))
        sizes << key.mid(file.size() + 1);
    sizes.sort();
    return sizes;
  };
  ASSERT_EQ(sizesOf("Dawn", "_1.jpg").size(), 2);
  wizard::ResetWizard();
  SelectByName({"Dawn", "Dusk"});
  Choose("mnuJoinAlbums");
  const QString joined = "Dawn + Dusk";

  const struct {
    const char* copy;
    const char* album;
    const char* source;
    int page, slot;
    QColor shows;
    bool carried;
  } cases[] = {
      {"_1.jpg", "Dawn", "_1.jpg", 1, 1, Qt::darkGreen, true},
      {"_2.jpg", "Dawn", "_1.jpg", 1, 2, Qt::darkGreen, true},
      {"_3.jpg", "Dawn", "_2.jpg", 2, 1, Qt::blue, true},
      {"_4.jpg", "Dusk", "_1.jpg", 3, 1, Qt::darkYellow, true},
      {"_5.jpg", "Dusk", "_2.jpg", 4, 1, Qt::red, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sizesOf(joined, c.copy), c.carried ? sizesOf(c.album, c.source) : QStringList()) << c.copy;
  const long long before = imaging::PictureFileDecodes();
  Open(joined);
  EXPECT_EQ(imaging::PictureFileDecodes() - before, 1);
  for (const auto& c : cases)
    EXPECT_TRUE(
        Shows(overview::Model().picPage(album::SlotOf(c.page, c.slot, album::PicSlots())).Picture(), c.shows))
        << c.copy;
}

// A save stopped between storing its record and renaming its file, as a crash leaves
// it: the list and a join each settle it before they read the album, without a question.
// The album file in place stands, its record is written again from it and the staged
// file goes; the list shows and the join copies the album as that file holds it.
TEST_F(AlbumListTest, TheListAndAJoinSettleAStoppedSaveWithoutAQuestion) {
  // Stops a save of `name` whose file differs from the one on disk by `from` -> `to`.
  auto stopSave = [&](const QString& name, const QByteArray& from, const QByteArray& to) {
    const QString file = album::AlbumPath(dir, name);
    const QByteArray saved = testenv::ReadFile(file).replace(from, to);
    testenv::WriteFile(dir + name + "/." + name + ".aml.album-studio-staged", saved);
    EXPECT_TRUE(album::WriteCrcRecord(file, album::CrcText(saved)));
  };
  auto settled = [&](const QString& name, const QByteArray& inPlace) {
    const QString file = album::AlbumPath(dir, name);
    EXPECT_EQ(testenv::ReadFile(file), inPlace) << name.toStdString();
    EXPECT_EQ(album::ReadCrcRecord(file), album::CrcText(inPlace)) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir + name + "/." + name + ".aml.album-studio-staged"))
        << name.toStdString();
  };
  MakeAlbum("One", "20A4", Pages(1, "_1.jpg"), {"_1.jpg", "_2.jpg"});
  MakeAlbum("Two", "20A4", Pages(1, "_1.jpg"), {"_1.jpg"});
  const QByteArray one = testenv::ReadFile(album::AlbumPath(dir, "One"));
  const QByteArray two = testenv::ReadFile(album::AlbumPath(dir, "Two"));
  wizard::ResetWizard();
  EXPECT_EQ(Rows().size(), 2);
  p->ClearShown();

  // One's page was saved showing _2.jpg, a save that never completed; the list is
  // already shown. The join copies One's _1.jpg, the picture of the file in place.
  stopSave("One", "FILE=\"_1.jpg\"", "FILE=\"_2.jpg\"");
  SelectByName({"One", "Two"});
  Choose("mnuJoinAlbums");
  EXPECT_EQ(Boxes(), QStringList());
  settled("One", one);
  vb::XmlDoc joined;
  ASSERT_TRUE(joined.load(album::AlbumPath(dir, "One + Two")));
  EXPECT_EQ(joined.root().child(0).child(0).attr("FILE"), "_1.jpg");
  EXPECT_EQ(testenv::ReadFile(dir + "One + Two/_1.jpg"), testenv::ReadFile(dir + "One/_1.jpg"));

  // Two was saved with an order number that never reached its file: the list opened
  // afterwards shows it unordered.
  stopSave("Two", "ORDER=\"\"", "ORDER=\"B-7\"");
  p->ClearShown();
  wizard::ResetWizard();
  EXPECT_EQ(List().LV1->ListItems("key_Two").SubItems(2), "");
  EXPECT_EQ(Boxes(), QStringList());
  settled("Two", two);
}

// The join reads its sources with the document loader alone: a source whose CRC record
// differs from its file (changed outside the program) is joined without a word. Its
// record is left as it was, so that opening it still refuses it.
TEST_F(AlbumListTest, AJoinDoesNotCompareItsSourcesRecords) {
  MakeAlbum("Edited", "20A4", Pages(1, "_1.jpg"), {"_1.jpg"});
  MakeAlbum("Kept", "20A4", Pages(1, "_1.jpg"), {"_1.jpg"});
  const QString edited = album::AlbumPath(dir, "Edited");
  ASSERT_TRUE(album::WriteCrcRecord(edited, "1234"));
  wizard::ResetWizard();
  p->ClearShown();
  SelectByName({"Edited", "Kept"});
  Choose("mnuJoinAlbums");
  EXPECT_EQ(Boxes(), QStringList());
  vb::XmlDoc joined;
  ASSERT_TRUE(joined.load(album::AlbumPath(dir, "Edited + Kept")));
  EXPECT_EQ(joined.root().attr("PAGETYPE"), "40A4");
  EXPECT_TRUE(Rows().contains("Edited + Kept"));
  EXPECT_FALSE(mainform::CheckCRC(album::AlbumPath(dir, "Edited + Kept")));
  EXPECT_EQ(album::ReadCrcRecord(edited), "1234");
}

// The joined name is cut at exactly 95 characters, even inside " + ": it may end in a
// blank, a plus sign or a dot, and the album is made and listed under that name.
TEST_F(AlbumListTest, AJoinedNameCutInsideTheJoinKeepsItsLastCharacter) {
  struct Case {
    const char* first;
    const char* joined;
  } cases[] = {
      {"Two weeks by the sea in Brittany with the whole family, the cousins and their dogs Max, summer",
       "Two weeks by the sea in Brittany with the whole family, the cousins and their dogs Max, summer "},
      {"Two weeks by the sea in Brittany with the whole family, the cousins and their dog Max, autumn",
       "Two weeks by the sea in Brittany with the whole family, the cousins and their dog Max, autumn +"},
      // 94 letters, a dot and one more: cut right after the dot.
      {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA.x",
       "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA."},
  };
  MakeAlbum("Winter", "20A4", Pages(1, "_1.jpg"), {"_1.jpg"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    MakeAlbum(c.first, "20A4", Pages(1, "_1.jpg"), {"_1.jpg"});
    wizard::ResetWizard();
    p->ClearShown();
    SelectByName({c.first, "Winter"});
    Choose("mnuJoinAlbums");
    EXPECT_EQ(Boxes(), QStringList());
    const QString joined = QString::fromUtf8(c.joined);
    ASSERT_EQ(joined.size(), 95);
    vb::XmlDoc d;
    ASSERT_TRUE(d.load(album::AlbumPath(dir, joined)));
    EXPECT_EQ(d.root().attr("PAGETYPE"), "40A4");
    EXPECT_TRUE(Rows().contains(joined));
    EXPECT_FALSE(mainform::CheckCRC(album::AlbumPath(dir, joined)));
  }
}

// An album whose name starts with a blank and ends in a dot, as a join makes it, is
// listed, opens with its record, saves, and is deleted with what was cached of it.
TEST_F(AlbumListTest, ANameWithALeadingBlankAndATrailingDotIsListedOpenedSavedAndDeleted) {
  MakeBook(" Beach");
  MakeBook("Winter.");
  wizard::ResetWizard();
  SelectByName({" Beach", "Winter."});
  Choose("mnuJoinAlbums");
  EXPECT_EQ(Boxes(), QStringList());
  const QString joined = " Beach + Winter.";
  EXPECT_EQ(RootOf(joined, "PAGETYPE"), "20A4");
  EXPECT_EQ(FilesOf(joined).size(), 41);  // its file and the copies of 40 pictures
  EXPECT_EQ(Rows().size(), 3);
  EXPECT_TRUE(Rows().contains(joined));

  Open(joined);
  EXPECT_EQ(album::Album().AlbumName, joined);
  EXPECT_EQ(overview::Model().PageCount(), 40);
  const QString cache = imaging::CacheFolderOf(dir + joined);
  EXPECT_TRUE(QFileInfo(cache).isDir());
  album::Album().oDOM.root().setAttr("LASTMAP", "/changed");
  album::DOMChanged();
  Main().mnuSave_Click();
  EXPECT_TRUE(album::Album().AlbumSaved);
  EXPECT_EQ(RootOf(joined, "LASTMAP"), "/changed");
  EXPECT_FALSE(mainform::CheckCRC(album::AlbumPath(dir, joined)));  // the record matches

  wizard::ResetWizard();
  Select({joined});
  p->AnswerMsgBox(vb::vbYes);
  Choose("mnuDelAlbum");
  EXPECT_EQ(album::Album().AlbumName, "");
  EXPECT_FALSE(QFileInfo::exists(dir + joined));
  EXPECT_FALSE(QFileInfo::exists(cache));
  EXPECT_EQ(Rows().size(), 2);
  EXPECT_FALSE(Rows().contains(joined));
}

TEST_F(AlbumListTest, JoinRefusalsAndAFailedCopyLeaveNothingBehind) {
  MakeAlbum("Lux1", "30LUX", "", {});
  MakeAlbum("Lux2", "30LUX", "", {});
  MakeAlbum("A4", "20A4", "", {});
  MakeAlbum("A4R", "20A4R", "", {});
  MakeAlbum("Cal", "KAL", "", {});
  MakeAlbum("Broken", "20A4", "<PAGE NR=\"1\" BACKGROUND=\"\"><PICTURE FILE=\"_9.jpg\"/></PAGE>", {});
  QDir().mkpath(dir + "A4 + Broken");  // a folder the user already had
  testenv::WriteFile(dir + "A4 + Broken/mine.txt", "mine");
  struct Case {
    QStringList names;
    QString box;
  } cases[] = {
      {{"Lux1", "Lux2"}, GetFromINI("frmWizard", "CheckPagesLUX")},
      {{"A4", "A4R"}, GetFromINI("frmWizard", "CheckComp")},
      {{"A4", "Cal"}, GetFromINI("frmWizard", "CheckType")},
      {{"Broken", "Lux1"}, GetFromINI("frmWizard", "CheckComp")},
      {{"A4", "Broken"}, "Error copying file '" + dir + "Broken/_9.jpg'."},
  };
  const QStringList folders = QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names.join(",").toStdString());
    wizard::ResetWizard();
    p->ClearShown();
    SelectByName(c.names);
    Choose("mnuJoinAlbums");
    EXPECT_EQ(Boxes(), QStringList({c.box}));
    EXPECT_EQ(QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot), folders);
    EXPECT_TRUE(List().LV1->isEnabled());
  }
  EXPECT_EQ(QDir(dir + "A4 + Broken").entryList(QDir::Files), QStringList({"mine.txt"}));

  // A join stopped after its copies (killed before its album file) left its folder: the same
  // albums joined again take that folder as found, each copy replacing a file of its name,
  // a link there as the link (what it names stays as it was).
  MakeAlbum("P1", "20A4",
            "<PAGE NR=\"1\" BACKGROUND=\"\"><PICTURE FILE=\"_1.jpg\"/><PICTURE FILE=\"_2.jpg\"/></PAGE>",
            {"_1.jpg", "_2.jpg"});
  MakeAlbum("P2", "20A4", "", {});
  testenv::WriteFile(dir + "P1 + P2/_1.jpg", "stopped");
  const testenv::ScratchDir user("joinuser");
  testenv::WriteFile(user.path() + "/mine.jpg", "mine");
  ASSERT_TRUE(QFile::link(user.path() + "/mine.jpg", dir + "P1 + P2/_2.jpg"));
  wizard::ResetWizard();
  p->ClearShown();
  SelectByName({"P1", "P2"});
  Choose("mnuJoinAlbums");
  EXPECT_EQ(Boxes(), QStringList());
  for (const char* name : {"_1.jpg", "_2.jpg"}) {
    EXPECT_FALSE(QFileInfo(dir + "P1 + P2/" + name).isSymLink()) << name;
    EXPECT_EQ(testenv::ReadFile(dir + "P1 + P2/" + name), testenv::ReadFile(dir + "P1/" + name)) << name;
  }
  EXPECT_EQ(testenv::ReadFile(user.path() + "/mine.jpg"), "mine");
  EXPECT_TRUE(QFileInfo::exists(dir + "P1 + P2/P1 + P2.aml"));

  // The copies cannot be brought to the disk: no album file names them, nothing is left.
  MakeAlbum("S1", "20A4", "<PAGE NR=\"1\" BACKGROUND=\"\"><PICTURE FILE=\"_1.jpg\"/></PAGE>", {"_1.jpg"});
  MakeAlbum("S2", "20A4", "", {});
  wizard::ResetWizard();
  p->ClearShown();
  SelectByName({"S1", "S2"});
  vb::SetFileFaultHook([](const char* step) { return QByteArray(step) == "copies" ? EIO : 0; });
  Choose("mnuJoinAlbums");
  vb::SetFileFaultHook({});
  EXPECT_EQ(Boxes(), QStringList({"Error saving DOM to '" + dir + "S1 + S2/S1 + S2.aml'."}));
  EXPECT_FALSE(QFileInfo::exists(dir + "S1 + S2"));

  // The joined album's record cannot be stored (the settings file's place is taken by a
  // folder): no album is left without the record that lets it open, and the box says so.
  wizard::ResetWizard();
  p->ClearShown();
  SelectByName({"S1", "S2"});
  const QString app = Texts().AppName;
  Texts().AppName = "Unwritable Store";
  QDir().mkpath(vb::SettingsFilePath(Texts().AppName));
  Choose("mnuJoinAlbums");
  Texts().AppName = app;
  QDir(QFileInfo(vb::SettingsFilePath("Unwritable Store")).path()).removeRecursively();
  EXPECT_EQ(Boxes(), QStringList({dir + "S1 + S2/S1 + S2.aml " + GetFromINI("frmBrenvix", "NotSaved")}));
  EXPECT_FALSE(QFileInfo::exists(dir + "S1 + S2"));
}

// A folder of the joined name that the user made beforehand, holding no album file, takes
// the join, also where it is a link to a folder (reached through the link as album folders
// are): the copies and the album file go into the folder the link names, with no box. A
// file there that already is a copy's source (a hard link) counts as copied and stays.
TEST_F(AlbumListTest, AJoinIntoAFolderReachedThroughALinkCopiesIntoTheFolderItNames) {
  MakeAlbum(
      "L1", "20A4",
      "<PAGE NR=\"1\" BACKGROUND=\"01.jpg\"><PICTURE FILE=\"_1.jpg\"/><PICTURE FILE=\"_2.jpg\"/></PAGE>",
      {"01.jpg", "_1.jpg", "_2.jpg"});
  MakeAlbum("L2", "20A4", "<PAGE NR=\"1\" BACKGROUND=\"\"><PICTURE FILE=\"_1.jpg\"/></PAGE>", {"_1.jpg"});
  const QString joined = dir + "L1 + L2";
  // The copies in the join's order, from their sources.
  const QStringList copies = {"01.jpg", "_1.jpg", "_2.jpg", "_3.jpg"};
  const QStringList sources = {"L1/01.jpg", "L1/_1.jpg", "L1/_2.jpg", "L2/_1.jpg"};
  struct Case {
    const char* what;
    bool linked;    // the joined name is a link to the folder
    bool hardLink;  // the folder holds the second copy's source under that copy's name
  } cases[] = {
      {"a link to an empty folder", true, false},
      {"a link to a folder holding a hard link of a source", true, true},
      {"a folder holding a hard link of a source", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testenv::ScratchDir reached("joinreached");
    const QString folder = c.linked ? reached.path() : joined;
    ASSERT_TRUE(QDir().mkpath(folder));
    if (c.linked) {
      ASSERT_TRUE(QFile::link(folder, joined));
    }
    if (c.hardLink) {
      ASSERT_EQ(::link(QFile::encodeName(dir + sources[1]).constData(),
                       QFile::encodeName(folder + "/" + copies[1]).constData()),
                0);
    }
    wizard::ResetWizard();
    p->ClearShown();
    SelectByName({"L1", "L2"});
    Choose("mnuJoinAlbums");
    EXPECT_EQ(Boxes(), QStringList());
    QStringList got = QDir(folder).entryList(QDir::Files);
    got.sort();
    EXPECT_EQ(got, QStringList({"01.jpg", "L1 + L2.aml", "_1.jpg", "_2.jpg", "_3.jpg"}));
    for (int i = 0; i < copies.size(); ++i)
      EXPECT_EQ(testenv::ReadFile(folder + "/" + copies[i]), testenv::ReadFile(dir + sources[i])) << i;
    if (c.hardLink) {
      struct stat source {
      }, copy{};
      ASSERT_EQ(::stat(QFile::encodeName(dir + sources[1]).constData(), &source), 0);
      ASSERT_EQ(::stat(QFile::encodeName(folder + "/" + copies[1]).constData(), &copy), 0);
      EXPECT_EQ(copy.st_ino, source.st_ino);  // the user's hard link, as it was
    }
    EXPECT_EQ(QFileInfo(joined).isSymLink(), c.linked);
    EXPECT_TRUE(Rows().contains("L1 + L2"));
    QFile::remove(joined);
    QDir(folder).removeRecursively();
  }
}

// Nothing in the folder a join made is replaced: a file put there the moment it has its name
// (the fault hook's "made") is not the join's. Its copy fails with its box, the join is
// undone, and the file stays as it was.
TEST_F(AlbumListTest, AJoinIntoTheFolderItMadeReplacesNothingPutThere) {
  MakeAlbum("M1", "20A4", "<PAGE NR=\"1\" BACKGROUND=\"\"><PICTURE FILE=\"_1.jpg\"/></PAGE>", {"_1.jpg"});
  MakeAlbum("M2", "20A4", "", {});
  const std::thread::id window = std::this_thread::get_id();
  vb::SetFileFaultHook([&](const char* step) {
    if (std::this_thread::get_id() == window && QByteArray(step) == "made")
      testenv::WriteFile(dir + "M1 + M2/_1.jpg", "put there");
    return 0;
  });
  const auto endHook = qScopeGuard([] { vb::SetFileFaultHook({}); });
  SelectByName({"M1", "M2"});
  Choose("mnuJoinAlbums");
  vb::SetFileFaultHook({});
  EXPECT_EQ(Boxes(), QStringList({"Error copying file '" + dir + "M1/_1.jpg'."}));
  EXPECT_EQ(QDir(dir + "M1 + M2").entryList(QDir::Files | QDir::Hidden), QStringList{"_1.jpg"});
  EXPECT_EQ(testenv::ReadFile(dir + "M1 + M2/_1.jpg"), "put there");
}

// Another process of the user's moves the joined album's folder away while the join
// copies, and puts in its place a link to a folder of the user's, or a folder of its own,
// holding files named like the join's copies. The copies go on into the folder the join
// made or found (also through a link that was there before the join), the album file is
// never written through what was put there, and a failed join's undo removes, below the
// folder's handle, only the copies it made, then the folder it made if that is empty. What
// was put in the folder's place stays whole.
TEST_F(AlbumListTest, AJoinNeverCopiesOrUndoesThroughALinkPutInItsFoldersPlace) {
  MakeAlbum(
      "J1", "20A4",
      "<PAGE NR=\"1\" BACKGROUND=\"01.jpg\"><PICTURE FILE=\"_1.jpg\"/><PICTURE FILE=\"_2.jpg\"/></PAGE>",
      {"01.jpg", "_1.jpg", "_2.jpg"});
  MakeAlbum("J2", "20A4", "<PAGE NR=\"1\" BACKGROUND=\"\"><PICTURE FILE=\"_1.jpg\"/></PAGE>", {"_1.jpg"});
  const testenv::ScratchDir user("joinvictim"), linkedTo("joinreachedbefore");
  const QString joined = dir + "J1 + J2", moved = dir + "moved", victim = user.path(),
                reached = linkedTo.path();
  // The copies in the join's order, from their sources.
  const QStringList copies = {"01.jpg", "_1.jpg", "_2.jpg", "_3.jpg"};
  const QStringList sources = {"J1/01.jpg", "J1/_1.jpg", "J1/_2.jpg", "J2/_1.jpg"};
  const QStringList victims = {"01.jpg", "_1.jpg", "_2.jpg"};
  enum Before { kNothing, kFolder, kLink };  // at the joined name before the join
  struct Case {
    const char* what;
    Before before;
    int swapAt;         // the copy (1-based) while which the folder is swapped
    QByteArray failAt;  // the step of that copy that fails ("": none)
    bool putFolder;     // a folder put in its place, not a link
  } cases[] = {
      {"new folder, a write fails", kNothing, 3, "write", false},
      {"new folder, a rename fails", kNothing, 3, "rename", false},
      {"existing folder, a write fails", kFolder, 3, "write", false},
      {"existing folder, a rename fails", kFolder, 2, "rename", false},
      {"swapped before the copies", kNothing, 1, "", false},
      {"new folder, a folder put in its place, a write fails", kNothing, 3, "write", true},
      {"existing folder, a folder put in its place, a write fails", kFolder, 3, "write", true},
      {"folder reached through a link, the link changed, a write fails", kLink, 3, "write", false},
      {"folder reached through a link, the link changed before the copies", kLink, 1, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Where the files named like the join's copies are.
    const QString put = c.putFolder ? joined : victim;
    if (!c.putFolder)
      for (const QString& f : victims) testenv::WriteFile(victim + "/" + f, "victim " + f.toUtf8());
    if (c.before == kLink) {
      ASSERT_TRUE(QFile::link(reached, joined));
    }
    if (c.before != kNothing) testenv::WriteFile(joined + "/mine.jpg", "mine");
    wizard::ResetWizard();
    p->ClearShown();
    SelectByName({"J1", "J2"});
    int renamed = 0;
    bool swapped = false;
    QMap<QString, QByteArray> copied;  // the moved folder's files once each copy is done
    vb::SetFileFaultHook([&](const char* step) {
      const QByteArray s(step);
      if (s == "done" && swapped) {
        copied.clear();
        for (const QString& f : QDir(moved).entryList(QDir::Files))
          copied[f] = testenv::ReadFile(moved + "/" + f);
      }
      if (swapped || renamed + 1 < c.swapAt || s != (c.failAt.isEmpty() ? "write" : c.failAt)) {
        renamed += s == "rename";
        return 0;
      }
      swapped = true;
      EXPECT_TRUE(QDir().rename(joined, moved));  // a link moves as the link
      if (c.putFolder)
        for (const QString& f : victims) testenv::WriteFile(joined + "/" + f, "victim " + f.toUtf8());
      else
        EXPECT_TRUE(QFile::link(victim, joined));
      return c.failAt.isEmpty() ? 0 : ENOSPC;
    });
    Choose("mnuJoinAlbums");
    vb::SetFileFaultHook({});
    EXPECT_TRUE(swapped);
    // What was put in the folder's place is as it was put there.
    EXPECT_EQ(QFileInfo(joined).isSymLink(), !c.putFolder);
    EXPECT_EQ(QDir(put).entryList(QDir::Files), victims);
    for (const QString& f : victims)
      EXPECT_EQ(testenv::ReadFile(put + "/" + f), "victim " + f.toUtf8()) << f.toStdString();
    if (c.failAt.isEmpty()) {
      // The copies went into the folder the join made or found; its album file is not
      // written through the link (nor anywhere): the join fails as a failed save does.
      EXPECT_EQ(Boxes(), QStringList({"Error saving DOM to '" + joined + "/J1 + J2.aml'."}));
      QStringList want = copies;
      if (c.before != kNothing) want << "mine.jpg";
      EXPECT_EQ(copied.keys(), want);
      for (int i = 0; i < copies.size(); ++i)
        EXPECT_EQ(copied.value(copies[i]), testenv::ReadFile(dir + sources[i])) << i;
    } else {
      EXPECT_EQ(Boxes(), QStringList({"Error copying file '" + dir + sources[c.swapAt - 1] + "'."}));
    }
    // The undo took the join's own copies from the folder moved away, and nothing else.
    EXPECT_EQ(QDir(moved).entryList(QDir::Files),
              c.before == kNothing ? QStringList() : QStringList{"mine.jpg"});
    if (c.before != kNothing) {
      EXPECT_EQ(testenv::ReadFile(moved + "/mine.jpg"), "mine");
    }
    QFile::remove(joined);
    QDir(joined).removeRecursively();
    QFile::remove(moved);
    QDir(moved).removeRecursively();
    QFile::remove(reached + "/mine.jpg");
  }
}

// The join takes only the folder it made: a folder of the user's renamed onto it, or a link
// put in its place, the moment it was made, is not that folder. Nothing is copied into it
// nor written there; the join fails with the copy box and leaves no album behind.
TEST_F(AlbumListTest, AJoinTakesOnlyTheFolderItMade) {
  MakeAlbum("M1", "20A4", "<PAGE NR=\"1\" BACKGROUND=\"\"><PICTURE FILE=\"_1.jpg\"/></PAGE>", {"_1.jpg"});
  MakeAlbum("M2", "20A4", "<PAGE NR=\"1\" BACKGROUND=\"\"><PICTURE FILE=\"_1.jpg\"/></PAGE>", {"_1.jpg"});
  const QString joined = dir + "M1 + M2";
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "a link put in its place" : "the user's folder renamed onto it");
    const testenv::ScratchDir user("joinrenamed");
    const QString mine = user.path() + "/mine";
    testenv::WriteFile(mine + "/holiday.jpg", "mine");
    vb::SetFileFaultHook([&](const char* step) {
      if (std::strcmp(step, "made") != 0) return 0;
      if (link) {
        EXPECT_TRUE(QDir().rmdir(joined));
        EXPECT_TRUE(QFile::link(mine, joined));
      } else {
        EXPECT_EQ(::rename(QFile::encodeName(mine).constData(), QFile::encodeName(joined).constData()), 0);
      }
      return 0;
    });
    wizard::ResetWizard();
    p->ClearShown();
    SelectByName({"M1", "M2"});
    Choose("mnuJoinAlbums");
    vb::SetFileFaultHook({});
    EXPECT_EQ(Boxes(), QStringList({"Error copying file '" + joined + "'."}));
    const QString users = link ? mine : joined;
    EXPECT_EQ(QDir(users).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"holiday.jpg"});
    EXPECT_EQ(testenv::ReadFile(users + "/holiday.jpg"), "mine");
    QFile::remove(joined);
    QDir(joined).removeRecursively();
  }
}

TEST_F(AlbumListTest, TheWholeOrderThroughTheShownMainWindow) {
  testenv::LocalWebService web({"--submit-reply", "<ORDER TYPE=\"OK\">W-1</ORDER>"});
  testenv::LocalOrderFtp ftp;
  ASSERT_NO_FATAL_FAILURE(ShowBookOrderingFrom(web, ftp));
  bool sawProgress = false;
  Then<frmOrderInternet>([&](frmOrderInternet& f) {
    EXPECT_TRUE(f.txtFirst->hasFocus() || f.txtFirst->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), "Jan");
    f.txtLast->Text("Smit");
    f.txtMail->Text("jan@x.nl");
    Shot(&f, "order_dialog");
    // While the upload runs only the progress window takes input.
    QTimer::singleShot(0, [&] {
      order::frmProgressFTP* w = order::RunningUpload();
      ASSERT_NE(w, nullptr);
      sawProgress = w->isVisible() && w->windowModality() == Qt::ApplicationModal;
    });
    // A picture of the window while it sends a picture.
    std::function<void()> snap = [&snap] {
      order::frmProgressFTP* w = order::RunningUpload();
      if (!w) return;
      if (w->lblProgress->Caption().contains('/'))
        Shot(w, "order_progress");
      else
        QTimer::singleShot(0, snap);
    };
    QTimer::singleShot(0, snap);
    Click(f.cmdOK);
  });
  QWidget* button = Main().Toolbar1->widgetForAction(Main().ToolButton(10));
  ASSERT_NE(button, nullptr);
  Click(button);
  EXPECT_TRUE(sawProgress);
  EXPECT_EQ(web.Requests().size(), 1u);
  EXPECT_EQ(web.Requests()[0]["fields"].toObject()["NAME"].toString(), "Jan Smit");
  EXPECT_EQ(album::Album().oDOM.root().attr("ORDER"), "W-1");
  EXPECT_EQ(RootOf("Book", "ORDER"), "W-1");
  EXPECT_TRUE(album::Album().AlbumSaved);
  EXPECT_EQ(Boxes().back(), GetFromINI("frmOrderInternet", "OK"));
}

// A picture the order server refuses for good is named in the program's language.
TEST_F(AlbumListTest, APictureThatCannotBeSentIsNamedInTheProgramsLanguage) {
  const struct {
    const char* lang;
    QString box;
  } cases[] = {
      {"nl",
       "Fout bij het verzenden van bestand '_1.jpg'.\nFTP-fout, mogelijk door een firewall. Breek deze "
       "bestelling af, schakel uw firewall uit en probeer het opnieuw."},
      {"fr",
       "Erreur lors de l'envoi du fichier «\u00A0_1.jpg\u00A0».\nErreur FTP, peut-être due à un pare-feu. "
       "Veuillez "
       "annuler cette commande, désactiver votre pare-feu et réessayer."},
  };
  testenv::LocalWebService web;
  testenv::LocalOrderFtp ftp({"--fail", "_1.jpg:100"});
  ASSERT_NO_FATAL_FAILURE(ShowBookOrderingFrom(web, ftp));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    testenv::WriteFile(vb::ProgramFile("Text.ini"),
                       testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text." + c.lang + ".ini"));
    UseServices(web.port(), ftp.port());
    LoadTextTableStage1();
    LoadTextTableStage2();
    p->ClearShown();
    ASSERT_NO_FATAL_FAILURE(OrderAsJanSmit());
    EXPECT_EQ(Boxes(), QStringList({c.box}));
    EXPECT_EQ(RootOf("Book", "ORDER"), "");
  }
  EXPECT_TRUE(web.Requests().empty());
}

TEST_F(AlbumListTest, OnlyTheServicesOwnReplyOrdersTheAlbumThroughTheShownDialog) {
  const QString noReply = GetFromINI("frmOrderInternet", "CheckConn") + " " + Texts().AppMail + ".";
  const QString refused =
      "The print service has not accepted the order and gave no reason. Please try again later, or write "
      "to " +
      Texts().AppMail + ".";
  const QString ordered = GetFromINI("frmOrderInternet", "OK");
  const QByteArray errorPage =
      "<html><head><title>502 Bad Gateway</title></head><body><h1>Bad Gateway</h1></body></html>";
  struct Case {
    QByteArray reply;  // the bytes the service answers
    QString box;       // the last message of the order
    QString order;     // ORDER afterwards; "" while the album is not ordered
  } cases[] = {
      // Error pages of web servers and proxies, answered with HTTP 200: XML without TYPE,
      // or not XML at all.
      {"<h1>502</h1>", noReply, ""},
      {"<!DOCTYPE html><body>503</body>",
       NotXmlBox("1", "15", "<!DOCTYPE html><body>503</body>", "a document type"), ""},
      {"<title>Unavailable</title>", noReply, ""},
      {"<h:html xmlns:h=\"x\">Gateway</h:html>", noReply, ""},
      {errorPage, noReply, ""},
      {"Service unavailable", NotXmlBox("1", "1", "Service unavailable", "syntax error"), ""},
      // The service's form, but something after it, or cut off, or without TYPE.
      {"<ORDER TYPE=\"OK\">W-1</ORDER><hr>nginx</hr>",
       NotXmlBox("1", "29", "<ORDER TYPE=\"OK\">W-1</ORDER><hr>nginx</hr>", "junk after document element"),
       ""},
      {"<ORDER TYPE=\"OK\">W-1</ORDER>\r\n502 Bad Gateway\r\n",
       NotXmlBox("2", "1", "502 Bad Gateway", "junk after document element"), ""},
      {"<ORDER TYPE=\"OK\">W-1", NotXmlBox("1", "21", "<ORDER TYPE=\"OK\">W-1", "no element found"), ""},
      {"<ORDER>W-1</ORDER>", noReply, ""},
      // The service's form up to a NUL, a reference XML forbids, a document type with its
      // own entities, an entity nobody declared, bytes that are not UTF-8.
      {QByteArray("<ORDER TYPE=\"OK\">R-97</ORDER>\0", 30) + errorPage,
       NotXmlBox("1", "30",
                 QString("<ORDER TYPE=\"OK\">R-97</ORDER>") + QChar(0) +
                     QString::fromLatin1(errorPage.left(59)) + "\u2026",
                 "not well-formed (invalid token)"),
       ""},
      {"<ORDER TYPE=\"OK\">R&#0;90</ORDER>",
       NotXmlBox("1", "19", "<ORDER TYPE=\"OK\">R&#0;90</ORDER>", "reference to invalid character number"),
       ""},
      {"<ORDER TYPE=\"OK\">R&#xD800;93</ORDER>",
       NotXmlBox("1", "19", "<ORDER TYPE=\"OK\">R&#xD800;93</ORDER>",
                 "reference to invalid character number"),
       ""},
      {"<!DOCTYPE ORDER [<!ENTITY n \"4242\">]><ORDER TYPE=\"OK\">&n;</ORDER>",
       NotXmlBox("1", "17", "<!DOCTYPE ORDER [<!ENTITY n \"4242\">]><ORDER TYPE=\"OK\">&n;</ORDER>",
                 "a document type"),
       ""},
      {"<!DOCTYPE ORDER [<!ENTITY m \"42\"><!ENTITY n \"&m;&m;\">]><ORDER TYPE=\"OK\">&n;</ORDER>",
       NotXmlBox("1", "17",
                 "<!DOCTYPE ORDER [<!ENTITY m \"42\"><!ENTITY n \"&m;&m;\">]><ORDER TYPE=\"OK\">&n;<\u2026",
                 "a document type"),
       ""},
      {"<ORDER TYPE=\"OK\">&n;</ORDER>",
       NotXmlBox("1", "18", "<ORDER TYPE=\"OK\">&n;</ORDER>", "undefined entity"), ""},
      {"<ORDER TYPE=\"OK\">R-\35197</ORDER>",  // latin-1 "é"
       NotXmlBox("1", "20", "<ORDER TYPE=\"OK\">R-\uFFFD97</ORDER>", "not well-formed (invalid token)"), ""},
      {"<ORDER TYPE=\"ERR\">Ferm\xe9</ORDER>",
       NotXmlBox("1", "23", "<ORDER TYPE=\"ERR\">Ferm\uFFFD</ORDER>", "not well-formed (invalid token)"), ""},
      // UTF-8 for the replacement character itself: no order number holds it.
      {"<ORDER TYPE=\"OK\">R-\357\277\27597</ORDER>", noReply, ""},
      // Not well-formed: a repeated attribute, a "<" in a value, a declaration after blanks.
      {"<ORDER TYPE=\"OK\" TYPE=\"ERR\">Blocked</ORDER>",
       NotXmlBox("1", "18", "<ORDER TYPE=\"OK\" TYPE=\"ERR\">Blocked</ORDER>", "duplicate attribute"), ""},
      {"<ORDER TYPE=\"OK\" X=\"a<b\">2154</ORDER>",
       NotXmlBox("1", "22", "<ORDER TYPE=\"OK\" X=\"a<b\">2154</ORDER>", "not well-formed (invalid token)"),
       ""},
      {"\r\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ORDER TYPE=\"OK\">W-7</ORDER>\r\n",
       NotXmlBox("2", "1", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                 "XML or text declaration not at start of entity"),
       ""},
      // A refusal, without or with a reason.
      {"<ORDER TYPE=\"ERR\"></ORDER>", refused, ""},
      {"<ORDER TYPE=\"ERR\">Closed for the holidays</ORDER>", "Closed for the holidays", ""},
      // Last, the service's own numbers, bare or declared in Latin-1 with a comment after them.
      {"<ORDER TYPE=\"OK\">1000</ORDER>", ordered, "1000"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
       "<ORDER TYPE=\"OK\">W-\xe9</ORDER>\r\n<!-- php -->\r\n",
       ordered, QString::fromUtf8("W-\u00e9")},
  };
  QJsonArray script;
  for (const Case& c : cases) script.append(QJsonObject{{"base64", QString::fromLatin1(c.reply.toBase64())}});
  const testenv::ScratchDir replies("order-replies");
  const QString scriptFile = replies.path() + "/replies.json";
  testenv::WriteFile(scriptFile, QJsonDocument(script).toJson());
  testenv::LocalWebService web({"--submit-script", scriptFile});
  testenv::LocalOrderFtp ftp;
  ASSERT_NO_FATAL_FAILURE(ShowBookOrderingFrom(web, ftp));
  const QByteArray unordered = testenv::ReadFile(album::AlbumPath(dir, "Book"));
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.toPercentEncoding(" <>/=\"!?[]&;#").toStdString());
    p->ClearShown();
    ASSERT_NO_FATAL_FAILURE(OrderAsJanSmit());
    ASSERT_EQ(web.Requests().size(), size_t(++n));
    EXPECT_EQ(Boxes(), QStringList({c.box}));  // one box, and no success before or after it
    EXPECT_EQ(album::Album().oDOM.root().attr("ORDER"), c.order);
    EXPECT_EQ(album::Album().OrderNumber, c.order);
    EXPECT_EQ(RootOf("Book", "ORDER"), c.order);
    EXPECT_TRUE(album::Album().AlbumSaved);
    if (c.order.isEmpty()) {
      EXPECT_EQ(p->Shown("MsgBox").back().style & vb::vbCritical, vb::vbCritical);
      EXPECT_TRUE(testenv::ReadFile(album::AlbumPath(dir, "Book")) == unordered) << "the album file changed";
      EXPECT_TRUE(QFileInfo::exists(dir + "Book/_2.jpg"));  // unused, yet not deleted
    } else {
      EXPECT_FALSE(QFileInfo::exists(dir + "Book/_2.jpg"));
      EXPECT_FALSE(mainform::CheckCRC(album::AlbumPath(dir, "Book")));
    }
    EXPECT_TRUE(QFileInfo::exists(dir + "Book/_1.jpg"));
  }
}

TEST_F(AlbumListTest, ARightClickOnASelectedRowOffersOrderAndDeleteForOneAndJoinForSeveral) {
  MakeBook("A");
  MakeBook("B");
  wizard::ResetWizard();
  Then<frmWizard>([&](frmWizard& f) {
    Select({"A", "B"});
    p->AnswerPopup("");
    RightClickRow(f, "A");
    Select({"B"});
    p->AnswerPopup("Delete album");
    p->AnswerMsgBox(vb::vbNo);
    RightClickRow(f, "B");
    Click(f.cmdCancel);
  });
  wizard::ShowWizard();
  const auto menus = p->Shown("Popup");
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[0].items, QStringList({"Join albums", "Delete"}));
  EXPECT_EQ(menus[1].items, QStringList({"Order/Over the internet...", "Order/On CD...", "Delete album"}));
  EXPECT_EQ(p->Shown("MsgBox").size(), 1u);  // the question about B, answered No
  EXPECT_TRUE(QFileInfo::exists(dir + "B"));
}

TEST_F(AlbumListTest, DeletingAnAlbumWhoseFolderIsGoneRemovesItsRow) {
  MakeBook("A");
  MakeBook("Gone");
  wizard::ResetWizard();
  Then<frmWizard>([&](frmWizard& f) {
    ASSERT_TRUE(QDir(dir + "Gone").removeRecursively());  // removed outside the program
    Select({"Gone"});
    p->AnswerPopup("Delete album");
    p->AnswerMsgBox(vb::vbYes);
    RightClickRow(f, "Gone");
    Click(f.cmdCancel);
  });
  wizard::ShowWizard();
  EXPECT_EQ(p->Shown("MsgBox").size(), 1u);  // the question only, no "Error deleting folder"
  EXPECT_EQ(Rows(), QStringList({"A"}));
  EXPECT_TRUE(QFileInfo::exists(dir + "A"));
}

// An album whose folder is a link to a folder elsewhere: Delete removes the link, as
// `rm -r` does, and what it names stays byte for byte; the row and the album's cache
// folder (named by where the link leads) go, and no error box shows.
TEST_F(AlbumListTest, DeletingAnAlbumWhoseFolderIsALinkLeavesWhatItNamesWhole) {
  MakeAlbum("D", "10A4", Pages(20, "_1.jpg"), {"_1.jpg", "_2.jpg", "_3.jpg"});
  const testenv::ScratchDir away("elsewhere");
  const QString elsewhere = away.path() + "/D";
  ASSERT_TRUE(QDir().rename(dir + "D", elsewhere));
  ASSERT_TRUE(QFile::link(elsewhere, dir + "D"));
  auto contents = [&] {
    QMap<QString, QByteArray> files;
    for (const QString& f : QDir(elsewhere).entryList(QDir::Files | QDir::Hidden))
      files.insert(f, testenv::ReadFile(elsewhere + "/" + f));
    return files;
  };
  Open("D");  // its pictures cached
  Main().CloseOpenAlbum();
  const QMap<QString, QByteArray> before = contents();
  ASSERT_EQ(before.size(), 4);
  const QString cache = imaging::CacheFolderOf(dir + "D");
  ASSERT_EQ(cache, imaging::CacheFolderOf(elsewhere));
  ASSERT_TRUE(QFileInfo(cache).isDir());

  wizard::ResetWizard();
  Then<frmWizard>([&](frmWizard& f) {
    Select({"D"});
    p->AnswerPopup("Delete album");
    p->AnswerMsgBox(vb::vbYes);
    RightClickRow(f, "D");
    EXPECT_TRUE(Rows().isEmpty());
    Click(f.cmdCancel);
  });
  wizard::ShowWizard();
  EXPECT_EQ(p->Shown("MsgBox").size(), 1u);  // the question only
  EXPECT_FALSE(QFileInfo(dir + "D").isSymLink());
  EXPECT_FALSE(QFileInfo::exists(dir + "D"));
  EXPECT_EQ(contents(), before);
  EXPECT_FALSE(QFileInfo::exists(cache));
}

// An album opened through a link to the albums folder and through the folder's own path
// has one cache folder, and it goes with the album.
TEST_F(AlbumListTest, AnAlbumReachedThroughALinkHasOneCacheFolderThatGoesWithIt) {
  MakeBook("E");
  wizard::ResetWizard();
  List();  // filled: what earlier tests left in the cache root goes
  imaging::Pictures().WaitSwept();
  auto cacheFolders = [] {
    return QDir(imaging::CacheRoot())
        .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  };
  const QStringList before = cacheFolders();
  const testenv::ScratchDir link("albums-link");
  const QString linked = link.path() + "/Albums/";
  ASSERT_TRUE(QFile::link(dir.chopped(1), linked.chopped(1)));
  for (const QString& albums : {linked, dir}) {
    ASSERT_TRUE(shell::OpenAlbumFile(album::AlbumPath(albums, "E")));
    Main().CloseOpenAlbum();
  }
  const QString cache = imaging::CacheFolderOf(dir + "E");
  EXPECT_EQ(imaging::CacheFolderOf(linked + "E"), cache);
  QStringList withIt = QStringList(before) << QDir(cache).dirName();
  withIt.sort();
  EXPECT_EQ(cacheFolders(), withIt);

  ASSERT_EQ(album::Album().AlbumsDir, dir);
  wizard::ResetWizard();
  Select({"E"});
  p->AnswerMsgBox(vb::vbYes);
  Choose("mnuDelAlbum");
  EXPECT_FALSE(QFileInfo::exists(dir + "E"));
  EXPECT_EQ(cacheFolders(), before);
}

// An album is deleted from the list while the list's sweep of the cache folders is under
// way: the sweep, which the list filled before the delete names the album's, meets its
// cache folder while the delete empties it, without its record (here an earlier version's
// cache folder, which never had one; the delete may take the record first just as well).
// The sweep writes nothing into it, and the delete takes it whole.
TEST_F(AlbumListTest, ASweepMeetingADeletedAlbumsCacheFolderLeavesItToTheDelete) {
  MakeBook("E");
  Open("E");
  Main().CloseOpenAlbum();
  wizard::ResetWizard();
  List();
  imaging::Pictures().WaitSwept();
  const QString cache = imaging::CacheFolderOf(dir + "E");
  // As an earlier version left it: no record, and a folder inside, whose open by the
  // delete comes after the delete listed the cache folder.
  ASSERT_TRUE(QFile::remove(cache + "folder"));
  ASSERT_TRUE(QDir().mkpath(cache + "inside"));
  const std::thread::id window = std::this_thread::get_id();
  int opens = 0;  // the delete's opens of folders, once the album folder is gone
  bool swept = false;
  vb::SetFileFaultHook([&](const char* step) {
    if (QByteArray(step) != "open" || std::this_thread::get_id() != window || QFileInfo::exists(dir + "E"))
      return 0;
    // The first open is that of the cache folder, the second that of the folder inside.
    if (++opens == 2) {
      imaging::Pictures().SweepCacheFolders({dir + "E"});
      imaging::Pictures().WaitSwept();
      swept = true;
    }
    return 0;
  });
  Select({"E"});
  p->AnswerMsgBox(vb::vbYes);
  Choose("mnuDelAlbum");
  vb::SetFileFaultHook({});
  EXPECT_TRUE(swept);
  EXPECT_FALSE(QFileInfo::exists(dir + "E"));
  EXPECT_FALSE(QFileInfo::exists(cache));
  EXPECT_EQ(Rows(), QStringList());
}

// The album list is filled at once while a write of the picture cache is under way (held
// at its sync, as a slow disk holds it): the sweep of the cache folders neither holds the
// window nor waits there for the write; it goes on off the window's thread.
TEST_F(AlbumListTest, TheListIsFilledWhileAWriteOfThePictureCacheIsUnderWay) {
  MakeBook("Slow");
  std::mutex m;
  std::condition_variable released;
  bool release = false;
  std::atomic<bool> held{false};
  std::atomic<int> ended{0};  // holds that ended without a release (after 5 s)
  const std::thread::id window = std::this_thread::get_id();
  vb::SetFileFaultHook([&](const char* step) {
    if (QByteArray(step) != "sync" || std::this_thread::get_id() == window) return 0;
    std::unique_lock<std::mutex> hold(m);
    held = true;
    if (!released.wait_for(hold, std::chrono::seconds(5), [&] { return release; })) ++ended;
    return 0;
  });
  // The open writes its cache files off the window's thread: the first is held.
  Open("Slow");
  ASSERT_TRUE(QTest::qWaitFor([&] { return held.load(); }, 10000));
  wizard::ResetWizard();
  EXPECT_EQ(Rows(), QStringList{"Slow"});
  EXPECT_EQ(ended, 0);
  {
    std::lock_guard<std::mutex> hold(m);
    release = true;
  }
  released.notify_all();
  imaging::Pictures().WaitWritten();
  imaging::Pictures().WaitSwept();
  vb::SetFileFaultHook({});
}

// The album list's fill takes away the cache folders of album folders gone outside the
// program, and of an earlier version's folders that serve no listed album; it keeps those
// of albums that are there (one of an earlier version as it is: its album's open gives it
// its record), anything not named as the program names its cache folders, and a link:
// never followed.
TEST_F(AlbumListTest, FillingTheListRemovesTheCacheFoldersOfAlbumsGone) {
  for (const char* n : {"Kept", "Gone", "Unrecorded"}) {
    MakeBook(n);
    Open(n);
  }
  Main().CloseOpenAlbum();
  auto cacheOf = [&](const char* n) { return imaging::CacheFolderOf(dir + n); };
  const QString kept = cacheOf("Kept"), gone = cacheOf("Gone"), unrecorded = cacheOf("Unrecorded");
  EXPECT_EQ(testenv::ReadFile(kept + "folder"), QFile::encodeName(QDir(dir + "Kept").canonicalPath() + "/"));
  ASSERT_TRUE(QFile::remove(unrecorded + "folder"));    // as an earlier version left it
  ASSERT_TRUE(QDir(dir + "Gone").removeRecursively());  // removed outside the program
  const QString root = imaging::CacheRoot() + "/";
  const QString stray = root + QString(40, 'a'), notOurs = root + "notes", planted = root + QString(40, 'b');
  // Cache folders being made (an instance put them in place with their records): one
  // that a stopped instance left, a few minutes old, and one under way.
  const QString stopped = root + QString(40, 'c') + ".new-00000000000000ab",
                making = root + QString(40, 'd') + ".new-00000000000000cd";
  // What the test puts in the cache root goes with it, the link unfollowed.
  const auto tidy = qScopeGuard([&] {
    QFile::remove(planted);
    for (const QString& f : {stray, stopped, making, notOurs}) QDir(f).removeRecursively();
  });
  testenv::WriteFile(stray + "/miniature.dat", "an earlier version's, of an album not listed");
  testenv::WriteFile(stopped + "/folder", "/gone/");
  testenv::WriteFile(making + "/folder", "/being/made/");
  const struct timespec minutesAgo[2] = {{::time(nullptr) - 300, 0}, {::time(nullptr) - 300, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(stopped).constData(), minutesAgo, 0), 0);
  testenv::WriteFile(notOurs + "/n.txt", "mine");
  // A folder of the user's behind a link named as a cache folder, with a record that names
  // no folder: followed, it would go.
  const testenv::ScratchDir user("victim");
  const QString victim = user.path();
  testenv::WriteFile(victim + "/folder", "/nowhere/");
  testenv::WriteFile(victim + "/photo.jpg", "original");
  ASSERT_TRUE(QFile::link(victim, planted));

  wizard::ResetWizard();
  EXPECT_EQ(Rows().size(), 2);
  // The list is shown at once; the sweep goes on off the window's thread.
  imaging::Pictures().WaitSwept();
  EXPECT_TRUE(QFileInfo::exists(kept + "folder"));
  EXPECT_FALSE(QFileInfo::exists(gone));
  EXPECT_TRUE(QFileInfo::exists(unrecorded));
  EXPECT_FALSE(QFileInfo::exists(unrecorded + "folder"));
  EXPECT_FALSE(QFileInfo::exists(stray));
  EXPECT_FALSE(QFileInfo::exists(stopped));
  EXPECT_EQ(testenv::ReadFile(making + "/folder"), "/being/made/");
  EXPECT_EQ(testenv::ReadFile(notOurs + "/n.txt"), "mine");
  EXPECT_TRUE(QFileInfo(planted).isSymLink());
  EXPECT_EQ(testenv::ReadFile(victim + "/folder"), "/nowhere/");
  EXPECT_EQ(testenv::ReadFile(victim + "/photo.jpg"), "original");
  // The earlier version's folder gets its record when its album opens.
  Open("Unrecorded");
  Main().CloseOpenAlbum();
  EXPECT_EQ(testenv::ReadFile(unrecorded + "folder"),
            QFile::encodeName(QDir(dir + "Unrecorded").canonicalPath() + "/"));
}

// An order of a listed album holds the album's folder from its start: the folder swapped
// for a link to a folder of the user's while the order dialog is open, the clean-up after
// the order removes the unused copy from the album's own folder and nothing of the user's.
TEST_F(AlbumListTest, AListedAlbumsOrderCleansUpTheFolderItHeldFromItsStart) {
  MakeAlbum("Trip", "20A4", "<PAGE NR=\"1\" BACKGROUND=\"\"><PICTURE FILE=\"_1.jpg\"/></PAGE>",
            {"_1.jpg", "_2.jpg"});
  // A folder of the user's holding files named like the album's own.
  const testenv::ScratchDir user("ordervictim");
  const QStringList users = {"Trip.aml", "_1.jpg", "_2.jpg", "_3.jpg"};
  for (const QString& f : users) testenv::WriteFile(user.path() + "/" + f, "the user's " + f.toUtf8());
  const QString trip = dir + "Trip", away = dir + "Trip.away";
  wizard::ResetWizard();
  Select({"Trip"});
  Then<frmOrderCD>([&](frmOrderCD& f) {
    ASSERT_EQ(::rename(QFile::encodeName(trip).constData(), QFile::encodeName(away).constData()), 0);
    ASSERT_TRUE(QFile::link(user.path(), trip));
    f.txtFirst->Text("Jan");
    f.txtLast->Text("Smit");
    f.txtMail->Text("jan@x.nl");
    Click(f.cmdOK);
  });
  Choose("mnuOrderCD");
  EXPECT_EQ(QDir(user.path()).entryList(QDir::Files, QDir::Name), users);
  for (const QString& f : users)
    EXPECT_EQ(testenv::ReadFile(user.path() + "/" + f), "the user's " + f.toUtf8()) << f.toStdString();
  EXPECT_EQ(QDir(away).entryList(QDir::Files, QDir::Name), (QStringList{"Trip.aml", "_1.jpg"}));
  QFile::remove(trip);
  QDir(away).removeRecursively();
}

// The album's folder moved away while the order dialog is open, and a copy of it put back at
// its path (as a restore gives it): the order's save writes the order number into the
// album's own file there, and the clean-up after the order removes the unused copy from that
// folder too. The folder moved away stays as it was. So for the album open in the main window
// and for a listed album.
TEST_F(AlbumListTest, AnOrdersCleanUpGoesIntoTheFolderItsSaveWroteTo) {
  testenv::LocalWebService web({"--submit-reply", "<ORDER TYPE=\"OK\">W-1</ORDER>"});
  testenv::LocalOrderFtp ftp;
  ASSERT_TRUE(web.running() && ftp.running());
  UseServices(web.port(), ftp.port());
  for (const bool open : {true, false}) {
    const QString name = open ? "Opened" : "Listed", folder = dir + name, moved = folder + "-moved";
    SCOPED_TRACE(name.toStdString());
    MakeBook(name);  // _2.jpg unused
    const QByteArray unordered = testenv::ReadFile(album::AlbumPath(dir, name));
    Then<frmOrderInternet>([&](frmOrderInternet& f) {
      ASSERT_TRUE(QDir().rename(folder, moved));
      ASSERT_TRUE(testenv::CopyTree(moved, folder));
      f.txtFirst->Text("Jan");
      f.txtLast->Text("Smit");
      f.txtMail->Text("jan@x.nl");
      Click(f.cmdOK);
    });
    if (open) {
      ASSERT_NO_FATAL_FAILURE(Open(name));
      Main().show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
      Click(Main().Toolbar1->widgetForAction(Main().ToolButton(10)));
    } else {
      wizard::ResetWizard();
      Select({name});
      Choose("mnuOrderInternet");
    }
    EXPECT_EQ(Boxes(), QStringList{GetFromINI("frmOrderInternet", "OK")});
    EXPECT_EQ(RootOf(name, "ORDER"), "W-1");
    EXPECT_EQ(FilesOf(name), (QStringList{name + ".aml", "_1.jpg"}));
    EXPECT_EQ(FilesOf(name + "-moved"), (QStringList{name + ".aml", "_1.jpg", "_2.jpg"}));
    EXPECT_EQ(testenv::ReadFile(moved + "/" + name + ".aml"), unordered);
    p->ClearShown();
  }
}

// An order of a listed album holds the album's folder first and reads the album file through
// it: the folder swapped for a link to a folder of the user's as the file is read (the fault
// hook's first "read"), the order goes on with the album's own file.
TEST_F(AlbumListTest, AListedAlbumsOrderReadsItsAlbumThroughTheFolderItHolds) {
  MakeAlbum("Trip", "20A4", "<PAGE NR=\"1\" BACKGROUND=\"\"><PICTURE FILE=\"_1.jpg\"/></PAGE>", {"_1.jpg"});
  const testenv::ScratchDir user("orderreadvictim");
  testenv::WriteFile(user.path() + "/Trip.aml", "the user's Trip.aml");
  const QString trip = dir + "Trip", away = dir + "Trip.away";
  const auto tidy = qScopeGuard([&] {
    vb::SetFileFaultHook({});
    QFile::remove(trip);
    QDir(away).removeRecursively();
  });
  wizard::ResetWizard();
  Select({"Trip"});
  bool shown = false;
  Then<frmOrderCD>([&](frmOrderCD& f) {
    shown = true;
    Click(f.cmdCancel);
  });
  const std::thread::id window = std::this_thread::get_id();
  bool swapped = false;
  vb::SetFileFaultHook([&](const char* step) {
    if (std::this_thread::get_id() == window && !swapped && QByteArray(step) == "read") {
      swapped = true;
      EXPECT_EQ(::rename(QFile::encodeName(trip).constData(), QFile::encodeName(away).constData()), 0);
      EXPECT_TRUE(QFile::link(user.path(), trip));
    }
    return 0;
  });
  Choose("mnuOrderCD");
  vb::SetFileFaultHook({});
  EXPECT_TRUE(swapped);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Boxes(), QStringList());
  EXPECT_EQ(testenv::ReadFile(user.path() + "/Trip.aml"), "the user's Trip.aml");
}

TEST_F(AlbumListTest, OrderingTheOpenAlbumFromTheListGoesThroughTheMainWindowsOrder) {
  MakeBook("Book");
  Open("Book");
  album::Album().oDOM.root().setAttr("LASTMAP", "/changed");
  album::DOMChanged();
  wizard::ResetWizard();
  Select({"Book"});
  QString caption;
  Then<frmOrderCD>([&](frmOrderCD& f) {
    caption = f.Caption();
    Click(f.cmdCancel);
  });
  Choose("mnuOrderCD");
  EXPECT_EQ(caption, "'Book' " + GetFromINI("frmOrderCD", "Me.Caption"));
  // Saved first, as the main window's order command does, so the order has the change.
  EXPECT_TRUE(album::Album().AlbumSaved);
  EXPECT_EQ(RootOf("Book", "LASTMAP"), "/changed");
}
