#pragma once
// Growing and shrinking an album at its end, and the empty-page check before an order.

#include "platform/xml_doc.h"

namespace album {

// Appends / removes iNumber pages (10 or 20): document, page controls, PicFiles,
// the leaves count of PAGETYPE and PageType, PageCount; marks the album changed.
void AddPages(int iNumber);
void DeletePages(int iNumber);

// True when the page holds no picture file and no text (always False for calendars
// and posters).
bool CheckEmptyPage(const vb::XmlNode& page);
// True when the last n pages (by position) are all empty.
bool CheckEmptyLast(int n);
// Drops empty blocks of ten leaves at the album's end (never below its smallest
// size) and asks about the remaining empty leaves. False = the user declined.
bool CheckEmptyLeafs();

}  // namespace album
