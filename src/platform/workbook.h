#pragma once
// Reading a spreadsheet workbook (.xls, .xlsx, .ods) for display only: every sheet
// with its cells as the spreadsheet shows them in the user's locale. The file is only
// read; it is never written, locked or kept open.

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace vb {

struct Worksheet {
  QString name;
  std::vector<QStringList> rows;            // rows of shown cell texts ("" for an empty cell)
  QString Cell(int row, int column) const;  // 0-based; "" outside the sheet
};

struct Workbook {
  std::vector<Worksheet> sheets;
};

// A number as a spreadsheet's general format shows it (3.0 -> "3", 2.5 -> "2,5" in a
// locale with a decimal comma); a date in the locale's short date form.
QString NumberText(double value);
QString DateText(const QDate& date);

// Reads the workbook by its file name's extension; false (with *error set) when it is
// not a workbook that can be read.
bool ReadWorkbook(const QString& path, Workbook& out, QString* error = nullptr);

}  // namespace vb
