/*
 * Drives the shell's dialogs and shut-down through scripted prompts. The tests cover what the
 * settings dialog stores on OK or Cancel and the boxes it shows in each language, the about box
 * and the quick start guide, the splash while the start-up's web requests wait, the order server
 * probe, and closing the main window. SettingsDialogTest::Run sets a modal answer that receives
 * the dialog, changes it and clicks OK or Cancel, then triggers the Settings command; results are
 * read back from the stored settings and settings::Run(). NotingForm puts extra windows in the
 * form registry and logs their Unload events in order, so the order of the shut-down can be
 * compared name by name.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTimer>

#include "app/settings_table.h"
#include "common/local_webservice.h"
#include "common/menu_bar.h"
#include "overview/frm_progress.h"
#include "picture/frm_progress2.h"
#include "platform/forms/busy.h"
#include "platform/forms/form.h"
#include "platform/http_client.h"
#include "platform/prompts.h"
#include "shell/frm_about.h"
#include "shell/frm_quickstart.h"
#include "shell/frm_settings.h"
#include "shell/picture_browser.h"
#include "shell_fixture.h"

using namespace shell;

namespace {
// A window of the form registry that notes its Unload events, then runs `then`.
class NotingForm : public vb::Form {
 public:
  // Load() enters the form into the registry under `name`, which is how the shut-down finds it.
  NotingForm(const QString& name, std::vector<QString>& log) : Form(name), log_(log) { Load(); }
  // The name is logged before `then` runs. A form that unloads another form during its own Unload
  // is therefore listed ahead of it.
  void Form_Unload(int&) override {
    log_.push_back(Name());
    if (then) then();
  }
  std::function<void()> then;

 private:
  // A reference to the test's log. The log must outlive the form, so the tests delete their forms
  // before the log goes out of scope.
  std::vector<QString>& log_;
};

QString Stored(const QString& key) {
  return vb::GetSetting("Album Studio", "Settings", key, "<none>");
}
QString AlbumsFolder() {
  // The default My Albums folder in the test home, with a trailing separator, as the dialog shows
  // and stores it.
  return testenv::Home() + "/Documents/My Albums/";
}
}  // namespace

class SettingsDialogTest : public ShellTest {
 protected:
  // Opens the settings dialog, lets `work` change it, and answers with OK or Cancel.
  void Run(const std::function<void(frmSettings&)>& work, bool ok = true) {
    // The modal answer is registered before the Settings command below shows the dialog. The
    // callback notes the folder box as first shown, runs `work`, clicks OK or Cancel and returns
    // the dialog's result as the modal answer.
    p->AnswerModal([&](QDialog* d) {
      auto& s = *static_cast<frmSettings*>(d);
      shownFolder = s.txtMyAlbums->text();
      work(s);
      (ok ? s.cmdOK : s.cmdCancel)->click();
      return d->result();
    });
    MainWindow().mnuSettings_Click();
  }
  void SetUp() override {
    ShellTest::SetUp();
    Start();
    // A picture in the browser's folder, which its list shows once reloaded.
    browsed = testenv::NewDir("browsed");
    // The browser points at an empty new folder. A picture saved there later only shows up in its
    // list once the list is reloaded.
    SetCurrentFolder(browsed);
  }
  QString browsed;
  vb::ScopedScriptedPrompts p;
  QString shownFolder;
};

// Removing the settings file first means any key found afterwards was written by this OK.
TEST_F(SettingsDialogTest, OkWithoutChangesStoresOnlyWhatItAlwaysStores) {
  const QString settingsFile = vb::SettingsFilePath("Album Studio");
  QFile::remove(settingsFile);
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(browsed + "/new.jpg"));
  // new.jpg exists but is not listed yet. The count of 1 after OK shows the dialog reloaded the
  // list.
  ASSERT_EQ(Browser().IkThumb1->Count(), 0);
  Run([](frmSettings&) {});
  EXPECT_EQ(shownFolder, AlbumsFolder());
  EXPECT_EQ(Stored("My Albums"), AlbumsFolder());
  EXPECT_EQ(Stored("Snap2Grid"), "False");
  EXPECT_EQ(Stored("GridSize"), "10");
  EXPECT_EQ(Stored("Sort"), "File name");
  EXPECT_EQ(Stored("DPI"), "<none>");
  EXPECT_EQ(Stored("JPG"), "<none>");
  EXPECT_TRUE(p->Shown("MsgBox").empty());
  EXPECT_EQ(Browser().IkThumb1->Count(), 1);  // the list was reloaded
}

TEST_F(SettingsDialogTest, EveryTabCaptionFitsItsTabInsideTheWindow) {
  Run([](frmSettings& s) {
    s.show();
    const QFontMetrics fm(s.TabStrip1->font());
    for (int i = 0; i < s.TabStrip1->count(); ++i) {
      const QRect r = s.TabStrip1->tabRect(i);
      EXPECT_GE(r.width(), fm.horizontalAdvance(s.TabStrip1->tabText(i)))
          << s.TabStrip1->tabText(i).toStdString();
      // Sizes are scaled by 15 before comparison: each tab must be at least 942/15, about 63
      // pixels wide, and the dialog at least (5970-15)/15 = 397 pixels. Each tab's right edge,
      // mapped into the dialog, must not pass the dialog's width.
      EXPECT_GE(r.width() * 15, 942) << i;
      EXPECT_LE(s.TabStrip1->mapTo(&s, r.topRight()).x(), s.width());
    }
    EXPECT_GE(s.width() * 15, 5970 - 15);
  });
}

TEST_F(SettingsDialogTest, ChangedValuesAreStoredWithTheirBoxes) {
  Run([](frmSettings& s) {
    // Snap to grid starts off, as the first test stores "False". The click turns it on, and the
    // grid size box is shown only while it is on.
    s.chkSnap2Grid->click();
    EXPECT_FALSE(s.cmbGridSize->isHidden());
    s.cmbGridSize->setCurrentText("20");
    s.cmbDPI->setCurrentText("300");
    s.cmbJPG->setCurrentText("90");
    s.cmbSort->setCurrentText("Date");
  });
  EXPECT_EQ(Stored("Snap2Grid"), "True");
  EXPECT_EQ(Stored("GridSize"), "20");
  EXPECT_EQ(Stored("DPI"), "300");
  EXPECT_EQ(Stored("JPG"), "90");
  EXPECT_EQ(Stored("Sort"), "Date");
  EXPECT_EQ(settings::Run().PrintDPI, 300);
  EXPECT_EQ(settings::Run().JPEGQuality, 90);
  // Only the DPI and quality changes produce boxes, one each in that order. The grid and sort
  // changes show none.
  const auto boxes = p->Shown("MsgBox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text,
            "Pictures you place from now on are prepared for 300 dpi.\r\n"
            "Pictures already placed keep their resolution.");
  EXPECT_EQ(boxes[1].text,
            "Pictures you place from now on are saved at a quality of 90%.\r\n"
            "Pictures already placed keep their quality.");
  EXPECT_EQ(boxes[0].style, vb::vbInformation);
  EXPECT_EQ(boxes[1].title, "Album Studio");
}

// For each language, the language file is copied into Text.ini and the ini cache is cleared so the
// new texts are read. DPI and quality are reset to 200 and 75 so that 300 and 90 are changes again
// and each gives its box.
TEST_F(SettingsDialogTest, TheBoxesJoinTheirNumbersAlikeInEveryLanguage) {
  // A blank between the resolution and the text after it, none after the quality.
  struct Case {
    const char* lang;
    const char* dpi;
    const char* quality;
  } cases[] = {
      {"en",
       "Pictures you place from now on are prepared for 300 dpi.\r\nPictures already placed keep their "
       "resolution.",
       "Pictures you place from now on are saved at a quality of 90%.\r\nPictures already placed keep their "
       "quality."},
      {"nl",
       "Foto's die u vanaf nu plaatst, worden voorbereid voor 300 dpi.\r\nFoto's die al geplaatst zijn, "
       "houden hun resolutie.",
       "Foto's die u vanaf nu plaatst, worden opgeslagen met een kwaliteit van 90%.\r\nFoto's die al "
       "geplaatst zijn, houden hun kwaliteit."},
      {"fr",
       "Les photos que vous placerez d\u00e9sormais seront pr\u00e9par\u00e9es pour 300 dpi.\r\nLes "
       "photos d\u00e9j\u00e0 plac\u00e9es gardent leur r\u00e9solution.",
       "Les photos que vous placerez d\u00e9sormais seront enregistr\u00e9es avec une qualit\u00e9 de "
       "90%.\r\nLes photos d\u00e9j\u00e0 plac\u00e9es gardent leur qualit\u00e9."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    testenv::WriteFile(vb::ProgramFile("Text.ini"),
                       testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text." + c.lang + ".ini"));
    vb::ClearIniCache();
    settings::Run().PrintDPI = 200;
    settings::Run().JPEGQuality = 75;
    // Forgets the previous language's boxes so exactly two are counted per language.
    p->ClearShown();
    Run([](frmSettings& s) {
      s.cmbDPI->setCurrentText("300");
      s.cmbJPG->setCurrentText("90");
    });
    const auto boxes = p->Shown("MsgBox");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.dpi));
    EXPECT_EQ(boxes[1].text, QString::fromUtf8(c.quality));
  }
}

TEST_F(SettingsDialogTest, EnterIsOkAndEscapeIsCancel) {
  // The dialog's plain Browse button is no command button of its own: only OK and
  // Cancel answer the keys.
  struct Case {
    Qt::Key key;
    const char* snap;
  };
  // Each case starts without a settings file. Escape cancels, so Snap2Grid is not stored at all;
  // Return answers OK and stores the checkbox just turned on.
  for (const Case& c : {Case{Qt::Key_Escape, "<none>"}, Case{Qt::Key_Return, "True"}}) {
    SCOPED_TRACE(c.snap);
    QFile::remove(vb::SettingsFilePath("Album Studio"));
    p->AnswerModal([&](QDialog* d) {
      auto& s = *static_cast<frmSettings*>(d);
      s.show();
      s.chkSnap2Grid->click();
      // The key goes to the dialog itself, not to a button, so only the buttons the dialog treats
      // as default and cancel can answer it.
      QTest::keyClick(&s, c.key);
      return d->result();
    });
    MainWindow().mnuSettings_Click();
    EXPECT_EQ(Stored("Snap2Grid"), c.snap);
  }
}

// With the grid on, pitch 20 is chosen and then the grid is switched off, which hides the size
// box. The store gets 10 while the run-time pitch stays 20.
TEST_F(SettingsDialogTest, GridOffStoresTenButKeepsTheChosenPitch) {
  settings::Run().GridOn = true;
  Run([](frmSettings& s) {
    s.cmbGridSize->setCurrentText("20");
    s.chkSnap2Grid->click();
    EXPECT_TRUE(s.cmbGridSize->isHidden());
  });
  EXPECT_EQ(Stored("Snap2Grid"), "False");
  EXPECT_EQ(Stored("GridSize"), "10");
  EXPECT_EQ(settings::Run().GridSizePx, 20);
}

TEST_F(SettingsDialogTest, BrowseAndCancel) {
  const QString chosen = testenv::NewDir("albums elsewhere");
  // Cancel after choosing a folder stores nothing.
  QFile::remove(vb::SettingsFilePath("Album Studio"));
  // Queued answer for the folder picker that Browse opens.
  p->AnswerText(chosen);
  Run(
      [&](frmSettings& s) {
        s.cmdBrowse->click();
        EXPECT_EQ(s.txtMyAlbums->text(), chosen);
        s.cmbDPI->setCurrentText("600");
      },
      false);
  // Cancel writes no settings file at all and drops the 600 dpi chosen, keeping PrintDPI at 200.
  EXPECT_FALSE(QFile::exists(vb::SettingsFilePath("Album Studio")));
  EXPECT_EQ(settings::Run().PrintDPI, 200);
  // A cancelled picker leaves the folder; OK stores a chosen one with its separator.
  p->AnswerText("");
  p->AnswerText(chosen);
  Run([&](frmSettings& s) {
    s.cmdBrowse->click();
    EXPECT_EQ(s.txtMyAlbums->text(), AlbumsFolder());
    s.cmdBrowse->click();
  });
  EXPECT_EQ(Stored("My Albums"), chosen + "/");
  EXPECT_EQ(album::Album().AlbumsDir, chosen + "/");
}

// With an album open from /media/stick, OK sets AlbumsDir to the settings folder at once.
// AlbumPath still builds on AlbumHome, so the open album keeps its path. After Close, AlbumsDir
// remains the settings folder and no album folder is left.
TEST_F(SettingsDialogTest, TheAlbumsFolderHoldsAtOnceWhileAnAlbumOpenedElsewhereStaysThere) {
  album::Album().AlbumName = "Trip";
  album::Album().AlbumHome = album::Album().AlbumsDir = "/media/stick/";
  Run([](frmSettings&) {});
  EXPECT_EQ(shownFolder, AlbumsFolder());
  EXPECT_EQ(Stored("My Albums"), AlbumsFolder());
  EXPECT_EQ(album::Album().AlbumsDir, AlbumsFolder());
  // The open album stays where it is.
  EXPECT_EQ(album::AlbumPath(), "/media/stick/Trip/Trip.aml");
  MainWindow().mnuClose_Click();
  EXPECT_EQ(album::Album().AlbumsDir, AlbumsFolder());
  EXPECT_EQ(album::AlbumFolder(), "");
}

TEST_F(SettingsDialogTest, AValueOutsideTheListIsKept) {
  // 350 is not in the list, so the box shows no selection (-1). OK keeps 350 in the run-time
  // settings and stores no DPI key.
  settings::Run().PrintDPI = 350;
  Run([](frmSettings& s) { EXPECT_EQ(s.cmbDPI->currentIndex(), -1); });
  EXPECT_EQ(settings::Run().PrintDPI, 350);
  EXPECT_EQ(Stored("DPI"), "<none>");
}

TEST_F(ShellTest, AboutBoxAndQuickstart) {
  vb::ScopedScriptedPrompts p;
  frmBrenvix& w = Start();
  QString title, version, page, quickTitle;
  bool waitCursor = true;
  // Notes the title, the version label and whether the box shows a wait cursor, then answers 0 to
  // close the box.
  p->AnswerModal([&](QDialog* d) {
    auto* a = static_cast<frmAbout*>(d);
    title = a->windowTitle();
    version = a->lblVersion->text();
    waitCursor = a->cursor().shape() == Qt::WaitCursor;
    return 0;
  });
  w.mnuAbout_Click();
  EXPECT_EQ(title, Txt("frmAbout", "Me.Caption2") + " Album Studio");
  EXPECT_TRUE(version.endsWith(" 2.9a"));
  EXPECT_FALSE(waitCursor);
  EXPECT_EQ(AboutWindow(), nullptr);  // closing the box unloads it

  // Opens the guide twice from toolbar button 1; both times it must start at the English first
  // page with its own title.
  for (int i = 0; i < 2; ++i) {
    p->AnswerModal([&](QDialog* d) {
      auto* q = static_cast<frmQuickstart*>(d);
      page = q->WebBrowser1->source().toLocalFile();
      quickTitle = q->windowTitle();
      return 0;
    });
    w.Toolbar1_ButtonClick(1);
    EXPECT_EQ(page, vb::ProgramFile("Quickstart/en/step1.html"));
    EXPECT_EQ(quickTitle, Txt("frmQuickstart", "Me.Caption"));
  }
}

// The guide speaks the program's language: Help > Quick start shows the pages of the
// language file's language, and every command they name in bold ("File > New...") is a
// caption of that language's menus, buttons and windows, as the program shows it.
TEST_F(ShellTest, QuickstartNamesTheCommandsOfTheProgramsLanguage) {
  // The shown captions of a language file: every "...Caption..." key, its access key unmarked.
  const auto captions = [](const QString& language) {
    // Reads each line as key=value split at the first '='. Any line whose key contains "Caption"
    // adds its trimmed value with every '&' removed, so a value "&File" adds "File".
    QSet<QString> out;
    const QString ini =
        QString::fromUtf8(testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text." + language + ".ini"));
    for (const QString& line : ini.split('\n')) {
      const QString key = line.section('=', 0, 0);
      if (key.contains("Caption")) out.insert(line.section('=', 1).trimmed().remove('&'));
    }
    return out;
  };
  // The lazy match makes each <b>...</b> a separate command even when several share one line.
  static const QRegularExpression bold("<b>(.*?)</b>");
  struct Case {
    const char* language;  // [Language] sLanguage
    const char* folder;    // the guide shown
    const char* firstCommand;
  } cases[] = {{"en", "en", "New"}, {"nl", "nl", "Nieuw"}, {"fr", "fr", "Nouveau"}};
  for (const Case& c : cases) {
    testenv::WriteFile(vb::ProgramFile("Text.ini"),
                       testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text." + c.language + ".ini"));
    // Clearing the ini cache, resetting the program state and wiring it again lets the next Start
    // show the window in this language.
    vb::ClearIniCache();
    ResetProgramState();
    WireProgram();
    vb::ScopedScriptedPrompts p;
    frmBrenvix& w = Start();
    QString page;
    p->AnswerModal([&](QDialog* d) {
      page = static_cast<frmQuickstart*>(d)->WebBrowser1->source().toLocalFile();
      return 0;
    });
    ASSERT_TRUE(testmenu::Choose(w, "mnuHelp", {"mnuQuickstart"})) << c.language;
    EXPECT_EQ(page, vb::ProgramFile(QString("Quickstart/") + c.folder + "/step1.html")) << c.language;

    const QSet<QString> shown = captions(c.language);
    QStringList named, unknown;
    for (int step = 1; step <= 4; ++step) {
      const QString html = QString::fromUtf8(
          testenv::ReadFile(QFileInfo(page).absolutePath() + QString("/step%1.html").arg(step)));
      ASSERT_FALSE(html.isEmpty()) << c.language << step;
      for (auto it = bold.globalMatch(html); it.hasNext();) {
        // fromHtml and toPlainText decode entities such as &gt;, so "File &gt; New..." becomes
        // "File > New...". It then splits into "File" and "New...", and each part must be a
        // caption of the language.
        const QString command = QTextDocumentFragment::fromHtml(it.next().captured(1)).toPlainText();
        for (const QString& part : command.split(" > ")) {
          named << part;
          if (!shown.contains(part)) unknown << QString("step%1: %2").arg(step).arg(part);
        }
      }
    }
    EXPECT_TRUE(unknown.isEmpty()) << c.language << ": " << unknown.join(", ").toStdString();
    // The four pages together must name at least 15 parts, the first of them c.firstCommand.
    EXPECT_GE(named.size(), 15) << c.language;
    EXPECT_EQ(named.value(0), c.firstCommand) << c.language;
    // The window is destroyed so the next language starts from a new one.
    shell::DestroyMainWindow();
  }
  // A language without a guide of its own, or a code that is no plain name, has the English one.
  for (const char* code : {"de", "", "../fr", "en/../fr"})
    EXPECT_EQ(QuickstartPage(code), vb::ProgramFile("Quickstart/en/step1.html")) << code;
  EXPECT_EQ(QuickstartPage("FR"), vb::ProgramFile("Quickstart/fr/step1.html"));
}

TEST_F(ShellTest, SplashPaintsUnderTheBusyPointerWhileTheWebServiceKeepsItWaiting) {
  // The server accepts connections but answers a request only after the splash has painted again.
  QTcpServer slow;  // the web service, slow to answer
  ASSERT_TRUE(slow.listen(QHostAddress::LocalHost));
  const QString url = QString("http://127.0.0.1:%1/").arg(slow.serverPort());
  struct PaintCounter : QObject {
    std::function<void()> painted;
    // Sees every paint event in the application and calls `painted` for widgets whose object name
    // starts with "frmAbout". Returning false lets each paint go through.
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Paint && o->isWidgetType() && o->objectName().startsWith("frmAbout") &&
          painted)
        painted();
      return false;
    }
  } counter;
  qApp->installEventFilter(&counter);
  struct Wait {
    bool busy;
    int paints;
  };
  std::vector<Wait> waits;
  // Both requests of the start-up (offline probe, update check) against the silent
  // server, with short timeouts; meanwhile the splash is asked to paint again.
  // Each request is answered only once the splash has painted again meanwhile.
  QTcpSocket* waiting = nullptr;
  // On a splash paint while a request waits, the paint is counted for that request. The request
  // then gets a minimal HTTP/1.0 reply with an OK update document and is disconnected.
  counter.painted = [&] {
    if (!waiting) return;
    ++waits.back().paints;
    waiting->write("HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n<UPDATE TYPE=\"OK\"></UPDATE>");
    waiting->disconnectFromHost();
    waiting = nullptr;
  };
  QObject::connect(&slow, &QTcpServer::newConnection, [&] {
    QTcpSocket* s = slow.nextPendingConnection();
    auto request = std::make_shared<QByteArray>();
    // Bytes arrive in pieces, so each connection gathers them in its own shared buffer until the
    // header ends with "\r\n\r\n". At that moment the test notes whether the override cursor is
    // the wait cursor, marks the socket as waiting, and asks the splash to repaint; that paint
    // then answers the request.
    QObject::connect(s, &QTcpSocket::readyRead, s, [&, s, request] {
      *request += s->readAll();
      if (!request->contains("\r\n\r\n")) return;
      const QCursor* c = QApplication::overrideCursor();
      waits.push_back({c && c->shape() == Qt::WaitCursor, 0});
      waiting = s;
      if (frmAbout* a = AboutWindow()) a->Client()->update();
    });
  });
  // The language file's web service address now points at the slow server.
  WriteLanguageFile("studio", url + "php/brenvix.php");
  vb::ScopedScriptedPrompts p;
  frmBrenvix& w = Start();
  qApp->removeEventFilter(&counter);
  // Exactly two requests arrived, each while the wait cursor was up and each answered only after
  // at least one splash paint.
  ASSERT_EQ(waits.size(), 2u);
  for (const Wait& x : waits) {
    EXPECT_TRUE(x.busy);
    EXPECT_GT(x.paints, 0);
  }
  EXPECT_FALSE(vb::IsBusy());  // the busy pointer ends with the wait
  EXPECT_TRUE(w.isVisible());
}

// Each greeting gets its own set-up and tear-down inside this test, so the two runs do not share a
// window or settings.
TEST_F(ShellTest, OrderServerProbeTakesOnlyA220Greeting) {
  for (const char* greeting : {"220 Service ready\r\n", "421 Too many users\r\n"}) {
    SetUp();
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
      QTcpSocket* s = server.nextPendingConnection();
      s->write(greeting);
      s->flush();
      s->disconnectFromHost();  // the probe then ends, having read the greeting
    });
    // A running local web service makes the start-up see itself online, so it goes on to probe the
    // order server.
    testenv::LocalWebService web;  // online: the start-up goes on to the order server
    ASSERT_TRUE(web.running());
    WriteLanguageFile("studio", web.endpoint());
    QByteArray ini = testenv::ReadFile(vb::ProgramFile("Text.ini"));
    // The order port in Text.ini is replaced with the test server's port. This relies on the file
    // holding "sOrderPort=2121" exactly, and the ini cache is cleared so the change is read.
    ini.replace("sOrderPort=2121", "sOrderPort=" + QByteArray::number(server.serverPort()));
    testenv::WriteFile(vb::ProgramFile("Text.ini"), ini);
    vb::ClearIniCache();
    vb::ScopedScriptedPrompts p;
    Start();
    // A marker value set after start-up, so only a later write by the probe can change it.
    Shell().FTPServer = "unconfirmed";
    const bool accepted = QString(greeting).startsWith("220");
    if (accepted) {
      QTRY_COMPARE_WITH_TIMEOUT(Shell().FTPServer, QString("127.0.0.1"), 10000);
    } else {
      // The probe is the about window's Winsock1 socket. After it disconnects, within 10 seconds,
      // the marker must still be there: a 421 greeting is not taken.
      const QTcpSocket* probe = shell::AboutWindow() ? shell::AboutWindow()->Winsock1 : nullptr;
      ASSERT_TRUE(probe);
      EXPECT_TRUE(
          QTest::qWaitFor([&] { return probe->state() == QAbstractSocket::UnconnectedState; }, 10000));
      EXPECT_EQ(Shell().FTPServer, "unconfirmed");
    }
    TearDown();
  }
}

TEST_F(ShellTest, CloseBoxRunsTheShutDownWhoseCancelKeepsEverything) {
  vb::ScopedScriptedPrompts p;
  frmBrenvix& w = Start();
  std::vector<QString> unloaded;
  std::vector<QPointer<NotingForm>> forms;
  for (const char* n : {"frmWizard", "frmBorder", "frmAbout"}) forms.push_back(new NotingForm(n, unloaded));
  // Opens the album "Holiday" with unsaved changes, so closing asks whether to save.
  OpenChangedAlbum();
  {
    // While another command holds the busy scope, close is refused without any box.
    vb::BusyScope busy;  // a close during another command waits: no prompt, nothing closes
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(p->Shown("MsgBox").empty());
  }
  // Cancel to the save question keeps the window shown, unloads no form and leaves the album open.
  p->AnswerMsgBox(vb::vbCancel);
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(unloaded.empty());
  EXPECT_EQ(album::Album().AlbumName, "Holiday");
  // No closes without saving. The three forms are unloaded once each, listed here in the order of
  // their names.
  p->AnswerMsgBox(vb::vbNo);
  EXPECT_TRUE(w.close());
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(unloaded, (std::vector<QString>{"frmAbout", "frmBorder", "frmWizard"}));
  EXPECT_FALSE(Saved());
  // A QPointer is null for any form already destroyed, and deleting null does nothing.
  for (const QPointer<NotingForm>& f : forms) delete f.data();
}

TEST_F(ShellTest, ShutDownUnloadsTheRegisteredFormsByNameEachOnce) {
  vb::ScopedScriptedPrompts p;
  frmBrenvix& w = Start();
  // The program's own windows, loaded.
  picture::Progress2();
  overview::ProgressWindow();
  ShowQuickstart();  // the scripted prompt leaves it loaded
  ASSERT_NE(AboutWindow(), nullptr);
  ASSERT_NE(QuickstartWindow(), nullptr);
  // Windows that note their Unload events, made out of order: unloading frmPages unloads
  // frmWizard, and frmColor is closed before the shut-down.
  std::vector<QString> unloaded;
  std::vector<QPointer<NotingForm>> forms;
  for (const char* n : {"frmWizard", "frmPages", "frmColor", "frmBorder"})
    forms.push_back(new NotingForm(n, unloaded));
  // frmPages unloads frmWizard from its own Unload. frmWizard must still appear only once, after
  // frmPages.
  forms[1]->then = [] { vb::UnloadForm("frmWizard"); };
  // Closed before the shut-down, frmColor is logged first and is not unloaded again.
  forms[2]->close();
  EXPECT_TRUE(w.close());
  EXPECT_EQ(unloaded, (std::vector<QString>{"frmColor", "frmBorder", "frmPages", "frmWizard"}));
  EXPECT_EQ(AboutWindow(), nullptr);
  EXPECT_EQ(QuickstartWindow(), nullptr);
  EXPECT_FALSE(picture::Progress2Loaded());
  EXPECT_FALSE(overview::ProgressWindowLoaded());
  // After the shut-down the form registry holds no loaded form.
  EXPECT_TRUE(vb::Form::Loaded().empty());
  for (const QPointer<NotingForm>& f : forms) delete f.data();
}
