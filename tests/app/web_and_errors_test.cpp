/*
 * Tests error reporting and web requests against a local web service started by each test, or
 * against a port where nothing listens. The helper writes a language file naming a partner whose
 * code needs URL encoding and points that partner's web service entry at the chosen endpoint. It
 * then reloads stage one and reinstalls the error reporter. Reports go online as one query per
 * distinct failure, each after a probe of the site root; when the service is unreachable they
 * become critical boxes, shown in the program's language. Further cases cover InetGetURL,
 * CheckInternet, WebServiceURL and the boxes OpenBrowser shows when opening fails.
 */
#include <QJsonObject>

#include <gtest/gtest.h>

#include "app/error_reporter.h"
#include "app/text_table.h"
#include "app/web_requests.h"
#include "common/local_webservice.h"
#include "common/test_env.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"

namespace {

// The supplied language file `lang` for a partner (with characters that need encoding)
// that names the web service.
void UseWebService(const QString& endpoint, const QString& lang = "en") {
  QByteArray text = testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text." + lang + ".ini");
  // In the English file this sets the language to nl, as the LANG field checked below shows. The
  // partner becomes "te st&1", whose space and ampersand must be percent-encoded.
  text.replace("sLanguage=en", "sLanguage=nl").replace("sPartner=studio", "sPartner=te st&1");
  testenv::WriteFile(vb::ProgramFile("Text.ini"),
                     text + "\n[te st&1]\nsAppName=Tester\nsWebService=" + endpoint.toUtf8() + "\n");
  vb::ClearIniCache();
  ResetTextTable();
  LoadTextTableStage1();
  // The log is released before the reporter is installed, so each case counts its reports from
  // zero, as the three log entries checked at the end of the online test show.
  ReleaseErrorLog();
  InstallErrorReporter();
}

// Only requests carrying an action are reports; the root probes have none and are left out.
std::vector<QJsonObject> Actions(const testenv::LocalWebService& ws) {
  std::vector<QJsonObject> out;
  for (const QJsonObject& r : ws.Requests())
    if (!r["action"].toString().isEmpty()) out.push_back(r);
  return out;
}

}  // namespace

TEST(ErrorReporter, OnlineSendsEachFailureOnceWithEncodedValues) {
  testenv::LocalWebService ws;
  ASSERT_TRUE(ws.running());
  UseWebService(ws.endpoint());
  vb::ScopedScriptedPrompts prompts;

  const QString proc = "frmBrenvix:Save&Go (a=1)";
  HandleError(vb::VbError(91), proc, 7);
  HandleError(vb::VbError::About(91, "other"), proc, 7);  // the same failure: nothing
  HandleError(vb::VbError(91), proc, 8);                  // another line
  HandleError(vb::VbError(0), proc.toLower(), 7);         // number 0, other letter case

  std::vector<QJsonObject> sent = Actions(ws);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0]["path"].toString(), "/php/brenvix.php");
  // In the query every ':', '&', space, parenthesis and '=' in a value is percent-encoded, while
  // the decoded fields show the original text.
  EXPECT_EQ(sent[0]["query"].toString(),
            "ACTION=CLIENTERROR&NUMBER=91&SUB=frmBrenvix%3ASave%26Go%20%28a%3D1%29&LINE=7&VERSION=2.9a"
            "&LANG=nl&PARTNER=te%20st%261");
  const QJsonObject f = sent[0]["fields"].toObject();
  EXPECT_EQ(f["SUB"].toString(), proc);
  EXPECT_EQ(f["PARTNER"].toString(), "te st&1");
  EXPECT_EQ(sent[1]["fields"].toObject()["LINE"].toString(), "8");
  EXPECT_EQ(sent[2]["fields"].toObject()["NUMBER"].toString(), "0");
  EXPECT_EQ(sent[2]["fields"].toObject()["SUB"].toString(), proc.toLower());
  // Every report was preceded by a probe of the site root.
  EXPECT_EQ(ws.Requests().size(), 6u);
  EXPECT_EQ(ws.Requests()[0]["path"].toString(), "/");
  EXPECT_TRUE(prompts->shown().empty());
  EXPECT_EQ(oErrorDOM().root().childCount(), 3);
}

TEST(ErrorReporter, OfflineShowsTheCriticalBoxOnce) {
  // Nothing listens on the unused port, so each report fails to send and a box is shown instead.
  UseWebService(QStringLiteral("http://127.0.0.1:%1/php/brenvix.php").arg(testenv::UnusedPort()));
  vb::ScopedScriptedPrompts prompts;

  vb::Trap t("frmBrenvix:SaveAlbum");
  t(3, [] { vb::Raise(53); });
  t(3, [] { vb::RaiseAbout(53, "a.xml"); });
  HandleError(vb::VbError(94), "modGlobal:RGB2VB", 2);

  auto boxes = prompts->Shown("MsgBox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text,
            "Error 53 in frmBrenvix:SaveAlbum on line 3\r\nFile not found\r\n\r\n"
            "Please report this error to support@albumstudio.example.");
  EXPECT_EQ(boxes[0].title, "Tester");
  EXPECT_EQ(boxes[0].style, vb::vbOKOnly | vb::vbCritical);
  EXPECT_EQ(
      boxes[1].text,
      "Error 94 in modGlobal:RGB2VB on line 2\r\nInvalid use of Null\r\n\r\nPlease report this error to "
      "support@albumstudio.example.");
}

