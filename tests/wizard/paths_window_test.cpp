// Back, Next and Cancel through the wizard's windows: one window at a time, the
// choices kept or rebuilt as each window does, and the open album left as it was.
#include <QFileInfo>

#include "album/album_create.h"
#include "app/web_requests.h"
#include "common/tiny_disk.h"
#include "mainform/album_answers.h"
#include "shell/album_commands.h"
#include "wizard/frm_new_steps.h"
#include "wizard/frm_wizard.h"
#include "wizard_fixture.h"

using namespace wizard;

namespace {

// What the wizard must not change in the open album before it creates a new one.
struct OpenAlbum {
  // Each snapshot holds the album's name, its product settings, its XML as text, its saved flag
  // and the product's page count, so comparing two snapshots shows any change to any of these.
  QString name, pageType, cover, month, year, caption, xml;
  bool saved;
  int pages;
  // Reads the album state and product at the moment of the call, so a snapshot taken before the
  // wizard runs can be compared with one taken after it.
  static OpenAlbum Now() {
    const album::AlbumState& a = album::Album();
    return {a.AlbumName,
            a.PageType,
            a.CoverType,
            a.StartMonth,
            a.StartYear,
            a.Caption,
            QString::fromUtf8(a.oDOM.toBytes()),
            a.AlbumSaved,
            album::Product().PageCount};
  }
  // The defaulted equality compares every field, the XML text included, so the EXPECT_TRUE checks
  // below fail on a difference in any one of them.
  bool operator==(const OpenAlbum&) const = default;
};

}  // namespace

// Adds to the wizard fixture an open, changed album to compare against and a way to start New that
// declines saving that album.
class PathsTest : public WizardWindowTest {
 protected:
  // An open 20A4 album with cover P and unsaved changes, beside a KALP start month.
  void OpenChangedAlbum() {
    // The album state is set before MakeNewAlbum runs; the snapshot below records whatever of it
    // the made album keeps.
    album::AlbumState& a = album::Album();
    a.PageType = "20A4";
    a.CoverType = "P";
    a.StartMonth = "9";
    a.StartYear = "2030";
    std::shared_ptr<vb::HeldFolder> folder;
    ASSERT_TRUE(mainform::CreateAlbumFolder("Open", &folder));
    // Queues the answer for the window that album creation shows next, so MakeNewAlbum finds its
    // answer waiting.
    LeaveStyleDialog();
    shell::MakeNewAlbum("Open", folder);
    // Marks the DOM changed, so the album counts as unsaved; the ASSERT_FALSE below relies on
    // this.
    album::DOMChanged();
    before = OpenAlbum::Now();
    ASSERT_EQ(before.name, "Open");
    ASSERT_FALSE(before.saved);
    // Drops the prompts recorded while the album was made and resets the depth count, so Boxes,
    // ModalWindows and maxDepth later see only the wizard's run.
    p->ClearShown();
    maxDepth = 0;
  }
  // New answers the save question with No, and the album stays changed.
  void StartNew() {
    // The answer must be queued before mnuNew_Click, because the save question comes while New
    // runs; No leaves the album unsaved and the snapshot still valid.
    p->AnswerMsgBox(vb::vbNo);
    Main().mnuNew_Click();
  }
  OpenAlbum before;
};

