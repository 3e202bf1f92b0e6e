// Every product made through the wizard's buttons under the shown main window.
#include <QDate>
#include <QFileInfo>

#include "common/menu_bar.h"
#include "mainform/album_answers.h"
#include "shell/frm_settings.h"
#include "wizard/frm_new_steps.h"
#include "wizard/frm_sample.h"
#include "wizard/frm_wizard.h"
#include "wizard_fixture.h"

using namespace wizard;

namespace {
QString AlbumsDir() {
  return testenv::Home() + "/Documents/My Albums/";
}
}  // namespace

class CreateTest : public WizardWindowTest {
 protected:
  void Name(const QString& name, int type) {
    Then<frmNew1>([=](frmNew1& f) {
      f.txtName->Text(name);
      Click(f.optNewType[type]);
      Click(f.cmdNext);
    });
  }
  // The new product is open, saved, shown in the overview with styled pages.
  void ExpectOpened(const QString& name, const QString& code, int pages) {
    EXPECT_EQ(album::Album().AlbumName, name);
    EXPECT_EQ(album::Album().PageType, code);
    EXPECT_EQ(Root("PAGETYPE"), code);
    EXPECT_TRUE(QFileInfo::exists(AlbumsDir() + name + "/" + name + ".aml"));
    EXPECT_TRUE(album::Album().AlbumSaved);
    EXPECT_EQ(album::Product().PageCount, pages);
    EXPECT_EQ(ShownPages(), pages);
    EXPECT_GT(StyledPages(), 0);
    EXPECT_EQ(album::Album().CurPage, 1);
    EXPECT_EQ(maxDepth, 1);
  }
};

TEST_F(CreateTest, EveryDefaultMakesA20A4PAlbumWithCoverH) {
  Name("Holiday", kAlbum);
  Then<frmNew2A>([](frmNew2A& f) { Click(f.cmdNext); });
  Then<frmNew3A>([](frmNew3A& f) { Click(f.cmdNext); });
  LeaveStyleDialog();
  Main().mnuNew_Click();
  ExpectOpened("Holiday", "20A4P", 40);
  // Once shown, the new album asks for its standard style, then its background.
  EXPECT_EQ(ModalWindows(),
            QStringList({"frmNew1", "frmNew2A", "frmNew3A", "frmStyleStandard", "frmBackground"}));
  EXPECT_EQ(album::Album().CoverType, "H");
  EXPECT_EQ(Root("COVER"), "H");
}

TEST_F(CreateTest, A5WithCoverHTenLeavesFrontOnlyMakes10A5R) {
  Name("Garden", kAlbum);
  Then<frmNew2A>([](frmNew2A& f) {
    Click(f.optNewFormat[1]);
    Click(f.cmdNext);
  });
  Then<frmNew3A>([](frmNew3A& f) {
    f.cmbPages->Text("10");
    Click(f.optNewRecto[1]);
    Click(f.cmdNext);
  });
  LeaveStyleDialog();
  Main().mnuNew_Click();
  ExpectOpened("Garden", "10A5R", 10);
  EXPECT_EQ(Root("COVER"), "H");
}

TEST_F(CreateTest, CardDefaultIsCRD1AndGetsNoCoverFromTheAlbumBefore) {
  // The album made before leaves its cover in the album state.
  Name("Holiday", kAlbum);
  Then<frmNew2A>([](frmNew2A& f) { Click(f.cmdNext); });
  Then<frmNew3A>([](frmNew3A& f) { Click(f.cmdNext); });
  LeaveStyleDialog();
  Main().mnuNew_Click();
  ASSERT_EQ(album::Album().CoverType, "H");

  Name("Greeting", kCard);
  Then<frmNew2K>([](frmNew2K& f) { Click(f.cmdNext); });
  LeaveStyleDialog();
  Main().mnuNew_Click();
  ExpectOpened("Greeting", "CRD1", album::Product().PageCount);
  EXPECT_EQ(album::Album().CoverType, "");
  EXPECT_FALSE(album::Album().oDOM.root().getAttr("COVER").has_value());
}

