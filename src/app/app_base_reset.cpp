/*
 * Puts the widget-free part of the app area's run-time state back to its starting values.
 */
#include "app/app_reset.h"

#include "app/settings_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "app/value_helpers.h"

void ResetAppBaseState() {
  settings::Run() = settings::RunSettings();
  ResetTextTable();
  ResetUpCalls();
  ResetColumnSort();
  FontList().clear();
}
