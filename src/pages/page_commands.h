#pragma once
// The page commands of the album overview: copying a page to the next page, the next
// ten pages or all pages, moving a page to another place, clearing a page and making a
// wall calendar start at another month. They change the page model's controls and the
// album document together and do not save the album.

#include "platform/xml_doc.h"

namespace pages {

// True when a box of page p (controls tested) reaches into p's binding strip; always
// false with a versos folder or single-sided products.
bool InMargin(int page);

// Makes page d a copy of page s: thumbnail state, element controls (copied, or moved
// when `move` is set) and document content, shifted by the binding margin when s and d
// lie on different sides.
void PageCopy(int s, int d, bool move);
// The document half: background, paper colour and the boxes of src go to dst, LEFT
// shifted by shiftSign times the binding margin.
void ElemCopy(const vb::XmlNode& src, vb::XmlNode dst, int shiftSign, int bindMarginUnits);

// The commands of the page menu on the current page.
void mnuCopyPage1_Click();
void mnuCopyPage10_Click();
void mnuCopyPageAll_Click();
void mnuDeletePage_Click();
void mnuStartMonth_Click();
// Moves page s to place t (the page strip's drop); the caller marks the album changed.
void PageDragDrop(int s, int t);

// The document half of the start month: pages reordered and renumbered, the album's
// MONTH and YEAR and every page's month grid written anew.
void ReorderCalendar(vb::XmlDoc& doc, int c);

}  // namespace pages
