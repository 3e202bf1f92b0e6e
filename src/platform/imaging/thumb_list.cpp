/*
 * Shows the picture files of one folder and any extra folders as a scrolling grid of thumbnails,
 * each with a caption and a mark colour, and handles selection, hover, wheel and keys. ReadFolder
 * lists and sorts the files and takes each file's still-valid thumbnail from the folder's cache
 * file, working on every core. MakeThumbs then checks each cached thumbnail or makes a new one on
 * the pool, and takes the results back in list order. WriteCache stores the thumbnails back.
 * Indexes passed in and out are 1-based, with 0 meaning none. ReadFolder and MakeThumbs both do
 * nothing while loading_ is set.
 */
#include "platform/imaging/thumb_list.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringList>
#include <QThreadPool>
#include <QWheelEvent>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>

#include "platform/imaging/cls_resolution.h"
#include "platform/imaging/exif_orientation.h"
#include "platform/imaging/jpeg_codec.h"
#include "platform/imaging/thumb_cache.h"

namespace imaging {

namespace {

// Cell width when columns_ is 0, and the width that ColumnCount divides the viewport by.
constexpr int kDefaultCell = 128;
// Least cell edge when the viewport's width or height is split among a set number of columns or
// rows.
constexpr int kMinCell = 24;
// JPEG quality of the thumbnails made here and stored in the cache file.
constexpr int kCacheQuality = 85;
// Decoded thumbnails held at least; more when a screen shows more (twice a screenful).
constexpr int kMinShown = 256;

// Work shared between the list and its worker threads for one MakeThumbs run.
struct Batch {
  // One per item, at the item's index. A worker writes it under `m`, and the list thread reads it
  // only once `done` is set.
  struct Job {
    QString path;
    QByteArray cached;  // JPEG thumbnail from the cache file, or empty
    QByteArray jpeg;
    QSize size;         // of the thumbnail
    QSize header;       // the picture's header size
    bool made = false;  // decoded from the picture, not taken from the cache
    // Set last, under `m`. The list thread waits on `cv` for each job's flag in turn, so every job
    // must set it, even an aborted one.
    bool done = false;
  };
  std::vector<Job> jobs;
  std::mutex m;
  std::condition_variable cv;
  // Set on cancel. A job that starts after this leaves its thumbnail empty but still reports done.
  std::atomic<bool> abort{false};
};

// The lowest byte is red, the next green and the next blue: 0x00FF00 gives green 255, and 0 gives
// black.
QColor FromColourNumber(int c) {
  return QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255);
}

// The picture's header size is kept in its thumbnail's JPEG data, in an application
// segment of its own (two big-endian 32-bit numbers, width and height): so the cache file
// gives it with the thumbnail, under the thumbnail's check, and a thumbnail of an older
// cache file without it still serves.
constexpr int kHeaderSegment = 0xEF;  // APP15
// Passed with the APP15 marker both to find the kept header and to write it.
QByteArray HeaderSegmentId() {
  return QByteArray("ASHEADER", 8);
}

// The header size kept in a thumbnail; invalid when it keeps none (or none that fits).
QSize KeptHeader(const QByteArray& jpeg) {
  // Anything other than exactly 8 bytes, including no segment at all, keeps no header.
  const QByteArray body = JpegAppSegment(jpeg, kHeaderSegment, HeaderSegmentId());
  if (body.size() != 8) return {};
  const quint32 w = qFromBigEndian<quint32>(body.constData());
  const quint32 h = qFromBigEndian<quint32>(body.constData() + 4);
  constexpr quint32 kMost = quint32(std::numeric_limits<int>::max());
  // QSize holds ints, so a value above INT_MAX is refused rather than turned negative.
  if (w > kMost || h > kMost) return {};
  return QSize(int(w), int(h));
}

// A negative width or height is stored as a number above INT_MAX, which KeptHeader refuses, so
// such a header is read from the picture again next time.
QByteArray WithKeptHeader(const QByteArray& jpeg, QSize header) {
  char body[8];
  qToBigEndian(quint32(header.width()), body);
  qToBigEndian(quint32(header.height()), body + 4);
  return WithJpegAppSegment(jpeg, kHeaderSegment, HeaderSegmentId(), QByteArray(body, 8));
}

// Runs work(0) .. work(n - 1) on the pool's threads and this one, and returns once all
// are done: this thread does not wait for a pool thread that is slow to start (it finds
// nothing left to do, and touches nothing of the caller's).
void ShareOut(QThreadPool& pool, size_t n, const std::function<void(size_t)>& work) {
  // Held by a shared_ptr, so a pool thread that starts after ShareOut has returned still finds it
  // alive. That thread then gets k >= n and never uses `work`, which is gone by then.
  struct Share {
    const std::function<void(size_t)>* work;
    size_t n;
    std::atomic<size_t> next{0};
    size_t done = 0;
    std::mutex m;
    std::condition_variable cv;
  };
  auto share = std::make_shared<Share>();
  share->work = &work;
  share->n = n;
  const auto run = [share] {
    // The atomic post-increment hands each k to exactly one thread.
    for (size_t k; (k = share->next++) < share->n;) {
      (*share->work)(k);
      std::lock_guard<std::mutex> lock(share->m);
      if (++share->done == share->n) share->cv.notify_all();
    }
  };
  // Starts at most n - 1 pool tasks, since this thread is one worker too. With n = 3 and 8 pool
  // threads, 2 tasks start. With n = 0 none start, and the wait below returns at once.
  for (size_t t = 1; t < std::min(n, size_t(pool.maxThreadCount()) + 1); ++t) pool.start(run);
  run();
  std::unique_lock<std::mutex> lock(share->m);
  share->cv.wait(lock, [&] { return share->done == share->n; });
}

// A monotonic clock, so the pace of progress reports does not jump when the wall clock is set.
int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Types "JPG PNG" and "Pictures" give "Pictures (*.jpg *.png)|*.jpg;*.png".
QString PictureFileFilter(const QString& description) {
  QStringList patterns;
  for (const QString& type : QString::fromLatin1(kPictureTypes).split(' ')) patterns << "*." + type.toLower();
  return description + " (" + patterns.join(' ') + ")|" + patterns.join(';');
}

// The progress clock can be swapped out. The pool gets at least two threads even on one core.
ThumbList::ThumbList(QWidget* parent)
    : QAbstractScrollArea(parent), progressClock_(SteadyMs), pool_(std::make_unique<QThreadPool>()) {
  fileTypes_ = kPictureTypes;
  // At least two threads, so a one-core machine still decodes beside the list thread.
  pool_->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
  // Each pixmap is inserted at the default cost of 1, so the cost limit is a count of pixmaps.
  shown_.setMaxCost(kMinShown);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setMouseTracking(true);
  viewport()->setBackgroundRole(QPalette::Base);
  setFocusPolicy(Qt::StrongFocus);
}

// Drops the jobs still queued and waits for the running ones before the members they touch are
// destroyed.
ThumbList::~ThumbList() {
  pool_->clear();
  pool_->waitForDone();
}

// The last three characters, upper-cased, must occur in fileTypes_: "a.jpg" is checked as "JPG". A
// name shorter than three characters is never listed.
bool ThumbList::IsListed(const QString& fileName) const {
  if (fileName.size() < 3) return false;
  return fileTypes_.contains(fileName.right(3).toUpper(), Qt::CaseSensitive);
}

// Clears everything held, then rebuilds the list from disk.
void ThumbList::ReadFolder() {
  if (loading_) return;
  cancel_ = false;
  items_.clear();
  spare_.clear();
  shown_.clear();
  currentIndex_ = 0;
  focus_ = 0;
  cacheDirty_ = false;

  QFileInfoList files;
  QHash<QString, QString> folderOf;  // file name -> the folder, as given, that it is listed from
  // folder_ comes first, then more_. A name already listed from an earlier folder is skipped, so
  // names in the list are unique.
  for (const QString& folder : QStringList{folder_} + more_) {
    if (folder.isEmpty()) continue;
    for (const QFileInfo& f :
         QDir(folder).entryInfoList(QDir::Files, QDir::NoSort)) {  // hidden files are not shown
      if (!IsListed(f.fileName()) || folderOf.contains(f.fileName())) continue;
      folderOf.insert(f.fileName(), folder);
      files.push_back(f);
    }
  }
  // Case-insensitive order, with ties broken case-sensitively so that "a.jpg" and "A.jpg" keep a
  // fixed order.
  auto byName = [](const QFileInfo& a, const QFileInfo& b) {
    const int c = QString::compare(a.fileName(), b.fileName(), Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.fileName() < b.fileName();
  };
  // Mode 2 sorts by modification time, oldest first, with names breaking ties.
  if (sortMode_ == 2) {
    std::sort(files.begin(), files.end(), [&](const QFileInfo& a, const QFileInfo& b) {
      const QDateTime ta = a.lastModified(), tb = b.lastModified();
      return ta != tb ? ta < tb : byName(a, b);
    });
  } else {
    std::sort(files.begin(), files.end(), byName);
  }

  ThumbCache cache;
  // A failed read leaves the cache empty, so every Find below gives nothing.
  if (!cacheFile_.isEmpty()) cache.Read(cacheFile_, kThumbBox);
  items_.resize(size_t(files.size()));
  std::vector<QString> paths(items_.size());
  for (size_t k = 0; k < items_.size(); ++k) {
    // The folder as given, not made absolute; MakeThumbs joins it with the name to get the path.
    items_[k].folder = folderOf.value(files[qsizetype(k)].fileName());
    items_[k].name = files[qsizetype(k)].fileName();
    paths[k] = files[qsizetype(k)].absoluteFilePath();
  }
  // Each file's stamp, and its kept thumbnail read and checked, on every core.
  ShareOut(*pool_, items_.size(), [&](size_t k) {
    items_[k].stamp = StampOf(paths[k]);
    items_[k].jpeg = cache.Find(items_[k].name, items_[k].stamp);
  });
  const int valid =
      int(std::count_if(items_.begin(), items_.end(), [](const Item& item) { return !item.jpeg.isEmpty(); }));
  // A file added, changed or removed makes the cache file out of date.
  cacheDirty_ = valid != cache.Count() || valid != int(items_.size());
  verticalScrollBar()->setValue(0);
  UpdateScrollRange();
  viewport()->update();
}

// Sets loading_, which makes ReadFolder, Redraw and RedrawWhere return at once until it finishes.
void ThumbList::MakeThumbs() {
  if (loading_) return;
  loading_ = true;
  lastDecoded_.clear();
  auto batch = std::make_shared<Batch>();
  batch->jobs.resize(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) {
    batch->jobs[i].path = QDir(items_[i].folder).filePath(items_[i].name);
    batch->jobs[i].cached = items_[i].jpeg;
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    // Each job holds `batch`, so its result has somewhere to go even after this method has
    // returned.
    pool_->start([batch, i] {
      Batch::Job& job = batch->jobs[i];
      QByteArray jpeg;
      QSize size, header;
      bool made = false;
      if (!batch->abort) {
        // A cached thumbnail is used when it decodes; the cache reader has already
        // dropped any whose header claims more than the box.
        if (!job.cached.isEmpty()) {
          const QImage thumb = DecodeJpeg(job.cached, QSize(kThumbBox, kThumbBox));
          if (!thumb.isNull()) {
            jpeg = job.cached;
            size = thumb.size();
            header = KeptHeader(jpeg);
          }
        }
        if (jpeg.isEmpty()) {
          made = true;
          const QImage thumb = MakeThumbnail(job.path, kThumbBox);
          if (!thumb.isNull()) {
            jpeg = EncodeJpeg(thumb, kCacheQuality);
            size = thumb.size();
          }
        }
        // The header is read once, and kept with the thumbnail from then on.
        if (!header.isValid()) {
          const ImageHeaderInfo info = ReadShownImageHeader(job.path);
          header = QSize(info.Width, info.Height);
          if (!jpeg.isEmpty()) jpeg = WithKeptHeader(jpeg, header);
        }
      }
      // Reached even when aborted, so the list thread waiting on this job never hangs.
      std::lock_guard<std::mutex> lock(batch->m);
      job.size = jpeg.isEmpty() ? QSize() : size;
      job.header = header;
      job.made = made;
      job.jpeg = std::move(jpeg);
      job.done = true;
      batch->cv.notify_all();
    });
  }

  const int count = int(items_.size());
  int done = 0;
  int64_t shownAt = progressClock_();  // when progress was last told
  // Takes results strictly in list order, waiting for each one in turn. cancel_ is checked only
  // between items.
  for (int i = 0; i < count && !cancel_; ++i) {
    {
      std::unique_lock<std::mutex> lock(batch->m);
      batch->cv.wait(lock, [&] { return batch->jobs[i].done; });
    }
    Batch::Job& job = batch->jobs[i];
    Item& item = items_[i];
    if (job.made) lastDecoded_ << item.name;
    // Changed bytes include a thumbnail that gained its kept header.
    if (job.made || job.jpeg != job.cached) cacheDirty_ = true;
    item.jpeg = std::move(job.jpeg);
    item.thumbSize = job.size;
    item.header = job.header;
    // Drops any pixmap held for this 1-based index, since it was made from other data.
    shown_.remove(i + 1);
    done = i + 1;
    RaiseInfo(i + 1);
    // At the pace the eye can follow, not per thumbnail: each event lets the window
    // paint the list.
    if (done == count || progressClock_() - shownAt >= kProgressPaceMs) {
      viewport()->update();
      emit Progress(item.folder, item.name, done);
      shownAt = progressClock_();
    }
  }
  // Reached only when cancelled.
  if (done < count) {
    // Cancelled: the list keeps the thumbnails made so far. Those it drops keep
    // their valid cache entries for the next visit.
    batch->abort = true;
    pool_->clear();
    pool_->waitForDone();
    // Items not yet reached still hold the cache's thumbnail and stamp. Moving them to spare_ lets
    // WriteCache keep their entries.
    for (int i = done; i < count; ++i)
      if (!batch->jobs[i].cached.isEmpty()) spare_.push_back(std::move(items_[i]));
    items_.resize(done);
    shown_.clear();
    cacheDirty_ = true;
    UpdateScrollRange();
  }
  // Every job has reported done by now, but its task may still be returning, so the pool is
  // awaited.
  pool_->waitForDone();
  loading_ = false;
  viewport()->update();
}

// During the emit, MarkColor and SetMarkColor reach this item through describing_. The mark is
// cleared first, so a slot that sets none leaves none.
void ThumbList::RaiseInfo(int index) {
  describing_ = index;
  items_[index - 1].mark = 0;
  emit ThumbInfo(items_[index - 1].folder, items_[index - 1].name, index, Count());
  describing_ = 0;
}

void ThumbList::Redraw() {
  if (loading_) return;
  for (int i = 1; i <= Count(); ++i) RaiseInfo(i);
  viewport()->update();
}

// Repaints only the cells whose mark changed.
void ThumbList::RedrawWhere(const std::function<bool(const QString& folder, const QString& name)>& which) {
  if (loading_) return;
  for (int i = 1; i <= Count(); ++i) {
    const Item& item = items_[size_t(i) - 1];
    if (!which(item.folder, item.name)) continue;
    const int was = item.mark;
    RaiseInfo(i);
    // Count() is checked again after the emit, before the item is read a second time.
    if (i <= Count() && items_[size_t(i) - 1].mark != was) viewport()->update(CellRect(i));
  }
}

// viewRow_ is a 1-based row. Row 3 with cells 128 high scrolls to 256.
void ThumbList::Refresh() {
  UpdateScrollRange();
  const int row = std::max(1, viewRow_);
  verticalScrollBar()->setValue((row - 1) * CellSize().height());
  viewport()->update();
}

bool ThumbList::WriteCache() {
  if (cacheFile_.isEmpty()) return false;
  // Nothing to write when the list matches a file that still exists.
  if (!cacheDirty_ && QFileInfo::exists(cacheFile_)) return true;
  ThumbCache cache;
  // Spare items first, then the list. Items without a thumbnail are left out, so the file holds
  // only thumbnails that were valid.
  for (const std::vector<Item>* list : {&spare_, &items_})
    for (const Item& item : *list)
      if (!item.jpeg.isEmpty()) {
        ThumbCacheEntry e = item.stamp;
        e.jpeg = item.jpeg;
        cache.Put(item.name, std::move(e));
      }
  // On failure cacheDirty_ stays set, so the next call tries again.
  if (!cache.Write(cacheFile_, kThumbBox)) return false;
  cacheDirty_ = false;
  return true;
}

QString ThumbList::FileAt(int index) const {
  return index >= 1 && index <= Count() ? items_[index - 1].name : QString();
}

bool ThumbList::IsSelected(int index) const {
  return index >= 1 && index <= Count() && items_[index - 1].selected;
}

// Invalid when the file's stamp has changed since it was read, so the caller reads the header from
// the file itself.
QSize ThumbList::KeptHeaderSize(int index, const ThumbCacheEntry& now) const {
  if (index < 1 || index > Count()) return {};
  const Item& item = items_[size_t(index) - 1];
  return SameStamp(item.stamp, now) ? item.header : QSize();
}

bool ThumbList::HasThumbnail(int index) const {
  return index >= 1 && index <= Count() && items_[index - 1].thumbSize.isValid();
}

// Clears every selection, selects one item, and scrolls just enough to show its cell in full.
void ThumbList::Select(int index) {
  for (Item& item : items_) item.selected = false;
  focus_ = 0;
  if (index >= 1 && index <= Count()) {
    items_[index - 1].selected = true;
    focus_ = index;
    const QRect r = CellRect(index);
    QScrollBar* sb = verticalScrollBar();
    if (r.top() < 0)
      sb->setValue(sb->value() + r.top());
    else if (r.bottom() > viewport()->height())
      sb->setValue(sb->value() + r.bottom() - viewport()->height() + 1);
  }
  viewport()->update();
}

// Changes one item without scrolling or touching the others.
void ThumbList::SetSelected(int index, bool selected) {
  if (index < 1 || index > Count()) return;
  items_[index - 1].selected = selected;
  if (selected) focus_ = index;
  viewport()->update();
}

// Prefers the focused item when it is selected, and otherwise the first selected one in list
// order.
QString ThumbList::SelectedFile() const {
  if (IsSelected(focus_)) return items_[focus_ - 1].name;
  for (const Item& item : items_)
    if (item.selected) return item.name;
  return {};
}

// 0 means as many default cells as fit. Pixmaps held at the old cell size are dropped.
void ThumbList::SetColumns(int n) {
  columns_ = std::max(0, n);
  shown_.clear();
  UpdateScrollRange();
  viewport()->update();
}

void ThumbList::SetRows(int n) {
  rows_ = std::max(0, n);
  shown_.clear();
  UpdateScrollRange();
  viewport()->update();
}

int ThumbList::ScrollPixels() const {
  return verticalScrollBar()->value();
}
void ThumbList::SetScrollPixels(int pixels) {
  verticalScrollBar()->setValue(pixels);
}

// The 1-based index ending the top visible row, which may pass Count(). Scrolled 300 pixels with
// cells 128 high and 5 columns, the top row is 2, giving 15.
int ThumbList::ViewPosition() const {
  const int h = CellSize().height();
  const int topRow = h > 0 ? verticalScrollBar()->value() / h : 0;
  return (topRow + 1) * ColumnCount();
}

// Meaningful only inside RaiseInfo's emit; 0 otherwise.
int ThumbList::MarkColor() const {
  return describing_ >= 1 && describing_ <= Count() ? items_[describing_ - 1].mark : 0;
}

void ThumbList::SetMarkColor(int colour) {
  if (describing_ >= 1 && describing_ <= Count()) items_[describing_ - 1].mark = colour;
}

int ThumbList::MarkColorAt(int index) const {
  return index >= 1 && index <= Count() ? items_[index - 1].mark : 0;
}

// With columns automatic, a 500-pixel viewport gives 3 columns, and never fewer than 1.
int ThumbList::ColumnCount() const {
  if (columns_ > 0) return columns_;
  return std::max(1, viewport()->width() / kDefaultCell);
}

// Automatic columns give 128-wide cells, and automatic rows make cells square. With 4 columns in a
// 500-pixel viewport, cells are 125 by 125.
QSize ThumbList::CellSize() const {
  const int w = columns_ > 0 ? std::max(kMinCell, viewport()->width() / columns_) : kDefaultCell;
  const int h = rows_ > 0 ? std::max(kMinCell, viewport()->height() / rows_) : w;
  return {w, h};
}

// In viewport coordinates, so scrolling is subtracted. With 3 columns, index 7 lies in row 2,
// column 0.
QRect ThumbList::CellRect(int index) const {
  if (index < 1) return {};
  const QSize cell = CellSize();
  const int cols = ColumnCount();
  const int row = (index - 1) / cols, col = (index - 1) % cols;
  return QRect(col * cell.width(), row * cell.height() - verticalScrollBar()->value(), cell.width(),
               cell.height());
}

// 0 outside the cells, including the strip right of the last column when the width is not a
// multiple of the cell width.
int ThumbList::IndexAt(const QPoint& pos) const {
  const QSize cell = CellSize();
  const int cols = ColumnCount();
  if (pos.x() < 0 || pos.y() < 0) return 0;
  const int col = pos.x() / cell.width();
  if (col >= cols) return 0;
  const int row = (pos.y() + verticalScrollBar()->value()) / cell.height();
  const int index = row * cols + col + 1;
  return index <= Count() ? index : 0;
}

// With 10 items in 3 columns, 4 rows are needed.
void ThumbList::UpdateScrollRange() {
  const QSize cell = CellSize();
  const int cols = ColumnCount();
  const int rowsNeeded = (Count() + cols - 1) / cols;
  QScrollBar* sb = verticalScrollBar();
  sb->setRange(0, std::max(0, rowsNeeded * cell.height() - viewport()->height()));
  sb->setSingleStep(std::max(1, cell.height() / 4));
  sb->setPageStep(std::max(1, viewport()->height()));
  // Scrolling back and forth over a few screens decodes nothing again.
  const int onScreen = cols * (viewport()->height() / cell.height() + 2);
  shown_.setMaxCost(std::max(kMinShown, 2 * onScreen));
}

// A held pixmap is reused only at the same size; otherwise the thumbnail is decoded again at that
// size. The cache owns the pixmap and may drop it on a later insert, so the caller uses it at
// once.
const QPixmap* ThumbList::Shown(int index, QSize size) {
  if (const QPixmap* held = shown_.object(index); held && held->size() == size) return held;
  QImage img = DecodeJpeg(items_[index - 1].jpeg, size);
  if (img.isNull()) return nullptr;
  auto* pixmap = new QPixmap(QPixmap::fromImage(StretchedTo(img, size)));
  shown_.insert(index, pixmap);
  return pixmap;
}

// Cell sizes follow the viewport, so held pixmaps are dropped.
void ThumbList::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  shown_.clear();
  UpdateScrollRange();
}

void ThumbList::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const QSize cell = CellSize();
  const int cols = ColumnCount();
  const int textH = fontMetrics().height() + 2;
  // Starts at the first index of the top row that shows, and stops at the first cell below the
  // viewport.
  const int first = verticalScrollBar()->value() / cell.height() * cols + 1;
  for (int index = first; index <= Count(); ++index) {
    const QRect r = CellRect(index);
    if (r.top() >= viewport()->height()) break;
    Item& item = items_[index - 1];
    if (item.selected)
      p.fillRect(r.adjusted(1, 1, -1, -1), palette().color(QPalette::Highlight).lighter(160));
    const QRect picArea = r.adjusted(4, 4, -4, -4 - textH);
    QSize target = item.thumbSize;
    const QPixmap* shown = nullptr;
    if (target.isValid() && !picArea.isEmpty()) {
      // Thumbnails are only ever scaled down, keeping their aspect ratio. A smaller one is drawn
      // at its own size, centred in the cell.
      if (target.width() > picArea.width() || target.height() > picArea.height())
        target.scale(picArea.size(), Qt::KeepAspectRatio);
      if (!target.isEmpty()) shown = Shown(index, target);
    }
    if (shown) {
      const QRect pic(QPoint(picArea.x() + (picArea.width() - target.width()) / 2,
                             picArea.y() + (picArea.height() - target.height()) / 2),
                      target);
      p.drawPixmap(pic.topLeft(), *shown);
      if (item.mark != 0) {
        p.setPen(QPen(FromColourNumber(item.mark), 2));
        p.drawRect(pic.adjusted(-1, -1, 1, 1));
      }
    } else {
      p.fillRect(picArea, palette().color(QPalette::Window));
    }
    // The caption takes the mark colour too, so mark 0 draws it black.
    p.setPen(FromColourNumber(item.mark));
    const QRect text(r.left() + 2, r.bottom() - textH, r.width() - 4, textH);
    p.drawText(text, Qt::AlignCenter,
               fontMetrics().elidedText(CaptionOf(item.name), Qt::ElideMiddle, text.width()));
  }
}

