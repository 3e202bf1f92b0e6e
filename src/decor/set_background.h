#pragma once
// Backgrounds chosen for a page.

#include <QString>

namespace decor {

// Gives `page` the library background `name`: copies a numbered (user's) picture into
// the album folder, paints the page's miniature, writes BACKGROUND and an empty
// PAPERCOLOR into the page and marks the album changed. "" or a name that is not a
// plain file name does nothing.
void SetBackground(const QString& name, int page);

}  // namespace decor