TEST_F(PathsTest, BackAfterBackNeverStacksWindowsAndCancelLeavesTheOpenAlbum) {
  OpenChangedAlbum();
  // Each Then only queues an answer for the next modal window; nothing runs until StartNew calls
  // mnuNew_Click, which then shows the windows one after another.
  Then<frmNew1>([](frmNew1& f) {
    f.txtName->Text("Trip");
    Click(f.cmdNext);
  });
  Then<frmNew2A>([](frmNew2A& f) {
    Click(f.optNewFormat[0]);  // A5, cover P
    Click(f.cmdNext);
  });
  Then<frmNew3A>([](frmNew3A& f) {
    // A5 with cover P offers three leaf counts, 20, 30 and 40, as the rules test's LeafCounts case
    // expects.
    EXPECT_EQ(f.cmbPages->ListCount(), 3);
    f.cmbPages->Text("40");
    // Picks the second side option, so the later check can see it return to the first.
    Click(f.optNewRecto[1]);
    Click(f.cmdBack);
  });
  Then<frmNew2A>([](frmNew2A& f) {
    // The format choice survives the trip back, because the format window is hidden, not rebuilt.
    EXPECT_TRUE(f.optNewFormat[0]->Value());  // kept while hidden
    Click(f.optNewFormat[5]);                 // LUX
    Click(f.cmdNext);
  });
  Then<frmNew3A>([](frmNew3A& f) {
    // Built afresh from the new format.
    EXPECT_EQ(f.cmbPages->ListCount(), 5);
    EXPECT_EQ(f.cmbPages->Text(), "20");
    EXPECT_TRUE(f.optNewRecto[0]->Value());
    Click(f.cmdBack);
  });
  Then<frmNew2A>([](frmNew2A& f) { Click(f.cmdBack); });
  Then<frmNew1>([](frmNew1& f) {
    EXPECT_EQ(f.txtName->Text(), "Trip");
    Click(f.cmdBack);
  });
  // Cancel on the start window ends the wizard.
  Then<frmWizard>([](frmWizard& f) { Click(f.cmdCancel); });
  StartNew();

  // A depth of 1 means each window's answer finished before the next window opened: no Back ever
  // opened a window inside another.
  EXPECT_EQ(maxDepth, 1);
  EXPECT_EQ(ModalWindows(), QStringList({"frmNew1", "frmNew2A", "frmNew3A", "frmNew2A", "frmNew3A",
                                         "frmNew2A", "frmNew1", "frmWizard"}));
  // The open album is untouched by the whole run, XML and unsaved state included.
  EXPECT_TRUE(OpenAlbum::Now() == before);
  // The folder made by the name step stays, empty.
  EXPECT_TRUE(QDir(album::Album().AlbumsDir + "Trip").isEmpty());
}

// Runs six cancelled paths one after another against the same open album, comparing it after each
// with the snapshot taken before the first.
TEST_F(PathsTest, CancelOnEveryStepLeavesTheOpenAlbumAsItWas) {
  OpenChangedAlbum();
  struct Path {
    int type;
    int steps;  // Next clicks before Cancel
  };
  // Cancel on: step 1; album format; leaves; card; calendar format; calendar start.
  const Path paths[] = {{kAlbum, 0}, {kAlbum, 1}, {kAlbum, 2}, {kCard, 1}, {kCalendar, 1}, {kCalendar, 2}};
  for (const Path& path : paths) {
    Then<frmNew1>([&](frmNew1& f) {
      f.txtName->Text("Trip");
      // The product type chosen here decides which format window Next opens, as
      // MovesBetweenWindows lists.
      Click(f.optNewType[path.type]);
      // With no Next clicks the path cancels on step 1 itself and no step answers are queued.
      Click(path.steps == 0 ? f.cmdCancel : f.cmdNext);
    });
    // The window type differs by path, so one generic answer is queued per later window; i is
    // captured by value so each answer knows whether it is the last.
    for (int i = 1; i <= path.steps; ++i)
      p->AnswerModal([&, i](QDialog* d) {
        // Casting to the shared StepForm base lets one answer press cmdNext or cmdCancel on any
        // step window.
        auto* step = dynamic_cast<StepForm*>(d);
        EXPECT_NE(step, nullptr);
        step->show();
        // KALP makes Next on the calendar format window lead on to the calendar start window, as
        // the flow test's New2KAL to New3KAL case expects.
        if (auto* kal = dynamic_cast<frmNew2KAL*>(d)) Click(kal->optNewFormat[1]);  // KALP
        // A5 with cover P, so Next on the album format window leads to the leaves window.
        if (auto* a = dynamic_cast<frmNew2A*>(d)) Click(a->optNewFormat[0]);        // A5, cover P
        Click(i == path.steps ? step->cmdCancel : step->cmdNext);
        return 0;
      });
    StartNew();
    // An empty queue shows that the path showed no fewer windows than answers were queued for it.
    EXPECT_TRUE(p->QueueEmpty());
    EXPECT_TRUE(OpenAlbum::Now() == before) << path.type << " " << path.steps;
  }
  // Across all six paths no answer ran while another window's answer was open.
  EXPECT_EQ(maxDepth, 1);
}

