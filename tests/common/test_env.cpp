/*
 * Helpers the tests call to place files in this process's temporary tree and to run this test
 * executable again as a separate process. Every path is built from Root(), which reads the string
 * RootRef holds; main assigns it once before any test runs. CopyData and CopyFixture wrap CopyTree
 * and turn its false result into a std::runtime_error. StartAnotherRun passes the root through the
 * kSharedRoot variable, and the child's main then reuses this tree instead of making its own.
 */
#include "common/test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtEndian>

#include <cstdio>
#include <stdexcept>

#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/vb_error.h"

namespace testenv {

// A function-local static, shared by every caller and empty until main assigns the root.
QString& RootRef() {
  static QString r;
  return r;
}

QString Root() {
  return RootRef();
}
QString ProgramFolder() {
  return vb::AppPath();
}
QString Home() {
  return Root() + "/home";
}

QString NewDir(const QString& name) {
  QString p = Root() + "/" + name;
  QDir().mkpath(p);
  return p;
}

// QTemporaryDir replaces the trailing XXXXXX with a unique suffix, so the name "out" gives
// Root()/out-a1B2c3. A folder that could not be made throws here, so path() is never handed out
// empty.
ScratchDir::ScratchDir(const QString& name) : dir_(Root() + "/" + name + "-XXXXXX") {
  if (!dir_.isValid()) throw std::runtime_error(("cannot make the folder " + name).toStdString());
}

bool CopyTree(const QString& from, const QString& to) {
  QFileInfo fi(from);
  if (fi.isFile()) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    // QFile::copy does not overwrite an existing file, so the target is removed first.
    QFile::remove(to);
    return QFile::copy(from, to);
  }
  QDir src(from);
  if (!src.exists()) return false;
  QDir().mkpath(to);
  bool ok = true;
  for (const QFileInfo& e : src.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
    ok = CopyTree(e.absoluteFilePath(), to + "/" + e.fileName()) && ok;
  return ok;
}

void CopyData(const QString& relative) {
  // An empty relative path copies the whole data folder onto the program folder itself, with no
  // trailing slash added.
  QString from = QString(ALBUM_DATA_DIR) + (relative.isEmpty() ? "" : "/" + relative);
  QString to = ProgramFolder() + (relative.isEmpty() ? "" : "/" + relative);
  if (!CopyTree(from, to)) throw std::runtime_error(("cannot copy data " + relative).toStdString());
}

void UseSuppliedTexts() {
  CopyData("Text.ini");
  vb::ClearIniCache();
}

QString Fixture(const QString& relative) {
  return QString(ALBUM_FIXTURES_DIR) + "/" + relative;
}

void CopyFixture(const QString& relative, const QString& destination) {
  if (!CopyTree(Fixture(relative), destination))
    throw std::runtime_error(("cannot copy fixture " + relative).toStdString());
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write");
  f.write(bytes);
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  // A missing or unreadable file gives an empty array, the same as an empty file.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

bool StrictXmlReads(const QString& path) {
  QProcess p;
  // A missing interpreter, a parse error and a run longer than 30 seconds all give false.
  p.start("/usr/bin/python3", {"-c", "import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])", path});
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void StartAnotherRun(QProcess& run, const QString& test, const QStringList& env) {
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  e.insert(kSharedRoot, Root());
  // Each entry is split at its first '=': "A=b=c" sets A to "b=c", and an entry without '=' sets
  // its name to an empty value.
  for (const QString& pair : env) e.insert(pair.section('=', 0, 0), pair.section('=', 1));
  run.setProcessEnvironment(e);
  // --gtest_also_run_disabled_tests lets the child run a DISABLED_ test, which an ordinary run
  // skips.
  run.start(QCoreApplication::applicationFilePath(),
            {"--gtest_also_run_disabled_tests", "--gtest_filter=" + test});
}

int RunAsAnotherRun(const QString& test, const QStringList& env) {
  QProcess run;
  run.setProcessChannelMode(QProcess::MergedChannels);
  StartAnotherRun(run, test, env);
  const int code =
      run.waitForFinished(60000) && run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
  // What it said is shown only when it failed.
  if (code != 0) std::fprintf(stderr, "%s\n", run.readAll().constData());
  return code;
}

// Only vb::VbError is caught; any other exception passes on to the caller.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const vb::VbError& e) {
    return e.number;
  }
  return 0;
}

// The most significant byte comes first: Be32(0x01020304) gives the bytes 01 02 03 04.
QByteArray Be32(quint32 v) {
  char b[4];
  qToBigEndian(v, b);
  return QByteArray(b, 4);
}

QByteArray Be64(quint64 v) {
  char b[8];
  qToBigEndian(v, b);
  return QByteArray(b, 8);
}

}  // namespace testenv
