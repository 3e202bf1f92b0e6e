/*
 * Runs order_ftp.py as a child process over a fresh folder, with a login log in a folder of its
 * own beside it. The constructor takes the port the script prints, the destructor kills a server
 * still running, and Files and Logins read the folder and the log back from disk.
 */
#include "common/local_order_ftp.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QUuid>

#include "common/local_webservice.h"
#include "common/test_env.h"

namespace testenv {

LocalOrderFtp::LocalOrderFtp(const QStringList& extraArgs) {
  const QString name = "orderftp-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
  root_ = NewDir(name);
  log_ = NewDir(name + "-log") + "/logins.txt";
  const QStringList args{QString(ALBUM_TOOLS_DIR) + "/order_ftp.py",
                         "--port",
                         "0",
                         "--root",
                         root_,
                         "--log",
                         log_,
                         "--lifetime",
                         "90"};
  port_ = StartLocalPeer(proc_, args + extraArgs);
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
    // Folders are listed too, marked by a trailing slash, so a folder the client made shows even
    // when it is empty.
    files << base.relativeFilePath(p) + (it.fileInfo().isDir() ? "/" : "");
  }
  files.sort();
  return files;
}

int LocalOrderFtp::Logins() const {
  QFile f(log_);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  // Each login is one line of the log, and a log not yet written counts as none.
  return int(f.readAll().count('\n'));
}

}  // namespace testenv
