// The numbers the picture editor joins to their units and percent signs, in the shown
// windows of each language: the pieces between the language file's texts and the numbers
// are the same in every language (a plain blank before a unit, none before "%").
#include <gtest/gtest.h>

#include <QGroupBox>

#include "picture/frm_picture_processor.h"
#include "shell/picture_editor_fixture.h"

namespace {

class JoinedNumbers : public PictureEditorWindow {
 protected:
  void SetUp() override {}  // each case shows the window in its own language
};

}  // namespace

TEST_F(JoinedNumbers, TheEditorAndItsTooFewPixelsBoxJoinTheirNumbersAlikeInEveryLanguage) {
  struct Case {
    const char* lang;
    const char* brightness;  // the sliders' frames when the editor opens
    const char* contrast;
    const char* moved;  // the brightness frame with its slider at 10
    const char* size;   // the end of the window caption
    const char* box;    // the box after OK: the picture has too few pixels for box 3
  } cases[] = {
      {"en", "Brightness (50%)", "Contrast (50%)", "Brightness (60%)", " (200x150 pixels)",
       "To print sharply at 200 dpi this picture has too few pixels.\r\nThe box measures 7.6 by 5.7 cm. "
       "At 200 dpi that takes 601x450 pixels (7.6x200/2,54 = 601 and 5.7x200/2,54 = 450; 1 inch = 2,54 cm), "
       "but the picture has 200x150 pixels. It may look blurred in print."},
      {"nl", "Helderheid (50%)", "Contrast (50%)", "Helderheid (60%)", " (200x150 pixels)",
       "Voor een scherpe afdruk op 200 dpi heeft deze foto te weinig pixels.\r\nHet vak meet 7.6 bij 5.7 cm. "
       "Bij 200 dpi zijn daarvoor 601x450 pixels nodig (7.6x200/2,54 = 601 en 5.7x200/2,54 = 450; 1 inch = "
       "2,54 cm), maar de foto heeft 200x150 pixels. De afdruk kan onscherp worden."},
      {"fr", "Luminosit\u00e9 (50%)", "Contraste (50%)", "Luminosit\u00e9 (60%)", " (200x150 pixels)",
       "Pour une impression nette \u00e0 200 dpi, cette photo n'a pas assez de pixels.\r\nLe cadre mesure "
       "7.6 sur 5.7 cm. \u00c0 200 dpi, il faut 601x450 pixels (7.6x200/2,54 = 601 et 5.7x200/2,54 = 450; "
       "1 inch = 2,54 cm), mais la photo a 200x150 pixels. L'impression risque d'\u00eatre floue."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    Show(c.lang);
    OpenPageOne();
    ovtest::WriteJpeg(pics_ + "/small.jpg", 200, 150, Qt::yellow);
    DragOntoBox(1, 3);
    ASSERT_TRUE(picture::PictureProcessorLoaded());
    auto& ed = picture::PictureProcessor();
    ASSERT_TRUE(ed.isVisible());
    EXPECT_EQ(ed.FrmBrightness->title(), QString::fromUtf8(c.brightness));
    EXPECT_EQ(ed.FrmContrast->title(), QString::fromUtf8(c.contrast));
    EXPECT_EQ(ed.Caption(), Texts().frmPictureProcessor_Me_Caption + QString::fromUtf8(c.size));
    ed.HScrollBrightness->Value(10);
    EXPECT_EQ(ed.FrmBrightness->title(), QString::fromUtf8(c.moved));

    prompts_->ClearShown();
    Click(ed.cmdOK);
    const auto shown = prompts_->Shown("MsgBox");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QString::fromUtf8(c.box));
    CloseShownMainWindow();
  }
}
