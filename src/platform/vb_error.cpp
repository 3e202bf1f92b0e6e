/*
 * Turns classic error numbers into their texts, builds and throws VbError values, and hands
 * reports to the one process-wide reporter that SetErrorReporter installs. Raise and RaiseAbout
 * throw. ToVbError turns whatever was caught into a VbError. ReportError passes it on, or drops it
 * when no reporter is set.
 */
#include "platform/vb_error.h"

#include <new>
#include <stdexcept>

namespace vb {

namespace {
// A function-local static is built on its first call, so it exists whenever a report comes, in
// whatever order static objects start.
ErrorReporter& reporter() {
  static ErrorReporter r;
  return r;
}
}  // namespace

QString ErrorText(int number) {
  static const struct {
    int number;
    const char* text;
  } kTexts[] = {
      {ErrInvalidCall, "Invalid procedure call or argument"},
      {ErrOverflow, "Overflow"},
      {ErrOutOfMemory, "Out of memory"},
      {ErrSubscript, "Subscript out of range"},
      {ErrDivByZero, "Division by zero"},
      {ErrTypeMismatch, "Type mismatch"},
      {ErrBadFileName, "Bad file name or number"},
      {ErrFileNotFound, "File not found"},
      {ErrFileExists, "File already exists"},
      {ErrPermission, "Permission denied"},
      {ErrPathFileAccess, "Path/File access error"},
      {ErrPathNotFound, "Path not found"},
      {ErrObjectNotSet, "Object variable or With block variable not set"},
      {ErrInvalidUseOfNull, "Invalid use of Null"},
      {ErrElementMissing, "Control array element doesn't exist"},
      {ErrAlreadyLoaded, "Object already loaded"},
      {ErrCannotUnloadDesign, "Can't unload controls created at design time"},
      {ErrInvalidProperty, "Invalid property value"},
      {ErrTextReadOnly, "'Text' property is read-only"},
      {ErrGeneric, "Automation error"},
      {ErrInvalidPicture, "Invalid picture"},
      {ErrIndexOutOfBounds, "Index out of bounds"},
      {ErrElementNotFound, "Element not found"},
      {ErrKeyNotUnique, "Key is not unique in collection"},
  };
  // A linear search of the table. A number it lacks, 0 included, gets the generic text below.
  for (const auto& e : kTexts)
    if (e.number == number) return QString::fromLatin1(e.text);
  return QStringLiteral("Application-defined or object-defined error");
}

const char* VbError::what() const noexcept {
  // what_ holds the bytes the returned pointer points into, so the pointer stays valid until the
  // next call or the error's end. For example, VbError(53) gives "53: File not found".
  what_ = QString::number(number).append(QStringLiteral(": ")).append(description).toStdString();
  return what_.c_str();
}

VbError VbError::About(int n, const QString& subject) {
  VbError e(n);
  // An empty subject keeps the number's own text; About(53, "dummy.bmp") gives "File not found:
  // dummy.bmp".
  if (!subject.isEmpty()) e.description += ": " + subject;
  return e;
}

void Raise(int number) {
  throw VbError(number);
}

void RaiseAbout(int number, const QString& subject) {
  throw VbError::About(number, subject);
}

void SetErrorReporter(ErrorReporter r) {
  reporter() = std::move(r);
}

void ReportError(const VbError& err, const QString& proc, int line) {
  if (reporter()) reporter()(err, proc, line);
}

// VbError and std::out_of_range both derive from std::exception, so they must be caught before it,
// or they would lose their own number.
VbError ToVbError(std::exception_ptr ep) {
  try {
    std::rethrow_exception(ep);
  } catch (const VbError& e) {
    return e;
  } catch (const std::bad_alloc&) {
    return VbError(ErrOutOfMemory);
  } catch (const std::out_of_range& e) {
    return VbError::About(ErrSubscript, QString::fromUtf8(e.what()));
  } catch (const std::exception& e) {
    return VbError::About(ErrGeneric, QString::fromUtf8(e.what()));
  } catch (...) {
    return VbError(ErrGeneric);
  }
}

}  // namespace vb
