#pragma once
// Reading a spreadsheet workbook (.xls, .xlsx, .ods) for display only: every sheet
// with the cells that hold a value, as the spreadsheet shows them in the user's locale.
// The file is only read; it is never written, locked or kept open. Only the cells that
// hold a value are kept, and a workbook beyond what a text import can use is refused
// before it costs much time or memory.

#include <QDate>
#include <QList>
#include <QString>

#include <vector>

namespace vb {

struct WorkbookCell {
  int row = 0, column = 0;  // 0-based
  QString text;             // never empty
};

struct Worksheet {
  QString name;
  QList<WorkbookCell> cells;  // row by row, then by column
  // The used range from A1: one past the last row and column that hold a value.
  int rowCount = 0, columnCount = 0;
  QString Cell(int row, int column) const;  // "" for an empty cell or outside the sheet
};

struct Workbook {
  std::vector<Worksheet> sheets;
};

// What a text import can use. A workbook beyond it is refused as too large.
inline constexpr int kMostWorkbookRows = 10000;
inline constexpr int kMostWorkbookColumns = 1000;
inline constexpr int kMostWorkbookSheets = 256;
// Cells holding a value, counted on every sheet that shows them. Half a million keep the
// costliest workbook's read near two seconds (a million took four) and fill the import's
// grid 50 columns deep to its last row.
inline constexpr qint64 kMostWorkbookCells = 500000;
inline constexpr qint64 kMostWorkbookText = 16 * 1024 * 1024;       // characters of cell texts
inline constexpr qint64 kMostWorkbookPart = 64 * 1024 * 1024;       // inflated bytes of one zip entry
inline constexpr qint64 kMostWorkbookInflated = 128 * 1024 * 1024;  // inflated bytes of all zip entries
inline constexpr qint64 kMostWorkbookFile = 64 * 1024 * 1024;       // bytes of the file
// Elements open at once in a part: spreadsheet programs write a few dozen levels.
inline constexpr int kMostWorkbookDepth = 256;
// Entries of a zipped workbook: a few parts per sheet and its pictures; as many as a zip
// holds without its 64-bit extension.
inline constexpr qint64 kMostWorkbookEntries = 65535;

enum class WorkbookError { None, NotAWorkbook, TooLarge };

// What a read took, by the reader's own accounting.
struct WorkbookStats {
  WorkbookError error = WorkbookError::None;
  qint64 cells = 0;       // cells kept, counted on every sheet that shows them
  qint64 textChars = 0;   // characters of the texts kept
  qint64 inflated = 0;    // bytes taken out of the zip
  int partsParsed = 0;    // zip entries parsed
  int depth = 0;          // most elements open at once in a part
  qint64 elements = 0;    // elements read in all parts
  qint64 zipEntries = 0;  // entries of the zip's directory looked at, each once
};

// A number as the plain conversion to text shows it in the user's locale, without
// group separators (2008 -> "2008", 2.5 -> "2,5" with a decimal comma); a date in the
// locale's short date form with a four-digit year.
QString NumberText(double value);
QString DateText(const QDate& date);

// The words a truth value shows as in the user's spreadsheet (VRAI and FAUX in French).
struct TruthWords {
  QString True = QStringLiteral("TRUE"), False = QStringLiteral("FALSE");
};

// Reads the workbook by its file name's extension; false when it is not a workbook
// that can be read or is too large for a text import (stats->error tells which).
bool ReadWorkbook(const QString& path, Workbook& out, WorkbookStats* stats = nullptr,
                  const TruthWords& words = {});

}  // namespace vb
