#include "app/app_reset.h"

#include "app/cls_tooltip.h"
#include "app/color_picker.h"
#include "app/error_reporter.h"
#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "app/value_helpers.h"
#include "app/web_requests.h"

void ResetAppState() {
  settings::Run() = settings::RunSettings();
  ResetTextTable();
  ResetUpCalls();
  ResetColumnSort();
  FontList().clear();
  ReleaseErrorLog();
  SetBrowserOpener({});
  oToolTip().Reset();
  colorpicker::oColorPicker().Reset();
}
