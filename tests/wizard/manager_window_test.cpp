// The start dialog: the albums of the albums folder, their columns and sorting, and
// opening a listed album (after the question about a changed open album).
#include <QDateTime>
#include <QHeaderView>

#include "album/album_file.h"
#include "album/cls_crc.h"
#include "app/text_table.h"
#include "app/value_helpers.h"
#include "platform/fs_util.h"
#include "shell/album_commands.h"
#include "wizard/frm_new_steps.h"
#include "wizard/frm_wizard.h"
#include "wizard_fixture.h"

using namespace wizard;

class ManagerTest : public WizardWindowTest {
 protected:
  QString dir;

  void SetUp() override {
    WizardWindowTest::SetUp();
    dir = album::Album().AlbumsDir;
    ASSERT_FALSE(dir.isEmpty());
    for (const char* name : {"TwoSidedA4", "Lux", "Card"})
      testenv::CopyFixture(QString("overview/") + name, dir + name);
    QByteArray card = testenv::ReadFile(dir + "Card/Card.aml");
    card.replace("ORDER=\"\"", "ORDER=\"4711\"");
    testenv::WriteFile(dir + "Card/Card.aml", card);
    testenv::WriteFile(dir + "Broken/Broken.aml", "<ALBUM PAGETYPE=\"20A4\"><PAGE");
    testenv::WriteFile(dir + "Misc/other.aml", "<ALBUM/>");
    SetTime(dir + "TwoSidedA4/TwoSidedA4.aml", QDateTime(QDate(2006, 7, 3), QTime(14, 5, 9)));
  }
  static void SetTime(const QString& path, const QDateTime& t) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
  }
  static QStringList Column(frmWizard& f, int column) {
    QStringList l;
    for (int i = 1; i <= f.LV1->ListCount(); ++i) {
      vb::ListItem& row = f.LV1->ListItems(i);
      l << (column == 1 ? row.Text() : row.SubItems(column - 1));
    }
    return l;
  }
  static QPoint RowCentre(frmWizard& f, const QString& name) {
    return f.LV1->visualItemRect(f.LV1->ListItems("key_" + name).Item()).center();
  }
  static void ClickHeader(frmWizard& f, int column) {
    QHeaderView* h = f.LV1->header();
    Click(h->viewport(), QPoint(h->sectionPosition(column - 1) + 5, 5));
  }
  void OpenChanged(const QString& name) {
    ASSERT_TRUE(shell::OpenAlbumFile(dir + name + "/" + name + ".aml"));
    album::DOMChanged();
    p->ClearShown();
  }
};

TEST_F(ManagerTest, ListsAlbumsWithDatesAndOrderNumbersAndSortsByEachColumn) {
  Then<frmWizard>([](frmWizard& f) {
    // Sorted by the order number; the unreadable file is listed and the listing went on.
    EXPECT_EQ(Column(f, 3), QStringList({"", "", "4711", "unreadable"}));
    EXPECT_EQ(f.LV1->ListItems("key_TwoSidedA4").SubItems(1), "2006-07-03  14:05:09");
    EXPECT_EQ(f.LV1->ListItems("key_Card").ForeColor(), 0xC0C0C0);
    EXPECT_EQ(f.LV1->ListItems("key_Card").ToolTipText(), Texts().frmWizard_LV1_ToolTip1);
    EXPECT_EQ(f.LV1->ListItems("key_Lux").ToolTipText(), Texts().frmWizard_LV1_ToolTip2);
    EXPECT_EQ(f.LV1->ListItems("key_Broken").ToolTipText(), "unreadable");
    ClickHeader(f, 1);
    EXPECT_TRUE(f.optWizard[2]->Value());
    EXPECT_EQ(Column(f, 1), QStringList({"Broken", "Card", "Lux", "TwoSidedA4"}));
    ClickHeader(f, 1);
    EXPECT_EQ(Column(f, 1), QStringList({"TwoSidedA4", "Lux", "Card", "Broken"}));
    ClickHeader(f, 2);  // by date, still descending
    EXPECT_EQ(Column(f, 1).last(), "TwoSidedA4");
    Click(f.cmdCancel);
  });
  Main().mnuWizard_Click();
  EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join("\n").toStdString();
}

TEST_F(ManagerTest, OpeningAListedAlbumAsksToSaveTheChangedOneFirst) {
  OpenChanged("Lux");
  Then<frmWizard>([this](frmWizard& f) {
    Click(f.LV1->viewport(), RowCentre(f, "TwoSidedA4"));
    EXPECT_TRUE(f.optWizard[2]->Value());
    p->AnswerMsgBox(vb::vbCancel);
    Click(f.cmdOK);
    // Cancelled: the dialog stays and the changed album stays open.
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(album::Album().AlbumName, "Lux");
    // A row's shown text is not what the command takes: the row's own key is.
    f.LV1->ListItems("key_TwoSidedA4").Text("Renamed");
    p->AnswerMsgBox(vb::vbNo);
    DoubleClick(f.LV1->viewport(), RowCentre(f, "TwoSidedA4"));
  });
  Main().mnuWizard_Click();
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(album::Album().AlbumName, "TwoSidedA4");
  EXPECT_EQ(album::Album().PageType, "10A4");
  EXPECT_EQ(ShownPages(), album::Product().PageCount);
  EXPECT_EQ(maxDepth, 1);
}

