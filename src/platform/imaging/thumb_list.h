#pragma once
// The thumbnail list: shows the picture files of one folder as thumbnails in a grid
// of a given number of columns and rows, keeps the folder's thumbnail cache file,
// and tells its owner about progress, the thumbnail under the pointer, each
// thumbnail's information (when the owner may give it a marking colour) and mouse
// presses. Thumbnails are made on worker threads; every event is raised on the
// user-interface thread in ascending index order. Indexes count from 1.
// Each thumbnail is kept only in its JPEG form (the cache file's); those on screen are
// decoded when painted, and a bounded number of decoded ones is kept for scrolling.
// A thumbnail also keeps the size its picture's header gives (as the image-header reader
// finds it, as shown), read once when the thumbnail is made (or first taken from an
// older cache file without it), so that a folder shown again reads no picture's header.

#include <QAbstractScrollArea>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/imaging/thumb_cache.h"

class QThreadPool;

namespace imaging {

// Thumbnails are made and cached to fit a square of this many pixels.
constexpr int kThumbBox = 160;
// The progress event comes at most this often while thumbnails are made (as often as
// the eye can follow), and once at the end.
constexpr int kProgressPaceMs = 50;

// The picture kinds the program reads, as a list shows them unless told otherwise.
inline constexpr char kPictureTypes[] = "JPG JPEG PNG BMP GIF";
// An open-file dialog's filter for those kinds, in the classic form:
// "<description> (*.jpg *.jpeg ...)|*.jpg;*.jpeg;...".
QString PictureFileFilter(const QString& description);

class ThumbList : public QAbstractScrollArea {
  Q_OBJECT
  Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
  Q_PROPERTY(int Rows READ Rows WRITE SetRows)

 public:
  explicit ThumbList(QWidget* parent = nullptr);
  ~ThumbList() override;

  // The folder shown.
  QString Folder() const { return folder_; }
  void SetFolder(const QString& folder) {
    folder_ = folder;
    more_.clear();
  }
  // The files of the folder shown and of more folders in one list; a name found in an
  // earlier folder hides that name in a later one. The cache file serves them all.
  void SetFolders(const QString& folder, const QStringList& more) {
    folder_ = folder;
    more_ = more;
  }
  // Full path of the cache file; "" until one is given.
  QString CacheFile() const { return cacheFile_; }
  void SetCacheFile(const QString& path) { cacheFile_ = path; }
  // Picture kinds shown: a file belongs to the list when the last three characters of
  // its name, in upper case, occur in this text.
  QString FileTypes() const { return fileTypes_; }
  // Names shown under the thumbnails in place of their file names (by file name); a file
  // without one shows its file name.
  void SetCaptions(QHash<QString, QString> captions) {
    captions_ = std::move(captions);
    viewport()->update();
  }
  QString CaptionOf(const QString& fileName) const { return captions_.value(fileName, fileName); }
  void SetFileTypes(const QString& types) { fileTypes_ = types; }
  bool IsListed(const QString& fileName) const;

  // The two loading operations, called in this order once folder and cache file are
  // set. ReadFolder lists the folder's pictures in the sort order and takes every
  // thumbnail still valid in the cache file; MakeThumbs makes the others, raising
  // ThumbInfo per thumbnail and Progress at its pace (and at the end), and stops early
  // when Cancel is set.
  void ReadFolder();
  void MakeThumbs();
  // Raises ThumbInfo for every thumbnail again (so that marking colours are given
  // afresh) and repaints.
  void Redraw();
  // The same for the thumbnails `which` picks by folder and file name alone, repainting
  // those whose marking colour changed; nothing while thumbnails are being made (each is
  // described as it is made).
  void RedrawWhere(const std::function<bool(const QString& folder, const QString& name)>& which);
  // Lays the grid out again and applies ViewRow.
  void Refresh();
  // Writes the cache file of the folder shown; returns success.
  bool WriteCache();

  int Count() const { return int(items_.size()); }
  QString FileAt(int index) const;
  bool IsSelected(int index) const;
  // Selects only this thumbnail (0: none) and brings it into view.
  void Select(int index);
  // Adds or removes a thumbnail from the selection.
  void SetSelected(int index, bool selected);
  // Name (without folder) of the selected file, "" when none.
  QString SelectedFile() const;

  // Grid: 0 lets the list choose.
  int Columns() const { return columns_; }
  void SetColumns(int n);
  int Rows() const { return rows_; }
  void SetRows(int n);
  // The row (from 1) that the next Refresh shows at the top.
  int ViewRow() const { return viewRow_; }
  void SetViewRow(int row) { viewRow_ = row; }
  // Scroll offset in pixels.
  int ScrollPixels() const;
  void SetScrollPixels(int pixels);
  // Position of the view: the index of the last thumbnail of the top visible row,
  // so that ViewPosition / Columns is the top row counted from 1.
  int ViewPosition() const;

