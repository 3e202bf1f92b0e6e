#pragma once
// The stacking order of a page's controls: guide lines over the binding holes over
// the texts over the empty text boxes over the pictures; fixed calendar texts over
// fixed calendar pictures.

namespace pageview {

// Restores the order on one page.
void ReOrderPage(int page);
// Restores it on every page.
void ReOrderAll();

}  // namespace pageview
