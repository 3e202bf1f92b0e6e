/*
 * Runs webservice.py as a child process and reads back its log of requests, one JSON object a
 * line, in a file named afresh for each run. StartLocalPeer, used by both local peers, takes the
 * first line the tool prints as its port, and 0 means it never got ready.
 */
#include "common/local_webservice.h"

#include <QJsonDocument>
#include <QTcpServer>
#include <QUuid>

#include "common/test_env.h"

namespace testenv {

LocalWebService::LocalWebService(const QStringList& extraArgs) {
  log_ = NewDir("webservice") + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".jsonl";
  QStringList args{
      QString(ALBUM_TOOLS_DIR) + "/webservice.py", "--port", "0", "--log", log_, "--lifetime", "90"};
  port_ = StartLocalPeer(proc_, args + extraArgs);
}

int StartLocalPeer(QProcess& proc, const QStringList& args) {
  proc.setProcessChannelMode(QProcess::SeparateChannels);
  proc.start("/usr/bin/python3", args);
  if (!proc.waitForStarted(5000)) return 0;
  QByteArray out;
  while (!out.contains('\n') && proc.waitForReadyRead(10000)) out += proc.readAllStandardOutput();
  // Reads until a whole line arrives or ten seconds pass with nothing new, and a line that is no
  // number gives 0.
  return out.trimmed().toInt();
}

LocalWebService::~LocalWebService() {
  Stop();
}

QString LocalWebService::base() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

std::vector<QJsonObject> LocalWebService::Requests() const {
  std::vector<QJsonObject> out;
  // Blank lines, such as the one after the last newline, are skipped.
  for (const QByteArray& line : ReadFile(log_).split('\n'))
    if (!line.trimmed().isEmpty()) out.push_back(QJsonDocument::fromJson(line).object());
  return out;
}

void LocalWebService::Stop() {
  if (proc_.state() != QProcess::NotRunning) {
    proc_.kill();
    proc_.waitForFinished(5000);
  }
}

int UnusedPort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  int port = s.serverPort();
  // The port is freed before it is returned, so a connection to it is refused unless something
  // takes it meanwhile.
  s.close();
  return port;
}

}  // namespace testenv
