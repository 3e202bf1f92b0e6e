#pragma once
// Standard styles: one style applied to every page without content, or to the odd or
// the even pages without content.

namespace styles {

// n: style number (from 1). A number that names no style changes nothing.
void SetStandardStyle(int n);   // all pages, or the odd pages of products with versos
void SetStandardRStyle(int n);  // odd pages 1, 3, ... up to PageCount - 1
void SetStandardVStyle(int n);  // even pages 2, 4, ... up to PageCount

}  // namespace styles
