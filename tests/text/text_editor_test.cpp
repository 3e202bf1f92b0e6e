// The text editor: its size and layout, the cleaning of its text, and what OK writes
// to the box it was opened for; texts an XML 1.0 file cannot carry.

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "album/album_doc.h"
#include "album/album_file.h"
#include "app/upcalls.h"
#include "app/value_helpers.h"
#include "mainform/album_answers.h"
#include "pageview/page_view.h"
#include "placement/current_element.h"
#include "platform/settings_store.h"
#include "shell/album_commands.h"
#include "text/frm_text_processor.h"
#include "text/text_box.h"
#include "text/text_commands.h"
#include "text_fixture.h"

using namespace texttest;

namespace {

// Odd quarter turns (90, -90, 270, -270) give the sides of 0 and 180 exchanged, so the field shows
// the text upright. A zero in the fit's third field makes the width fall back to keep's 5175, and
// a zero in its fourth makes the height fall back to keep's 285.
TEST(TextEditorSize, PrintedSizeTurnedBack) {
  const text::PrintFit fit{300, 200, 9000, 6000};
  const QSizeF keep(5175, 285);
  for (int a : {0, 180, -180}) EXPECT_EQ(text::EditSize(900, 600, a, fit, keep), QSizeF(1701, 1134)) << a;
  for (int a : {90, -90, 270, -270})
    EXPECT_EQ(text::EditSize(900, 600, a, fit, keep), QSizeF(1134, 1701)) << a;
  EXPECT_EQ(text::EditSize(900, 600, 0, {300, 200, 0, 6000}, keep), QSizeF(5175, 1134));
  EXPECT_EQ(text::EditSize(900, 600, 0, {300, 200, 9000, 0}, keep), QSizeF(1701, 285));
}

// At 15 twips a pixel the limit is 12000 x 9000. A width of 5175 gives the smallest form, 5415;
// 6000 gives 6330, the field plus 330. At 15000 the form stops at 12000, the view shrinks to
// 11670, and a horizontal bar appears with a maximum of 3330 and a small step of 1167, a tenth of
// the view. The bar adds 255 to the form's height and moves the label and OK down by as much.
TEST(TextEditorLayout, ScrolledBeyond800By600Pixels) {
  struct Case {
    double w, h;
    double formW, formH, viewW, viewH, lblTop, okTop;
    bool hs, vs;
    int hMax, hSmall, vMax, vSmall;
  } cases[] = {
      {5175, 285, 5415, 2750, 5175, 285, 1395, 1875, false, false, 0, 0, 0, 0},
      {6000, 285, 6330, 2750, 6000, 285, 1395, 1875, false, false, 0, 0, 0, 0},
      {15000, 285, 12000, 3005, 11670, 285, 1650, 2130, true, false, 3330, 1167, 0, 0},
      {3000, 10000, 5415, 9000, 3000, 6480, 7590, 8070, false, true, 0, 0, 3520, 648},
      {15000, 10000, 12255, 9000, 11670, 6225, 7590, 8070, true, true, 3330, 1167, 3775, 622},
  };
  // Heights work alike: 10000 caps the form at 9000 with a view of 6480, so vMax is 10000 - 6480 =
  // 3520 and vSmall is 648. With both bars, each bar takes 255 from the view, giving 11670 x 6225,
  // and the form grows to 12255 wide.
  for (const Case& c : cases) {
    const text::EditorLayout l = text::LayoutEditor(c.w, c.h, 15, 15);
    EXPECT_EQ(l.formWidth, c.formW) << c.w << "x" << c.h;
    EXPECT_EQ(l.formHeight, c.formH) << c.w << "x" << c.h;
    EXPECT_EQ(l.viewWidth, c.viewW);
    EXPECT_EQ(l.viewHeight, c.viewH);
    EXPECT_EQ(l.lblEnterTop, c.lblTop);
    EXPECT_EQ(l.cmdOKTop, c.okTop);
    EXPECT_EQ(l.hScroll, c.hs);
    EXPECT_EQ(l.vScroll, c.vs);
    EXPECT_EQ(l.hMax, c.hMax);
    EXPECT_EQ(l.hSmall, c.hSmall);
    EXPECT_EQ(l.vMax, c.vMax);
    EXPECT_EQ(l.vSmall, c.vSmall);
  }
}

// Leading blank lines go, and a run of spaces becomes one. Lines holding only blanks, and repeated
// line breaks, collapse to a single CR LF. A final line break and the spaces at a line's ends are
// kept.
TEST(TextEditorClean, LinesAndBlanks) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"\r\n\r\nWord", "Word"},     {"a   b", "a b"},       {"a\r\n \r\nb", "a\r\nb"},
      {"a\r\n\r\n\r\nb", "a\r\nb"}, {"end\r\n", "end\r\n"}, {" a \r\nb", " a \r\nb"},
  };
  for (const auto& c : cases) EXPECT_EQ(text::CleanText(c.in), QString(c.out)) << c.in;
}