TEST_F(PathsTest, StepOneAndHiddenStepsKeepTheirChoicesForTheNextRun) {
  Then<frmNew1>([](frmNew1& f) {
    f.txtName->Text("Cards");
    Click(f.optNewType[kCard]);
    Click(f.cmdNext);
  });
  Then<frmNew2K>([](frmNew2K& f) {
    // Picks the third card format, to see whether it survives Back and Cancel.
    Click(f.optNewFormat[2]);
    Click(f.cmdBack);
  });
  // Next again without touching the name or type.
  Then<frmNew1>([](frmNew1& f) { Click(f.cmdNext); });
  Then<frmNew2K>([](frmNew2K& f) {
    // The card format picked before Back is still chosen.
    EXPECT_TRUE(f.optNewFormat[2]->Value());
    Click(f.cmdCancel);  // closes the card step
  });
  // Runs the first wizard, using the answers queued above; the answers below serve the second run.
  Main().mnuNew_Click();
  Then<frmNew1>([](frmNew1& f) {
    // The name and type from the cancelled run are offered again.
    EXPECT_EQ(f.txtName->Text(), "Cards");
    EXPECT_TRUE(f.optNewType[kCard]->Value());
    Click(f.cmdNext);
  });
  Then<frmNew2K>([](frmNew2K& f) {
    // The card format is back to the first option: Back kept it, but Cancel on the card step did
    // not.
    EXPECT_TRUE(f.optNewFormat[0]->Value());
    Click(f.cmdCancel);
  });
  Main().mnuNew_Click();
  EXPECT_TRUE(p->QueueEmpty());
  // Neither cancelled run opened an album.
  EXPECT_EQ(album::Album().AlbumName, "");
}

