#pragma once
// FTP over libcurl: making folders and uploading one file, with a connect timeout and
// a low-speed limit but no overall timeout (a large upload must not be cut off). The
// account goes to libcurl as user and password options, never into a URL, and is
// never part of an error text. TLS is used when the server offers it.

#include <QString>
#include <QStringList>

#include <functional>

namespace vb {

struct FtpAccount {
  QString host;
  int port = 21;
  QString user;
  QString password;
};

struct FtpOptions {
  int connectTimeoutMs = 8000;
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

// Makes the folders named by `paths` (from the server's root, e.g. "/a@b.c"), one
// after the other on one connection. A folder that already exists is no failure.
FtpResult FtpMakeFolders(const FtpAccount& account, const QStringList& paths,
                         const FtpProgress& progress = {}, const FtpOptions& options = {});

// Uploads the local file to `remotePath` (relative to the login folder, "/" between
// folders), replacing a file of that name.
FtpResult FtpUpload(const FtpAccount& account, const QString& localPath, const QString& remotePath,
                    const FtpProgress& progress = {}, const FtpOptions& options = {});

// "ftp://host:port/" followed by the path with every segment percent-encoded.
QString FtpUrl(const FtpAccount& account, const QString& remotePath);

}  // namespace vb