// A name is taken as typed: it may start with a blank and end in a dot, and the product
// is made, saved with its record and opened under it. A leading dot (".", "..", a hidden
// folder) is refused with the box of the characters a name cannot hold.
TEST_F(CreateTest, ANameMayStartWithABlankAndEndInADot) {
  for (const QString name : {" Beach", "Trip.", " Rome 2024..."}) {
    SCOPED_TRACE(name.toStdString());
    Name(name, kCard);
    Then<frmNew2K>([](frmNew2K& f) { Click(f.cmdNext); });
    LeaveStyleDialog();
    Main().mnuNew_Click();
    EXPECT_EQ(Boxes(), QStringList());
    ExpectOpened(name, "CRD1", album::Product().PageCount);
    EXPECT_FALSE(mainform::CheckCRC(album::AlbumPath(AlbumsDir(), name)));  // the record matches
  }
  Then<frmNew1>([](frmNew1& f) {
    f.txtName->Text(".Beach");
    Click(f.cmdNext);
    EXPECT_TRUE(f.isVisible());
    Click(f.cmdCancel);
  });
  Main().mnuNew_Click();
  EXPECT_EQ(Boxes(), QStringList({GetFromINI("frmBrenvix", "Rename1") + "\n\\ / : * ? \" < > |"}));
  EXPECT_FALSE(QFileInfo::exists(AlbumsDir() + ".Beach"));
}

TEST_F(CreateTest, PosterDefaultIsPortraitForTheMakersEdition) {
  StartProgram("quend");
  Name("Wall", kPoster);
  Then<frmNew2POSTER>([](frmNew2POSTER& f) { Click(f.cmdNext); });
  LeaveStyleDialog();
  Main().mnuNew_Click();
  ExpectOpened("Wall", "POSTERP", album::Product().PageCount);
  EXPECT_EQ(album::Album().CoverType, "");
}

TEST_F(CreateTest, OtherPartnersAreNotOfferedThePoster) {
  Then<frmNew1>([](frmNew1& f) {
    EXPECT_FALSE(f.optNewType[3]->Visible());
    EXPECT_EQ(f.Height(), 6855 - 360);
    EXPECT_EQ(f.cmdNext->Top(), 6360 - 360);
    Click(f.cmdCancel);
  });
  Main().mnuNew_Click();
  EXPECT_EQ(album::Album().AlbumName, "");
}

TEST_F(CreateTest, CalendarKalIsMadeAtOnce) {
  Name("Year", kCalendar);
  Then<frmNew2KAL>([](frmNew2KAL& f) {
    Click(f.optNewFormat[0]);
    Click(f.cmdNext);
  });
  LeaveStyleDialog();
  Main().mnuNew_Click();
  ExpectOpened("Year", "KAL", album::Product().PageCount);
  EXPECT_EQ(Root("MONTH"), "");
}

TEST_F(CreateTest, CalendarKalpStartsAtTheChosenMonthAndYear) {
  const int year = QDate::currentDate().year();
  Name("Kitchen", kCalendar);
  Then<frmNew2KAL>([](frmNew2KAL& f) { Click(f.cmdNext); });
  Then<frmNew3KAL>([year](frmNew3KAL& f) {
    EXPECT_EQ(f.cmbMonth->ListIndex(), QDate::currentDate().month() - 1);
    EXPECT_EQ(f.cmbYear->ListCount(), 5);
    EXPECT_EQ(f.cmbYear->Text(), QString::number(year));
    f.cmbMonth->ListIndex(2);
    f.cmbYear->ListIndex(4);
    Click(f.cmdNext);
  });
  LeaveStyleDialog();
  Main().mnuNew_Click();
  ExpectOpened("Kitchen", "KALP", album::Product().PageCount);
  EXPECT_EQ(Root("MONTH"), "3");
  EXPECT_EQ(Root("YEAR"), QString::number(year + 4));
  EXPECT_EQ(vb::GetSetting("Album Studio", "Settings", "KAL", ""), "1");
}

TEST_F(CreateTest, WithoutASelectedMonthTheCurrentMonthIsHandedOver) {
  Name("Kitchen", kCalendar);
  Then<frmNew2KAL>([](frmNew2KAL& f) { Click(f.cmdNext); });
  Then<frmNew3KAL>([](frmNew3KAL& f) {
    f.cmbMonth->setCurrentIndex(-1);
    Click(f.cmdNext);
  });
  LeaveStyleDialog();
  Main().mnuNew_Click();
  EXPECT_EQ(Root("MONTH"), QString::number(QDate::currentDate().month()));
}

TEST_F(CreateTest, SampleAlbumFromTheStartUpOffer) {
  Then<frmSample>([](frmSample& f) { Click(f.cmdYes); });
  Then<frmNewSample>([](frmNewSample& f) {
    EXPECT_EQ(f.txtName->Text(), Texts().modGlobal_sSample);
    Click(f.cmdOK);
  });
  LeaveStyleDialog();
  StartProgram("studio");
  const QString name = Texts().modGlobal_sSample;
  ExpectOpened(name, "SAMPLE", 10);
  EXPECT_EQ(album::Album().CoverType, "");
  EXPECT_EQ(vb::GetSetting("Album Studio", "Settings", "VB", ""), "1");
}

