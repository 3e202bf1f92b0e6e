#include "platform/ftp_client.h"

#include <QFile>
#include <QUrl>

#include <functional>
#include <set>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/curl_run.h"

namespace vb {

namespace {

// What libcurl reads from the file and offers the socket at a time. Its default of
// 64 KiB makes a step of the transfer loop (poll, send, progress) per 64 KiB; a
// megabyte a step takes a third of the system calls and sends faster, while the
// socket's low-water mark below still decides when more is offered.
constexpr long kUploadBuffer = 1L << 20;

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

// Lets only a little data wait unsent in the socket: the transfer's progress then
// follows what the server takes, and a slow server is not mistaken for a stalled one
// while the data waits in the system's buffers. The data already on its way is not
// limited, so a fast line keeps its speed.
int LimitUnsent(void*, curl_socket_t fd, curlsocktype) {
  const int unsent = 16 * 1024;
  (void)::setsockopt(fd, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &unsent, sizeof unsent);
  return CURL_SOCKOPT_OK;
}

// The sockets libcurl opens and closes for a session, kept in its set (`user`).
curl_socket_t OpenSocket(void* user, curlsocktype, curl_sockaddr* a) {
  const curl_socket_t fd = ::socket(a->family, a->socktype, a->protocol);
  if (fd != CURL_SOCKET_BAD) static_cast<std::set<curl_socket_t>*>(user)->insert(fd);
  return fd;
}

int CloseSocket(void* user, curl_socket_t fd) {
  static_cast<std::set<curl_socket_t>*>(user)->erase(fd);
  return ::close(fd);
}

// How a transfer ended, and whether its connection was gone (closed or reset by the
// server, or no longer answering) before any of its data was sent.
struct RunOutcome {
  FtpResult r;
  bool lostUnsent = false;
};

// Runs the transfer, calling `progress` with the upload's percentage between steps.
RunOutcome Run(CURL* easy, CURLM* multi, const FtpProgress& progress) {
  FtpResult r;
  const CURLcode result = RunCurl(
      easy,
      [&] {
        if (!progress) return true;
        curl_off_t sent = 0, total = 0;
        curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_UPLOAD_T, &total);
        r.cancelled = !progress(total > 0 ? int(sent * 100 / total) : 0);
        return !r.cancelled;
      },
      multi);
  r.ok = result == CURLE_OK;
  if (!r.ok) r.error = QString::fromUtf8(curl_easy_strerror(result));
  const bool lost = result == CURLE_RECV_ERROR || result == CURLE_SEND_ERROR || result == CURLE_GOT_NOTHING ||
                    result == CURLE_OPERATION_TIMEDOUT;
  curl_off_t sent = 0;
  curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
  return {r, lost && !r.cancelled && sent == 0};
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

// The easy handle is reused for every transfer and the multi handle keeps its
// connection between them.
struct FtpSession::Handles {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  curl_slist* quote = nullptr;
  QByteArray url, user, password;   // libcurl keeps pointers to them
  std::set<curl_socket_t> sockets;  // open, kept connections included
  ~Handles() {
    // The kept connection ends without waiting for the server's goodbye, which a
    // server that stopped answering would make the reply time limit long.
    for (curl_socket_t fd : sockets) ::shutdown(fd, SHUT_RDWR);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    if (quote) curl_slist_free_all(quote);
  }
  // The handle set for a transfer to `remotePath` with the account and the common
  // options; null when libcurl has none.
  CURL* Prepare(const FtpAccount& a, const FtpOptions& o, const QString& remotePath) {
    if (!easy || !multi) return nullptr;
    curl_easy_reset(easy);
    if (quote) curl_slist_free_all(quote);
    quote = nullptr;
    url = FtpUrl(a, remotePath).toUtf8();
    user = a.user.toUtf8();
    password = a.password.toUtf8();
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    curl_easy_setopt(easy, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(easy, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(o.connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, o.responseTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, o.lowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, o.lowSpeedSeconds);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, &LimitUnsent);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &OpenSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &sockets);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &CloseSocket);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, &sockets);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
    curl_easy_setopt(easy, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBuffer);
    return easy;
  }
  // Runs the prepared transfer. A server may close the kept connection after its last
  // reply, and a transfer begun on it then fails before sending anything: that is no
  // failure of the transfer, which runs again at once on a new connection (`rewind`
  // first puts what it sends back to its start).
  FtpResult Transfer(const FtpProgress& progress, const std::function<bool()>& rewind = {}) {
    const bool kept = !sockets.empty();
    const RunOutcome first = Run(easy, multi, progress);
    if (!kept || !first.lostUnsent || (rewind && !rewind())) return first.r;
    // Whatever is left of the lost connection is given up, so it is not taken again.
    for (curl_socket_t fd : sockets) ::shutdown(fd, SHUT_RDWR);
    return Run(easy, multi, progress).r;
  }
};

FtpSession::FtpSession(const FtpAccount& account, const FtpOptions& options)
    : h_(std::make_unique<Handles>()), account_(account), options_(options) {
  CurlGlobalInit();
  h_->easy = curl_easy_init();
  h_->multi = curl_multi_init();
}

FtpSession::~FtpSession() = default;

FtpResult FtpSession::MakeFolders(const QStringList& paths, const FtpProgress& progress) {
  FtpResult r;
  for (const QString& p : paths)
    if (p.isEmpty() || !SafeForCommand(p)) {
      r.error = QStringLiteral("folder name refused");
      return r;
    }
  CURL* easy = h_->Prepare(account_, options_, {});
  if (!easy) {
    r.error = QStringLiteral("cannot start a transfer");
    return r;
  }
  // "*": a folder that exists already (a second order) does not fail the command list.
  for (const QString& p : paths) h_->quote = curl_slist_append(h_->quote, ("*MKD " + p).toUtf8().constData());
  curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(easy, CURLOPT_QUOTE, h_->quote);
  return h_->Transfer(progress);
}

FtpResult FtpSession::Upload(const QString& localPath, const QString& remotePath,
                             const FtpProgress& progress) {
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
  CURL* easy = h_->Prepare(account_, options_, remotePath);
  if (!easy) {
    r.error = QStringLiteral("cannot start a transfer");
    return r;
  }
  curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(easy, CURLOPT_READFUNCTION, &ReadFromFile);
  curl_easy_setopt(easy, CURLOPT_READDATA, &file);
  curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
  return h_->Transfer(progress, [&file] { return file.seek(0); });
}

}  // namespace vb
