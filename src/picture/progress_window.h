#pragma once
// What the two progress windows share: a fixed dialog centred on the screen with the
// program's icon, a right-aligned label over a bar, a Cancel button that Enter
// presses, and the only input taken while their run pumps events.

#include <functional>
#include <vector>

#include "platform/forms/busy.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"

class QLabel;
class QProgressBar;

namespace picture {

class ProgressWindow : public vb::Form {
 public:
  QProgressBar* PB1;
  QLabel* lblProgress;
  vb::CommandButton* cmdCancel;

  // The close box only takes the window off the screen: nothing is cancelled, and the
  // window keeps its state for the driver.
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 protected:
  struct Layout {
    double width, height;          // the window, twips
    double labelLeft, labelTop;    // lblProgress, 2775 x 255
    double barLeft, barTop;        // PB1, 2775 x 255, in the window's client
    double cancelLeft, cancelTop;  // cmdCancel, 1095 x 375
  };
  ProgressWindow(const QString& name, const Layout& layout);

  // The creation steps, each reported as "<name>:Form_Load" with its number when it
  // fails: 1 the icon, 2 the caption, 3 the label, then `more` in order (numbered
  // from 4), and last the button's text.
  void LoadTexts(const QString& caption, const QString& label, const QString& cancel,
                 const std::vector<std::function<void()>>& more = {});

 private:
  vb::PumpInputWindow pumpInput_{this};
};

}  // namespace picture