// The first box has an angle of -90, a size of 14pt and a font the editor's list lacks; the second
// is an empty, centred placeholder.
const QString kPage =
    "<PAGE NR=\"1\"><TEXT LEFT=\"100\" TOP=\"100\" WIDTH=\"5000\" HEIGHT=\"1500\" HALIGN=\"LEFT\" "
    "ROTATION=\"-90\" SIZE=\"14pt\" FONT=\"No Such Face\" COLOR=\"00FF00\">Old</TEXT><TEXT LEFT=\"100\" "
    "TOP=\"3000\" WIDTH=\"5000\" HEIGHT=\"1500\" HALIGN=\"CENTER\" ROTATION=\"0\"></TEXT></PAGE><PAGE "
    "NR=\"2\"/>";

class TextEditor : public TextBoxes {
 protected:
  void SetUp() override {
    OpenXml(kPage);
    album::Album().CurPage = 1;
    FontList() = QStringList{"Times New Roman", "Arial"};
  }
  void TearDown() override { text::UnloadTextEditor(); }
  // Sets the pressed box the way the pop-up menu does, then opens the editor for it.
  void Edit(int k) {
    placement::Cur().CurTxtIndex = Slot(1, k);
    text::mnuEditText_Click();
  }
};

TEST_F(TextEditor, OkCommitsTheEditedText) {
  Edit(1);
  text::frmTextProcessor& f = text::TextEditor();
  EXPECT_EQ(f.txtText->Text(), "Old");
  EXPECT_EQ(f.cmbSize->Text(), "14pt");
  EXPECT_TRUE(f.optLeft->Value());
  EXPECT_EQ(f.TextAngle, -90);
  EXPECT_EQ(f.cmbFont->ListCount(), 2);
  // The blank line between A and B is removed on OK, so the element gets a single <RETURN/>.
  f.txtText->Text("A\r\n\r\nB");
  f.chkBold->Value(1);
  f.chkItalic->Value(1);
  f.cmdOK->click();
  EXPECT_FALSE(text::TextEditorLoaded());
  const vb::XmlNode e = Text(1, 1);
  EXPECT_EQ(e.text(), "A<RETURN/>B");
  EXPECT_EQ(e.attr("EMPH"), "BOLDITALIC");
  EXPECT_EQ(e.attr("SIZE"), "14pt");
  // The element's font is kept when the list does not hold it.
  EXPECT_EQ(e.attr("FONT"), "No Such Face");
  // The Tag keeps the box's alignment and angle and holds the cleaned text with CR LF rather than
  // the stored tag.
  EXPECT_EQ(M().txtPage[Slot(1, 1)].Tag(), "LEFT|-90#A\r\nB");
}

