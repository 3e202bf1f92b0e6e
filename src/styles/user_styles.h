#pragma once
// The user's style library commands: moving a style to another place, saving the
// current page as a style, deleting and mirroring a style. Each command loads
// Styles2.xml afresh, changes it, saves it whole (atomically) and only then rebuilds the
// main window's strip; a failed load or save leaves the file and the strip as they were.

#include <QString>

#include <vector>

#include "platform/xml_doc.h"
#include "styles/style_library.h"

namespace styles {

// The order of `count` styles after style `from` was dropped on style `to` (1-based):
// the moved style takes place `to`, the ones between shift towards its old place.
std::vector<int> ReorderedStyles(int count, int from, int to);

// Moves the product's style `from` to place `to` among the product's shown entries of a
// library document; every other entry keeps its place. False when either is missing.
bool MoveStyleEntry(vb::XmlDoc& library, int from, int to, const ProductFilter& f);

// Binding margin kept out of stored styles of the binding formats (calendars excepted).
int MirrorMargin(const QString& albumFormat, const QString& pageType, int bindMarginUnits);
// The same, taken off a page saved as a style: on odd pages and single-sided albums only.
int SavingMargin(const QString& albumFormat, const QString& pageType, int page, bool singleSided,
                 int bindMarginUnits);

// Mirrors a style's PICTURE and TEXT boxes left-right inside the frame of the page width
// less the mirror margin, or top-bottom inside the page height.
void MirrorStyleHor(vb::XmlNode style, int pageWidthUnits, int mirrorMargin);
void MirrorStyleVer(vb::XmlNode style, int pageHeightUnits);

// Inserts, as the library's first entry, a style of key `styleKey` made of the page's
// PICTURE and TEXT boxes without their content, LEFT lowered by `savingMargin`.
vb::XmlNode InsertStyleFromPage(vb::XmlDoc& library, const vb::XmlNode& page, const QString& styleKey,
                                int savingMargin);

// ---- The commands on the program folder's Styles2.xml and the main window's strip ----
void StyleDragDrop(int from, int to);
void SaveStyle();  // the current page of the open album
void DeleteStyle(int style);
void MirrorStyle(int style, bool leftRight);

}  // namespace styles
