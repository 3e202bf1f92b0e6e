#include "platform/ftp_client.h"

#include <QFile>
#include <QUrl>

#include "platform/curl_run.h"

namespace vb {

namespace {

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
  QByteArray url, user, password;  // libcurl keeps pointers to them
  ~Transfer() {
    if (quote) curl_slist_free_all(quote);
    if (easy) curl_easy_cleanup(easy);
  }
};

// Runs the transfer, calling `progress` with the upload's percentage between steps.
FtpResult Run(CURL* easy, const FtpProgress& progress) {
  FtpResult r;
  const CURLcode result = RunCurl(easy, [&] {
    if (!progress) return true;
    curl_off_t sent = 0, total = 0;
    curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_UPLOAD_T, &total);
    r.cancelled = !progress(total > 0 ? int(sent * 100 / total) : 0);
    return !r.cancelled;
  });
  r.ok = result == CURLE_OK;
  if (!r.ok) r.error = QString::fromUtf8(curl_easy_strerror(result));
  return r;
}

// A new handle with the account and the common options; null when libcurl has none.
CURL* Prepare(Transfer& t, const FtpAccount& a, const FtpOptions& o, const QString& remotePath) {
  CurlGlobalInit();
  t.easy = curl_easy_init();
  if (!t.easy) return nullptr;
  t.url = FtpUrl(a, remotePath).toUtf8();
  t.user = a.user.toUtf8();
  t.password = a.password.toUtf8();
  CURL* easy = t.easy;
  curl_easy_setopt(easy, CURLOPT_URL, t.url.constData());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
  curl_easy_setopt(easy, CURLOPT_USERNAME, t.user.constData());
  curl_easy_setopt(easy, CURLOPT_PASSWORD, t.password.constData());
  curl_easy_setopt(easy, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(o.connectTimeoutMs));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, o.lowSpeedBytesPerSecond);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, o.lowSpeedSeconds);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
  return easy;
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
  Transfer t;
  for (const QString& p : paths) {
    if (p.isEmpty() || !SafeForCommand(p)) {
      r.error = QStringLiteral("folder name refused");
      return r;
    }
    // "*": a folder that exists already (a second order) does not fail the command list.
    t.quote = curl_slist_append(t.quote, ("*MKD " + p).toUtf8().constData());
  }
  CURL* easy = Prepare(t, account, options, {});
  if (!easy) {
    r.error = QStringLiteral("cannot start a transfer");
    return r;
  }
  curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(easy, CURLOPT_QUOTE, t.quote);
  return Run(easy, progress);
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
  Transfer t;
  if (!Prepare(t, account, options, remotePath)) {
    r.error = QStringLiteral("cannot start a transfer");
    return r;
  }
  curl_easy_setopt(t.easy, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(t.easy, CURLOPT_READFUNCTION, &ReadFromFile);
  curl_easy_setopt(t.easy, CURLOPT_READDATA, &file);
  curl_easy_setopt(t.easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
  return Run(t.easy, progress);
}

}  // namespace vb