TEST_F(CreateTest, SampleCalendarForTheMakersEdition) {
  Then<frmSample>([](frmSample& f) { Click(f.cmdYes); });
  Then<frmNewSample>([](frmNewSample& f) { Click(f.cmdOK); });
  Then<frmNewSampleKal>([](frmNewSampleKal& f) {
    f.cmbMonth->ListIndex(0);
    Click(f.cmdOK);
  });
  LeaveStyleDialog();
  StartProgram("quend");
  ExpectOpened(Texts().modGlobal_sSampleKal, "KALP", album::Product().PageCount);
  EXPECT_EQ(Root("MONTH"), "1");
  EXPECT_EQ(vb::GetSetting("Album Studio Home", "Settings", "KAL", ""), "1");
}

TEST_F(CreateTest, SampleOfferDeclinedForGoodOpensTheStartDialog) {
  Then<frmSample>([](frmSample& f) {
    Click(f.chkSample, {6, f.chkSample->height() / 2});
    EXPECT_EQ(f.chkSample->Value(), vb::vbChecked);
    Click(f.cmdNo);
  });
  p->AnswerModal([](QDialog* d) {
    EXPECT_EQ(d->objectName(), "frmWizard");
    return 0;
  });
  StartProgram("studio");
  EXPECT_EQ(vb::GetSetting("Album Studio", "Settings", "VB", ""), "1");
  EXPECT_EQ(ModalWindows(), QStringList({"frmSample", "frmWizard"}));
}

TEST_F(CreateTest, SecondUseAfterAProductWasMadeStartsWithAnEmptyName) {
  // The name is typed as a user types it, into the field that has the focus.
  const auto typeName = [](const char* name, int type) {
    return [=](frmNew1& f) {
      EXPECT_EQ(f.txtName->Text(), "");
      f.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
      for (const char* c = name; *c; ++c) QTest::keyClick(f.windowHandle(), *c);
      Click(f.optNewType[type]);
      Click(f.cmdNext);
    };
  };
  Then<frmNew1>(typeName("Wall 2025", kCalendar));
  Then<frmNew2KAL>([](frmNew2KAL& f) {
    Click(f.optNewFormat[0]);
    Click(f.cmdNext);
  });
  LeaveStyleDialog();
  Main().mnuNew_Click();
  ASSERT_EQ(album::Album().AlbumName, "Wall 2025");

  Then<frmNew1>(typeName("Birthday card", kCard));
  Then<frmNew2K>([](frmNew2K& f) {
    EXPECT_TRUE(f.optNewFormat[0]->Value());
    Click(f.cmdNext);
  });
  LeaveStyleDialog();
  Main().mnuNew_Click();
  EXPECT_EQ(album::Album().AlbumName, "Birthday card");
  EXPECT_EQ(album::Album().PageType, "CRD1");
  EXPECT_TRUE(QFileInfo::exists(AlbumsDir() + "Birthday card/Birthday card.aml"));
  EXPECT_TRUE(p->QueueEmpty());
}

