// The order by upload against the local order services: the remote layout, the
// notification, the order number in the album and its list row, the retries, a file
// that fails for good, the service's refusal, a reply without a number, Cancel, and the
// progress shown while a file is sent.
#include <QFont>
#include <QFontMetrics>
#include <QStyle>
#include <QTimer>

#include "app/error_reporter.h"
#include "mainform/album_answers.h"
#include "order/frm_progress_ftp.h"
#include "order_fixture.h"
#include "wizard/frm_wizard.h"

using order::UploadOutcome;

// What a proxy in front of the service answers when the service is down.
const QString kBadGateway =
    "<html>\r\n<head><title>502 Bad Gateway</title></head>\r\n<body>\r\n"
    "<center><h1>502 Bad Gateway</h1></center>\r\n<hr><center>nginx</center>\r\n</body>\r\n</html>\r\n";

class UploadTest : public OrderTest {
 protected:
  // Uses 01.jpg, _1.jpg, _2.JPG (as "_2.jpg") and photo.jpg; _3.jpg is left over.
  void MakeTrip() {
    MakeAlbum("Trip 2", "20A4",
              "<PAGE NR=\"1\" BACKGROUND=\"01.jpg\" PAPERCOLOR=\"\"><PICTURE FILE=\"_1.jpg\"/>"
              "<PICTURE FILE=\"_2.jpg\"/><PICTURE FILE=\"photo.jpg\"/><PICTURE FILE=\"\"/></PAGE>"
              "<PAGE NR=\"2\" BACKGROUND=\"White.jpg\" PAPERCOLOR=\"\"/>",
              {"01.jpg", "_1.jpg", "_2.JPG", "_3.jpg", "photo.jpg"});
    testenv::WriteFile(dir + "Trip 2/notes.txt", "mine");
  }
  QStringList TripFiles() {
    QStringList l = FilesOf("Trip 2");
    l.sort();
    return l;
  }
  const QStringList kAllFiles{"01.jpg", "Trip 2.aml", "_1.jpg", "_2.JPG", "_3.jpg", "notes.txt", "photo.jpg"};
};

TEST_F(UploadTest, SendsTheAlbumAndItsPicturesNotifiesOnceAndStoresTheOrderNumber) {
  testenv::LocalWebService web({"--submit-reply", "<ORDER TYPE=\"OK\">A-1000</ORDER>"});
  testenv::LocalOrderFtp ftp;
  ASSERT_TRUE(web.running() && ftp.running());
  UseServices(web.port(), ftp.port());
  MakeTrip();
  wizard::frmWizard& list = wizard::StartDialog();
  ASSERT_EQ(list.LV1->ListItems("key_Trip 2").SubItems(2), "");

  EXPECT_EQ(order::FTPAlbum(Listed("Trip 2"), "Jan & Co", "Smit", "jan@x.nl"), UploadOutcome::Ordered);

  const auto requests = web.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const QJsonObject fields = requests[0]["fields"].toObject();
  const QString stamp = fields["FILE"].toString();
  ASSERT_EQ(stamp.size(), 14);
  const QString m = "jan@x.nl/";
  EXPECT_EQ(ftp.Files(), QStringList({m, m + stamp + ".aml", m + stamp + "/", m + stamp + "/01.jpg",
                                      m + stamp + "/_1.jpg", m + stamp + "/_2.jpg"}))
      << ftp.Files().join(", ").toStdString();
  EXPECT_EQ(testenv::ReadFile(ftp.root() + "/" + m + stamp + "/_2.jpg"),
            testenv::ReadFile(dir + "Trip 2/_2.JPG"));
  EXPECT_EQ(testenv::ReadFile(ftp.root() + "/" + m + stamp + ".aml"),
            testenv::ReadFile(dir + "Trip 2/Trip 2.aml").replace("ORDER=\"A-1000\"", "ORDER=\"\""));
  EXPECT_EQ(fields["ACTION"].toString(), "album.submit");
  EXPECT_EQ(fields["EMAIL"].toString(), "jan@x.nl");
  EXPECT_EQ(fields["NAME"].toString(), "Jan & Co Smit");
  EXPECT_EQ(fields["PAGETYPE"].toString(), "20A4");
  EXPECT_EQ(fields["ALBUMNAME"].toString(), "Trip 2");
  EXPECT_EQ(fields["VERSION"].toString(), "2.9a");
  EXPECT_EQ(fields["PARTNER"].toString(), "studio");
  EXPECT_TRUE(requests[0]["query"].toString().contains("&NAME=Jan%20%26%20Co+Smit&"));

  // The number is in the album file, with a CRC record that matches; the list shows it.
  EXPECT_EQ(RootOf("Trip 2", "ORDER"), "A-1000");
  EXPECT_FALSE(mainform::CheckCRC(album::AlbumPath(dir, "Trip 2")));
  EXPECT_EQ(list.LV1->ListItems("key_Trip 2").SubItems(2), "A-1000");
  EXPECT_EQ(list.LV1->ListItems("key_Trip 2").ForeColor(), 0xC0C0C0);
  // Only the unused picture the program made is gone.
  QStringList kept = kAllFiles;
  kept.removeAll("_3.jpg");
  EXPECT_EQ(TripFiles(), kept);
  EXPECT_EQ(Boxes(), QStringList({GetFromINI("frmOrderInternet", "OK")}));
  // The folders and the four files went over one login.
  EXPECT_EQ(ftp.Logins(), 1);

  // A second order from the same address: its folder exists already.
  EXPECT_EQ(order::FTPAlbum(Listed("Trip 2"), "Jan", "Smit", "jan@x.nl"), UploadOutcome::Ordered);
  EXPECT_EQ(web.Requests().size(), 2u);
  EXPECT_EQ(ftp.Logins(), 2);
}

