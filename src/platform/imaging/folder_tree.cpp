#include "platform/imaging/folder_tree.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QStandardPaths>

namespace imaging {

FolderTree::FolderTree(QWidget* parent) : QTreeView(parent), model_(new QFileSystemModel(this)) {
  model_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath(QDir::rootPath());
  setModel(model_);
  for (int c = 1; c < model_->columnCount(); ++c) hideColumn(c);
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(this, &QTreeView::clicked, this, &FolderTree::UserPicked);
  connect(this, &QTreeView::activated, this, &FolderTree::UserPicked);
  // The model reads folders in the background: a folder set before its parents were
  // read is shown again once they are.
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
    if (pending_ && (current_ == loaded || current_.startsWith(loaded.endsWith('/') ? loaded : loaded + '/')))
      ShowCurrent();
  });
}

QString FolderTree::Normalised(const QString& path) {
  if (path.isEmpty()) return {};
  QString p = QDir::cleanPath(QDir::fromNativeSeparators(path));
  while (p.size() > 1 && p.endsWith('/')) p.chop(1);
  return p;
}

void FolderTree::SetSelectedFolder(const QString& path) {
  current_ = Normalised(path);
  pending_ = true;
  ShowCurrent();
}

void FolderTree::ShowCurrent() {
  const QModelIndex index = model_->index(current_);
  if (!index.isValid()) return;
  QSignalBlocker block(this);
  setCurrentIndex(index);
  scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void FolderTree::UserPicked(const QModelIndex& index) {
  if (!index.isValid()) return;
  pending_ = false;
  current_ = Normalised(model_->filePath(index));
  emit FolderClick();
}

QString FolderTree::DocumentsFolder() {
  return Normalised(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

}  // namespace imaging
