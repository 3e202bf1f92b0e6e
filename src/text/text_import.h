#pragma once
// Filling alike text boxes from cells picked in a workbook: the boxes are collected
// when the command runs, the workbook is shown read-only in a window of its own, and a
// finished selection of exactly as many cells fills them, row by row.

#include <QString>
#include <QStringList>

#include <vector>

#include "platform/xml_doc.h"

namespace text {

// The boxes to fill: the ImportSlots of the TEXT elements alike to the pressed one (same
// first four attributes), page by page, with what they were alike to.
struct ImportTarget {
  std::vector<int> ImportSlots;
  vb::XmlNode pressed;    // the pressed box's element, as it was when collected
  QStringList reference;  // its first four attributes as "NAME=value"
};
ImportTarget CollectImportSlots(int pressedSlot);

enum class FillResult { Filled, WrongCount, BoxesChanged };
// Fills the target boxes with the cells (in order) with the stored text defaults. The
// boxes must still be there and still be alike; each filled box's Tag gets its text.
FillResult FillImport(const ImportTarget& target, const QStringList& cells);

void mnuImportText_Click();
// Closes the import window (when the album is closed or replaced).
void CloseImportWindow();

}  // namespace text
