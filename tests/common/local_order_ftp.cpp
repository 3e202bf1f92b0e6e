#include "common/local_order_ftp.h"

#include <QDir>
#include <QDirIterator>
#include <QUuid>

#include "common/test_env.h"

namespace testenv {

LocalOrderFtp::LocalOrderFtp(const QStringList& extraArgs) {
  root_ = NewDir("orderftp-" + QUuid::createUuid().toString(QUuid::WithoutBraces));
  const QStringList args{
      QString(ALBUM_TOOLS_DIR) + "/order_ftp.py", "--port", "0", "--root", root_, "--lifetime", "90"};
  proc_.setProcessChannelMode(QProcess::SeparateChannels);
  proc_.start("/usr/bin/python3", args + extraArgs);
  if (!proc_.waitForStarted(5000)) return;
  QByteArray out;
  while (!out.contains('\n') && proc_.waitForReadyRead(10000)) out += proc_.readAllStandardOutput();
  port_ = out.trimmed().toInt();
}

LocalOrderFtp::~LocalOrderFtp() {
  if (proc_.state() != QProcess::NotRunning) {
    proc_.kill();
    proc_.waitForFinished(5000);
  }
}

QStringList LocalOrderFtp::Files() const {
  QStringList files;
  QDirIterator it(root_, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  const QDir base(root_);
  while (it.hasNext()) {
    const QString p = it.next();
    files << base.relativeFilePath(p) + (it.fileInfo().isDir() ? "/" : "");
  }
  files.sort();
  return files;
}

}  // namespace testenv