TEST_F(UploadTest, RetriesAFileFiveTimesAndStopsAtAFileThatFailsForGood) {
  struct Case {
    const char* fail;
    UploadOutcome outcome;
    const char* failedFile;
  } cases[] = {
      {"_1.jpg:5", UploadOutcome::Ordered, ""},
      {"_1.jpg:6", UploadOutcome::Failed, "_1.jpg"},
      {"*.aml:6", UploadOutcome::Failed, "Trip 2.aml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fail);
    testenv::LocalWebService web;
    testenv::LocalOrderFtp ftp({"--fail", c.fail});
    ASSERT_TRUE(web.running() && ftp.running());
    UseServices(web.port(), ftp.port());
    MakeTrip();
    p->ClearShown();
    EXPECT_EQ(order::FTPAlbum(Listed("Trip 2"), "Jan", "Smit", "jan@x.nl"), c.outcome);
    if (c.outcome == UploadOutcome::Ordered) {
      EXPECT_EQ(web.Requests().size(), 1u);
      EXPECT_EQ(RootOf("Trip 2", "ORDER"), "1000");
      EXPECT_EQ(ftp.Logins(), 1);  // the retries too went over the order's login
      continue;
    }
    // No notification, nothing stored, nothing deleted, and the file is named.
    EXPECT_EQ(web.Requests().size(), 0u);
    EXPECT_EQ(RootOf("Trip 2", "ORDER"), "");
    EXPECT_EQ(TripFiles(), kAllFiles);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].startsWith(QString("Error sending file '") + c.failedFile + "'."))
        << Boxes()[0].toStdString();
    EXPECT_EQ(order::RunningUpload(), nullptr);
  }
}

