/*
 * Pure helpers behind the colour picker. They hit-test an 8-column grid of 18-pixel cells whose
 * row 7 holds the eyedropper, current and initial cells. They also build the palette list and the
 * dialog's custom colours, and clamp the pop-up and magnifier to their areas.
 */
#include "app/picker_geometry.h"

#include <algorithm>

#include "app/value_helpers.h"

namespace colorpicker {

namespace {

const char* const kFixed[48] = {
    "FFFFFF", "FFC0C0", "FFE0C0", "FFFFC0", "C0FFC0", "C0FFFF", "C0C0FF", "FFC0FF",  //
    "E0E0E0", "FF8080", "FFC080", "FFFF80", "80FF80", "80FFFF", "8080FF", "FF80FF",  //
    "C0C0C0", "FF0000", "FF8000", "FFFF00", "00FF00", "00FFFF", "0000FF", "FF00FF",  //
    "808080", "C00000", "C04000", "C0C000", "00C000", "00C0C0", "0000C0", "C000C0",  //
    "404040", "800000", "804000", "808000", "008000", "008080", "000080", "800080",  //
    "000000", "400000", "804040", "404000", "004000", "004040", "000040", "400040"};

}  // namespace

int CellFromPoint(int x, int y, bool withEyedropper) {
  // Checked first, so negative offsets never reach the division. Example: (70, 71) gives column 3,
  // row 2, cell 19.
  if (x < kGridLeft || y < kGridTop) return kNoCell;
  const int col = (x - kGridLeft) / kCell, row = (y - kGridTop) / kCell;
  if (col > 7) return kNoCell;
  if (row <= 6) return row * 8 + col;
  if (row != 7) return kNoCell;
  if (col == 5) return withEyedropper ? kEyedropperCell : kNoCell;
  if (col == 6) return kCurrentCell;
  if (col == 7) return kInitialCell;
  return kNoCell;
}

QRect CellRect(int cell, bool shrink) {
  // Cells 61-63 land in row 7, columns 5-7, the same places that CellFromPoint maps back.
  const int row = cell / 8, col = cell % 8;
  QRect r(kGridLeft + col * kCell, kGridTop + row * kCell, kCell, kCell);
  return shrink ? r.adjusted(2, 2, -2, -2) : r;
}

bool InDragArea(int x, int y) {
  return x > 0 && x < kClientWidth && y > 2 && y < kGridTop;
}

int32_t FixedColor(int entry) {
  return RGB2VB(QString::fromLatin1(kFixed[entry]));
}

std::vector<int32_t> BuildPalette(const std::vector<int32_t>& personal) {
  std::vector<int32_t> list;
  for (int i = 0; i < 48; ++i) list.push_back(FixedColor(i));
  for (int32_t c : personal) {
    if (list.size() >= 4000) break;
    list.push_back(c);
  }
  while (list.size() % 8 != 0 || list.size() < 56) list.push_back(0xFFFFFF);
  return list;
}

std::vector<int32_t> CustomColors(const std::vector<int32_t>& personal, int32_t preselected) {
  std::vector<int32_t> custom(personal.begin(),
                              personal.begin() + std::ptrdiff_t(std::min<size_t>(personal.size(), 16)));
  for (int k = int(custom.size()); k < 16; ++k) custom.push_back(15 * (k + 1) * 0x010101);
  // Overwrites entry 15 even when it holds a personal colour. Example: with three personal
  // colours, entry 3 is a grey of 60 in each channel.
  custom[15] = preselected;
  return custom;
}

QPoint PopupPlace(QPoint cursor, const QRect& work) {
  int x = cursor.x(), y = cursor.y();
  const int right = work.x() + work.width(), bottom = work.y() + work.height();
  // The left edge is checked after the right, so it wins when the area is narrower than the
  // pop-up. Vertically, the bottom edge wins.
  if (x + kPickerWidth > right) x = right - kPickerWidth;
  if (x < work.x()) x = work.x();
  if (y < work.y()) y = work.y();
  if (y + kPickerHeight > bottom) y = bottom - kPickerHeight;
  return {x, y};
}

QPoint MagnifierPlace(QPoint cursor, QSize screen) {
  int x = std::max(0, cursor.x() - 49), y = std::max(0, cursor.y() - 49);
  // Example: at screen height 1080, cursor y 1070 gives 1021, which overflows and becomes 982.
  if (y + kMagnifierSize - 1 > screen.height()) y = screen.height() - kMagnifierSize;
  if (x + kMagnifierSize - 1 > screen.width()) x = screen.width() - kMagnifierSize;
  return {x, y};
}

}  // namespace colorpicker
