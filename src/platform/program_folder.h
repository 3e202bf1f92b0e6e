#pragma once
// The program folder: the executable's folder, which holds the supplied data.

#include <QString>

namespace vb {

// The program folder without a trailing separator (tests may point it elsewhere).
QString AppPath();
void SetAppPath(const QString& folder);
// AppPath() joined with a relative name.
QString ProgramFile(const QString& relative);

}  // namespace vb
