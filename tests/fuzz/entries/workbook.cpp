// A workbook picked for the text import, read in the format its first bytes show: it
// is read within the reader's limits, or refused.

#include "platform/workbook.h"
#include "entries.h"

namespace fuzz {

int Workbook(const uint8_t* data, size_t size) {
  const QByteArray bytes = Bytes(data, size);
  const QString path = WorkDir("workbook") + QStringLiteral("/book.xls");
  if (!WriteBytes(path, bytes)) return 0;
  vb::Workbook wb;
  vb::WorkbookStats stats;
  const bool read = vb::ReadWorkbook(path, wb, &stats);
  Check(read == (stats.error == vb::WorkbookError::None), "the result and the error disagree");
  Check(read || wb.sheets.empty(), "a refused workbook kept sheets");
  // A refusal may count the cell or sheet that went beyond; a workbook read stays within.
  Check(!read || (stats.cells <= vb::kMostWorkbookCells && stats.textChars <= vb::kMostWorkbookText &&
                  stats.inflated <= vb::kMostWorkbookInflated),
        "a read went beyond its budget");
  // An .xls stream is mapped once and each sheet read once: records of at least 4 bytes,
  // in a stream at most half a sector longer than the file, are looked at twice at most
  // however the sheets nest.
  Check(stats.records <= qint64(size) + 2 * vb::kMostWorkbookSheets,
        "the records were walked more than twice");
  for (const vb::Worksheet& s : wb.sheets) {
    Check(s.rowCount <= vb::kMostWorkbookRows && s.columnCount <= vb::kMostWorkbookColumns,
          "a sheet beyond the largest sheet was kept");
    for (qsizetype i = 0; i < s.cells.size(); ++i) {
      const vb::WorkbookCell& c = s.cells[i];
      Check(!c.text.isEmpty() && c.row < s.rowCount && c.column < s.columnCount, "a cell out of its sheet");
      Check(i == 0 || s.cells[i - 1].row < c.row ||
                (s.cells[i - 1].row == c.row && s.cells[i - 1].column < c.column),
            "cells out of order");
      Check(s.Cell(c.row, c.column) == c.text, "a cell not found by its place");
    }
  }
  return 0;
}

}  // namespace fuzz
