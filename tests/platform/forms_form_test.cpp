// Forms: created on first reference, Hide keeps state, Unload (cancellable) destroys,
// modal shows through the prompts, fixed dialogs, key preview, menus and pop-ups.

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "common/busy_look.h"
#include "platform/forms/forms.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"

using namespace vb;

namespace {

// Counts Form_Load calls so a test can tell a fresh load from a form kept loaded.
int g_loads = 0;

class frmTest : public Form {
 public:
  frmTest() : Form("frmTest") {
    // 6000 by 4500 twips make the form 400 by 300 pixels.
    Move(0, 0, 6000, 4500);
    cmdOK.Move(150, 150, 1200, 450);
    cmdOK.Caption("OK");
  }
  void Form_Load() override {
    ++g_loads;
    keep = "loaded";
  }
  // Records the mode of each unload request and cancels it while refuse is set.
  void Form_QueryUnload(int& Cancel, int mode) override {
    modes.push_back(mode);
    Cancel = refuse ? 1 : 0;
  }
  void Form_KeyDown(int& KeyCode, int Shift) override {
    keys.push_back("form:" + QString::number(KeyCode) + "/" + QString::number(Shift));
  }
  CommandButton cmdOK{"cmdOK", Client()};
  QString keep;
  bool refuse = false;
  std::vector<int> modes;
  std::vector<QString> keys;
};

// Runs the posted deferred deletes now, so a form freed by deleteLater is gone before the next
// check.
void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Form, LifeCycleThroughAReference) {
  g_loads = 0;
  FormRef<frmTest> ref;
  // The reference makes no form until its first use through ->.
  EXPECT_FALSE(ref.IsLoaded());
  ref->keep = "changed";
  EXPECT_EQ(g_loads, 1);
  ref->Show();
  ref->Hide();
  EXPECT_EQ(ref->keep, "changed");  // hiding keeps state
  EXPECT_EQ(g_loads, 1);

  ref->refuse = true;
  // The refusal keeps the form loaded and its state unchanged.
  EXPECT_FALSE(ref.Unload());
  EXPECT_TRUE(ref.IsLoaded());
  EXPECT_EQ(ref->keep, "changed");

  // Closing by the window's close box asks with the control-menu mode.
  ref->Show();
  ref->close();
  EXPECT_TRUE(ref.IsLoaded());
  // First the code mode from Unload above, then the control-menu mode from close.
  EXPECT_EQ(ref->modes, (std::vector<int>{vbFormCode, vbFormControlMenu}));

  ref->refuse = false;
  QPointer<frmTest> old = ref.IfLoaded();
  EXPECT_TRUE(ref.Unload());
  EXPECT_FALSE(ref.IsLoaded());
  FlushDeletes();
  EXPECT_TRUE(old.isNull());
  // The next use makes and loads a new form, whose Form_Load sets keep again.
  EXPECT_EQ(ref->keep, "loaded");  // a fresh form
  EXPECT_EQ(g_loads, 2);
  ref.Unload();
  FlushDeletes();
}

TEST(Form, GeometryInTwipsAndModalShow) {
  ScopedScriptedPrompts prompts;
  FormRef<frmTest> ref;
  ref->Move(3001, 1500, 6001, 4499);
  EXPECT_EQ(ref->Left(), 3001);
  EXPECT_EQ(ref->Width(), 6001);
  EXPECT_EQ(ref->Height(), 4499);
  // Twips round to the nearest pixel at 15 a pixel: 3001 gives 200, 6001 gives 400, 4499 gives
  // 300, while Left, Width and Height still return the twips set.
  EXPECT_EQ(ref->geometry(), QRect(200, 100, 400, 300));
  EXPECT_EQ(ref->ScaleWidth(), 400 * 15);
  EXPECT_EQ(ref->ScaleHeight(), 300 * 15);
  ref->AddMenu("mnuFile", "&File");
  // ScaleHeight is the client height, which the new menu bar reduces.
  EXPECT_LT(ref->ScaleHeight(), 300 * 15);  // the menu bar takes its part

  // The scripted prompts run this in place of a modal loop, and its return value is what Show
  // returns.
  prompts->AnswerModal([&](QDialog* d) {
    EXPECT_EQ(d, ref.IfLoaded());
    EXPECT_TRUE(d->isModal());
    ref->keep = "worked";
    return 7;
  });
  EXPECT_EQ(ref->Show(vbModal), 7);
  EXPECT_EQ(ref->keep, "worked");
  ASSERT_EQ(prompts->Shown("Modal").size(), 1u);
  EXPECT_EQ(prompts->Shown("Modal")[0].text, "frmTest");
  ref.Unload();
  FlushDeletes();
}

