/*
 * A CommandButton whose face shows its back colour through a style sheet; PickInto lets the shared
 * colour picker change that colour.
 */
#include "decor/color_button.h"

#include "app/color_picker.h"
#include "app/value_helpers.h"

namespace decor {

ColorButton::ColorButton(QString name, vb::ContainerWidget* container, int32_t backColor)
    : CommandButton(std::move(name), container) {
  Style(vb::vbButtonGraphical);
  BackColor(backColor);
}

void ColorButton::BackColor(int32_t c) {
  // The colour is kept as given; only the face passes it through ConvertSysColor first.
  backColor_ = c;
  setStyleSheet(QStringLiteral("QPushButton { background-color: #%1; border: 1px solid #808080; }")
                    .arg(VB2RGB(colorpicker::clsColorPicker::ConvertSysColor(c))));
}

bool PickInto(ColorButton& button) {
  const int32_t c = colorpicker::PickColor(button.BackColor(), button.window());
  if (c == button.BackColor()) return false;
  button.BackColor(c);
  return true;
}

}  // namespace decor