// The report box in the program's language, the error's own text included; what the
// error is about and a description of the error's own stay as they are.
TEST(ErrorReporter, TheOfflineBoxIsInTheProgramsLanguage) {
  // The raised value follows the translated description after a colon, and French puts a no-break
  // space before it; the error's own description "Aborted" is not translated.
  const struct {
    const char* lang;
    QString missing, own;
  } cases[] = {
      {"nl",
       "Fout 53 in frmBrenvix:SaveAlbum op regel 3\r\nBestand niet gevonden: a.xml\r\n\r\nMeld deze fout aan "
       "support@albumstudio.example.",
       "Fout 1962 in clsColorPicker:Show op regel 1\r\nAborted\r\n\r\nMeld deze fout aan "
       "support@albumstudio.example."},
      {"fr",
       "Erreur 53 dans frmBrenvix:SaveAlbum à la ligne 3\r\nFichier introuvable\u00A0: a.xml\r\n\r\nVeuillez "
       "signaler cette erreur à support@albumstudio.example.",
       "Erreur 1962 dans clsColorPicker:Show à la ligne 1\r\nAborted\r\n\r\nVeuillez signaler cette erreur "
       "à support@albumstudio.example."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    UseWebService(QStringLiteral("http://127.0.0.1:%1/php/brenvix.php").arg(testenv::UnusedPort()), c.lang);
    vb::ScopedScriptedPrompts prompts;
    vb::Trap t("frmBrenvix:SaveAlbum");
    t(3, [] { vb::RaiseAbout(53, "a.xml"); });
    vb::VbError aborted(1962);
    aborted.description = "Aborted";
    HandleError(aborted, "clsColorPicker:Show", 1);
    const auto boxes = prompts->Shown("MsgBox");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, c.missing);
    EXPECT_EQ(boxes[1].text, c.own);
  }
}

TEST(WebRequests, ProbeAndRequests) {
  testenv::LocalWebService ws({"--update-reply", "<UPDATE TYPE=\"REQUIRED\">Neue Version \u00e9</UPDATE>"});
  ASSERT_TRUE(ws.running());
  UseWebService(ws.endpoint());
  // CheckInternet answers false while the service replies; the loop below shows true for every
  // unreachable or invalid endpoint.
  EXPECT_FALSE(CheckInternet());
  EXPECT_EQ(InetGetURL(WebServiceURL(WebServiceQuery("UPDATECHECK2", {{"VERSION", "2.9a"}}))),
            "<UPDATE TYPE=\"REQUIRED\">Neue Version \u00e9</UPDATE>");
  // An empty address gives an empty reply.
  EXPECT_EQ(InetGetURL(""), "");

  // Nothing listening, no address, or an address that is not a web address: offline.
  for (const QString& endpoint :
       {QStringLiteral("http://127.0.0.1:%1/x.php").arg(testenv::UnusedPort()), QString(),
        QStringLiteral("ftp://127.0.0.1/x"), QStringLiteral("not a url")}) {
    UseWebService(endpoint);
    EXPECT_TRUE(CheckInternet()) << endpoint.toStdString();
  }
  UseWebService("");
  // Without a web service address any query gives an empty URL.
  EXPECT_EQ(WebServiceURL("ACTION=X"), "");

  // An error status is no reply.
  testenv::LocalWebService failing({"--status", "500"});
  ASSERT_TRUE(failing.running());
  // A 500 status gives an empty reply, the same as no connection.
  EXPECT_EQ(InetGetURL(failing.endpoint() + "?ACTION=UPDATECHECK2"), "");
}

TEST(OpenBrowser, FailuresShowTheBrowserBoxes) {
  UseWebService("");
  vb::ScopedScriptedPrompts prompts;
  std::vector<QString> opened;
  int answer = 42;
  // The opener records each target and returns the next answer: 42 shows no box, 2 the general
  // browser box with its code, and 31 the file association box naming the target.
  SetBrowserOpener([&](const QString& target) {
    opened.push_back(target);
    return answer;
  });

  OpenBrowser("");
  // An empty target is never handed to the opener.
  EXPECT_TRUE(opened.empty());
  OpenBrowser("http://site.test/");
  answer = 2;
  OpenBrowser("Quickstart/missing.html");
  answer = 31;
  OpenBrowser("file.xyz");
  EXPECT_EQ(opened.size(), 3u);

  auto boxes = prompts->Shown("MsgBox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "Browser Unavailable");
  EXPECT_EQ(boxes[0].style, vb::vbOKOnly | vb::vbExclamation);
  EXPECT_EQ(boxes[0].text,
            "Problem running your web browser. You should check that your browser is correctly installed. "
            "(Error 2)");
  EXPECT_EQ(
      boxes[1].text,
      "Tester could not find a file association for file.xyz on your system. You should check that your "
      "browser is correctly installed and associated with this type of file.");

  // The desktop opener refuses a missing file before handing anything over.
  SetBrowserOpener({});
  // With the opener cleared, the desktop opener reports the missing file as error 3.
  prompts->ClearShown();
  OpenBrowser("Quickstart/none.html");
  ASSERT_EQ(prompts->Shown("MsgBox").size(), 1u);
  EXPECT_TRUE(prompts->Shown("MsgBox")[0].text.endsWith("(Error 3)"));
}
