#pragma once
// The colour picker's grid, palette and window places as plain functions. Places are
// pixels in the pop-up's client area (166 x 192 inside a 1-pixel border).

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

namespace colorpicker {

constexpr int kPickerWidth = 168, kPickerHeight = 194;  // the pop-up window
constexpr int kClientWidth = 166, kClientHeight = 192;  // its client area
constexpr int kGridLeft = (kClientWidth - 144) / 2;     // L = 11
constexpr int kGridTop = 35;                            // T
constexpr int kCell = 18;
constexpr int kEyedropperCell = 61, kCurrentCell = 62, kInitialCell = 63;
constexpr int kNoCell = -1;
constexpr int kMagnifierSize = 98;  // the magnifier window: 32 x 32 screen pixels three times

// The cell under a client point: 0-55 the palette, 61 the eyedropper (only when asked
// for), 62 the current colour, 63 the initial colour; kNoCell elsewhere.
int CellFromPoint(int x, int y, bool withEyedropper);
// A cell's 18 x 18 rectangle; `shrink` makes it 2 pixels smaller on every side.
QRect CellRect(int cell, bool shrink = false);
// True for a point of the top strip, by which the pop-up is dragged.
bool InDragArea(int x, int y);

// The palette list: the 48 fixed colours, then the personal ones, at most 4000 entries,
// padded with white to whole rows of 8 and to at least 56 entries.
std::vector<int32_t> BuildPalette(const std::vector<int32_t>& personal);
// The fixed colour of entry 0-47 (colour number: red + 256 green + 65536 blue).
int32_t FixedColor(int entry);
// The 16 custom colours of the system colour dialog: the first personal colours, then
// greys (entry k: red, green and blue 15 (k + 1)), the last entry the preselected colour.
std::vector<int32_t> CustomColors(const std::vector<int32_t>& personal, int32_t preselected);

// The pop-up's top left corner for the cursor at `cursor`, kept inside the work area.
QPoint PopupPlace(QPoint cursor, const QRect& workArea);
// The magnifier's top left corner for the cursor, kept on a screen of that size.
QPoint MagnifierPlace(QPoint cursor, QSize screen);

}  // namespace colorpicker