TEST(Form, FixedDialogIsCentredOverItsOwnerWithTheProgramsIcon) {
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(Qt::magenta);
  ASSERT_TRUE(icon.save(ProgramFile("icon32.ico"), "ICO"));
  Form owner("frmOwner");
  owner.Move(1500, 1500, 9000, 6000);
  owner.show();
  SetMainWindow(&owner);
  frmTest dlg;
  dlg.FixedDialog();
  dlg.CenterOnShow(true);
  dlg.show();
  const Qt::WindowFlags f = dlg.windowFlags();
  EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(dlg.parentWidget(), &owner);  // owned: no taskbar entry
  EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
  // Centred over its owner within 4 pixels.
  EXPECT_LE((dlg.geometry().center() - owner.geometry().center()).manhattanLength(), 4);
  // The icon comes from icon32.ico in the program folder, saved in magenta above.
  EXPECT_EQ(dlg.windowIcon().pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::magenta));
  QFile::remove(ProgramFile("icon32.ico"));
  // Cleared so later tests start with no main window.
  SetMainWindow(nullptr);
}

// The offscreen screen is 800 x 800 and frmTest 400 x 300 pixels: centred on the screen,
// its client area lies at 200, 250.
TEST(Form, CentredDialogOpensAtOnePlaceOverAnOwnerJustMaximized) {
  Form owner("frmOwner");
  owner.Move(0, 0, 6000, 3000);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  owner.showMaximized();  // the window system gives the new size later
  SetMainWindow(&owner);
  std::vector<QPoint> at;
  frmTest kept;
  kept.FixedDialog();
  kept.CenterOnShow(true);
  // Each round shows a new dialog and re-shows the kept one, so both first and repeated shows must
  // land at the same place while the owner's size settles.
  for (int i = 0; i < 3; ++i) {
    frmTest fresh;
    fresh.FixedDialog();
    fresh.CenterOnShow(true);
    for (Form* f : {static_cast<Form*>(&fresh), static_cast<Form*>(&kept)}) {
      f->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
      at.push_back(f->geometry().topLeft());
      f->hide();
    }
  }
  EXPECT_EQ(at, std::vector<QPoint>(6, QPoint(200, 250)));
  SetMainWindow(nullptr);
}

TEST(Form, KeyPreviewSeesKeysFirstAndPassesThemOn) {
  frmTest f;
  f.KeyPreview(true);
  f.cmdOK.Events().KeyDown = [&](int, int& KeyCode, int) {
    f.keys.push_back("button:" + QString::number(KeyCode));
  };
  f.show();
  f.cmdOK.setFocus();
  QTest::keyClick(&f.cmdOK, Qt::Key_F5, Qt::ShiftModifier);
  // The shift key itself comes first, then F5 with the shift state.
  EXPECT_EQ(f.keys, (std::vector<QString>{"form:16/1", "button:16", "form:116/1", "button:116"}));
}

TEST(Form, KeyPreviewSeesEveryKeyATextFieldTakes) {
  frmTest f;
  TextBox txtName("txtName", f.Client());
  txtName.Move(150, 900, 3000, 375);
  f.KeyPreview(true);
  f.show();
  txtName.SetFocus();
  QTest::keyClicks(txtName.Editor(), "abc");
  EXPECT_EQ(txtName.Text(), "abc");
  // The text box still takes every key, and the form sees each first, with key codes 65 to 67 and
  // Shift 0.
  EXPECT_EQ(f.keys, (std::vector<QString>{"form:65/0", "form:66/0", "form:67/0"}));
}

