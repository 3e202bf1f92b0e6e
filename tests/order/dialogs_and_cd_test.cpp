// The order dialogs (field checks, the customer's details kept for next time) and the
// order folder for a CD on the desktop.
#include <QApplication>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "order/frm_order.h"
#include "order/order_cd.h"
#include "order_fixture.h"
#include "platform/fs_util.h"
#include "platform/settings_store.h"

using order::frmOrderCD;
using order::frmOrderInternet;

class OrderDialogTest : public OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    MakeAlbum("Trip", "20A4",
              "<PAGE NR=\"1\" BACKGROUND=\"01.jpg\" PAPERCOLOR=\"\"><PICTURE FILE=\"_1.jpg\"/>"
              "<PICTURE FILE=\"photo.jpg\"/></PAGE><PAGE NR=\"2\" BACKGROUND=\"\" PAPERCOLOR=\"FFFFFF\"/>",
              {"01.jpg", "_1.jpg", "_2.jpg", "photo.jpg", "unused.jpg"});
    QDir(order::DesktopFolder()).removeRecursively();
  }
  static QString Stored(const char* key) { return vb::GetSetting(Texts().AppName, "Order", key); }
  static void Fill(order::OrderDialog& f, const QString& first, const QString& last, const QString& mail) {
    f.txtFirst->Text(first);
    f.txtLast->Text(last);
    f.txtMail->Text(mail);
  }
  QString OrderRoot() { return order::DesktopFolder() + "/" + Texts().OrderCDDir; }
};

TEST_F(OrderDialogTest, FieldChecksStopAtTheFirstFailureAndStoreNothing) {
  vb::SaveSetting(Texts().AppName, "Order", "First", "Old");
  struct Case {
    const char *first, *last, *mail;
    QString section, key;
    int field;  // 0 first, 1 last, 2 mail
  } cases[] = {
      {"", "", "a@b.c", "frmOrderCD", "CheckFirst", 0},
      {"Jan", "", "", "frmOrderCD", "CheckLast", 1},
      {"Jan", "Smit", "", "frmOrderCD", "CheckMail", 2},
      {" ", " ", "a b@c.d", "frmOrderInternet", "InvalidMail", 2},
      {"Jan", "Smit", "a@b", "frmOrderInternet", "InvalidMail", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.toStdString() + " " + c.mail);
    p->ClearShown();
    Then<frmOrderCD>([&](frmOrderCD& f) {
      EXPECT_EQ(f.Caption(), "'Trip' " + GetFromINI("frmOrderCD", "Me.Caption"));
      EXPECT_EQ(f.txtFirst->Text(), "Old");  // prefilled from the last order
      Fill(f, c.first, c.last, c.mail);
      Click(f.cmdOK);
      EXPECT_TRUE(f.isVisible());
      vb::TextBox* fields[] = {f.txtFirst, f.txtLast, f.txtMail};
      EXPECT_TRUE(fields[c.field]->hasFocus() || fields[c.field]->isAncestorOf(QApplication::focusWidget()));
      Click(f.cmdCancel);
    });
    order::ShowOrderCD(Listed("Trip"));
    EXPECT_EQ(Boxes(), QStringList({GetFromINI(c.section, c.key)}));
    EXPECT_EQ(Stored("First"), "Old");
  }
  EXPECT_FALSE(QFileInfo::exists(OrderRoot()));
}

