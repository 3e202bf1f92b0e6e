/*
 * Keeps the fallback title in a function-local static, which stays empty until SetDefaultTitle is
 * called.
 */
#include "platform/prompt_title.h"

namespace vb {

namespace {
QString& defaultTitle() {
  static QString t;
  return t;
}
}  // namespace

void SetDefaultTitle(const QString& title) {
  defaultTitle() = title;
}
QString DefaultTitle() {
  return defaultTitle();
}

}  // namespace vb