TEST_F(PathsTest, RefusedNameKeepsStepOneOpenWithTheNameSelected) {
  Then<frmNew1>([](frmNew1& f) {
    // A name with brackets is refused and step 1 stays shown.
    f.txtName->Text("Bad(name)");
    Click(f.cmdNext);
    EXPECT_TRUE(f.isVisible());
    // An empty name is refused as well.
    f.txtName->Text("");
    Click(f.cmdNext);
    EXPECT_TRUE(f.isVisible());
    Click(f.cmdCancel);
  });
  Main().mnuNew_Click();
  // One message box for each refused name.
  EXPECT_EQ(Boxes().size(), 2u);
  // No folder was made in the albums folder for either refused name.
  EXPECT_TRUE(QDir(album::Album().AlbumsDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(PathsTest, AFailedFirstSaveKeepsTheNewAlbumOpenAndChangedAndSaysWhy) {
  Then<frmNew1>([](frmNew1& f) {
    f.txtName->Text("Locked");
    Click(f.optNewType[kCard]);
    Click(f.cmdNext);
  });
  Then<frmNew2K>([](frmNew2K& f) {
    // The album folder cannot take the file: a plain file stands in its place.
    const QString folder = album::Album().AlbumsDir + "Locked";
    // The folder made by the name step must go first, so a plain file can take its path.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    testenv::WriteFile(folder, "not a folder");
    Click(f.cmdNext);
  });
  // Queues an answer for the window that follows creation.
  LeaveStyleDialog();
  Main().mnuNew_Click();
  const QString path = album::Album().AlbumsDir + "Locked/Locked.aml";
  // The error names the .aml file inside the album's folder; on failure every box shown is
  // printed.
  EXPECT_TRUE(Boxes().contains("Error saving DOM to '" + path + "'.")) << Boxes().join("\n").toStdString();
  EXPECT_EQ(album::Album().AlbumName, "Locked");
  // The card step's default format gives page type CRD1.
  EXPECT_EQ(album::Album().PageType, "CRD1");
  EXPECT_FALSE(album::Album().AlbumSaved);
  // The caption carries the change mark, as an unsaved album's does.
  EXPECT_TRUE(album::Album().Caption.endsWith(album::ChangeMark()));
  EXPECT_TRUE(QFileInfo(album::Album().AlbumsDir + "Locked").isFile());  // the user's file stays
}

TEST_F(PathsTest, TypedNameAndEnterGoToTheNextStep) {
  Then<frmNew1>([](frmNew1& f) {
    // The window must be active, so the key clicks reach the name field.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // QByteArray("Typed") holds the five letters only, without the terminating NUL, so exactly
    // five keys are sent.
    for (char ch : QByteArray("Typed")) QTest::keyClick(f.windowHandle(), ch);
    // Return acts as Next.
    QTest::keyClick(f.windowHandle(), Qt::Key_Return);
  });
  bool made = false;  // the typed name's folder, while the next step shows
  Then<frmNew2A>([&made](frmNew2A& f) {
    // Checked inside the answer, while the next step shows; after Cancel the folder is removed.
    made = QFileInfo(album::Album().AlbumsDir + "Typed").isDir();
    Click(f.cmdCancel);
  });
  Main().mnuNew_Click();
  // Only two windows: one Return moved on one step.
  EXPECT_EQ(ModalWindows(), QStringList({"frmNew1", "frmNew2A"}));
  EXPECT_TRUE(made);
  EXPECT_FALSE(QFileInfo::exists(album::Album().AlbumsDir + "Typed"));  // cancelled: nothing stays
}

// Runs once without and once with a folder of the same name made beforehand, each on its own small
// disk.
TEST_F(PathsTest, ACreationThatFailsBeforeItsFileExistsRemovesOnlyAFolderThisRunMade) {
  for (const bool userHadFolder : {false, true}) {
    testenv::TinyDisk disk(userHadFolder ? "had" : "made");
    // GTEST_SKIP returns from the whole test, so neither case runs when the disk cannot be
    // mounted.
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    // Albums go on the small disk, so filling it makes the first save fail.
    album::Album().AlbumsDir = disk.Dir() + "/";
    if (userHadFolder) {
      // Stands for a folder the user had before the run.
      ASSERT_TRUE(QDir().mkdir(disk.Dir() + "/Gone"));
    }
    // The main window makes the album but cannot show it, and closes it.
    wizard::MainWindowCalls calls;
    // Replaces the main window's album creation: it creates the album, expects the save to fail
    // and clears the name.
    calls.createAlbum = [](const QString& name, std::shared_ptr<const vb::HeldFolder> folder) {
      EXPECT_FALSE(mainform::CreateAlbum(name, std::move(folder), {}).saved);
      album::Album().AlbumName.clear();
    };
    Then<frmNew1>([](frmNew1& f) {
      f.txtName->Text("Gone");
      Click(f.optNewType[kCard]);
      Click(f.cmdNext);
    });
    Then<frmNew2K>([&](frmNew2K& f) {
      // Filled just before Next, so the folder can still be made but the save cannot be written.
      disk.Fill();  // the first save fails
      Click(f.cmdNext);
    });
    // Starts the wizard directly with the replaced calls instead of through the menu.
    wizard::ShowNew1(calls);
    EXPECT_TRUE(p->QueueEmpty());
    // The folder stays only in the case where the user had it.
    EXPECT_EQ(QFileInfo(disk.Dir() + "/Gone").isDir(), userHadFolder);
  }
}

TEST_F(PathsTest, PriceLinkOpensThePartnersPricePage) {
  QStringList opened;
  // The quend partner, for which the price link leads to the partner's own price page.
  StartProgram("quend");
  // Records each target instead of opening a browser.
  SetBrowserOpener([&](const QString& target) {
    opened << target;
    return 42;
  });
  Then<frmNew1>([](frmNew1& f) {
    f.txtName->Text("Wall");
    Click(f.optNewType[kPoster]);
    Click(f.cmdNext);
  });
  Then<frmNew2POSTER>([](frmNew2POSTER& f) {
    // The price link is not a widget: the click lands on the client at the centre of the label's
    // pixel rectangle.
    Click(f.Client(), f.lblPrices->PixelRect().center());
    Click(f.cmdCancel);
  });
  Main().mnuNew_Click();
  // Clears the opener, since the recording lambda refers to a local that goes out of scope when
  // the test ends.
  SetBrowserOpener({});
  // Exactly one page opened, the partner's sPrices setting, as PricePage returns for quend.
  EXPECT_EQ(opened, QStringList({GetFromINI("quend", "sPrices")}));
}

TEST_F(PathsTest, PriceLinkHandGoesOffTheLink) {
  StartProgram("quend");
  Then<frmNew1>([](frmNew1& f) {
    QWidget* c = f.Client();
    QWidget* win = c->window();
    // Mouse moves are only delivered to a shown, exposed window.
    if (!win->isVisible()) {
      win->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
    }
    // Maps a point in widget w's coordinates into the window's, where the mouse move is sent.
    auto moveTo = [&](QWidget* w, QPoint at) { QTest::mouseMove(win->windowHandle(), w->mapTo(win, at)); };
    moveTo(c, f.lblPrices->PixelRect().center());
    // Over the link the client shows a pointing hand.
    EXPECT_EQ(c->cursor().shape(), Qt::PointingHandCursor);
    moveTo(f.cmdNext, f.cmdNext->rect().center());  // onto a button
    // Over a button the cursor is the arrow.
    EXPECT_EQ(f.cmdNext->cursor().shape(), Qt::ArrowCursor);
    moveTo(c, f.lblPrices->PixelRect().center());
    EXPECT_EQ(c->cursor().shape(), Qt::PointingHandCursor);
    // A Leave event sent directly stands for the pointer leaving the window; the hand must go with
    // it.
    QEvent leave(QEvent::Leave);  // out of the window
    QCoreApplication::sendEvent(c, &leave);
    EXPECT_EQ(c->cursor().shape(), Qt::ArrowCursor);
    Click(f.cmdCancel);
  });
  Main().mnuNew_Click();
}
