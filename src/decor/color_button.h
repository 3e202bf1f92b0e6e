#pragma once
// A graphical button that shows a colour as its face: the colour buttons of the
// decoration dialogs. Its back colour is the colour the dialog applies.

#include <cstdint>

#include "platform/forms/forms.h"

namespace decor {

class ColorButton : public vb::CommandButton {
 public:
  ColorButton(QString name, vb::ContainerWidget* container, int32_t backColor);
  int32_t BackColor() const { return backColor_; }
  void BackColor(int32_t c);

 private:
  int32_t backColor_ = 0;
};

// Opens the shared colour picker at the mouse for `button` and takes a colour that
// differs from the button's; true when the colour changed.
bool PickInto(ColorButton& button);

}  // namespace decor
