#pragma once
// Applying a style to a page: the page's content is replaced by the style's empty
// boxes (and, on a wall-calendar page, its month grid first), in the album document
// and in the page's controls.

#include <QString>

#include <functional>
#include <vector>

#include "platform/vb_error.h"
#include "platform/xml_doc.h"
#include "styles/month_grid.h"

namespace styles {

// What the document side of applying a style reads of the album and the settings.
struct ApplyContext {
  QString pageType;
  QString albumFormat;
  bool singleSided = false;
  int bindMarginUnits = 0;
  QString borderColor;  // the root's BORDERCOLOR and BORDERWIDTH, copied as they stand
  QString borderWidth;
  QString fontSize = "12pt";
  QString font = "Times New Roman";
  int picSlots = 8;
  int txtSlots = 8;
};
// The open album's context (album state, style state and the "Settings" defaults).
ApplyContext CurrentApplyContext();

// True when a style box with this ROTATION text is drawn turned.
bool IsTurnedBox(const vb::XmlNode& box);

// The style has a child whose LEFT is below 0.
bool HasNegativeLeft(const vb::XmlNode& style);

// Document side: empties `page`, lets `addGrid` append the month grid (KALP), then
// appends copies of the style's boxes. Boxes beyond the product's maxima are left out.
struct AppliedBoxes {
  std::vector<vb::XmlNode> pictures;
  std::vector<vb::XmlNode> texts;
};
AppliedBoxes ApplyStyleToPageDoc(const vb::XmlNode& style, vb::XmlNode page, int pageNr,
                                 const ApplyContext& ctx, const std::function<void()>& addGrid,
                                 vb::Trap& trap);

// Appends the month grid of the `fixedStyle` template for the given month to `page`.
void AppendMonthGrid(const vb::XmlNode& fixedStyle, vb::XmlNode page, const CalendarMonth& cm,
                     const CalendarNames& names);

// The weekday and month names of the text table.
CalendarNames TextTableCalendarNames();

// AddMonthGrid: the grid of page `page` of the open KALP album from oStylesDOM's first
// FIXED_STYLE. Raises error 91 when the library has none.
void AddMonthGrid(int page);

// SetStyleOnPage: applies `style` to page `page` of the open album. newAlbum: only the
// document is built (no controls exist yet).
void SetStyleOnPage(const vb::XmlNode& style, int page, bool newAlbum);

}  // namespace styles
