// Pictures the editor cannot take, dropped on a box of the shown main window: the box
// that refuses each is in the program's language.
#include <gtest/gtest.h>

#include "common/crafted_jpeg.h"
#include "picture/frm_picture_processor.h"
#include "shell/picture_editor_fixture.h"

namespace {

class FailureTexts : public PictureEditorWindow {
 protected:
  void SetUp() override {}  // each case shows the window in its own language
  // The box the drop of `file` onto the empty box 2 showed; the editor is left by Cancel.
  QString DropOnBox(const QString& file) {
    auto* list = ShowPictures();
    int thumb = 1;
    while (thumb <= list->Count() && list->FileAt(thumb) != file) ++thumb;
    prompts_->ClearShown();
    DragOntoBox(thumb, 2);
    Click(picture::PictureProcessor().cmdCancel);
    const auto shown = prompts_->Shown("MsgBox");
    return shown.size() == 1 ? shown[0].text : QString("%1 boxes").arg(shown.size());
  }
};

}  // namespace

TEST_F(FailureTexts, PicturesThatCannotBeTakenAreRefusedInTheProgramsLanguage) {
  struct Case {
    const char* lang;
    QString damaged, oversized;  // %1 = the folder of pictures
  };
  const Case cases[] = {
      {"nl", "Fout bij het laden van afbeeldingsbestand '%1/damaged.jpg'.",
       "De foto '%1/huge.jpg' wordt geweigerd: volgens de kop van het bestand heeft hij 20000 x 20000 "
       "pixels, meer dan het programma aankan of dan het bestand kan bevatten."},
      {"fr", "Erreur lors du chargement du fichier image «\u00A0%1/damaged.jpg\u00A0».",
       "La photo «\u00A0%1/huge.jpg\u00A0» est refusée\u00A0: son en-tête annonce 20000 x 20000\u00A0pixels, "
       "plus que le "
       "programme ne peut en contenir ou que son fichier ne peut en porter."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    Show(c.lang);
    OpenPageOne();
    const QByteArray good = testenv::RampsJpeg(600, 400);
    testenv::WriteFile(pics_ + "/damaged.jpg", testenv::MarkerInData(good));
    testenv::WriteFile(pics_ + "/huge.jpg", testenv::ClaimingSize(good, 20000, 20000));

    EXPECT_EQ(DropOnBox("damaged.jpg"), c.damaged.arg(pics_));
    EXPECT_EQ(DropOnBox("huge.jpg"), c.oversized.arg(pics_));
    CloseShownMainWindow();
  }
}