TEST(Menus, ShortcutsCaptionsAndDisabledTopMenus) {
  frmTest f;
  Menu& mnuFile = f.AddMenu("mnuFile", "&File");
  Menu& mnuNew = mnuFile.Add("mnuNew", "&New");
  mnuNew.Shortcut(QKeySequence("Ctrl+N"));
  // The text after the tab only shows a shortcut; none is made from it, as the empty Shortcut
  // below confirms.
  Menu& mnuSave = mnuFile.Add("mnuSave", "&Save\tCtrl+S");  // shown only
  std::vector<QString> clicks;
  mnuNew.Click = [&](int) { clicks.push_back("new"); };
  mnuSave.Click = [&](int) { clicks.push_back("save"); };
  f.show();
  // Menu shortcuts need the form to be the active window.
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

  QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
  QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(clicks, (std::vector<QString>{"new"}));
  EXPECT_TRUE(mnuSave.Shortcut().isEmpty());

  mnuFile.Enabled(false);
  EXPECT_TRUE(mnuNew.Enabled());  // its own flag stays
  // Usable counts the parent: with File disabled, New is unusable and Ctrl+N does nothing.
  EXPECT_FALSE(mnuNew.Usable());
  QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(clicks.size(), 1u);
  mnuFile.Enabled(true);
  // A hidden item takes no shortcut either.
  mnuNew.Visible(false);
  QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(clicks.size(), 1u);
  mnuNew.Visible(true);
  QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(clicks.size(), 2u);
}

TEST(Menus, PopupRunsTheChosenHandlerBeforeReturning) {
  ScopedScriptedPrompts prompts;
  frmTest f;
  Menu& mnuPop = f.AddMenu("mnuPop", "Pop");
  mnuPop.Visible(false);  // a menu used only as a pop-up
  Menu& a = mnuPop.Add("mnuRotate", "&Rotate");
  Menu& b = mnuPop.Add("mnuDelete", "&Delete");
  Menu& c = mnuPop.Add("mnuHidden", "Hidden");
  mnuPop.AddSeparator();
  c.Visible(false);
  b.Enabled(false);
  QString ran;
  a.Click = [&](int) { ran = "rotate"; };
  b.Click = [&](int) { ran = "delete"; };

  prompts->AnswerPopup("Rotate");
  // PopupMenu returns the chosen item after its Click handler has run.
  EXPECT_EQ(PopupMenu(mnuPop), &a);
  EXPECT_EQ(ran, "rotate");
  ran.clear();
  prompts->AnswerPopup("Delete");  // disabled: nothing chosen
  EXPECT_EQ(PopupMenu(mnuPop), nullptr);
  EXPECT_EQ(ran, "");
  const auto shown = prompts->Shown("Popup");
  ASSERT_EQ(shown.size(), 2u);
  // The hidden item and the separator are not offered; the disabled item is listed but cannot be
  // chosen.
  EXPECT_EQ(shown[0].items, (QStringList{"Rotate", "Delete"}));
}

using testbusy::BusyLook;

TEST(Busy, ScopesNestAndEachEndsOnlyWhatItBegan) {
  struct Case {
    const char* name;
    std::function<void(QStringList& look)> run;  // notes BusyLook() after each step
    QStringList expected;
  };
  // The scope here ends through the exception, caught so the caller can note the state after it.
  const auto innerFails = [](QStringList& look) {
    try {
      BusyScope inner;
      look << BusyLook();
      Raise(ErrOverflow);
    } catch (const VbError&) {
    }
  };
  const auto innerReturnsEarly = [](QStringList& look, bool early) {
    BusyScope inner;
    if (early) return;
    look << BusyLook();
  };
  // Each case notes BusyLook at set steps: the state must end only when the outermost scope ends.
  const Case cases[] = {
      {"a scope in a scope",
       [](QStringList& look) {
         {
           BusyScope outer;
           look << BusyLook();
           {
             BusyScope inner;
             look << BusyLook();
           }
           look << BusyLook();
         }
         look << BusyLook();
       },
       {"busy, wait", "busy, wait", "busy, wait", "idle, normal"}},
      {"an error inside ends the inner scope only",
       [&](QStringList& look) {
         {
           BusyScope outer;
           innerFails(look);
           look << BusyLook();
         }
         look << BusyLook();
       },
       {"busy, wait", "busy, wait", "idle, normal"}},
      {"an error in the outermost scope ends the state",
       [&](QStringList& look) {
         innerFails(look);
         look << BusyLook();
       },
       {"busy, wait", "idle, normal"}},
      {"an early return inside a scope and outside any",
       [&](QStringList& look) {
         {
           BusyScope outer;
           innerReturnsEarly(look, true);
           look << BusyLook();
           innerReturnsEarly(look, false);
         }
         // A scope outside any other, left by an early return, still ends the busy state.
         innerReturnsEarly(look, true);
         look << BusyLook();
       },
       {"busy, wait", "busy, wait", "idle, normal"}},
  };
  for (const Case& c : cases) {
    QStringList look;
    c.run(look);
    EXPECT_EQ(look, c.expected) << c.name;
  }
}

