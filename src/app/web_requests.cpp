/*
 * Wraps HTTP GETs, the web-service query and address, the offline probe and the opening of targets
 * with the desktop. Requests go through vb::HttpGet. The web service's base address comes from
 * PartnerSetting(kKeyWebService): WebServiceURL appends a query to it and WebServiceProbeURL keeps
 * only its scheme, host and port. OpenBrowser hands its target to an installed BrowserOpener, or
 * to DesktopOpen when none is set, and turns the shell-style number returned into a message box.
 */
#include "app/web_requests.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "app/text_keys.h"
#include "app/text_table.h"
#include "platform/http_client.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"

namespace {

bool HasScheme(const QString& target) {
  QUrl u(target, QUrl::StrictMode);
  // A one-letter scheme would be a drive letter, not a scheme.
  return u.isValid() && u.scheme().size() > 1;
}

// Returns the same shell-style numbers as a BrowserOpener: 3 when the target's folder is missing,
// 2 when the file is missing, 42 when the desktop took the URL and 31 when it did not.
int DesktopOpen(const QString& target) {
  QUrl url;
  if (HasScheme(target)) {
    url = QUrl(target);
  } else {
    // An absolute target passes through unchanged; a relative one is resolved against the program
    // folder.
    QFileInfo fi(QDir(vb::AppPath()).absoluteFilePath(target));
    if (!fi.absoluteDir().exists()) return 3;
    if (!fi.exists()) return 2;
    url = QUrl::fromLocalFile(fi.absoluteFilePath());
  }
  // A file: URL given with a scheme is checked here too, so a missing file gives 2 instead of an
  // opener failure.
  if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return 2;
  return QDesktopServices::openUrl(url) ? 42 : 31;
}

// Empty until SetBrowserOpener installs one; OpenBrowser tests it before each call.
BrowserOpener& opener() {
  static BrowserOpener o;
  return o;
}

}  // namespace

void SetBrowserOpener(BrowserOpener o) {
  opener() = std::move(o);
}

QString ProgramTitle() {
  const QString& name = Texts().AppName;
  return name.isEmpty() ? QStringLiteral("Album Studio") : name;
}

QByteArray InetGetBytes(const QString& url) {
  try {
    vb::HttpResult r = vb::HttpGet(url);
    // A reply that is not ok gives an empty array, the same as a thrown error.
    return r.ok ? r.body : QByteArray();
  } catch (...) {
    return {};  // this routine never reports
  }
}

QString InetGetURL(const QString& url) {
  return QString::fromUtf8(InetGetBytes(url));
}

QString WebServiceQuery(const QString& action, const std::vector<std::pair<QString, QString>>& fields) {
  // ACTION always comes first, ahead of the caller's fields in their given order.
  std::vector<std::pair<QString, QString>> all{{"ACTION", action}};
  all.insert(all.end(), fields.begin(), fields.end());
  return vb::BuildQuery(all);
}

QString WebServiceURL(const QString& query) {
  const QString base = PartnerSetting(kKeyWebService);
  if (base.isEmpty()) return {};
  // An address that already has a query is joined with '&': ".../a.php?x=1" and "k=v" give
  // ".../a.php?x=1&k=v".
  return base + (base.contains('?') ? "&" : "?") + query;
}

QString WebServiceProbeURL() {
  QUrl u(PartnerSetting(kKeyWebService));
  // Only an http or https address with a host gives a probe; anything else leaves CheckInternet
  // reporting offline without a request.
  if (!u.isValid() || (u.scheme() != "http" && u.scheme() != "https") || u.host().isEmpty()) return {};
  u.setPath("/");
  u.setQuery(QString());
  u.setFragment(QString());
  u.setUserInfo(QString());
  return u.toString();
}

bool CheckInternet() {
  // Offline unless the probe got an answer: an error while probing must not make
  // the caller try a request that cannot arrive.
  bool offline = true;
  vb::Trap t("modGlobal:CheckInternet");
  t(2, [&] {
    const QString probe = WebServiceProbeURL();
    if (probe.isEmpty()) return;
    vb::HttpResult r = vb::HttpGet(probe, {3000, 8000});
    // Any HTTP status, even an error status, counts as an answer; only status 0 means offline.
    offline = r.status == 0;
  });
  return offline;
}

void OpenBrowser(const QString& target) {
  if (target.isEmpty()) return;
  vb::Trap t("modGlobal:OpenBrowser");
  // 33 counts as started, so no box is shown when step 2 never sets a result.
  int result = 33;
  t(2, [&] { result = opener() ? opener()(target) : DesktopOpen(target); });
  t(3, [&] {
    const QString g = QStringLiteral("modGlobal");
    const QString title = GetFromINI(g, QStringLiteral("BrowserTitle"));
    // For example 2 (file not found) shows BrowserProblem with "2", 31 shows the association box,
    // and 32 and above show nothing.
    if (result <= 30) {
      vb::MsgBox(GetFromINI(g, QStringLiteral("BrowserProblem"), {QString::number(result)}),
                 vb::vbOKOnly | vb::vbExclamation, title);
    } else if (result == 31) {
      vb::MsgBox(GetFromINI(g, QStringLiteral("BrowserNoAssoc"), {ProgramTitle(), target}),
                 vb::vbOKOnly | vb::vbExclamation, title);
    }
  });
}
