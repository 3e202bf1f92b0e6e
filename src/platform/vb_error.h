#pragma once
// Run-time errors with the classic numbers, and the "report and go on" trap that
// nearly every procedure uses.

#include <QString>

#include <exception>
#include <functional>
#include <string>

namespace vb {

// Classic run-time error numbers; ErrorText gives each one's own text.
enum ErrNo : int {
  ErrInvalidCall = 5,
  ErrOverflow = 6,
  ErrOutOfMemory = 7,
  ErrSubscript = 9,
  ErrDivByZero = 11,
  ErrTypeMismatch = 13,
  ErrBadFileName = 52,
  ErrFileNotFound = 53,
  ErrFileExists = 58,
  ErrPermission = 70,
  ErrPathFileAccess = 75,
  ErrPathNotFound = 76,
  ErrObjectNotSet = 91,
  ErrInvalidUseOfNull = 94,
  ErrElementMissing = 340,
  ErrAlreadyLoaded = 360,
  ErrCannotUnloadDesign = 362,
  ErrInvalidProperty = 380,
  ErrTextReadOnly = 383,
  ErrGeneric = 440,
  ErrInvalidPicture = 481,
  ErrIndexOutOfBounds = 35600,
  ErrElementNotFound = 35601,
  ErrKeyNotUnique = 35602,
};

// The text that belongs to a run-time error number ("Application-defined or
// object-defined error" for a number of our own).
QString ErrorText(int number);

// A run-time error. Its description is always the number's own text, optionally
// followed by what it is about ("File not found: dummy.bmp").
struct VbError : std::exception {
  int number = 0;
  QString description;
  VbError() = default;
  explicit VbError(int n) : number(n), description(ErrorText(n)) {}
  static VbError About(int n, const QString& subject);
  // "number: description", for whatever reports a std::exception.
  const char* what() const noexcept override;

 private:
  mutable std::string what_;
};

[[noreturn]] void Raise(int number);
[[noreturn]] void RaiseAbout(int number, const QString& subject);

// The one error reporter of the program registers itself here; the platform layer
// cannot call upwards otherwise. Without a reporter, failures are dropped.
using ErrorReporter = std::function<void(const VbError&, const QString& proc, int line)>;
void SetErrorReporter(ErrorReporter reporter);
void ReportError(const VbError& err, const QString& proc, int line);

// Converts whatever a step threw into a VbError.
VbError ToVbError(std::exception_ptr ep);

// A procedure's error trap: name the procedure once, then wrap each step that may
// fail. A failing step is reported with its line number and the procedure goes on.
//
//   Trap t("frmBrenvix:SaveAlbum");
//   t(1, [&] { ... });
//   t(2, [&] { ... });
class Trap {
 public:
  explicit Trap(QString proc) : proc_(std::move(proc)) {}
  // A procedure run for one object, reported as "proc(subject)": the name is only put
  // together when a step fails (MoveObject runs hundreds of times a page).
  Trap(QString proc, QString subject) : proc_(std::move(proc)), subject_(std::move(subject)) {}

  template <class F>
  bool operator()(int line, F&& step) {
    try {
      step();
      return true;
    } catch (...) {
      failed_ = true;
      ReportError(ToVbError(std::current_exception()), Proc(), line);
      return false;
    }
  }

  // Runs a step whose failures are ignored without a report.
  template <class F>
  static bool Quiet(F&& step) {
    try {
      step();
      return true;
    } catch (...) {
      return false;
    }
  }

  bool Failed() const { return failed_; }
  QString Proc() const { return subject_.isNull() ? proc_ : proc_ + '(' + subject_ + ')'; }

 private:
  QString proc_;
  QString subject_;
  bool failed_ = false;
};

}  // namespace vb
