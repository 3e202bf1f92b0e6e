/*
 * Returns the whole app area to its start: base state first, then the window-side objects.
 */
#include "app/app_reset.h"

#include "app/cls_tooltip.h"
#include "app/color_picker.h"
#include "app/error_reporter.h"
#include "app/web_requests.h"

void ResetAppState() {
  ResetAppBaseState();
  ReleaseErrorLog();
  SetBrowserOpener({});
  oToolTip().Reset();
  colorpicker::oColorPicker().Reset();
}