// Ctrl toggles one item. Shift selects the range from the focus to here and replaces the
// selection. A press on a selected item keeps the selection.
void ThumbList::mousePressEvent(QMouseEvent* e) {
  const int index = IndexAt(e->position().toPoint());
  const Qt::KeyboardModifiers mods = e->modifiers();
  if (index > 0) {
    if (e->button() == Qt::LeftButton && mods.testFlag(Qt::ControlModifier)) {
      SetSelected(index, !IsSelected(index));
    } else if (e->button() == Qt::LeftButton && mods.testFlag(Qt::ShiftModifier) && focus_ > 0) {
      const int from = std::min(focus_, index), to = std::max(focus_, index);
      for (int i = 1; i <= Count(); ++i) items_[i - 1].selected = i >= from && i <= to;
      viewport()->update();
    } else if (!IsSelected(index)) {
      Select(index);
    } else {
      focus_ = index;  // a press on a selected thumbnail keeps the selection for a drag
    }
  }
  // MouseDown is emitted for every press, even outside the cells: buttons are coded 1, 2 and 4,
  // and the modifier bits are Shift 1, Ctrl 2 and Alt 4, so Ctrl+Alt gives 6.
  int button = 0;
  switch (e->button()) {
    case Qt::LeftButton:
      button = 1;
      break;
    case Qt::RightButton:
      button = 2;
      break;
    case Qt::MiddleButton:
      button = 4;
      break;
    default:
      break;
  }
  const int shift = (mods.testFlag(Qt::ShiftModifier) ? 1 : 0) |
                    (mods.testFlag(Qt::ControlModifier) ? 2 : 0) | (mods.testFlag(Qt::AltModifier) ? 4 : 0);
  // Mapped from viewport to widget coordinates.
  const QPoint pos = viewport()->mapTo(this, e->position().toPoint());
  emit MouseDown(button, shift, pos.x(), pos.y());
}