TEST_F(UploadTest, AKeptConnectionTheServerClosedOrLeftSilentIsLeftAtOnceAndCostsNoAttempt) {
  // The server confirms each file and then closes the connection at the next command
  // without a goodbye, or leaves every command on it unanswered: each picture finds the
  // kept connection closed (at once, with the reply time limit the program has) or
  // silent (after its limit) and goes over a new login. _1.jpg is refused five times
  // besides, so only a lost connection that is not counted as one of its six attempts
  // lets the order through.
  struct Case {
    const char* fault;
    long replyLimit;  // seconds
  } cases[] = {{"--close-after-226", vb::FtpOptions().responseTimeoutSeconds}, {"--silent-after-226", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    testenv::LocalWebService web;
    testenv::LocalOrderFtp ftp({c.fault, "--fail", "_1.jpg:5"});
    ASSERT_TRUE(web.running() && ftp.running());
    UseServices(web.port(), ftp.port());
    MakeTrip();
    p->ClearShown();
    vb::FtpOptions options;
    options.responseTimeoutSeconds = c.replyLimit;
    EXPECT_EQ(order::FTPAlbum(Listed("Trip 2"), "Jan", "Smit", "jan@x.nl", options), UploadOutcome::Ordered);
    ASSERT_EQ(web.Requests().size(), 1u);
    const QString stamp = web.Requests()[0]["fields"].toObject()["FILE"].toString();
    const QString m = "jan@x.nl/";
    EXPECT_EQ(ftp.Files(), QStringList({m, m + stamp + ".aml", m + stamp + "/", m + stamp + "/01.jpg",
                                        m + stamp + "/_1.jpg", m + stamp + "/_2.jpg"}))
        << ftp.Files().join(", ").toStdString();
    // The folders and the album file on the first login, each picture on one of its own.
    EXPECT_EQ(ftp.Logins(), 4);
    EXPECT_EQ(RootOf("Trip 2", "ORDER"), "1000");
    EXPECT_EQ(Boxes(), QStringList({GetFromINI("frmOrderInternet", "OK")}));
  }
}

TEST_F(UploadTest, ARefusalOrAReplyWithoutANumberStoresNothing) {
  const QString noReply = GetFromINI("frmOrderInternet", "CheckConn") + " " + Texts().AppMail + ".";
  struct Case {
    QStringList webArgs;  // empty: no web service at all
    UploadOutcome outcome;
    QString box;
    const char* logged = "";  // what the error log says of a reply the reader refused
  } cases[] = {
      {{"--submit-reply", "<ORDER TYPE=\"ERR\">No orders today</ORDER>"},
       UploadOutcome::Refused,
       "No orders today"},
      {{"--submit-reply", "<ORDER TYPE=\"err\">Closed</ORDER>"}, UploadOutcome::Refused, "Closed"},
      {{"--submit-reply", "<ORDER TYPE=\"ERR\"/>"},
       UploadOutcome::Refused,
       "The print service has not accepted the order and gave no reason. Please try again later, or write "
       "to " +
           Texts().AppMail + "."},
      {{"--submit-reply", "<ORDER TYPE=\"OK\">  </ORDER>"}, UploadOutcome::Failed, noReply},
      // A proxy's error page with HTTP 200, and replies not in the service's form.
      {{"--submit-type", "text/html", "--submit-reply", kBadGateway},
       UploadOutcome::Failed,
       NotXmlBox("6", "3", "</body>", "mismatched tag"),
       "6 3 mismatched tag"},
      {{"--submit-reply", "<HTML>Bad Gateway</HTML>"}, UploadOutcome::Failed, noReply},
      {{"--submit-reply", "502 Bad Gateway"},
       UploadOutcome::Failed,
       NotXmlBox("1", "1", "502 Bad Gateway", "syntax error"),
       "1 1 syntax error"},
      {{"--submit-reply", "<ORDER TYPE=\"OK\">A-1000"},
       UploadOutcome::Failed,
       NotXmlBox("1", "24", "<ORDER TYPE=\"OK\">A-1000", "no element found"),
       "1 24 no element found"},
      {{"--submit-reply", "<!DOCTYPE O [<!ENTITY n \"1000\">]><ORDER TYPE=\"OK\">&n;</ORDER>"},
       UploadOutcome::Failed,
       NotXmlBox("1", "13", "<!DOCTYPE O [<!ENTITY n \"1000\">]><ORDER TYPE=\"OK\">&n;</ORDER>",
                 "a document type"),
       "1 13 a document type"},
      {{"--submit-reply", "<ORDER TYPE=\"OK\">A 1000</ORDER>"}, UploadOutcome::Failed, noReply},
      {{"--submit-reply", "<ORDER TYPE=\"OK\">A" + QString(QChar(1)) + "1000</ORDER>"},
       UploadOutcome::Failed,
       NotXmlBox("1", "19", "<ORDER TYPE=\"OK\">A" + QString(QChar(1)) + "1000</ORDER>",
                 "not well-formed (invalid token)"),
       "1 19 not well-formed (invalid token)"},
      {{"--submit-reply", "<ORDER TYPE=\"OK\">" + QString(41, '7') + "</ORDER>"},
       UploadOutcome::Failed,
       noReply},
      {{"--submit-reply", "<ORDER TYPE=\"OK\"/>"}, UploadOutcome::Failed, noReply},
      {{"--status", "500"}, UploadOutcome::Failed, noReply},
      {{}, UploadOutcome::Failed, noReply},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.webArgs.join(' ').toStdString());
    std::unique_ptr<testenv::LocalWebService> web;
    if (!c.webArgs.isEmpty()) web = std::make_unique<testenv::LocalWebService>(c.webArgs);
    testenv::LocalOrderFtp ftp;
    UseServices(web ? web->port() : testenv::UnusedPort(), ftp.port());
    MakeTrip();
    p->ClearShown();
    ReleaseErrorLog();
    EXPECT_EQ(order::FTPAlbum(Listed("Trip 2"), "Jan", "Smit", "jan@x.nl"), c.outcome);
    QStringList logged;
    if (oErrorDOM().hasChildNodes())
      for (const vb::XmlNode& e : oErrorDOM().root().children("REFUSED")) {
        EXPECT_EQ(e.attr("SUB"), "frmProgressFTP:FTPAlbum");
        logged << e.attr("LINE") + ' ' + e.attr("COLUMN") + ' ' + e.attr("REASON");
      }
    EXPECT_EQ(logged.join('|').toStdString(), c.logged);
    EXPECT_EQ(RootOf("Trip 2", "ORDER"), "");
    EXPECT_EQ(TripFiles(), kAllFiles);
    EXPECT_EQ(Boxes(), QStringList({c.box}));
    ASSERT_FALSE(p->Shown("MsgBox").empty());
    EXPECT_EQ(p->Shown("MsgBox").back().style & vb::vbCritical, vb::vbCritical);
  }
}

