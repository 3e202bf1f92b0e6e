#pragma once
// Requests to the maker's web service, the offline test and opening web pages or
// files with the desktop's default program. The web service's address is the
// partner's "sWebService" value in the language file (the full endpoint address,
// e.g. "http://www.example.com/php/brenvix.php"); its site root is the offline probe.

#include <QByteArray>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

// The reply body of an HTTP GET as text, or "" when the request failed (no reply,
// a timeout or an error status). Never reports.
QString InetGetURL(const QString& url);
// The same reply body as received, byte for byte, for a caller that judges it whole.
QByteArray InetGetBytes(const QString& url);

// True when the maker's site cannot be reached (offline). A failed probe, a missing
// or unusable web-service address and any error while probing count as offline.
bool CheckInternet();

// Opens a URL or a file (relative paths from the program folder) with the desktop's
// default program; "" does nothing. Failures show the "Browser Unavailable" boxes.
void OpenBrowser(const QString& target);

// The web service's query: "ACTION=<action>" then "&key=value" per field, every
// value percent-encoded.
QString WebServiceQuery(const QString& action, const std::vector<std::pair<QString, QString>>& fields);
// The full request address for a query; "" when no web service is configured.
QString WebServiceURL(const QString& query);
// The offline probe's address (the web server's root page); "" when none is configured.
QString WebServiceProbeURL();

// The program's title, used in the association box and as the HTTP agent name.
QString ProgramTitle();

// How OpenBrowser hands a target to the desktop. Returns a shell-style result:
// above 32 started, 31 no program associated, 30 or below an error number
// (2 file not found, 3 path not found). Tests install their own.
using BrowserOpener = std::function<int(const QString& target)>;
void SetBrowserOpener(BrowserOpener opener);  // an empty function restores the default
