#pragma once
// The pieces the workbook readers share: the read's budget and the cells it keeps, the
// refusal that ends a read, and the value texts a sheet shows. Only the readers include it.

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <vector>

#include "platform/workbook.h"

namespace vb::workbook_detail {

struct Refused {
  WorkbookError error;
};
[[noreturn]] inline void Refuse(WorkbookError e) {
  throw Refused{e};
}

// The read's budget and the sheet being filled. Only cells that hold a value are
// kept; one beyond the used range a text import can use refuses the workbook.
class Reader {
 public:
  WorkbookStats stats;
  TruthWords words;  // how the user's spreadsheet shows TRUE and FALSE

  // `counted` is false for a text already counted (a shared string).
  void Put(qint64 row, qint64 col, const QString& text, bool counted = false) {
    if (text.isEmpty() || row < 0 || col < 0) return;
    if (row >= kMostWorkbookRows || col >= kMostWorkbookColumns) Refuse(WorkbookError::TooLarge);
    if (++stats.cells > kMostWorkbookCells) Refuse(WorkbookError::TooLarge);
    if (!counted) CountText(text.size());
    cells_.push_back({int(row), int(col), text});
  }
  void CountText(qint64 chars) {
    stats.textChars += chars;
    if (stats.textChars > kMostWorkbookText) Refuse(WorkbookError::TooLarge);
  }
  // Refuses a text being built that would take the texts beyond their limit, before it
  // grows further; it is counted once it is whole.
  void CheckText(qint64 pending) const {
    if (stats.textChars + pending > kMostWorkbookText) Refuse(WorkbookError::TooLarge);
  }
  // A sheet showing a part read before: its cells count again, as the sheet shows them.
  void CountShown(qint64 cells) {
    stats.cells += cells;
    if (stats.cells > kMostWorkbookCells) Refuse(WorkbookError::TooLarge);
  }
  // The cells put since the last call, sorted; a cell put twice keeps its last text.
  QList<WorkbookCell> TakeCells(int& rowCount, int& columnCount) {
    const auto before = [](const WorkbookCell& a, const WorkbookCell& b) {
      return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    // Most sheets store their cells in order already: then there is nothing to sort.
    if (!std::is_sorted(cells_.begin(), cells_.end(), before))
      std::stable_sort(cells_.begin(), cells_.end(), before);
    QList<WorkbookCell> out;
    out.reserve(qsizetype(cells_.size()));
    rowCount = columnCount = 0;
    for (size_t i = 0; i < cells_.size(); ++i) {
      WorkbookCell& c = cells_[i];
      if (i + 1 < cells_.size() && cells_[i + 1].row == c.row && cells_[i + 1].column == c.column) continue;
      rowCount = std::max(rowCount, c.row + 1);
      columnCount = std::max(columnCount, c.column + 1);
      out.push_back(std::move(c));
    }
    cells_.clear();
    return out;
  }

 private:
  std::vector<WorkbookCell> cells_;
};

// Little-endian numbers of a byte array; 0 beyond its end.
inline quint32 U16(const QByteArray& b, qint64 at) {
  return at >= 0 && at + 2 <= b.size() ? quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 : 0;
}
inline quint32 U32(const QByteArray& b, qint64 at) {
  return U16(b, at) | U16(b, at + 2) << 16;
}
inline quint64 U64(const QByteArray& b, qint64 at) {
  return quint64(U32(b, at)) | quint64(U32(b, at + 4)) << 32;
}

// A cell's number as the sheet shows it; with a date format, its day (see workbook.cpp).
QString SerialText(double serial, bool date);
// Line breaks inside a cell are line feeds.
QString Lines(QString s);
// Whether a number format shows a date: the built-in date formats and codes of days,
// months with days or years, or years.
bool IsDateFormat(int id, const QString& code);

void ReadXls(const QString& path, Workbook& out, Reader& rd);

}  // namespace vb::workbook_detail
