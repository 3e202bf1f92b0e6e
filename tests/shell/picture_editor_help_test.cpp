// The picture editor's help beside the picture, in every interface language: a text that
// names a button names it by the caption the button shows, and it speaks of the shape of
// what the picture is for (a box, the page, or nothing when a file is edited).
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QWindow>

#include "picture/frm_picture_processor.h"
#include "picture/image_display.h"
#include "platform/forms/units.h"
#include "shell/picture_editor_fixture.h"

using ovtest::WriteJpeg;
using picture::PictureProcessor;

namespace {

struct Words {
  const char* lang;
  QString crop, undoAll, place, apply;  // the captions the help names
  QString boxShape, pageShape;          // the sentences that tell the picture has the target's shape
};

void PrintTo(const Words& w, std::ostream* os) {
  *os << w.lang;
}

class PictureEditorHelp : public PictureEditorWindow, public ::testing::WithParamInterface<Words> {
 protected:
  void SetUp() override { Show(GetParam().lang); }

  // A picture of w x h pixels, alone in a new folder of the browser, dragged onto box i.
  QString DropPicture(int w, int h, int i) {
    pics_ = testenv::NewDir("help" + QString::number(++serial_));
    const QString file = pics_ + "/picture.jpg";
    WriteJpeg(file, w, h, QColor(30, 90, 200));
    DragOntoBox(1, i);
    return file;
  }
  static QString Help() { return PictureProcessor().lblInfo->text(); }
  // The help names `button`, which shows the caption `caption`.
  static void Names(vb::CommandButton* button, const QString& caption) {
    EXPECT_TRUE(button->isVisible() && button->isEnabled()) << caption.toStdString();
    EXPECT_EQ(vb::CaptionShown(button->Caption()), caption);
    EXPECT_TRUE(Help().contains(caption))
        << Help().toStdString() << "\n  does not name " << caption.toStdString();
  }
};

}  // namespace

TEST_P(PictureEditorHelp, ForABoxTheHelpNamesTheButtonsAsTheyShowAndTheBoxsShape) {
  const Words& w = GetParam();
  OpenPageOne();
  // The box is 4 : 3: the crop proposed, then the picture in the box's shape.
  DropPicture(3000, 2000, 2);
  auto& ed = PictureProcessor();
  ASSERT_TRUE(ed.isVisible());
  Names(ed.cmdOK, w.crop);
  Click(ed.cmdOK);
  Names(ed.cmdReload, w.undoAll);
  EXPECT_TRUE(Help().startsWith(w.boxShape)) << Help().toStdString();
  EXPECT_FALSE(Help().contains(w.pageShape));
  const QString shaped = Help();

  // Red eyes: the help says what to do there, and comes back when the mode is left by a
  // click beside the frame.
  Click(ed.cmdRedEye);
  ASSERT_TRUE(ed.RedEyeMode());
  Names(ed.cmdRedEye, w.apply);
  EXPECT_FALSE(Help().contains(w.boxShape));
  EXPECT_FALSE(Help().contains(w.crop));
  QTest::mouseClick(ed.windowHandle(), Qt::LeftButton, {}, ed.IkDisp1->mapTo(&ed, QPoint(2, 2)));
  QCoreApplication::processEvents();
  EXPECT_FALSE(ed.RedEyeMode());
  EXPECT_EQ(Help(), shaped);
  Click(ed.cmdCancel);
}

TEST_P(PictureEditorHelp, WithTooFewPixelsForTheBoxsShapeTheHelpNamesPlace) {
  OpenPageOne();
  DropPicture(300, 150, 3);  // 2 : 1 on a 4 : 3 box that needs 600 x 449
  auto& ed = PictureProcessor();
  ASSERT_TRUE(ed.isVisible());
  Names(ed.cmdOK, GetParam().place);
  Click(ed.cmdCancel);
}

TEST_P(PictureEditorHelp, ForABackgroundTheHelpSpeaksOfThePagesShape) {
  const Words& w = GetParam();
  OpenPageOne();
  const QString file = testenv::NewDir("background") + "/wide.jpg";
  WriteJpeg(file, 3000, 2000, Qt::darkCyan);  // not the page's shape
  ASSERT_TRUE(picture::ProcessBackground(file, [](picture::BackgroundEnd) {}));
  auto& ed = PictureProcessor();
  Names(ed.cmdOK, w.crop);
  EXPECT_FALSE(Help().contains(w.boxShape));
  Click(ed.cmdOK);
  Names(ed.cmdReload, w.undoAll);
  EXPECT_TRUE(Help().startsWith(w.pageShape)) << Help().toStdString();
  EXPECT_FALSE(Help().contains(w.boxShape));
  Click(ed.cmdCancel);
}

TEST_P(PictureEditorHelp, AFileEditedInPlaceHasNoShapeToKeep) {
  const Words& w = GetParam();
  WriteJpeg(pics_ + "/wide.jpg", 300, 200, Qt::darkCyan);
  auto* list = ShowPictures();
  list->Select(1);
  shell::MainWindow().mnu("mnuEditFigure")->trigger();
  auto& ed = PictureProcessor();
  ASSERT_TRUE(ed.isVisible());
  ASSERT_TRUE(ed.EditOnly);
  Names(ed.cmdReload, w.undoAll);
  EXPECT_FALSE(Help().contains(w.boxShape)) << Help().toStdString();
  EXPECT_FALSE(Help().contains(w.pageShape));
  Click(ed.cmdCancel);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PictureEditorHelp,
    ::testing::Values(Words{"en", "Crop", "Undo all", "Place", "Apply",
                            "The picture has the shape of the box.",
                            "The picture has the shape of the page."},
                      Words{"nl", "Bijsnijden", "Herstellen", "Plaatsen", "Toepassen",
                            "De foto heeft de vorm van het vak.", "De foto heeft de vorm van de pagina."},
                      Words{"fr", "Recadrer", QString::fromUtf8("Rétablir"), "Placer", "Appliquer",
                            "La photo a la forme du cadre.", "La photo a la forme de la page."}),
    [](const ::testing::TestParamInfo<Words>& info) { return std::string(info.param.lang); });
