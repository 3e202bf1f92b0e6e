#pragma once
// The style strip: one captioned thumbnail button per style of the open product, laid
// out in a grid under a vertical scroll bar. The main window and the standard-style
// dialog each own one StyleStrip; the procedures take the strip as their host.

#include <QPointer>
#include <QScrollBar>

#include "platform/forms/buttons.h"
#include "platform/forms/forms.h"

namespace styles {

struct StyleStrip {
  // picStyles: the visible pane (pixels); picSlideStyle: the sheet inside it (pixels);
  // vsbStyle: the pane's scroll bar. The strip wires the scroll bar to the sheet.
  StyleStrip(vb::ContainerWidget* picStyles, vb::ContainerWidget* picSlideStyle, QScrollBar* vsbStyle);
  ~StyleStrip();
  StyleStrip(const StyleStrip&) = delete;
  StyleStrip& operator=(const StyleStrip&) = delete;

  QPointer<vb::ContainerWidget> picStyles;
  QPointer<vb::ContainerWidget> picSlideStyle;
  QPointer<QScrollBar> vsbStyle;

  vb::ControlArray<vb::OptionButton> optStyle;
  vb::ControlArray<vb::Frame> frmStyle;
  vb::ControlArray<vb::Frame> frmPicStyle;
  vb::ControlArray<vb::Line> linPicStyleLeftBorder, linPicStyleTopBorder, linPicStyleRightBorder,
      linPicStyleBottomBorder;
  vb::ControlArray<vb::Frame> frmTxtStyle;
  vb::ControlArray<vb::Line> linTxtStyleLeftBorder, linTxtStyleTopBorder, linTxtStyleRightBorder,
      linTxtStyleBottomBorder;

  // vsbStyle_Change / vsbStyle_Scroll: the sheet follows the scroll bar.
  void vsbStyle_Change();
};

// Builds the thumbnails of the open product's styles (reloading the library) and sets
// the page plan's ThumbScale. The caller lays the strip out with ArrangeStyles.
void CreateStyleThumbs(StyleStrip& host);
// Lays the buttons out in as many columns as the pane holds and sets the scroll bar.
void ArrangeStyles(StyleStrip& host);
// Unloads every thumbnail control of the strip (the templates stay).
void UnloadStyles(StyleStrip& host);

// The main window's strip (made on first use inside the main window's style pane).
StyleStrip& MainStrip();
bool MainStripExists();
// Destroys the main window's strip and its controls (the teardown before the program ends).
void DestroyMainStrip();

}  // namespace styles