TEST_F(ManagerTest, NewProductFromTheStartDialogAsksToSaveAndSavesOnYes) {
  OpenChanged("Lux");
  Then<frmWizard>([this](frmWizard& f) {
    p->AnswerMsgBox(vb::vbYes);
    Click(f.cmdOK);  // option 0: a new product
  });
  Then<frmNew1>([](frmNew1& f) { Click(f.cmdCancel); });
  Main().mnuWizard_Click();
  EXPECT_EQ(ModalWindows(), QStringList({"frmWizard", "frmNew1"}));
  EXPECT_TRUE(album::Album().AlbumSaved);
  EXPECT_EQ(album::Album().AlbumName, "Lux");
}

TEST_F(ManagerTest, AnAlbumThatFailsToLoadLeavesTheOpenAlbumAndItsName) {
  OpenChanged("Lux");
  const QString other = dir + "TwoSidedA4/TwoSidedA4.aml";
  ASSERT_TRUE(album::WriteCrcRecord(other, "1234"));  // changed outside the program
  Then<frmWizard>([this](frmWizard& f) {
    p->AnswerMsgBox(vb::vbNo);
    DoubleClick(f.LV1->viewport(), RowCentre(f, "TwoSidedA4"));
  });
  Main().mnuWizard_Click();
  EXPECT_EQ(album::Album().AlbumName, "Lux");
  EXPECT_EQ(album::Album().PageType, "10LUX");
}

// A file damaged in its middle, its start tag and end sound, is listed as damaged as a
// file damaged anywhere else, and the sound ones beside it as before; opening it is
// refused with the reader's message, the open album and its changes kept and the file
// left as it was.
TEST_F(ManagerTest, AnAlbumDamagedInTheMiddleIsListedAsDamagedAndRefusedWhenOpened) {
  OpenChanged("Lux");
  const QByteArray damaged =
      "<ALBUM PAGETYPE=\"10A4\" ORDER=\"4712\" VERSION=\"2.9a\" COVER=\"P\"><PAGE NR=\"1\">"
      "<PICTURE LEFT=\"800\" FILE=\"01.jpg\"</PAGE></ALBUM>";
  testenv::WriteFile(dir + "Damaged/Damaged.aml", damaged);
  // A sound album with a piece cut out of its middle, from within page 2 to page 5.
  const QByteArray sound = testenv::ReadFile(dir + "TwoSidedA4/TwoSidedA4.aml");
  const qsizetype from = sound.indexOf("<PAGE NR=\"2\"") + 3, to = sound.indexOf("<PAGE NR=\"5\"");
  ASSERT_TRUE(from > 3 && to > from);
  testenv::WriteFile(dir + "Cut/Cut.aml", sound.left(from) + sound.mid(to));
  Then<frmWizard>([this](frmWizard& f) {
    EXPECT_EQ(Column(f, 3), QStringList({"", "", "4711", "unreadable", "unreadable", "unreadable"}));
    EXPECT_EQ(f.LV1->ListItems("key_Damaged").ToolTipText(), "unreadable");
    EXPECT_EQ(f.LV1->ListItems("key_Cut").ToolTipText(), "unreadable");
    EXPECT_EQ(f.LV1->ListItems("key_TwoSidedA4").ToolTipText(), Texts().frmWizard_LV1_ToolTip2);
    p->AnswerMsgBox(vb::vbNo);  // the changed album is not saved first
    DoubleClick(f.LV1->viewport(), RowCentre(f, "Damaged"));
  });
  Main().mnuWizard_Click();
  const QStringList boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_TRUE(boxes[1].startsWith("The file could not be read.\n\nLine: 1\n")) << boxes[1].toStdString();
  EXPECT_EQ(album::Album().AlbumName, "Lux");
  EXPECT_EQ(album::Album().PageType, "10LUX");
  EXPECT_FALSE(album::Album().AlbumSaved);
  EXPECT_EQ(ShownPages(), album::Product().PageCount);
  EXPECT_EQ(testenv::ReadFile(dir + "Damaged/Damaged.aml"), damaged);
}

// A 1 GB album file (sparse) among the albums: listed as unreadable and refused when
// opened, at once, with its own message; the listing and the refusal read next to
// nothing of it, and the open album stays.
TEST_F(ManagerTest, AFileLargerThanAnyAlbumIsListedUnreadableAndRefusedUnread) {
  OpenChanged("Lux");
  const QString huge = dir + "Huge/Huge.aml";
  testenv::WriteFile(huge, "<ALBUM PAGETYPE=\"10A4\" ORDER=\"1\">");
  ASSERT_TRUE(QFile::resize(huge, qint64(1) << 30));
  const qint64 before = vb::FileBytesRead();
  Then<frmWizard>([this](frmWizard& f) {
    EXPECT_EQ(Column(f, 3), QStringList({"", "", "4711", "unreadable", "unreadable"}));
    EXPECT_EQ(f.LV1->ListItems("key_Huge").ToolTipText(), "unreadable");
    p->AnswerMsgBox(vb::vbNo);  // the changed album is not saved first
    DoubleClick(f.LV1->viewport(), RowCentre(f, "Huge"));
  });
  Main().mnuWizard_Click();
  EXPECT_LT(vb::FileBytesRead() - before, 4 << 20);
  const QStringList boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes[1], huge + " " + GetFromINI("frmBrenvix", "AlbumTooLarge"));
  EXPECT_EQ(album::Album().AlbumName, "Lux");
  EXPECT_FALSE(album::Album().AlbumSaved);
}

