#pragma once
// Adding an empty picture box or text box to the page shown, centred, at the first free
// slot of the page; a full page refuses with a message naming its maximum.

namespace placement {

void cmdPicture_Click();
void cmdText_Click();

}  // namespace placement
