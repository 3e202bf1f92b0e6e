#pragma once
// Starts tools/webservice.py on a free port of 127.0.0.1 for one test and reads
// back the requests it recorded.

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

namespace testenv {

class LocalWebService {
 public:
  // Extra arguments, e.g. {"--update-reply", "<UPDATE TYPE=\"REQUIRED\">Update!</UPDATE>"}.
  explicit LocalWebService(const QStringList& extraArgs = {});
  ~LocalWebService();
  LocalWebService(const LocalWebService&) = delete;
  LocalWebService& operator=(const LocalWebService&) = delete;

  bool running() const { return port_ > 0; }
  int port() const { return port_; }
  // "http://127.0.0.1:<port>" and the web-service endpoint below it.
  QString base() const;
  QString endpoint() const { return base() + "/php/brenvix.php"; }
  // Every request so far: {"path", "query" (raw), "fields" (decoded), "action"}.
  std::vector<QJsonObject> Requests() const;
  void Stop();

 private:
  QProcess proc_;
  QString log_;
  int port_ = 0;
};

// Starts a tool of tools/ with /usr/bin/python3 and returns the port it prints when
// ready, or 0.
int StartLocalPeer(QProcess& proc, const QStringList& args);

// A port of 127.0.0.1 on which nothing listens.
int UnusedPort();

}  // namespace testenv