TEST_F(ManagerTest, OpenAnAlbumFileFromAnotherFolder) {
  Then<frmWizard>([](frmWizard& f) {
    Click(f.optWizard[1]);
    Click(f.cmdOK);
  });
  p->AnswerText(dir + "Lux/Lux.aml");
  Main().mnuWizard_Click();
  EXPECT_EQ(album::Album().AlbumName, "Lux");
  EXPECT_EQ(p->Shown("OpenFile").size(), 1u);
}

TEST_F(ManagerTest, CtrlWOpensTheStartDialogAndItsListedAlbumAfterTheSaveQuestion) {
  OpenChanged("Lux");
  Then<frmWizard>([this](frmWizard& f) {
    p->AnswerMsgBox(vb::vbNo);
    Click(f.LV1->viewport(), RowCentre(f, "Card"));
    Click(f.cmdOK);
  });
  Main().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
  QTest::keyClick(Main().windowHandle(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(ModalWindows(), QStringList({"frmWizard"}));
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(album::Album().AlbumName, "Card");
}

// A save of Lux stopped before its rename: its staged file (ORDER "B-7", which the file
// in place lacks) is there or not, and the record names the staged file or the file in
// place; the save stopped before the album manager was shown or while its list was. The
// list and the open settle it without a question: the row shows the file in place, the
// album opens as that file holds it, the record names it again and no staged file is
// left. A record that names bytes no file holds is a file changed outside the program,
// and opening it is refused as ever.
TEST_F(ManagerTest, AStoppedSaveIsSettledWithoutAQuestionByTheListAndTheOpen) {
  const QString file = dir + "Lux/Lux.aml", staged = dir + "Lux/.Lux.aml.album-studio-staged";
  const QByteArray inPlace = testenv::ReadFile(file);
  QByteArray stopped = inPlace;
  stopped.replace("ORDER=\"\"", "ORDER=\"B-7\"");
  ASSERT_NE(stopped, inPlace);
  const QString refusal =
      file + " " + GetFromINI("frmBrenvix", "CheckCRC1") + "\n" + GetFromINI("frmBrenvix", "CheckCRC2");
  struct Case {
    const char* state;
    bool stagedFile;
    bool recordOfStaged;
    bool whileListed;  // stopped after the list was filled: the open settles it
    bool opens;
  } cases[] = {
      {"staged file, record names it", true, true, false, true},
      {"staged file, record names it, stopped while listed", true, true, true, true},
      {"staged file, record names the file in place", true, false, false, true},
      {"staged file, record names the file in place, stopped while listed", true, false, true, true},
      {"no staged file, record names the file in place", false, false, false, true},
      {"no staged file, record names the staged bytes", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    const auto stop = [&] {
      testenv::WriteFile(file, inPlace);
      QFile::remove(staged);
      if (c.stagedFile) testenv::WriteFile(staged, stopped);
      ASSERT_TRUE(album::WriteCrcRecord(file, album::CrcText(c.recordOfStaged ? stopped : inPlace)));
    };
    // Another album is open, so that an open of Lux shows.
    ASSERT_TRUE(shell::OpenAlbumFile(dir + "TwoSidedA4/TwoSidedA4.aml"));
    if (!c.whileListed) stop();
    p->ClearShown();
    QString listedOrder = "not listed";
    bool stagedWhenListed = true;
    Then<frmWizard>([&](frmWizard& f) {
      listedOrder = f.LV1->ListItems("key_Lux").SubItems(2);
      stagedWhenListed = QFileInfo::exists(staged);
      if (c.whileListed) stop();
      DoubleClick(f.LV1->viewport(), RowCentre(f, "Lux"));
    });
    Main().mnuWizard_Click();
    EXPECT_EQ(listedOrder, "");
    if (!c.whileListed) {
      EXPECT_FALSE(stagedWhenListed);
    }
    EXPECT_EQ(Boxes(), c.opens ? QStringList() : QStringList{refusal});
    EXPECT_EQ(album::Album().AlbumName, c.opens ? "Lux" : "TwoSidedA4");
    if (c.opens) {
      EXPECT_EQ(Root("ORDER"), "");
    }
    EXPECT_EQ(testenv::ReadFile(file), inPlace);
    EXPECT_EQ(album::ReadCrcRecord(file), album::CrcText(c.opens ? inPlace : stopped));
    EXPECT_FALSE(QFileInfo::exists(staged));
  }
}
