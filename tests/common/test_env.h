#pragma once
// The test environment: every test process gets its own temporary HOME, XDG
// folders and program folder, so tests never touch the user's files.

#include <QString>
#include <QTemporaryDir>

#include <functional>

class QMessageBox;
class QProcess;

namespace testenv {

// Root of this process's temporary tree.
QString Root();
// The temporary program folder (empty at start).
QString ProgramFolder();
// The temporary home folder; its "Documents" folder exists.
QString Home();
// The folder `name` under Root(), made if missing: the same folder on every call and on
// every run of a test (--gtest_repeat), with what an earlier run left in it.
QString NewDir(const QString& name);
// A folder of one test's own under Root(), named `name` and a suffix no folder there had:
// made afresh on every run of the test, and removed with what it holds when it goes
// (links in it are removed, not followed).
class ScratchDir {
 public:
  explicit ScratchDir(const QString& name);
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};
// Copies a file or folder from data/ (relative path, "" for all of it) into the program folder.
void CopyData(const QString& relative = {});
// The supplied English language file as the program folder's Text.ini, read afresh.
void UseSuppliedTexts();
// Copies a file or folder from tests/fixtures/ to a destination path.
void CopyFixture(const QString& relative, const QString& destination);
// Path of a fixture in tests/fixtures/.
QString Fixture(const QString& relative);
// Copies a folder tree.
bool CopyTree(const QString& from, const QString& to);
// Writes a UTF-8 text file (folders made as needed).
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);
// A number as the big-endian bytes that files of our own formats store it in.
QByteArray Be32(quint32 v);
QByteArray Be64(quint64 v);
// True when a strict XML 1.0 parser (python's xml.etree, on expat) reads the file.
bool StrictXmlReads(const QString& path);
// Another run of the program: the test `test` (a DISABLED_ one) of this executable, run in
// a process of its own that shares this process's home, settings, data and program folder
// (nothing of them reset at its start), with `env` added to its environment. Its exit code
// (0: every check of it passed), -1 when it did not end by itself within a minute.
inline constexpr char kSharedRoot[] = "ALBUM_TEST_SHARED_ROOT";
int RunAsAnotherRun(const QString& test, const QStringList& env = {});
// The same run started in `run` (its channels as the caller set them), not waited for.
void StartAnotherRun(QProcess& run, const QString& test, const QStringList& env = {});
// The run-time error number a call raises (VbError), 0 when it raises none.
int ErrorOf(const std::function<void()>& f);
// For the tests that link the widgets (common/windows.cpp):
// Shows a message box of the given style through the Qt prompts, hands it to `look`
// while it is open, then closes it.
void LookAtMessageBox(int style, const std::function<void(QMessageBox&)>& look);
// Runs `show`, which is to show a message box through the Qt prompts, hands the box to
// `look` while it is open (`look` may press its buttons), then closes it if it is still
// open. False when no box was shown.
bool LookAtMessageBox(const std::function<void()>& show, const std::function<void(QMessageBox&)>& look);

}  // namespace testenv