TEST_F(UploadTest, CancelAndTheCloseBoxStopTheUploadWithoutNotification) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox);
    testenv::LocalWebService web;
    testenv::LocalOrderFtp ftp;
    UseServices(web.port(), ftp.port());
    MakeTrip();
    p->ClearShown();
    QTimer::singleShot(0, [closeBox] {
      order::frmProgressFTP* w = order::RunningUpload();
      ASSERT_NE(w, nullptr);
      if (closeBox)
        w->close();
      else
        Click(w->cmdCancel);
    });
    EXPECT_EQ(order::FTPAlbum(Listed("Trip 2"), "Jan", "Smit", "jan@x.nl"), UploadOutcome::Cancelled);
    EXPECT_EQ(web.Requests().size(), 0u);
    EXPECT_EQ(RootOf("Trip 2", "ORDER"), "");
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(order::RunningUpload(), nullptr);
  }
}

// What the progress window shows when it closes.
struct AtClose : QObject {
  AtClose() { qApp->installEventFilter(this); }
  QString file, total;
  int bar = -1;
  bool eventFilter(QObject* o, QEvent* e) override {
    const auto* w = dynamic_cast<const order::frmProgressFTP*>(o);
    if (e->type() == QEvent::Hide && w) {
      file = w->frmProgress->Caption();
      total = w->frmTotalProgress->Caption();
      bar = w->PB2->value();
    }
    return false;
  }
};

TEST_F(UploadTest, TheWindowShowsHowFarTheFileBeingSentIs) {
  const struct {
    const char* what;
    QStringList ftpArgs;
    qint64 bytes;  // of _1.jpg; 0: a small picture
    int between;   // steps shown strictly between 0 and 100 at least
  } cases[] = {
      {"a picture of 1.5 MB to a server that takes about 1 MB a second",
       {"--slow", "1000000"},
       1536 * 1024,
       5},
      // Sent before any step was shown: its caption reaches 100% all the same.
      {"the album's one small picture sent at once", {}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testenv::LocalWebService web({"--submit-reply", "<ORDER TYPE=\"OK\">A-5</ORDER>"});
    testenv::LocalOrderFtp ftp(c.ftpArgs);
    ASSERT_TRUE(web.running() && ftp.running());
    UseServices(web.port(), ftp.port());
    QDir(dir + "One").removeRecursively();
    MakeAlbum("One", "20A4", Pages(1, "_1.jpg"), {"_1.jpg"});
    if (c.bytes) testenv::WriteFile(dir + "One/_1.jpg", QByteArray(c.bytes, 'x'));
    // What the window shows of _1.jpg, looked at every 10 ms, and when it closes.
    QList<std::pair<QString, int>> seen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      const order::frmProgressFTP* w = order::RunningUpload();
      if (w && w->frmProgress->Caption().startsWith("'_1.jpg'"))
        seen.append({w->frmProgress->Caption(), w->PB2->value()});
    });
    look.start(10);
    AtClose atClose;
    EXPECT_EQ(order::FTPAlbum(Listed("One"), "Jan", "Smit", "jan@x.nl"), UploadOutcome::Ordered);
    look.stop();
    EXPECT_EQ(atClose.file, "'_1.jpg': 100%");
    EXPECT_EQ(atClose.bar, 100);
    EXPECT_EQ(atClose.total, "Sent: 100%");
    int between = 0;
    for (qsizetype i = 0; i < seen.size(); ++i) {
      const auto& [caption, value] = seen[i];
      EXPECT_EQ(caption, "'_1.jpg': " + QString::number(value) + "%");
      if (i) {
        EXPECT_GE(value, seen[i - 1].second) << "the bar never goes back within a file";
      }
      between += value > 1 && value < 100;
    }
    EXPECT_GE(between, c.between) << seen.size() << " looks";
  }
}

