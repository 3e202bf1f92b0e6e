#pragma once
// The passes over one page's element controls: rescaling them in place (entering the
// page view, zoom, refit) and returning them to the overview's thumbnail scale.
// Every element kind of the page is handled by the same rule in all passes.

namespace pageview {

// Multiplies every element control of `page` by `ratio`. Entering the page view
// (`entering`) gives picture borders their width from millimetres and enables the
// elements; in place, borders scale with the ratio.
void RescaleElements(int page, float ratio, bool entering);

// Puts every element control of `page` back at the overview scale: page-view twips
// times `ratio` (ThumbScale / (fResz x ZoomFactor)); picture borders back to 1 pixel,
// the picture frames disabled.
void ReturnElements(int page, float ratio);

// While `page` is shown large (entered at `ratio`), decodes the pictures of the next
// pages in the direction of travel and of the page behind on the work pool, at the
// sizes they will be shown at, and keeps the decoded pictures of these pages only.
void DecodeAhead(int page, float ratio);
// The page view starts afresh (another album, or none): no page shown before, forward
// the direction of travel. What was decoded of the album's pictures is the picture
// cache's, which the album's close empties.
void ForgetDecodedAhead();

}  // namespace pageview
