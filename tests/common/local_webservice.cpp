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
  proc_.setProcessChannelMode(QProcess::SeparateChannels);
  proc_.start("/usr/bin/python3", args + extraArgs);
  if (!proc_.waitForStarted(5000)) return;
  QByteArray out;
  while (!out.contains('\n') && proc_.waitForReadyRead(10000)) out += proc_.readAllStandardOutput();
  port_ = out.trimmed().toInt();
}

LocalWebService::~LocalWebService() {
  Stop();
}

QString LocalWebService::base() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

std::vector<QJsonObject> LocalWebService::Requests() const {
  std::vector<QJsonObject> out;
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
  s.close();
  return port;
}

}  // namespace testenv