TEST_F(OrderDialogTest, CdOrderWritesTheOrderFolderAndTheDetailsPrefillTheUploadDialog) {
  Then<frmOrderCD>([&](frmOrderCD& f) {
    Fill(f, QString::fromUtf8("Zo\u00eb"), "van Dam", "Zoe@Example.NL");
    Click(f.cmdOK);
  });
  order::ShowOrderCD(Listed("Trip"));
  EXPECT_EQ(Boxes(), QStringList({GetFromINI("frmOrderCD", "OK1") + " " + GetFromINI("frmOrderCD", "OK2")}));
  EXPECT_EQ(p->Shown("MsgBox").back().title, GetFromINI("frmOrderCD", "OK3"));

  const QStringList orders = QDir(OrderRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(orders.size(), 1);
  const QString stamp = orders[0], folder = OrderRoot() + "/" + stamp;
  QStringList files = QDir(folder).entryList(QDir::Files);
  files.sort();
  EXPECT_EQ(files, QStringList({"01.jpg", stamp + ".aml", stamp + ".txt", "_1.jpg", "photo.jpg"}));
  EXPECT_EQ(testenv::ReadFile(folder + "/" + stamp + ".aml"),
            testenv::ReadFile(album::AlbumPath(dir, "Trip")));
  EXPECT_EQ(
      testenv::ReadFile(folder + "/" + stamp + ".txt"),
      QByteArray("First name: Zo\xeb\r\nLast name: van Dam\r\nMail: Zoe@Example.NL\r\nPartner: studio\r\n"));
  // The unused copy the program made is gone; the user's own file stays.
  QStringList left = FilesOf("Trip");
  left.sort();
  EXPECT_EQ(left, QStringList({"01.jpg", "Trip.aml", "_1.jpg", "photo.jpg", "unused.jpg"}));
  EXPECT_EQ(RootOf("Trip", "ORDER"), "");

  // Kept as typed, and offered by the upload dialog next time.
  EXPECT_EQ(Stored("Mail"), "Zoe@Example.NL");
  Then<frmOrderInternet>([&](frmOrderInternet& f) {
    EXPECT_EQ(f.txtFirst->Text(), QString::fromUtf8("Zo\u00eb"));
    EXPECT_EQ(f.txtLast->Text(), "van Dam");
    EXPECT_EQ(f.txtMail->Text(), "Zoe@Example.NL");
    Click(f.cmdCancel);
  });
  order::ShowOrderInternet(Listed("Trip"));
}

TEST_F(OrderDialogTest, ASecondCdOrderGetsItsOwnFolderAndAFailureStops) {
  QString first, second;
  ASSERT_TRUE(order::WriteCdOrder(Listed("Trip"), {"Jan", "Smit", "a@b.c"}, &first));
  ASSERT_TRUE(order::WriteCdOrder(Listed("Trip"), {"Jan", "Smit", "a@b.c"}, &second));
  EXPECT_NE(first, second);
  EXPECT_TRUE(QFileInfo::exists(first + "/" + QFileInfo(first).fileName() + ".txt"));

  // The program's order folder cannot be made: said so, and nothing is deleted.
  QDir(OrderRoot()).removeRecursively();
  testenv::WriteFile(OrderRoot(), "a file in the way");
  testenv::WriteFile(dir + "Trip/_2.jpg", "left over");
  p->ClearShown();
  EXPECT_FALSE(order::WriteCdOrder(Listed("Trip"), {"Jan", "Smit", "a@b.c"}));
  EXPECT_EQ(Boxes(), QStringList({"Error creating folder '" + OrderRoot() + "'."}));
  EXPECT_TRUE(QFileInfo::exists(dir + "Trip/_2.jpg"));
}

// The clean-up after an order removes each unused picture the program made as the entry it
// is: a link to a user's read-only picture elsewhere goes as the link and a second name of
// one (a hard link) as that name, neither picture changing; a read-only copy goes too. The
// listeners of file changes (the picture cache) are told of each.
TEST_F(OrderDialogTest, TheCleanUpRemovesLinksAsTheyAreAndLeavesWhatTheyNameAlone) {
  const QString user = testenv::NewDir("user") + "/", trip = dir + "Trip/";
  const QByteArray linked = "the user's linked picture", second = "the user's other picture";
  testenv::WriteFile(user + "linked.jpg", linked);
  testenv::WriteFile(user + "second.jpg", second);
  testenv::WriteFile(trip + "_97.jpg", "a read-only copy");
  ASSERT_TRUE(QFile::link(user + "linked.jpg", trip + "_99.jpg"));
  ASSERT_EQ(::link(QFile::encodeName(user + "second.jpg").constData(),
                   QFile::encodeName(trip + "_98.jpg").constData()),
            0)
      << std::strerror(errno);
  for (const QString& f : {user + "linked.jpg", user + "second.jpg", trip + "_97.jpg"})
    ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0444), 0);
  auto mode = [](const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
  };

  QStringList told;
  vb::FileChangeListening listening = vb::ListenToFileChanges([&told](const QString& path) { told << path; });
  Then<frmOrderCD>([&](frmOrderCD& f) {
    Fill(f, "Jan", "Smit", "a@b.c");
    Click(f.cmdOK);
  });
  order::ShowOrderCD(Listed("Trip"));
  listening.End();

  for (const char* gone : {"_2.jpg", "_97.jpg", "_98.jpg", "_99.jpg"}) {
    EXPECT_EQ(mode(trip + gone), -1) << gone;
    EXPECT_TRUE(told.contains(QDir::cleanPath(trip + gone))) << gone;
  }
  EXPECT_EQ(FilesOf("Trip"), QStringList({"01.jpg", "Trip.aml", "_1.jpg", "photo.jpg", "unused.jpg"}));
  EXPECT_EQ(mode(user + "linked.jpg"), 0444);
  EXPECT_EQ(mode(user + "second.jpg"), 0444);
  EXPECT_EQ(testenv::ReadFile(user + "linked.jpg"), linked);
  EXPECT_EQ(testenv::ReadFile(user + "second.jpg"), second);
}

