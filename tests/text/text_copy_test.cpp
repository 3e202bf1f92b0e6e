// Committing a text to a text box: the TEXT element's values, the box's two forms and
// the drawing.

#include <gtest/gtest.h>

#include "app/control_helpers.h"
#include "text/text_box.h"
#include "text_fixture.h"

using namespace texttest;

namespace {

// The first box has a text, so opening the album loads it as a drawn box in txtPage; the second
// has none and loads as a placeholder in frmTxtPage, whose Tag keeps its HALIGN of RIGHT and its
// angle of 90 for when it is filled.
const QString kPage =
    "<PAGE NR=\"1\"><TEXT LEFT=\"100\" TOP=\"100\" WIDTH=\"5000\" HEIGHT=\"1500\" HALIGN=\"LEFT\" "
    "ROTATION=\"0\">Old</TEXT><TEXT LEFT=\"100\" TOP=\"400\" WIDTH=\"5000\" HEIGHT=\"1500\" HALIGN=\"RIGHT\" "
    "ROTATION=\"90\"></TEXT></PAGE><PAGE NR=\"2\"/>";

// The Tag is split at its first '|' and at the first '#' after it, so any later '|' and '#' belong
// to the text, here "a|b#c". Only the pair CR LF becomes <RETURN/> when stored, and a lone CR or
// LF stays as it is; reading back turns only the exact upper-case tag into CR LF.
TEST(TextTag, FieldsAndAngle) {
  const QString tag = "RIGHT|-90#a|b#c";
  EXPECT_EQ(text::TagAlign(tag), "RIGHT");
  EXPECT_EQ(text::TagAngle(tag), "-90");
  EXPECT_EQ(text::TagText(tag), "a|b#c");
  EXPECT_EQ(text::TagWithAngle(tag, 180), "RIGHT|180#a|b#c");
  EXPECT_EQ(text::TagWithAngle("LEFT|0#", -90), "LEFT|-90#");
  EXPECT_EQ(text::ToStoredText("A\r\nB\rC\nD"), "A<RETURN/>B\rC\nD");
  EXPECT_EQ(text::FromStoredText("A<RETURN/>B<return/>"), "A\r\nB<return/>");
}

class TextCopy : public TextBoxes {};

TEST_F(TextCopy, WritesTheElementValues) {
  struct Case {
    QString text;
    float size;
    int32_t colour;
    bool bold, italic, underline;
    QString content, sizeValue, emph, colourValue, underlineValue;
  } cases[] = {
      {"A\r\nB", 11.5f, 0, true, true, false, "A<RETURN/>B", "12pt", "BOLDITALIC", "000000", "0"},
      {"x", 10.5f, 0xFF0000, true, false, true, "x", "10pt", "BOLD", "0000FF", "1"},
      {"x", 8, 0x0080FF, false, true, false, "x", "8pt", "ITALIC", "FF8000", "0"},
      {"x", 72, 0xFFFFFF, false, false, false, "x", "72pt", "", "FFFFFF", "0"},
  };
  for (const Case& c : cases) {
    OpenXml(kPage);
    text::TextSource s{"Arial", c.size, c.colour, c.underline, c.bold, c.italic};
    text::TextCopy(s, Slot(1, 1), c.text);
    const vb::XmlNode e = Text(1, 1);
    EXPECT_EQ(e.text(), c.content);
    EXPECT_EQ(e.attr("FONT"), "Arial");
    EXPECT_EQ(e.attr("SIZE"), c.sizeValue);
    EXPECT_TRUE(e.hasAttr("EMPH"));
    EXPECT_EQ(e.attr("EMPH"), c.emph);
    EXPECT_EQ(e.attr("COLOR"), c.colourValue);
    EXPECT_EQ(e.attr("UNDERLINE"), c.underlineValue);
    EXPECT_EQ(e.attr("HALIGN"), "LEFT");
    EXPECT_EQ(e.attr("ROTATION"), "0");
    const vb::PictureBox& b = M().txtPage[Slot(1, 1)];
    // Only a white text (0xFFFFFF) gets a black background; any other colour is drawn on white.
    EXPECT_EQ(b.BackColor(), c.colour == 0xFFFFFF ? vb::vbBlack : vb::vbWhite);
    EXPECT_EQ(b.ForeColor(), c.colour);
    EXPECT_FALSE(b.Shape().isNull()) << "the text is drawn and the box clipped to it";
    EXPECT_FALSE(album::Album().AlbumSaved);
  }
}

TEST_F(TextCopy, SwapsTheBoxBetweenItsTwoForms) {
  OpenXml(kPage);
  const int drawn = Slot(1, 1), empty = Slot(1, 2);
  ASSERT_TRUE(M().txtPage.IsLoaded(drawn));
  ASSERT_TRUE(M().frmTxtPage.IsLoaded(empty));
  const double left = M().txtPage[drawn].Left(), top = M().txtPage[drawn].Top();
  const QString tag = M().txtPage[drawn].Tag();
  // The same source serves every commit below, so even the emptied element takes its font from it.
  text::TextSource s{"Arial", 12, 0, false, false, false};

  // Emptied: the placeholder with its outline takes the drawn box's place and Tag.
  text::TextCopy(s, drawn, "");
  EXPECT_FALSE(M().txtPage.IsLoaded(drawn));
  ASSERT_TRUE(M().frmTxtPage.IsLoaded(drawn));
  EXPECT_EQ(M().frmTxtPage[drawn].Left(), left);
  EXPECT_EQ(M().frmTxtPage[drawn].Top(), top);
  EXPECT_EQ(M().frmTxtPage[drawn].Tag(), tag);
  // The placeholder goes onto the page's panel, frmPage[1], and gets its border lines loaded under
  // the same slot.
  EXPECT_EQ(M().frmTxtPage[drawn].Container(), &M().frmPage[1]);
  EXPECT_TRUE(M().linTxtPageRightBorder.IsLoaded(drawn));
  EXPECT_EQ(Text(1, 1).text(), "");
  EXPECT_EQ(Text(1, 1).attr("FONT"), "Arial");

  // Filled: the placeholder becomes a drawn box; HALIGN comes from the Tag it had.
  text::TextCopy(s, empty, "New");
  EXPECT_FALSE(M().frmTxtPage.IsLoaded(empty));
  EXPECT_FALSE(M().linTxtPageLeftBorder.IsLoaded(empty));
  ASSERT_TRUE(M().txtPage.IsLoaded(empty));
  EXPECT_EQ(Text(1, 2).attr("HALIGN"), "RIGHT");
  EXPECT_EQ(Text(1, 2).text(), "New");

  // An empty text for an empty box writes the element and changes no control.
  text::TextCopy(s, drawn, "");
  EXPECT_TRUE(M().frmTxtPage.IsLoaded(drawn));
  EXPECT_FALSE(M().txtPage.IsLoaded(drawn));
}

}  // namespace