// A new product that is not made leaves no folder in the albums folder: cancelled at
// any step, or its window closed. A folder the user had stays; a name given up on the
// way back for another leaves nothing either.
TEST_F(CreateTest, AProductNotMadeLeavesNoFolderBehind) {
  struct Case {
    const char* road;
    std::function<void()> answer;  // queues the windows' answers
    QStringList folders;           // in the albums folder afterwards
  } cases[] = {
      {"album, Cancel at the third step",
       [this] {
         Name("Cal", kAlbum);
         Then<frmNew2A>([](frmNew2A& f) { Click(f.cmdNext); });
         Then<frmNew3A>([](frmNew3A& f) { Click(f.cmdCancel); });
       },
       {}},
      {"calendar, Cancel at the third step",
       [this] {
         Name("Cal", kCalendar);
         Then<frmNew2KAL>([](frmNew2KAL& f) { Click(f.cmdNext); });
         Then<frmNew3KAL>([](frmNew3KAL& f) { Click(f.cmdCancel); });
       },
       {}},
      {"card, its second window closed",
       [this] {
         Name("Card", kCard);
         Then<frmNew2K>([](frmNew2K& f) { f.close(); });
       },
       {}},
      {"a folder the user had",
       [this] {
         ASSERT_TRUE(QDir().mkpath(AlbumsDir() + "Mine"));
         Name("Mine", kAlbum);
         Then<frmNew2A>([](frmNew2A& f) { Click(f.cmdCancel); });
       },
       {"Mine"}},
      {"back to the first step for another name",
       [this] {
         Name("First", kAlbum);
         Then<frmNew2A>([](frmNew2A& f) { Click(f.cmdBack); });
         Then<frmNew1>([](frmNew1& f) {
           f.txtName->Text("Second");
           Click(f.cmdNext);
         });
         Then<frmNew2A>([](frmNew2A& f) { Click(f.cmdNext); });
         Then<frmNew3A>([](frmNew3A& f) { Click(f.cmdNext); });
         LeaveStyleDialog();
       },
       {"Second"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    QDir(AlbumsDir()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(AlbumsDir()));
    c.answer();
    ASSERT_TRUE(testmenu::Choose(Main(), "mnuFile", {"mnuNew"}));
    EXPECT_EQ(QDir(AlbumsDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), c.folders);
  }
  EXPECT_TRUE(QFileInfo::exists(AlbumsDir() + "Second/Second.aml"));
}

// The new album's folder is the one its name step made, held since: a link to a folder of
// the user's put in its place before the last step is not it. The album is made and open,
// its first save fails with its box, and nothing is written into the user's folder.
TEST_F(CreateTest, ANewAlbumIsMadeOnlyInTheFolderItsNameStepMade) {
  const testenv::ScratchDir user("newvictim");
  testenv::WriteFile(user.path() + "/Trip.aml", "the user's");
  Name("Trip", kAlbum);
  Then<frmNew2A>([&](frmNew2A& f) {
    ASSERT_TRUE(QDir().rename(AlbumsDir() + "Trip", AlbumsDir() + "Trip-moved"));
    ASSERT_TRUE(QFile::link(user.path(), AlbumsDir() + "Trip"));
    Click(f.cmdNext);
  });
  Then<frmNew3A>([](frmNew3A& f) { Click(f.cmdNext); });
  LeaveStyleDialog();
  Main().mnuNew_Click();
  EXPECT_EQ(album::Album().AlbumName, "Trip");
  EXPECT_FALSE(album::Album().AlbumSaved);
  EXPECT_EQ(Boxes(), QStringList{"Error saving DOM to '" + AlbumsDir() + "Trip/Trip.aml'."});
  EXPECT_EQ(QDir(user.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Trip.aml"});
  EXPECT_EQ(testenv::ReadFile(user.path() + "/Trip.aml"), "the user's");
  EXPECT_TRUE(QDir(AlbumsDir() + "Trip-moved").exists());
  QFile::remove(AlbumsDir() + "Trip");
}

// The albums folder chosen in the settings while an album is open holds at once: the
// next product is made there and the album manager lists what is there. The open album
// stays where it lives.
TEST_F(CreateTest, TheAlbumsFolderChosenWithAnAlbumOpenHoldsForTheNextProduct) {
  Name("Old", kCard);
  Then<frmNew2K>([](frmNew2K& f) { Click(f.cmdNext); });
  LeaveStyleDialog();
  ASSERT_TRUE(testmenu::Choose(Main(), "mnuFile", {"mnuNew"}));
  ASSERT_EQ(album::AlbumPath(), AlbumsDir() + "Old/Old.aml");

  const testenv::ScratchDir other("other albums");
  const QString chosen = other.path();
  Then<shell::frmSettings>([](shell::frmSettings& f) {
    Click(f.cmdBrowse);
    Click(f.cmdOK);
  });
  p->AnswerText(chosen);  // the folder dialog
  ASSERT_TRUE(testmenu::Choose(Main(), "mnuOptions", {"mnuSettings"}));
  EXPECT_EQ(album::AlbumPath(), AlbumsDir() + "Old/Old.aml");

  Name("New", kCard);
  Then<frmNew2K>([](frmNew2K& f) { Click(f.cmdNext); });
  LeaveStyleDialog();
  ASSERT_TRUE(testmenu::Choose(Main(), "mnuFile", {"mnuNew"}));
  EXPECT_EQ(album::AlbumPath(), chosen + "/New/New.aml");
  EXPECT_TRUE(QFileInfo::exists(chosen + "/New/New.aml"));
  EXPECT_FALSE(QFileInfo::exists(AlbumsDir() + "New"));

  QStringList listed;
  Then<frmWizard>([&](frmWizard& f) {
    for (int i = 1; i <= f.LV1->ListCount(); ++i) listed << f.LV1->ListItems(i).Text();
    Click(f.cmdCancel);
  });
  ASSERT_TRUE(testmenu::Choose(Main(), "mnuOptions", {"mnuWizard"}));
  EXPECT_EQ(listed, QStringList{"New"});
}
