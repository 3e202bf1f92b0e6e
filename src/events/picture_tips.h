#pragma once
// The tool tips of picture elements on the page shown: for an empty element the pixels
// a picture needs to fill it at the print resolution; for a filled one its file, pixel
// size, printed size and resolution. A tip is built when the pointer enters an element
// (the hover indexes remember the element whose tip was built last).

#include <QString>

#include <cstdint>

namespace events {

// The element whose tip was built last, per kind; 0 = none; and what its tip was built
// from (its picture and size), so that a box filled, emptied or resized under the
// pointer gets its tip built again.
struct HoverIndexes {
  int16_t HoverPicIndex = 0;
  int16_t HoverFixPicIndex = 0;
  int16_t HoverRotPicIndex = 0;
  QString BuiltFrom;
};
HoverIndexes& Hover();
// The area's run-time state as at start: no element hovered.
void ResetEventsState();

// What the tip computations read of the page shown.
struct TipScale {
  int printWidthMM = 0, printHeightMM = 0;
  double pageWidthPx = 0, pageHeightPx = 0;  // the page control, pixels
  int tppx = 15, tppy = 15;
  float zoomFactor = 1;
  int32_t fitWidthTw = 0, fitHeightTw = 0;
  int printDPI = 200;
};

// "<del1> NWxNH <tail>" for an element of w x h twips (inside its border); "" when the
// page control has no size and `checkPage` is set.
QString EmptyTip(double w, double h, const TipScale& s, const QString& del1, const QString& tail,
                 bool checkPage);
// The three lines of a filled element; `lowerOfBoth` takes the lower resolution of the
// two directions, else the horizontal one.
QString FilledTip(const QString& file, const QString& source, int pixelsW, int pixelsH, double w, double h,
                  const TipScale& s, bool lowerOfBoth, const QString& sSource, const QString& sPixels,
                  const QString& lastLine);

void frmPicPage_MouseMove(int index);
void picPageRot_MouseMove(int index);
void fpicPage_MouseMove(int index);

}  // namespace events
