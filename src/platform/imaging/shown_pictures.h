#pragma once
// The pictures of the page view's boxes at the sizes the boxes show them, decoded ahead
// on the work pool while the user looks at a page, and kept for a few pages. An entry
// is keyed as the miniature cache keys its entries (the file and the picture's size)
// and holds only while the file keeps the size and modification time it had when its
// decode began; the program forgets a file's entries when it writes, moves or deletes
// the file, so a picture never shows as it was before a change. They share the picture
// cache's budget with the reduced copies held in memory (PictureCache::Trim); the
// pictures of the page shown now (the last Take's) stay.

#include <QImage>
#include <QSize>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace imaging {

// A picture file as a box of `px` pixels shows it: decoded at the smallest scale that
// still covers the box, then stretched smoothly to exactly `px`. Null when the file
// gives no picture.
QImage LoadShownPicture(const QString& path, QSize px);

struct ShownRequest {
  QString path;
  QSize px;  // the box's pixels
  // A copy of the picture the program already holds (the overview's): taken in place
  // of a decode where the box shows it no larger.
  QImage miniature;
};

// Where the box shows the miniature no larger: the miniature at the box's size; else null.
QImage FromMiniature(const ShownRequest& r);

class ShownPictures {
 public:
  // Decodes the requests not held nor under way, on the work pool behind its urgent work
  // (their entries are made there too, a moment later).
  void Prefetch(const std::vector<ShownRequest>& requests);
  // The requests' pictures (null for a file that gives none): those held at once, those
  // under way when their decode ends, the rest decoded now, on the pool and here.
  std::vector<QImage> Take(const std::vector<ShownRequest>& requests);
  // Keeps these requests' entries only: the others go, their decodes not yet begun too.
  void KeepOnly(const std::vector<ShownRequest>& requests);
  // Forgets every entry of a file (written, moved or deleted by the program).
  void Forget(const QString& path);
  // Forgets everything (a decode under way ends on its own).
  void Clear();
  // The entries held or under way.
  int Count() const;
  // The bytes of the pictures decoded.
  qint64 Bytes() const;
  // When the least recently used decoded picture not of the page shown now was last
  // asked for (0: none), and that picture forgotten.
  quint64 OldestUse() const;
  void DropOldest();

 private:
  struct Entry;
  using EntryPtr = std::shared_ptr<Entry>;
  // The entry of a request whose file is as it was when its decode began; a new one,
  // its decode posted, otherwise (not kept when the file is missing). With `round`, none
  // (null) once a KeepOnly or Clear came after that round.
  EntryPtr Fresh(const ShownRequest& r, bool urgent, const quint64* round = nullptr);

  mutable std::mutex lock_;  // Forget comes from any thread
  std::map<QString, EntryPtr> entries_;
  std::set<QString> current_;  // the keys of the last Take
  quint64 round_ = 0;          // one step each KeepOnly and Clear
};

// The program's one (PictureCache's).
ShownPictures& Shown();

}  // namespace imaging
