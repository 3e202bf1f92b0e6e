#pragma once
// The title of a message or input box whose caller gives none: the application's name
// once the text table has read it. Kept apart from the prompts themselves (prompts.h),
// so that the layers that show nothing can name the title without linking the widgets.

#include <QString>

namespace vb {

void SetDefaultTitle(const QString& title);
QString DefaultTitle();

}  // namespace vb
