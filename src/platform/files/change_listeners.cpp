// The listeners of file changes: told of each file the program writes, moves or deletes.

#include "platform/fs_util.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <mutex>
#include <shared_mutex>

#include "platform/files/fs_internal.h"

namespace vb {

using namespace files;

namespace {

// The listeners of file changes, by registration, and their lock: calls hold it shared,
// a registration's begin and end alone, so that a registration ended is called no more
// once its end returns. Never destroyed: a write that ends while the program exits still
// finds them.
struct Listeners {
  std::shared_mutex lock;
  std::map<quint64, FileChangeListener> by;
  quint64 last = 0;
};
Listeners& TheListeners() {
  static auto* listeners = new Listeners;
  return *listeners;
}

}  // namespace

namespace files {

// A file written, moved or deleted: every listener is told its absolute, clean path.
void Changed(const QString& path) {
  const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  Listeners& l = TheListeners();
  const std::shared_lock<std::shared_mutex> hold(l.lock);
  for (const auto& [id, listener] : l.by) listener(absolute);
}

}  // namespace files

FileChangeListening ListenToFileChanges(FileChangeListener listener) {
  if (!listener) return {};
  Listeners& l = TheListeners();
  const std::unique_lock<std::shared_mutex> hold(l.lock);
  l.by.emplace(++l.last, std::move(listener));
  return FileChangeListening(l.last);
}

FileChangeListening::FileChangeListening(FileChangeListening&& other) noexcept : id_(other.id_) {
  other.id_ = 0;
}

FileChangeListening& FileChangeListening::operator=(FileChangeListening&& other) noexcept {
  if (this != &other) {
    End();
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

FileChangeListening::~FileChangeListening() {
  End();
}

void FileChangeListening::End() {
  if (id_ == 0) return;
  Listeners& l = TheListeners();
  const std::unique_lock<std::shared_mutex> hold(l.lock);
  l.by.erase(id_);
  id_ = 0;
}

}  // namespace vb
