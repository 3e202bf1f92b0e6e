#pragma once
// FTP over libcurl: making folders and uploading files on one connection, with a
// connect timeout, a time limit for each reply of the server and a low-speed limit but
// no overall timeout (a large upload must not be cut off). The account goes to libcurl
// as user and password options, never into a URL, and is never part of an error text.
// TLS is used when the server offers it.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vb {

struct FtpAccount {
  QString host;
  int port = 21;
  QString user;
  QString password;
};

struct FtpOptions {
  int connectTimeoutMs = 8000;
  // A command whose reply takes longer ends the transfer and the connection: a kept
  // connection whose server stopped answering is given up, and the transfer connects
  // anew.
  long responseTimeoutSeconds = 30;
  long lowSpeedBytesPerSecond = 1;  // slower than this ...
  long lowSpeedSeconds = 60;        // ... for this long aborts the transfer
};

struct FtpResult {
  bool ok = false;
  bool cancelled = false;  // the progress callback asked to stop
  QString error;           // what failed; holds neither the password nor the user
};

// Called about every 30 ms while a transfer runs, with the percentage sent so far;
// returning false stops the transfer.
using FtpProgress = std::function<bool(int percent)>;

// A series of transfers to one server on one control connection: the first transfer
// logs in, the next ones reuse that login while the server keeps the connection. A
// kept connection found closed (end of stream), reset or silent before a transfer sent
// anything costs that transfer nothing: it runs again at once on a new connection. Only as much data waits
// unsent in the socket as a few network packets, so that the low-speed limit judges
// what the server has taken, not what was handed to the system.
class FtpSession {
 public:
  explicit FtpSession(const FtpAccount& account, const FtpOptions& options = {});
  ~FtpSession();
  FtpSession(const FtpSession&) = delete;
  FtpSession& operator=(const FtpSession&) = delete;

  // Makes the folders named by `paths` (from the server's root, e.g. "/a@b.c"), one
  // after the other. A folder that already exists is no failure.
  FtpResult MakeFolders(const QStringList& paths, const FtpProgress& progress = {});

  // Uploads the local file to `remotePath` (relative to the login folder, "/" between
  // folders), replacing a file of that name.
  FtpResult Upload(const QString& localPath, const QString& remotePath, const FtpProgress& progress = {});

 private:
  struct Handles;
  std::unique_ptr<Handles> h_;
  FtpAccount account_;
  FtpOptions options_;
};

// "ftp://host:port/" followed by the path with every segment percent-encoded.
QString FtpUrl(const FtpAccount& account, const QString& remotePath);

}  // namespace vb