// Keys typed on the size list choose a size and stay there: "17" picks a size on the "1"
// and the "7" is no text. Enter, or the open list closing on an entry, ends the choice
// and the focus is back in the text.
TEST_F(TextEditor, KeysTypedOnTheSizeListStayOutOfTheText) {
  Edit(1);
  text::frmTextProcessor& f = text::TextEditor();
  f.show();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  QWindow* win = f.windowHandle();
  const auto inText = [&] {
    QWidget* w = QApplication::focusWidget();
    return w && (w == f.txtText || f.txtText->isAncestorOf(w));
  };
  f.cmbSize->setFocus();
  QTest::keyClick(win, Qt::Key_1);
  QTest::keyClick(win, Qt::Key_7);
  EXPECT_EQ(f.txtText->Text(), "Old");
  EXPECT_TRUE(f.cmbSize->hasFocus());
  EXPECT_EQ(f.cmbSize->Text(), "16pt");  // the next size after 14pt that begins with "1"
  EXPECT_EQ(f.txtText->Font().Size, 16);

  QTest::keyClick(win, Qt::Key_Return);
  EXPECT_TRUE(inText());
  QTest::keyClick(win, Qt::Key_7);
  EXPECT_EQ(f.txtText->Text(), "Old7");
  EXPECT_TRUE(text::TextEditorLoaded());  // Enter ended the choice, not the editor

  // The list opened with Alt+Down, an entry taken with Down and Enter.
  f.cmbSize->setFocus();
  QTest::keyClick(win, Qt::Key_Down, Qt::AltModifier);
  // The open list lives in its own top-level window, so its visibility is checked there, waiting
  // up to two seconds.
  QWidget* popup = f.cmbSize->view()->window();
  ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 2000));
  QTest::keyClick(f.cmbSize->view(), Qt::Key_Down);
  QTest::keyClick(f.cmbSize->view(), Qt::Key_Return);
  EXPECT_FALSE(popup->isVisible());
  // Down from 16pt moves one entry on, to 18pt, and the closing list hands the focus back to the
  // text.
  EXPECT_EQ(f.cmbSize->Text(), "18pt");
  EXPECT_TRUE(inText());
  EXPECT_EQ(f.txtText->Text(), "Old7");
}

TEST_F(TextEditor, EmptyBoxStartsFromTheDefaultsAndStoresThem) {
  // 16777215 is 0xFFFFFF, white, which the field shows on black; "R" selects the right alignment.
  vb::SaveSetting(Texts().AppName, "Settings", "FontColor", "16777215");
  vb::SaveSetting(Texts().AppName, "Settings", "FontAlign", "R");
  Edit(2);
  text::frmTextProcessor& f = text::TextEditor();
  EXPECT_EQ(f.cmbFont->Text(), "Times New Roman");
  EXPECT_EQ(f.cmbSize->Text(), "12pt");
  EXPECT_EQ(f.txtText->ForeColor(), 0xFFFFFF);
  EXPECT_EQ(f.txtText->BackColor(), vb::vbBlack);
  EXPECT_TRUE(f.optRight->Value());
  f.txtText->Text("Hi");
  f.cmbSize->Text("20pt");
  f.chkSave->Value(1);
  f.cmdOK->click();
  ASSERT_TRUE(M().txtPage.IsLoaded(Slot(1, 2)));
  EXPECT_FALSE(M().frmTxtPage.IsLoaded(Slot(1, 2)));
  EXPECT_EQ(Text(1, 2).attr("SIZE"), "20pt");
  EXPECT_EQ(Text(1, 2).attr("HALIGN"), "RIGHT");
  EXPECT_EQ(vb::GetSetting(Texts().AppName, "Settings", "FontSize"), "20pt");
  EXPECT_EQ(vb::GetSetting(Texts().AppName, "Settings", "Font"), "Times New Roman");
}

