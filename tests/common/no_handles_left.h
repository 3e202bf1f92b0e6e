#pragma once
// No file handle left: once a write of a whole file is over (the fault hook's "done"), the
// process's limit of open files is lowered to the lowest handle free, so the next open
// fails with EMFILE. The hook and the limit are put back by End or at the scope's end.

#include <QByteArray>

#include <sys/resource.h>

#include <fcntl.h>
#include <unistd.h>

#include "platform/fs_util.h"

namespace testenv {

class NoHandlesLeftAfterAWrite {
 public:
  NoHandlesLeftAfterAWrite() {
    ::getrlimit(RLIMIT_NOFILE, &was_);
    vb::SetFileFaultHook([this](const char* step) {
      if (QByteArray(step) == "done") {
        const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (lowest >= 0) {
          ::close(lowest);
          struct rlimit none = was_;
          none.rlim_cur = rlim_t(lowest);
          ::setrlimit(RLIMIT_NOFILE, &none);
        }
      }
      return 0;
    });
  }
  NoHandlesLeftAfterAWrite(const NoHandlesLeftAfterAWrite&) = delete;
  NoHandlesLeftAfterAWrite& operator=(const NoHandlesLeftAfterAWrite&) = delete;
  ~NoHandlesLeftAfterAWrite() { End(); }

  // The hook ends and the limit is what it was; false when the limit could not be put back.
  bool End() {
    if (ended_) return true;
    ended_ = true;
    vb::SetFileFaultHook({});
    return ::setrlimit(RLIMIT_NOFILE, &was_) == 0;
  }

 private:
  struct rlimit was_ {};
  bool ended_ = false;
};

}  // namespace testenv
