#pragma once
// frmStyleStandard: the modal dialog that applies one style to every page of the album
// that has no content yet, with its own copy of the style strip.

#include <QLabel>
#include <QScrollBar>

#include <memory>

#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/forms.h"
#include "styles/style_strip.h"

namespace styles {

class frmStyleStandard : public vb::Form {
 public:
  frmStyleStandard();
  ~frmStyleStandard() override;

  vb::Label* lblStyle = nullptr;
  vb::PictureBox* picStyles = nullptr;
  vb::ContainerWidget* picSlideStyle = nullptr;
  QScrollBar* vsbStyle = nullptr;
  vb::CommandButton* cmdOK = nullptr;
  vb::CommandButton* cmdCancel = nullptr;
  std::unique_ptr<StyleStrip> strip;

  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void cmdOK_Click();
  void cmdCancel_Click();
  void optStyle_DblClick(int Index);
};

// Shows the dialog modally (a fresh instance each time).
void ShowStyleStandard();
bool StyleStandardLoaded();
void UnloadStyleStandard();

}  // namespace styles
