#pragma once
// Reading a spreadsheet workbook (.xls, .xlsx, .ods) for display only: every sheet
// with the cells that hold a value, as the spreadsheet shows them in the user's locale.
// The file is only read; it is never written, locked or kept open. Only the cells that
// hold a value are kept, wherever they lie on the sheet, and a workbook of more cells or
// text than a text import can use is refused before it costs much time or memory.

#include <QDate>
#include <QList>
#include <QString>

#include <vector>

namespace vb {

struct WorkbookCell {
  int row = 0, column = 0;  // 0-based
  QString text;             // never empty
  // An error value ("#DIV/0!"): shown as the spreadsheet shows it, but it has no text
  // to import.
  bool error = false;
};

struct Worksheet {
  QString name;
  QList<WorkbookCell> cells;  // row by row, then by column
  // The used range from A1: one past the last row and column that hold a value.
  int rowCount = 0, columnCount = 0;
  QString Cell(int row, int column) const;            // "" for an empty cell or outside the sheet
  const WorkbookCell* At(int row, int column) const;  // nullptr for an empty cell
};

struct Workbook {
  std::vector<Worksheet> sheets;
};

// The largest sheet of any of the formats: a cell beyond it is damage. A cell may lie
// anywhere on it; what a read costs is bounded by the cells and their text.
inline constexpr int kMostWorkbookRows = 1048576;
inline constexpr int kMostWorkbookColumns = 16384;
inline constexpr int kMostWorkbookSheets = 256;
// Cells holding a value, counted on every sheet that shows them. Half a million keep the
// costliest workbook's read near two seconds (a million took four).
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

// Why a workbook was refused.
enum class WorkbookError {
  None,
  Unopenable,    // the file cannot be opened for reading
  NotAWorkbook,  // its first bytes are none of the three formats' (or a zip of no workbook)
  Damaged,       // a workbook that does not hold together
  TooLarge,      // more cells, text or parts than a text import can use
  Password,      // encrypted with a password the user chose
  OtherFormat,   // a workbook of a format not read here (Excel 2.1 to 4.0, .xlsb)
};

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
  qint64 records = 0;     // records of an .xls workbook stream looked at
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

// Reads the workbook, in the format its first bytes show whatever its name; false when
// it is refused (stats->error tells why).
bool ReadWorkbook(const QString& path, Workbook& out, WorkbookStats* stats = nullptr,
                  const TruthWords& words = {});

}  // namespace vb
