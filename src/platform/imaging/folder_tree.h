#pragma once
// The folder tree: the folders of the file system (no files), with the current
// folder that the program reads and sets. A click of the user on a folder raises
// FolderClick; setting the folder from the program raises nothing.

#include <QString>
#include <QTreeView>

#include <memory>

class QAbstractFileIconProvider;
class QFileSystemModel;

namespace imaging {

class FolderTree : public QTreeView {
  Q_OBJECT

 public:
  explicit FolderTree(QWidget* parent = nullptr);
  ~FolderTree() override;

  // Full path of the current folder without a trailing "/" (the root stays "/").
  QString SelectedFolder() const { return current_; }
  // Makes a folder current and shows it; no FolderClick. A folder that does not
  // exist is still taken as the current folder text.
  void SetSelectedFolder(const QString& path);
  // The user's documents folder and the path form used throughout (folder_paths.h).
  static QString DocumentsFolder();
  static QString Normalised(const QString& path);

 signals:
  void FolderClick();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void UserPicked(const QModelIndex& index);
  void ShowCurrent();  // selects and scrolls to current_ as far as the model has read
  void ShowLater();    // the same once the events in hand are done

  QFileSystemModel* model_;
  std::unique_ptr<QAbstractFileIconProvider> icons_;  // the model's, freed after it
  QString current_;
  bool follow_ = false;  // set from code: kept in view until the user clicks or scrolls
};

}  // namespace imaging