// A size the list lacks is kept as the text's own, stored as the default with it, and
// given to duplicates and to the next empty box without an error.
TEST_F(TextEditor, AnUnlistedSizeIsKeptThroughOkAndTheDefaults) {
  Text(1, 1).setAttr("SIZE", "13pt");
  Edit(1);
  text::frmTextProcessor& f = text::TextEditor();
  ASSERT_TRUE(f.isVisible());
  // 13pt is not among the list's entries, so no entry is selected, yet the field already shows
  // that size.
  EXPECT_EQ(f.cmbSize->ListIndex(), -1);
  EXPECT_EQ(f.txtText->Font().Size, 13);
  QTest::mouseClick(f.chkSave, Qt::LeftButton, {}, QPoint(6, f.chkSave->height() / 2));  // on its box
  ASSERT_EQ(f.chkSave->Value(), 1);
  QTest::mouseClick(f.cmdOK, Qt::LeftButton);
  EXPECT_FALSE(text::TextEditorLoaded());
  EXPECT_EQ(Text(1, 1).attr("SIZE"), "13pt");
  EXPECT_EQ(vb::GetSetting(Texts().AppName, "Settings", "FontSize"), "13pt");
  placement::Cur().CurTxtIndex = Slot(1, 1);
  text::mnuCopyTextBox_Click();
  EXPECT_EQ(Text(1, 3).attr("SIZE"), "13pt");
  // Cleared so that the checks below see only what the duplicate's edit and the size-less edit
  // report.
  ovtest::Reported().clear();
  Edit(3);
  EXPECT_EQ(text::TextEditor().txtText->Font().Size, 13);
  text::TextEditor().txtText->Text("New");
  QTest::mouseClick(text::TextEditor().cmdOK, Qt::LeftButton);
  EXPECT_EQ(Text(1, 3).attr("SIZE"), "13pt");
  EXPECT_TRUE(ovtest::Reported().isEmpty()) << ovtest::Reported().join(", ").toStdString();
  // A text without a size, or with a stored default that names none, takes 12pt.
  vb::SaveSetting(Texts().AppName, "Settings", "FontSize", "");
  Text(1, 1).removeAttr("SIZE");
  Edit(1);
  EXPECT_EQ(text::TextEditor().cmbSize->Text(), "12pt");
  QTest::mouseClick(text::TextEditor().cmdOK, Qt::LeftButton);
  EXPECT_EQ(Text(1, 1).attr("SIZE"), "12pt");
  EXPECT_TRUE(ovtest::Reported().isEmpty()) << ovtest::Reported().join(", ").toStdString();
}

TEST_F(TextEditor, KeepsItsBoxAndRefusesAVanishedOne) {
  Edit(2);
  text::TextEditor().txtText->Text("Second");
  // Deleting a text box waits for the open editor; OK writes into its own box.
  placement::Cur().CurTxtIndex = Slot(1, 1);
  prompts_->ClearShown();
  text::mnuDeleteTextbox_Click();
  // The deletion is refused with a single message and nothing is removed, so the box open in the
  // editor keeps its element.
  ASSERT_EQ(prompts_->Shown("MsgBox").size(), 1u);
  EXPECT_EQ(prompts_->Shown("MsgBox")[0].text, Texts().frmBrenvix_CloseEditorFirst);
  text::TextEditor().cmdOK->click();
  EXPECT_EQ(Text(1, 2).text(), "Second");
  // A box gone from the album while its editor is open is not written; the user is told.
  Edit(1);
  text::TextEditor().txtText->Text("Lost");
  // Removing the first element makes the former second one, which holds "Second", answer as box 1
  // from here on. That is why it is checked unchanged below.
  album::Album().oDOM.root().child(0).removeChild(Text(1, 1));
  prompts_->ClearShown();
  text::TextEditor().cmdOK->click();
  EXPECT_EQ(prompts_->Shown("MsgBox").size(), 1u);
  EXPECT_EQ(Text(1, 1).text(), "Second");
  EXPECT_FALSE(text::TextEditorLoaded());
}

// Opening the editor for another box rebinds the one window: the unsaved text for box 1 is
// dropped, and OK writes only box 2.
TEST_F(TextEditor, ASecondEditRebindsTheWindow) {
  Edit(1);
  text::TextEditor().txtText->Text("For the first");
  Edit(2);
  EXPECT_EQ(text::TextEditor().txtText->Text(), "");
  text::TextEditor().txtText->Text("For the second");
  text::TextEditor().cmdOK->click();
  EXPECT_EQ(Text(1, 1).text(), "Old");
  EXPECT_EQ(Text(1, 2).text(), "For the second");
}

// The angle is read from the box when OK is pressed, not when the editor opened.
TEST_F(TextEditor, OkUsesTheAngleTheBoxHasThen) {
  Edit(1);
  text::mnuRotTextBox2_Click();  // -90 -> 0 while the editor is open
  text::TextEditor().txtText->Text("Turned");
  text::TextEditor().cmdOK->click();
  EXPECT_EQ(M().txtPage[Slot(1, 1)].Tag(), "LEFT|0#Turned");
  EXPECT_EQ(Text(1, 1).attr("ROTATION"), "0");
}

