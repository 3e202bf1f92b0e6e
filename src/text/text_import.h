#pragma once
// Filling alike text boxes from cells picked in a workbook: the boxes are collected
// when the command runs, the workbook is shown read-only in a window of its own, and a
// finished selection of exactly as many cells fills them, row by row.

#include <QString>
#include <QStringList>

#include <optional>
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

// A selected cell's text; none for an error value, which cannot be turned into text.
using ImportCell = std::optional<QString>;

enum class FillResult { Filled, WrongCount, BoxesChanged };
// Fills the target boxes with the cells (in order) with the stored text defaults. The
// boxes must still be there and still be alike; each filled box's Tag gets its text. A
// cell without text is reported as a failed step and its box keeps its text.
FillResult FillImport(const ImportTarget& target, const std::vector<ImportCell>& cells);

void mnuImportText_Click();
// Closes the import window (when the album is closed or replaced).
void CloseImportWindow();

}  // namespace text