// Off the cells this sends index 0 and an empty name. hoverPos_ is kept for the wheel.
void ThumbList::mouseMoveEvent(QMouseEvent* e) {
  hoverPos_ = e->position().toPoint();
  const int index = IndexAt(hoverPos_);
  emit ThumbHover(folder_, FileAt(index), index);
  QAbstractScrollArea::mouseMoveEvent(e);
}

// The wheel scrolls another thumbnail under the resting pointer.
void ThumbList::wheelEvent(QWheelEvent* e) {
  QAbstractScrollArea::wheelEvent(e);
  // x < 0 marks a pointer that has left the viewport.
  if (hoverPos_.x() < 0) return;
  const int index = IndexAt(hoverPos_);
  emit ThumbHover(folder_, FileAt(index), index);
}

bool ThumbList::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::Leave) hoverPos_ = QPoint(-1, -1);
  // Entered without a move (a window closed over it): what lies under the pointer now.
  if (e->type() == QEvent::Enter) {
    hoverPos_ = static_cast<QEnterEvent*>(e)->position().toPoint();
    const int index = IndexAt(hoverPos_);
    emit ThumbHover(folder_, FileAt(index), index);
  }
  return QAbstractScrollArea::viewportEvent(e);
}

// Indexes run row by row, so Left at the start of a row goes to the end of the row above. A target
// outside the list, such as Right on the last item, does nothing. With no focus, any of these keys
// selects the first item.
void ThumbList::keyPressEvent(QKeyEvent* e) {
  const int cols = ColumnCount();
  int target = focus_;
  switch (e->key()) {
    case Qt::Key_Left:
      target = focus_ - 1;
      break;
    case Qt::Key_Right:
      target = focus_ + 1;
      break;
    case Qt::Key_Up:
      target = focus_ - cols;
      break;
    case Qt::Key_Down:
      target = focus_ + cols;
      break;
    case Qt::Key_Home:
      target = 1;
      break;
    case Qt::Key_End:
      target = Count();
      break;
    default:
      QAbstractScrollArea::keyPressEvent(e);
      return;
  }
  if (focus_ == 0) target = 1;
  if (target >= 1 && target <= Count()) Select(target);
}

}  // namespace imaging
