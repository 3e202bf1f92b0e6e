#include "platform/http_client.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QUrl>

#include <curl/curl.h>

#include "platform/curl_run.h"

namespace vb {

namespace {

struct Reply {
  QByteArray body;
  bool tooLarge = false;
};

// Takes the body; past kMaxHttpReplyBytes it stops the transfer (a short count aborts it).
size_t Collect(char* data, size_t size, size_t n, void* user) {
  Reply& reply = *static_cast<Reply*>(user);
  const size_t bytes = size * n;
  if (bytes > size_t(kMaxHttpReplyBytes - reply.body.size())) {
    reply.tooLarge = true;
    return 0;
  }
  reply.body.append(data, qsizetype(bytes));
  return bytes;
}

}  // namespace

HttpResult HttpGet(const QString& url, const HttpOptions& options) {
  HttpResult r;
  if (url.isEmpty()) {
    r.error = "no address";
    return r;
  }
  CurlGlobalInit();
  CURL* easy = curl_easy_init();
  if (!easy) {
    r.error = "cannot start a transfer";
    return r;
  }
  const QByteArray u = url.toUtf8();
  curl_easy_setopt(easy, CURLOPT_URL, u.constData());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeoutMs));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(options.totalTimeoutMs));
  // A reply announced larger than the limit is refused before its body.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxHttpReplyBytes));
  Reply reply;
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
  // Keep the windows painted; user input waits until the transfer is over.
  CURLcode result = RunCurl(easy, [] {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
  });

  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  if (reply.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    // Too long to be a reply of the service: as if none had come.
    status = 0;
    reply.body.clear();
    result = CURLE_FILESIZE_EXCEEDED;
  }
  r.status = int(status);
  r.body = std::move(reply.body);
  if (result != CURLE_OK)
    r.error = QString::fromUtf8(curl_easy_strerror(result));
  else if (status >= 400)
    r.error = QStringLiteral("HTTP status %1").arg(status);
  r.ok = result == CURLE_OK && status > 0 && status < 400;
  curl_easy_cleanup(easy);
  return r;
}

QString PercentEncode(const QString& value) {
  return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString BuildQuery(const std::vector<std::pair<QString, QString>>& fields) {
  QString q;
  for (const auto& [name, value] : fields) {
    if (!q.isEmpty()) q += '&';
    q += name + '=' + PercentEncode(value);
  }
  return q;
}

}  // namespace vb
