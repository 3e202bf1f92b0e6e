#pragma once
// frmTextProcessor: the modeless text editor. It shows one text box's text at its
// printed size with its font, size, style, colour and alignment; OK commits it to the
// box it was opened for.

#include <QSizeF>
#include <QString>

#include <optional>

#include "album/editor_gate.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/forms.h"
#include "platform/xml_doc.h"

namespace text {

// Where the editor's controls go for an edit box of w x h twips (steps below the box,
// the width and height limits of 800 x 600 pixels with a scrolled viewport).
struct EditorLayout {
  double formWidth = 5415, formHeight = 0;
  bool hScroll = false, vScroll = false;
  double viewLeft = 120, viewTop = 960, viewWidth = 0, viewHeight = 0;
  double hScrollTop = 0;
  int hMax = 0, hSmall = 0, hLarge = 0;
  double vScrollLeft = 0;
  int vMax = 0, vSmall = 0, vLarge = 0;
  double lblEnterTop = 0, cmdOKTop = 0;
};
EditorLayout LayoutEditor(double editWidth, double editHeight, int twipsPerPixelX, int twipsPerPixelY);

// The edit box's size in twips for a box of w x h twips (at zoom 1) turned by `angle`:
// the printed size (56.7 twips per mm). A size whose fitted page size is 0 stays as given.
struct PrintFit {
  int PrintWidthMM = 0, PrintHeightMM = 0;
  int32_t FitWidthTw = 0, FitHeightTw = 0;
};
QSizeF EditSize(int32_t widthTw, int32_t heightTw, int angle, const PrintFit& fit, QSizeF keep);

// The edited text cleaned for the commit: no line break at its start, no empty line,
// no run of blanks, no line of a single blank.
QString CleanText(QString text);

// The stored default text size, such as "12pt"; "12pt" when none is stored or the
// stored one names no size.
QString DefaultFontSize();

class frmTextProcessor : public vb::Form {
 public:
  frmTextProcessor();

  vb::ComboBox *cmbFont, *cmbSize;
  vb::CheckBox *chkBold, *chkItalic, *chkUnderline, *chkSave;
  vb::CommandButton *cmdColor, *cmdOK, *cmdCancel;
  vb::OptionButton *optLeft, *optCenter, *optRight;
  vb::TextBox* txtText;
  vb::Label* lblEnter;
  vb::Frame* frmScrollWindow;
  vb::HScrollBar* HScroll1;
  vb::VScrollBar* VScroll1;
  int16_t TextAngle = 0;
  int32_t ColorShown = 0xFF0000;  // cmdColor's colour

  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  // Opens on a box: oTxt is the drawn text box, or null for an empty box.
  void ProcessText(int32_t lWidthTwips, int32_t lHeightTwips, int16_t iAngle, vb::PictureBox* oTxt);
  void SaveTextSettings();
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdColor_Click();

  // The TEXT element the editor was opened for (followed when its slot changes).
  vb::XmlNode target;

 private:
  std::optional<album::OpenEditor> open_;  // in the list of open editors while shown
  void FocusAndCaret();
  void ShowSize(const QString& size);
  void Place(double editLeft, double editTop);
  void FitFontList();
  double rowExtra_ = 0;  // twips the font list was widened by, for long font names
};

// The editor, made on first use; OpenTextEditor binds it to the TEXT element of `slot`
// and runs ProcessText.
frmTextProcessor& TextEditor();
bool TextEditorLoaded();
void UnloadTextEditor();
void OpenTextEditor(int slot, int32_t widthTw, int32_t heightTw, int angle, vb::PictureBox* oTxt);

}  // namespace text
