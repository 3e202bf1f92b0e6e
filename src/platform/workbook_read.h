#pragma once
// The pieces the workbook readers share: the read's budget and the cells it keeps, the
// refusal that ends a read, and the value texts a sheet shows. Only the readers include it.

#include <QByteArray>
#include <QDate>
#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/workbook.h"

namespace vb::workbook_detail {

struct Refused {
  WorkbookError error;
};
[[noreturn]] inline void Refuse(WorkbookError e) {
  throw Refused{e};
}

// How a cell's number format shows its number: as the number, as a day (with its time
// of day when it has one), or as a time (with its day when it is one day or more).
enum class Shown : char { Number, Date, Time };
// The built-in formats 14 to 17 and 22 show days, 18 to 21 and 45 to 47 times; a code
// of its own shows a day by its day or year letters (or months without hours or
// seconds), a time by its hours, seconds, AM/PM or elapsed [h], [m], [s].
Shown ShownBy(int id, const QString& code);

// The value texts of one read, in the user's locale: its formats are worked out once.
class ValueTexts {
 public:
  ValueTexts();
  TruthWords words;       // how the user's spreadsheet shows TRUE and FALSE
  bool from1904 = false;  // the workbook counts its serial days from 1 January 1904

  // A cell's number as the conversion to text shows it: the plain number, or for a day
  // or a time the value as a date and time, as "3/15/2023 6:00:00 PM" (a day without
  // a time of day shows the day, a value under one day its time only). A negative value
  // or one beyond the year 9999 shows as the number, as the spreadsheet shows no day.
  QString Serial(double serial, Shown how) const;
  // A calendar day with a time of day in seconds; `timeOnly` for a value under one day.
  QString DayAndTime(const QDate& day, qint64 seconds, bool timeOnly) const;
  // A stored date "YYYY-MM-DD" with an optional time ("THH:MM:SS"), as .xlsx and .ods
  // write them; "" when it is none.
  QString IsoDate(const QString& iso) const;
  QString Time(qint64 seconds) const;

 private:
  QString Day1900(qint64 day) const;  // a day of the 1900 date system
  QString timeFormat_;
};

// The read's budget and the sheet being filled. A cell may lie anywhere on the largest
// sheet; cells and their texts are what is bounded.
class Reader {
 public:
  WorkbookStats stats;
  ValueTexts values;

  // `counted` is false for a text already counted (a shared string). An empty text is
  // kept as well, so that a cell written twice takes its last value even when that is
  // empty; empty cells are dropped when the sheet is taken.
  void Put(qint64 row, qint64 col, const QString& text, bool counted = false, bool error = false) {
    if (row < 0 || col < 0) return;  // a reference that names no cell
    if (row >= kMostWorkbookRows || col >= kMostWorkbookColumns) Refuse(WorkbookError::Damaged);
    if (++stats.cells > kMostWorkbookCells) Refuse(WorkbookError::TooLarge);
    if (!counted) CountText(text.size());
    cells_.push_back({int(row), int(col), text, error});
  }
  // An error value, as the spreadsheet shows it.
  void PutError(qint64 row, qint64 col, const QString& shown) { Put(row, col, shown, false, true); }
  // A number, by how its format shows it; a value that is no number (an infinity, not a
  // number) shows as the error a spreadsheet shows for it.
  void PutNumber(qint64 row, qint64 col, double d, Shown how) {
    if (std::isfinite(d))
      Put(row, col, values.Serial(d, how));
    else
      PutError(row, col, QStringLiteral("#NUM!"));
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
  // The cells put since the last call, sorted; a cell put twice keeps its last value,
  // and a cell whose last value is empty is dropped.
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
      if (c.text.isEmpty()) continue;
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

// Line breaks inside a cell are line feeds.
QString Lines(QString s);

void ReadXls(const QString& path, Workbook& out, Reader& rd);

}  // namespace vb::workbook_detail
