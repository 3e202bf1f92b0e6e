#pragma once
// The page content test: does a page hold the user's own content (a placed picture,
// a filled fixed picture or a typed text)?

#include "platform/xml_doc.h"

namespace styles {

// Content test of one PAGE element.
bool PageHasContent(const vb::XmlNode& page);

// PageChanged for page iPage (from 1, by position) of the open album. A page that
// cannot be read counts as changed, so that a failure never lets content be replaced.
bool PageChanged(int iPage);
bool PageChanged(const vb::XmlDoc& doc, int iPage);

}  // namespace styles
