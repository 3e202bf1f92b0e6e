#pragma once
// An album folder as two kinds of file system show it, through the fault hook, on the
// thread that sets it up (the window's): one that ignores letter case, where a new file's
// name is taken when an entry has it in another case (the rename that never replaces
// answers EEXIST while a write's temporary file for that name is there), and, with
// `listFails`, one whose folders can be searched but not listed (every listing answers
// EACCES). It counts the listings asked for meanwhile. The hook goes at the scope's end.

#include <QDir>
#include <QRegularExpression>
#include <QString>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/fs_util.h"

namespace testenv {

class CopyNameFaults {
 public:
  CopyNameFaults(const QString& folder, bool listFails) : folder_(folder), listFails_(listFails) {
    vb::SetFileFaultHook([this](const char* step) {
      if (std::this_thread::get_id() != thread_) return 0;
      if (std::strcmp(step, "list") == 0) {
        ++listings_;
        return listFails_ ? EACCES : 0;
      }
      return std::strcmp(step, "noreplace") == 0 && TakenInAnotherCase() ? EEXIST : 0;
    });
  }
  ~CopyNameFaults() { vb::SetFileFaultHook({}); }
  CopyNameFaults(const CopyNameFaults&) = delete;
  CopyNameFaults& operator=(const CopyNameFaults&) = delete;

  int Listings() const { return listings_; }

 private:
  // A file being written whose name another entry has, in any letter case.
  bool TakenInAnotherCase() const {
    static const QRegularExpression temp("^\\.(.+)\\.album-studio-write-[0-9a-f]{16}\\.tmp$");
    const QStringList names = QDir(folder_).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : names) {
      const QRegularExpressionMatch m = temp.match(n);
      if (!m.hasMatch()) continue;
      for (const QString& other : names)
        if (other != n && other.compare(m.captured(1), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
  }

  const QString folder_;
  const bool listFails_;
  const std::thread::id thread_ = std::this_thread::get_id();
  int listings_ = 0;
};

}  // namespace testenv
