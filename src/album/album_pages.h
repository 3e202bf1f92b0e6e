#pragma once
// Growing and shrinking an album at its end, and the empty-page check before an order.

#include "platform/xml_doc.h"

namespace album {

// Pages first..last added or removed at the album's end (none when first > last).
struct [[nodiscard]] PagesOutcome {
  int first = 1, last = 0;
  // Added pages: the album-wide background is a library picture, shown mirrored on
  // the even pages.
  bool mirrorEven = false;
  bool any() const { return first <= last; }
};

// Appends / removes iNumber pages (10 or 20) in the document: PicFiles, the leaves
// count of PAGETYPE and PageType, PageCount; marks the album changed. Their page
// controls are the caller's.
PagesOutcome AddPages(int iNumber);
PagesOutcome DeletePages(int iNumber);

// The first element under `root` (of that name, when one is given) whose page number NR
// reads as `page`; null when there is none. Cheap per element: a page change looks up
// pages far into long albums.
vb::XmlNode PageNode(const vb::XmlNode& root, int page, const char* name = nullptr);

// True when the page holds no picture file and no text (always False for calendars
// and posters).
bool CheckEmptyPage(const vb::XmlNode& page);
// True when the last n pages (by position) are all empty.
bool CheckEmptyLast(int n);
// Counts the empty leaves and drops empty blocks of ten leaves at the album's end
// (never below its smallest size).
struct [[nodiscard]] EmptyLeafs {
  PagesOutcome dropped;  // the pages removed
  int left = 0;          // the empty leaves that stay
};
EmptyLeafs CheckEmptyLeafs();

}  // namespace album