  // The size the header of the picture at an index gives (as the image-header reader
  // finds it, as shown), kept with its thumbnail, when `now` is the stamp of its file as
  // the list took it when it read the folder; invalid when the list holds none for it,
  // or the file has changed since.
  QSize KeptHeaderSize(int index, const ThumbCacheEntry& now) const;

  // The clock (milliseconds, any start) the pace of the progress event is told by: a
  // steady one unless another is given.
  void SetProgressClock(std::function<int64_t()> clock) { progressClock_ = std::move(clock); }

  // Marking colour (colour number, red in the low byte) of the thumbnail being
  // described by the ThumbInfo event in progress; 0 is black.
  int MarkColor() const;
  void SetMarkColor(int colour);
  int MarkColorAt(int index) const;

  // 1 by name, 2 by modification date; used by the next ReadFolder.
  int SortMode() const { return sortMode_; }
  void SetSortMode(int mode) { sortMode_ = mode; }
  // Set to stop the thumbnail making in progress; the next ReadFolder clears it.
  bool Cancel() const { return cancel_; }
  void SetCancel(bool cancel) { cancel_ = cancel; }

  // Current index and the file name at it.
  int CurrentIndex() const { return currentIndex_; }
  void SetCurrentIndex(int index) { currentIndex_ = index; }
  QString CurrentFile() const { return FileAt(currentIndex_); }

  // Index of the thumbnail at a viewport position, 0 for none.
  int IndexAt(const QPoint& viewportPos) const;
  // Viewport rectangle of a thumbnail's cell.
  QRect CellRect(int index) const;
  bool HasThumbnail(int index) const;
  // Thumbnails that were decoded (not taken from the cache) by the last MakeThumbs.
  const QStringList& LastDecoded() const { return lastDecoded_; }
  // Decoded thumbnails held for painting, and how many may be held at most.
  int DecodedCount() const { return int(shown_.size()); }
  int DecodedLimit() const { return int(shown_.maxCost()); }

 signals:
  // Thumbnail making: value is the number of thumbnails done; raised when the last
  // one is done, and before that once kProgressPaceMs have passed since the making
  // began or since the event before.
  void Progress(const QString& folder, const QString& file, int value);
  // Pointer moved: the file under it ("" and index 0 over no thumbnail).
  void ThumbHover(const QString& folder, const QString& file, int index);
  // One thumbnail's information; the handler may set MarkColor for it.
  void ThumbInfo(const QString& folder, const QString& file, int index, int count);
  // Mouse press: button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt;
  // position in pixels of the list. The selection has already followed the press.
  void MouseDown(int button, int shift, int x, int y);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  bool viewportEvent(QEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  struct Item {
    QString folder;
    QString name;
    ThumbCacheEntry stamp;  // the file's, its jpeg unused
    QByteArray jpeg;        // the thumbnail, in its cache form
    QSize thumbSize;        // the thumbnail's size; invalid while it has none
    QSize header;           // the picture's header size, as kept; invalid while unknown
    bool selected = false;
    int mark = 0;
  };
  QSize CellSize() const;
  int ColumnCount() const;
  void UpdateScrollRange();
  void RaiseInfo(int index);
  // The thumbnail at an index decoded at a size, from the held ones when it is there.
  const QPixmap* Shown(int index, QSize size);

  QString folder_, cacheFile_, fileTypes_;
  QStringList more_;
  QHash<QString, QString> captions_;
  std::vector<Item> items_;
  std::vector<Item> spare_;  // valid cached thumbnails left out by a cancelled loading
  bool cacheDirty_ = false;
  QStringList lastDecoded_;
  int columns_ = 0, rows_ = 0, viewRow_ = 1, sortMode_ = 1, currentIndex_ = 0;
  int focus_ = 0;       // the thumbnail pressed last (the selected file when selected)
  int describing_ = 0;  // index of the ThumbInfo event in progress
  // The pointer over the viewport; x < 0 when it is elsewhere.
  QPoint hoverPos_{-1, -1};
  bool cancel_ = false;
  bool loading_ = false;
  std::function<int64_t()> progressClock_;
  std::unique_ptr<QThreadPool> pool_;
  // Decoded thumbnails by index, each scaled for its cell; the least recently shown go first.
  QCache<int, QPixmap> shown_;
};

}  // namespace imaging
