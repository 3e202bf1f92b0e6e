/*
 * Orders a range of a file-name list in place. The range is first clamped to the list, and then
 * the code either sorts by name or sorts by each file's last-modified time, read once into a keyed
 * copy and written back.
 */
#include "picture/sort_file_names.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <vector>

namespace picture {

void SortFileNames(QStringList& list, int first, int last, const QString& folder) {
  first = std::max(first, 0);
  last = std::min(last, int(list.size()) - 1);
  // A clamped range of fewer than two entries needs no sorting.
  if (first >= last) return;
  const auto begin = list.begin() + first, end = list.begin() + last + 1;
  if (folder.isEmpty()) {
    std::stable_sort(begin, end, [](const QString& a, const QString& b) {
      return QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    return;
  }
  // Adds a slash only when the folder lacks one, so plain concatenation builds each file's path.
  const QString dir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
  struct Keyed {
    qint64 time;
    QString name;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(size_t(last - first + 1));
  for (auto it = begin; it != end; ++it) {
    const QFileInfo fi(dir + *it);
    const QDateTime t = fi.exists() ? fi.lastModified() : QDateTime();
    // A missing file or an invalid time gets the largest key, which places it after every real
    // time.
    keyed.push_back({t.isValid() ? t.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max(), *it});
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const Keyed& a, const Keyed& b) { return a.time < b.time; });
  auto out = begin;
  // The names go back into the same positions in sorted order, and the entries outside the range
  // stay untouched.
  for (Keyed& k : keyed) *out++ = std::move(k.name);
}

}  // namespace picture
