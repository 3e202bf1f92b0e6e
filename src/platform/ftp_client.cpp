#include "platform/ftp_client.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace vb {

namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// No CR, LF or NUL may reach an FTP command line.
bool SafeForCommand(const QString& s) {
  for (QChar c : s)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  return true;
}

size_t ReadFromFile(char* buffer, size_t size, size_t n, void* user) {
  QFile& f = *static_cast<QFile*>(user);
  const qint64 got = f.read(buffer, qint64(size * n));
  return got < 0 ? CURL_READFUNC_ABORT : size_t(got);
}

size_t Discard(char*, size_t size, size_t n, void*) {
  return size * n;
}

struct Transfer {
  CURL* easy = nullptr;
  curl_slist* quote = nullptr;
  ~Transfer() {
    if (quote) curl_slist_free_all(quote);
    if (easy) curl_easy_cleanup(easy);
  }
};

void CommonOptions(CURL* easy, const FtpAccount& a, const FtpOptions& o, const QByteArray& url,
                   const QByteArray& user, const QByteArray& password) {
  curl_easy_setopt(easy, CURLOPT_URL, url.constData());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
  curl_easy_setopt(easy, CURLOPT_USERNAME, user.constData());
  curl_easy_setopt(easy, CURLOPT_PASSWORD, password.constData());
  curl_easy_setopt(easy, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(o.connectTimeoutMs));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, o.lowSpeedBytesPerSecond);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, o.lowSpeedSeconds);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
  (void)a;
}

// Runs the transfer, calling `progress` between polls; the percentage is the upload's.
FtpResult Run(CURL* easy, const FtpProgress& progress) {
  FtpResult r;
  CURLM* multi = curl_multi_init();
  if (!multi) {
    r.error = QStringLiteral("cannot start a transfer");
    return r;
  }
  curl_multi_add_handle(multi, easy);
  CURLcode result = CURLE_OK;
  bool done = false;
  int running = 1;
  while (!done) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    int queued = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &queued))
      if (m->msg == CURLMSG_DONE) {
        result = m->data.result;
        done = true;
      }
    if (done || running == 0) break;
    curl_multi_poll(multi, nullptr, 0, 30, nullptr);
    if (progress) {
      curl_off_t sent = 0, total = 0;
      curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
      curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_UPLOAD_T, &total);
      const int percent = total > 0 ? int(sent * 100 / total) : 0;
      if (!progress(percent)) {
        r.cancelled = true;
        result = CURLE_ABORTED_BY_CALLBACK;
        break;
      }
    }
  }
  curl_multi_remove_handle(multi, easy);
  curl_multi_cleanup(multi);
  r.ok = result == CURLE_OK && !r.cancelled;
  if (!r.ok) r.error = QString::fromUtf8(curl_easy_strerror(result));
  return r;
}

}  // namespace

QString FtpUrl(const FtpAccount& account, const QString& remotePath) {
  QString path;
  const QStringList segments = remotePath.split(QLatin1Char('/'));
  for (int i = 0; i < segments.size(); ++i) {
    if (i) path += QLatin1Char('/');
    path += QString::fromLatin1(QUrl::toPercentEncoding(segments[i]));
  }
  if (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
  return QStringLiteral("ftp://%1:%2/%3").arg(account.host).arg(account.port).arg(path);
}

FtpResult FtpMakeFolders(const FtpAccount& account, const QStringList& paths, const FtpProgress& progress,
                         const FtpOptions& options) {
  FtpResult r;
  GlobalInit();
  Transfer t;
  t.easy = curl_easy_init();
  if (!t.easy) {
    r.error = QStringLiteral("cannot start a transfer");
    return r;
  }
  for (const QString& p : paths) {
    if (p.isEmpty() || !SafeForCommand(p)) {
      r.error = QStringLiteral("folder name refused");
      return r;
    }
    // "*": a folder that exists already (a second order) does not fail the command list.
    t.quote = curl_slist_append(t.quote, ("*MKD " + p).toUtf8().constData());
  }
  const QByteArray url = FtpUrl(account, {}).toUtf8();
  const QByteArray user = account.user.toUtf8(), password = account.password.toUtf8();
  CommonOptions(t.easy, account, options, url, user, password);
  curl_easy_setopt(t.easy, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(t.easy, CURLOPT_QUOTE, t.quote);
  return Run(t.easy, progress);
}

FtpResult FtpUpload(const FtpAccount& account, const QString& localPath, const QString& remotePath,
                    const FtpProgress& progress, const FtpOptions& options) {
  FtpResult r;
  if (remotePath.isEmpty() || !SafeForCommand(remotePath)) {
    r.error = QStringLiteral("remote name refused");
    return r;
  }
  QFile file(localPath);
  if (!file.open(QIODevice::ReadOnly)) {
    r.error = QStringLiteral("cannot read the file");
    return r;
  }
  GlobalInit();
  Transfer t;
  t.easy = curl_easy_init();
  if (!t.easy) {
    r.error = QStringLiteral("cannot start a transfer");
    return r;
  }
  const QByteArray url = FtpUrl(account, remotePath).toUtf8();
  const QByteArray user = account.user.toUtf8(), password = account.password.toUtf8();
  CommonOptions(t.easy, account, options, url, user, password);
  curl_easy_setopt(t.easy, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(t.easy, CURLOPT_READFUNCTION, &ReadFromFile);
  curl_easy_setopt(t.easy, CURLOPT_READDATA, &file);
  curl_easy_setopt(t.easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
  return Run(t.easy, progress);
}

}  // namespace vb
