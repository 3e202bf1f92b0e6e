#pragma once
// Starts tools/order_ftp.py on a free port of 127.0.0.1 for one test, serving a fresh
// folder that the test reads back.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testenv {

class LocalOrderFtp {
 public:
  // Extra arguments, e.g. {"--fail", "_2.jpg:6"} or {"--slow", "2000"}.
  explicit LocalOrderFtp(const QStringList& extraArgs = {});
  ~LocalOrderFtp();
  LocalOrderFtp(const LocalOrderFtp&) = delete;
  LocalOrderFtp& operator=(const LocalOrderFtp&) = delete;

  bool running() const { return port_ > 0; }
  int port() const { return port_; }
  // The folder the order account logs into.
  const QString& root() const { return root_; }
  // Every file below root(), as paths relative to it, sorted.
  QStringList Files() const;
  // How many times a client logged in so far.
  int Logins() const;

 private:
  QProcess proc_;
  QString root_;
  QString log_;  // the server's login log, beside root()
  int port_ = 0;
};

}  // namespace testenv