TEST_F(TextEditor, CancelChangesNothing) {
  Edit(1);
  text::TextEditor().txtText->Text("Other");
  text::TextEditor().chkSave->Value(1);
  album::Album().AlbumSaved = true;
  text::TextEditor().cmdCancel->click();
  EXPECT_EQ(Text(1, 1).text(), "Old");
  EXPECT_TRUE(album::Album().AlbumSaved);
  // An empty answer means no font default was written, although the save box was checked.
  EXPECT_EQ(vb::GetSetting(Texts().AppName, "Settings", "Font"), "");
}

// Of the pasted text, U+0001, U+001F, U+FFFF, U+FFFE and the lone U+D800 are dropped. The tab and
// the four-byte character stay, and the line feed becomes a line break: <RETURN/> in the element
// and CR LF in the Tag.
TEST_F(TextEditor, CharactersAnXmlFileCannotCarryAreDroppedFromATypedText) {
  Edit(1);
  text::frmTextProcessor& f = text::TextEditor();
  // As pasted into the field: control characters, U+FFFF, a lone surrogate half.
  f.txtText->Text(QString("A\x01"
                          "B\tC") +
                  QChar(0xFFFF) + "D\x1f\nE" + QChar(0xD800) + "F" + QString::fromUtf8("\xF0\x9F\x98\x80") +
                  QChar(0xFFFE));
  QTest::mouseClick(f.cmdOK, Qt::LeftButton);
  ASSERT_FALSE(text::TextEditorLoaded());
  const QString stored = "AB\tCD<RETURN/>EF" + QString::fromUtf8("\xF0\x9F\x98\x80");
  EXPECT_EQ(Text(1, 1).text(), stored);
  EXPECT_EQ(M().txtPage[Slot(1, 1)].Tag(), "LEFT|-90#AB\tCD\r\nEF" + QString::fromUtf8("\xF0\x9F\x98\x80"));
  // Once saved, read by the strict reader and opened again, the text comes back exactly as stored.
  const QString path = album::AlbumPath();
  ASSERT_TRUE(mainform::SaveAlbum(path));
  EXPECT_TRUE(testenv::StrictXmlReads(path));
  ASSERT_TRUE(shell::OpenAlbumFile(path));
  EXPECT_EQ(Text(1, 1).text(), stored);
}

// The character references &#1; and &#31; and U+FFFE are dropped while the album loads, and the
// tab is kept. The caption's change mark shows that the album needs saving, and saving writes a
// file the strict reader accepts.
TEST_F(TextBoxes, AnAlbumHoldingSuchCharactersIsCleanedOnLoadAndMarkedChanged) {
  OpenXml(QString("<PAGE NR=\"1\"><TEXT LEFT=\"100\" TOP=\"100\" WIDTH=\"5000\" HEIGHT=\"1500\" "
                  "HALIGN=\"LEFT\" ROTATION=\"0\">a&#1;b&#31;c") +
          QChar(0xFFFE) + "d\te</TEXT></PAGE><PAGE NR=\"2\"/>");
  const QString path = album::AlbumPath();
  EXPECT_FALSE(testenv::StrictXmlReads(path));  // as an older version wrote it
  EXPECT_EQ(Text(1, 1).text(), "abcd\te");
  EXPECT_TRUE(album::Album().Caption.endsWith(album::ChangeMark()));
  ASSERT_TRUE(mainform::SaveAlbum(path));
  EXPECT_TRUE(testenv::StrictXmlReads(path));
}

// Tab, CR, LF, a private-use character and U+FFFD are kept; other control characters, a lone low
// surrogate and U+FFFF are dropped.
TEST(XmlSafeText, KeepsWhatXmlCarries) {
  EXPECT_EQ(vb::XmlSafeText(QString("a\tb\r\nc") + QChar(0xE000) + QChar(0xFFFD)),
            QString("a\tb\r\nc") + QChar(0xE000) + QChar(0xFFFD));
  EXPECT_EQ(vb::XmlSafeText(QString("\x01\x08\x0b\x0c\x0e\x1f") + QChar(0xDC00) + QChar(0xFFFF)), "");
}

}  // namespace