// The program's display shows the state once, from the first scope to the end of the
// last; a window's own display shows the scope it was given to.
TEST(Busy, DisplaysFollowTheStateAndTheirOwnScope) {
  QStringList shown;
  // The program display is called once when the state begins and once when it ends.
  SetBusyDisplay([&](bool on) { shown << (on ? "program busy" : "program idle"); });
  {
    BusyScope outer;
    {
      // A scope given its own display turns it on and off with itself; the inner scope reports to
      // neither display.
      BusyScope dialog([&](bool on) { shown << (on ? "dialog busy" : "dialog idle"); });
      BusyScope inner;
    }
    shown << "outer still open";
  }
  SetBusyDisplay(nullptr);
  EXPECT_EQ(shown,
            (QStringList{"program busy", "dialog busy", "dialog idle", "outer still open", "program idle"}));
  EXPECT_EQ(BusyLook(), "idle, normal");
}

TEST(Busy, PumpDropsInputToOtherWindows) {
  frmTest main, progress;
  main.show();
  progress.show();
  int mainClicks = 0, progressClicks = 0;
  main.cmdOK.Events().Click = [&](int) { ++mainClicks; };
  progress.cmdOK.Events().Click = [&](int) { ++progressClicks; };
  // While allow lives, the pump passes input only to the progress window.
  PumpInputWindow allow(&progress);
  // Input queued for both windows is delivered by the pump only to the progress window.
  for (frmTest* f : {&main, &progress}) {
    const QPointF at(5, 5), global = f->cmdOK.mapToGlobal(at);
    QCoreApplication::postEvent(&f->cmdOK, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&f->cmdOK, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  }
  // DoEvents delivers the posted press and release pairs, dropping the ones for main.
  DoEvents();
  EXPECT_EQ(mainClicks, 0);
  EXPECT_EQ(progressClicks, 1);
}

// Work put after the pending paints runs once the window shows what was changed before it.
TEST(Busy, WorkAfterPendingPaintsRunsOnceTheChangeIsPainted) {
  struct Counted : QWidget {
    int paints = 0;
    void paintEvent(QPaintEvent*) override { ++paints; }
  } w;
  w.resize(100, 80);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QCoreApplication::processEvents();
  const int before = w.paints;
  w.update();
  std::vector<int> paintsAtRun;
  // Queued rather than run at once, as the empty check below shows.
  AfterPendingPaints([&] { paintsAtRun.push_back(w.paints); });
  EXPECT_TRUE(paintsAtRun.empty());
  QCoreApplication::processEvents();
  ASSERT_EQ(paintsAtRun.size(), 1u);
  EXPECT_GT(paintsAtRun[0], before);
}

TEST(Busy, PumpRunsNoMenuShortcut) {
  frmTest main;
  Menu& mnuFile = main.AddMenu("mnuFile", "&File");
  Menu& mnuNew = mnuFile.Add("mnuNew", "&New");
  mnuNew.Shortcut(QKeySequence("Ctrl+N"));
  int runs = 0;
  mnuNew.Click = [&](int) { ++runs; };
  main.show();
  QApplication::setActiveWindow(&main);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  // The timer fires the key click inside the DoEvents pump below.
  QTimer::singleShot(0, [&] { QTest::keyClick(&main, Qt::Key_N, Qt::ControlModifier); });
  DoEvents();
  EXPECT_EQ(runs, 0);
  // Outside the pump the same keys run the menu item.
  QTest::keyClick(&main, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(runs, 1);
}

}  // namespace
