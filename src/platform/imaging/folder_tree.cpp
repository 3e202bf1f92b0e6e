#include "platform/imaging/folder_tree.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>

#include "platform/imaging/folder_paths.h"

namespace imaging {

namespace {

// Icons and kinds from what a folder listing already knows. Qt's own provider guesses a
// file's type from its first bytes, and reading some files (under /proc) never returns.
class NamesOnlyIcons : public QFileIconProvider {
 public:
  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override {
    return icon(info.isRoot() ? Drive : info.isDir() ? Folder : File);
  }
  QString type(const QFileInfo& info) const override {
    return info.isDir() ? QStringLiteral("Folder") : QStringLiteral("File");
  }
};

}  // namespace

FolderTree::FolderTree(QWidget* parent)
    : QTreeView(parent), model_(new QFileSystemModel(this)), icons_(std::make_unique<NamesOnlyIcons>()) {
  model_->setIconProvider(icons_.get());
  model_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath(QDir::rootPath());
  setModel(model_);
  for (int c = 1; c < model_->columnCount(); ++c) hideColumn(c);
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(this, &QTreeView::clicked, this, &FolderTree::UserPicked);
  connect(this, &QTreeView::activated, this, &FolderTree::UserPicked);
  // The model reads folders in the background, and the tree gets its size after the
  // folder was set: a folder set from the program is shown again as its parents are
  // read and the tree is resized, until the user clicks or scrolls.
  auto within = [this](const QString& folder) {
    return current_ == folder || current_.startsWith(folder.endsWith('/') ? folder : folder + '/');
  };
  connect(model_, &QFileSystemModel::rowsInserted, this, [this, within](const QModelIndex& parent) {
    if (follow_ && within(model_->filePath(parent))) ShowLater();
  });
  // Sorting a folder's children moves rows without inserting any.
  connect(model_, &QFileSystemModel::layoutChanged, this, [this] {
    if (follow_) ShowLater();
  });
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this, within](const QString& loaded) {
    if (follow_ && within(loaded)) ShowLater();
  });
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { follow_ = false; });
}

FolderTree::~FolderTree() {
  // The model reads folders on a thread of its own that asks the icons: it goes first.
  setModel(nullptr);
  delete model_;
}

void FolderTree::resizeEvent(QResizeEvent* e) {
  QTreeView::resizeEvent(e);
  if (follow_) ShowLater();
}

void FolderTree::mousePressEvent(QMouseEvent* e) {
  follow_ = false;  // the user takes over (also when only opening a folder's branch)
  QTreeView::mousePressEvent(e);
}

void FolderTree::keyPressEvent(QKeyEvent* e) {
  follow_ = false;
  QTreeView::keyPressEvent(e);
}

void FolderTree::ShowLater() {
  // After the events in hand, which may lay the rows out again.
  QTimer::singleShot(0, this, [this] {
    if (follow_) ShowCurrent();
  });
}

QString FolderTree::Normalised(const QString& path) {
  return NormalisedFolder(path);
}

void FolderTree::SetSelectedFolder(const QString& path) {
  current_ = Normalised(path);
  follow_ = true;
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
  follow_ = false;
  current_ = Normalised(model_->filePath(index));
  emit FolderClick();
}

QString FolderTree::DocumentsFolder() {
  return imaging::DocumentsFolder();
}

}  // namespace imaging