// The clean-up opens the album folder once (through the link the album is reached by, when
// it is) and lists and removes below that handle: the album folder swapped for a link to
// the user's folder between that open and the listing (as the fault hook's "list" does
// here) leaves every file of the user's as it was, while the unused copy goes from the
// album's own folder.
TEST_F(OrderDialogTest, TheCleanUpRemovesOnlyInTheFolderItOpenedWhateverIsPutInItsPlace) {
  const QString trip = dir + "Trip", away = dir + "Trip.away",
                pristine = testenv::NewDir("pristine") + "/Trip";
  ASSERT_TRUE(testenv::CopyTree(trip, pristine));
  const QStringList kept = {"01.jpg", "Trip.aml", "_1.jpg", "photo.jpg", "unused.jpg"};
  const QStringList users = {"02.jpg", "_1.jpg", "_2.jpg", "_3.jpg", "unused.jpg"};
  auto remove = [](const QString& path) {
    if (QFileInfo(path).isSymLink())
      QFile::remove(path);
    else
      QDir(path).removeRecursively();
  };
  struct Case {
    const char* what;
    bool linked;   // the album folder is a link to a folder elsewhere
    bool swapped;  // the album folder's entry is swapped for a link to the user's folder
  } cases[] = {
      {"a folder of its own", false, false},
      {"a folder reached through a link", true, false},
      {"a folder of its own, swapped", false, true},
      {"a folder reached through a link, swapped", true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString user = testenv::NewDir(QString("user%1").arg(++n));
    for (const QString& f : users) testenv::WriteFile(user + "/" + f, "the user's " + f.toUtf8());
    remove(trip);
    const QString real = c.linked ? testenv::NewDir(QString("real%1").arg(n)) + "/Trip" : trip;
    ASSERT_TRUE(testenv::CopyTree(pristine, real));
    if (c.linked) {
      ASSERT_TRUE(QFile::link(real, trip));
    }

    p->ClearShown();
    int lists = 0;
    vb::SetFileFaultHook([&](const char* step) {
      if (QByteArray(step) != "list" || lists++ || !c.swapped) return 0;
      EXPECT_EQ(std::rename(QFile::encodeName(trip).constData(), QFile::encodeName(away).constData()), 0);
      EXPECT_TRUE(QFile::link(user, trip));
      return 0;
    });
    Then<frmOrderCD>([&](frmOrderCD& f) {
      Fill(f, "Jan", "Smit", "a@b.c");
      Click(f.cmdOK);
    });
    order::ShowOrderCD(Listed("Trip"));
    vb::SetFileFaultHook({});

    EXPECT_EQ(lists, 1);
    EXPECT_EQ(Boxes(),
              QStringList({GetFromINI("frmOrderCD", "OK1") + " " + GetFromINI("frmOrderCD", "OK2")}));
    EXPECT_EQ(QDir(user).entryList(QDir::Files, QDir::Name), users);
    for (const QString& f : users)
      EXPECT_EQ(testenv::ReadFile(user + "/" + f), "the user's " + f.toUtf8()) << f.toStdString();
    // The unused copy went from the album's own folder, wherever its name now leads.
    const QString held = c.linked ? real : c.swapped ? away : trip;
    EXPECT_EQ(QDir(held).entryList(QDir::Files, QDir::Name), kept);
    EXPECT_EQ(QFileInfo(trip).isSymLink(), c.linked || c.swapped);
    remove(trip);
    remove(away);
  }
}

TEST_F(OrderDialogTest, TheTitleShowsTheFixedWordsWholeWithALongAlbumNameInEachLanguage) {
  const QString longest =
      "Our summer on the island with grandmother, the cousins and the dog, July 2027 - part two";
  for (const char* lang : {"en", "nl", "fr"}) {
    testenv::WriteFile(vb::ProgramFile("Text.ini"),
                       testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text." + lang + ".ini"));
    vb::ClearIniCache();
    for (const QString& name :
         {QString("Wall 2027"), QString("Holiday in the Provence with Grandma 2027"), longest}) {
      MakeAlbum(name, "20A4", Pages(1, "_1.jpg"), {"_1.jpg"});
      auto look = [&](order::OrderDialog& f, const char* section) {
        SCOPED_TRACE(std::string(lang) + " " + section + " " + name.toStdString());
        const QString words = GetFromINI(section, "Me.Caption");
        const QString title = f.Caption();
        // The fixed words whole after the name; the name whole, or its start and "…".
        ASSERT_TRUE(title.startsWith("'") && title.endsWith("' " + words)) << title.toStdString();
        const QString shown = title.mid(1, title.size() - words.size() - 3);
        if (name == "Wall 2027") {
          EXPECT_EQ(shown, name);
        } else if (shown != name) {
          EXPECT_TRUE(shown.endsWith(QChar(0x2026)) && name.startsWith(shown.chopped(1)))
              << title.toStdString();
        }
        // Title bars draw bold text of up to 11 pt beside the icon and the close button.
        QFont font = f.font();
        font.setPointSizeF(std::max(font.pointSizeF(), 11.0));
        font.setBold(true);
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(title) + 2 * 32, f.width()) << title.toStdString();
        EXPECT_LE(f.width(), 600);
        // The controls stay together in the middle of the window.
        const QRect info = f.frmInfo->geometry(), cancel = f.cmdCancel->geometry();
        EXPECT_NEAR(info.left(), f.Client()->width() - 1 - info.right(), 1);
        EXPECT_LT(cancel.right(), f.Client()->width());
        Click(f.cmdCancel);
      };
      Then<frmOrderInternet>([&](frmOrderInternet& f) { look(f, "frmOrderInternet"); });
      order::ShowOrderInternet(Listed(name));
      Then<frmOrderCD>([&](frmOrderCD& f) { look(f, "frmOrderCD"); });
      order::ShowOrderCD(Listed(name));
    }
  }
}
