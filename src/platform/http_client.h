#pragma once
// HTTP GET over libcurl with a connect timeout and an overall timeout. While a
// transfer runs, pending events other than user input are processed (repaints,
// progress), so no other command can start meanwhile.

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace vb {

struct HttpOptions {
  int connectTimeoutMs = 4000;
  int totalTimeoutMs = 20000;
};

struct HttpResult {
  bool ok = false;  // a complete reply with a status below 400 arrived
  int status = 0;   // HTTP status, 0 when no reply arrived
  QByteArray body;  // the reply body (also on an error status)
  QString error;    // what failed, for logs; never contains the URL's secrets
};

// Largest reply body accepted. Every reply of the web service is a few lines; a
// longer one is aborted as soon as it passes this and counts as no reply.
constexpr qsizetype kMaxHttpReplyBytes = 1 << 20;

HttpResult HttpGet(const QString& url, const HttpOptions& options = {});

// Percent-encodes a query value: everything but A-Z a-z 0-9 - . _ ~ is escaped (UTF-8).
QString PercentEncode(const QString& value);
// "K1=v1&K2=v2" from names and values, the values percent-encoded.
QString BuildQuery(const std::vector<std::pair<QString, QString>>& fields);

}  // namespace vb