TEST_F(UploadTest, AFailedSaveShowsTheNumberInsteadOfSuccess) {
  testenv::LocalWebService web({"--submit-reply", "<ORDER TYPE=\"OK\">A-77</ORDER>"});
  testenv::LocalOrderFtp ftp;
  UseServices(web.port(), ftp.port());
  MakeTrip();
  order::OrderAlbum a = Listed("Trip 2");
  a.save = [] { return false; };
  EXPECT_EQ(order::FTPAlbum(a, "Jan", "Smit", "jan@x.nl"), UploadOutcome::NotSaved);
  ASSERT_EQ(Boxes().size(), 1);
  EXPECT_TRUE(Boxes()[0].endsWith("A-77"));
  EXPECT_EQ(TripFiles(), kAllFiles);
}

TEST_F(UploadTest, NothingHappensWithoutDetailsOrWithAnInvalidAddress) {
  MakeTrip();
  for (auto [first, last, mail] : {std::tuple{"", "Smit", "a@b.c"},
                                   {"Jan", "", "a@b.c"},
                                   {"Jan", "Smit", ""},
                                   {"Jan", "Smit", "../a@b.c"}})
    EXPECT_EQ(order::FTPAlbum(Listed("Trip 2"), first, last, mail), UploadOutcome::NotStarted);
  EXPECT_TRUE(p->shown().empty());
}

TEST_F(UploadTest, TheProgressCaptionsJoinTheirPercentagesAlikeInEveryLanguage) {
  // The total's text, ": " and the percentage with "%" straight after it; the file's name in
  // quotes the same way. French too: no blank before the colon or the percent sign.
  const struct {
    const char* lang;
    const char* total;  // when the window opens, and when it closes after the one picture
    const char* file;
  } cases[] = {
      {"en", "Sent: %1%", "'_1.jpg': %1%"},
      {"nl", "Verstuurd: %1%", "'_1.jpg': %1%"},
      {"fr", "Envoy\u00e9: %1%", "'_1.jpg': %1%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    testenv::WriteFile(vb::ProgramFile("Text.ini"),
                       testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text." + c.lang + ".ini"));
    vb::ClearIniCache();
    LoadTextTableStage1();
    LoadTextTableStage2();
    const QString total = QString::fromUtf8(c.total), file = QString::fromUtf8(c.file);
    auto* w = new order::frmProgressFTP;  // freed by its unload
    w->Load();
    EXPECT_EQ(w->frmTotalProgress->Caption(), total.arg(0));
    // The title ("Sending the order") whole in the room the title bar leaves it.
    QFont bold = w->font();
    bold.setBold(true);
    const int bar = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
    EXPECT_EQ(QFontMetrics(bold).elidedText(w->windowTitle(), Qt::ElideMiddle, w->width() - 5 * bar),
              w->windowTitle());
    w->UploadFile = "_1.jpg";
    w->StartFile();
    EXPECT_EQ(w->frmProgress->Caption(), file.arg(0));
    w->Unload();

    // An upload to the local order server: what the window shows when the picture is sent.
    testenv::LocalWebService web({"--submit-reply", "<ORDER TYPE=\"OK\">A-6</ORDER>"});
    testenv::LocalOrderFtp ftp;
    ASSERT_TRUE(web.running() && ftp.running());
    UseServices(web.port(), ftp.port());
    QDir(dir + "One").removeRecursively();
    MakeAlbum("One", "20A4", Pages(1, "_1.jpg"), {"_1.jpg"});
    AtClose atClose;
    EXPECT_EQ(order::FTPAlbum(Listed("One"), "Jan", "Smit", "jan@x.nl"), UploadOutcome::Ordered);
    EXPECT_EQ(atClose.file, file.arg(100));
    EXPECT_EQ(atClose.total, total.arg(100));
  }
}
