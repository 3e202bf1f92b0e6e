#include "platform/vb_error.h"

#include <new>
#include <stdexcept>

namespace vb {

namespace {
ErrorReporter& reporter() {
  static ErrorReporter r;
  return r;
}
}  // namespace

void Raise(int number, const QString& description) { throw VbError(number, description); }

void SetErrorReporter(ErrorReporter r) { reporter() = std::move(r); }

void ReportError(const VbError& err, const QString& proc, int line) {
  if (reporter()) reporter()(err, proc, line);
}

VbError ToVbError(std::exception_ptr ep) {
  try {
    std::rethrow_exception(ep);
  } catch (const VbError& e) {
    return e;
  } catch (const std::bad_alloc&) {
    return VbError(ErrOutOfMemory, "Out of memory");
  } catch (const std::out_of_range& e) {
    return VbError(ErrSubscript, QString::fromUtf8(e.what()));
  } catch (const std::exception& e) {
    return VbError(ErrGeneric, QString::fromUtf8(e.what()));
  } catch (...) {
    return VbError(ErrGeneric, "Unknown error");
  }
}

}  // namespace vb
