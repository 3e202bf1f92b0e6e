#pragma once
// Small shared value helpers: colour texts and numbers, Min, Bool2Int, InArray,
// the font test and the sort-order logic of list-view column clicks. Failures are
// reported as "modGlobal:<name>" and give the type's empty value.

#include <QString>
#include <QStringList>

#include <cstdint>

// Colour text "RRGGBB" (hex, either case) to colour number red + 256 green + 65536 blue.
// Red is read from the first two characters, green from characters 3 and 4, blue
// from the last two. "" gives 0; an unreadable part is reported and gives 0.
int32_t RGB2VB(const QString& rgb);
// Colour number to colour text: six upper-case hex digits, red first.
QString VB2RGB(int32_t color);
uint8_t ExtractR(int32_t color);
uint8_t ExtractG(int32_t color);
uint8_t ExtractB(int32_t color);

int16_t Min(int16_t a, int16_t b);
int16_t Bool2Int(bool value);
// True when one of the elements 1..upper bound equals text exactly; element 0 is never compared.
bool InArray(const QStringList& array, const QString& text);

// True when a font family of that name is installed (letter case ignored).
bool FontExists(const QString& faceName);
// The installed start-up font candidates, in candidate order: filled once at start-up,
// listed by the text editor.
QStringList& FontList();

// Sort-order logic of a list view's column click. The previous column is
// remembered for the whole program (shared by every list view). Given the clicked
// header (counted from 1) and the list's current order (0 ascending, 1 descending),
// gives the sort key and order to set; the list's sorting is switched on.
struct ColumnSortResult {
  int sortKey = 0;
  int sortOrder = 0;
};
ColumnSortResult ColumnSort(int columnHeaderIndex, int currentSortOrder);
// Forgets the remembered column (program start).
void ResetColumnSort();
