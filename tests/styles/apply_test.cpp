// Applying a style to a page of the album document, with the binding margin, the
// attributes of the new boxes, the calendar month grid, and the page content test.

#include <gtest/gtest.h>

#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "app/text_table.h"
#include "app/upcalls.h"
#include "common/test_env.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "styles/apply_style.h"
#include "styles/page_content.h"
#include "styles/style_library.h"
#include "styles/style_rules.h"
#include "wiring.h"

using namespace styles;

namespace {

// The binding margin in the product's units. A shifted box's LEFT equals the style's LEFT plus
// 400.
constexpr int kMargin = 400;

// One error report: the procedure name and line passed to the vb error reporter.
struct Reported {
  QString proc;
  int line;
};

// An open album of `pages` empty pages for the product, with binding margin kMargin.
class ApplyStyle : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reports are collected instead of shown, so each test can assert how many errors were raised
    // and where.
    vb::SetErrorReporter([this](const vb::VbError&, const QString& proc, int line) {
      reported.push_back({proc, line});
    });
    ResetProgramState();
  }
  void TearDown() override {
    // The reporter is cleared before the reset, so any error raised during the reset is not pushed
    // into this fixture's vector.
    vb::SetErrorReporter(nullptr);
    ResetProgramState();
  }

  // Every page starts with a background, a picture a.jpg and the text "hello". This lets a test
  // see that a style replaced the old boxes. The default rootAttrs give empty border values for
  // new pictures to copy.
  void Open(const QString& pageType, const QString& format, bool singleSided, int pages,
            const QString& rootAttrs = "BORDERCOLOR=\"\" BORDERWIDTH=\"\"") {
    album::AlbumState& a = album::Album();
    a.PageType = pageType;
    a.CoverType = "";
    album::ProductSpecs& p = album::Product();
    p.AlbumFormat = format;
    p.SingleSided = singleSided;
    p.BindMarginUnits = kMargin;
    QString xml = "<ALBUM " + rootAttrs + ">";
    for (int i = 1; i <= pages; ++i)
      xml += QString(
                 "<PAGE NR=\"%1\" BACKGROUND=\"White.jpg\" PAPERCOLOR=\"\"><PICTURE FILE=\"a.jpg\"/>"
                 "<TEXT LEFT=\"1\">hello</TEXT></PAGE>")
                 .arg(i);
    xml += "</ALBUM>";
    // ASSERT_TRUE in a void helper only returns from Open. The calling test goes on even if the
    // album XML failed to load.
    ASSERT_TRUE(a.oDOM.loadXml(xml));
  }

  static vb::XmlDoc StyleDoc(const QString& xml) {
    vb::XmlDoc d;
    EXPECT_TRUE(d.loadXml(xml));
    return d;
  }

  // Page numbers are 1-based and assume the ALBUM root holds only PAGE elements in page order.
  static vb::XmlNode Page(int p) { return album::Album().oDOM.root().child(p - 1); }

  // The LEFT of every child in document order. A child with no LEFT gives an empty string.
  static QStringList Lefts(int p) {
    QStringList out;
    for (const vb::XmlNode& e : Page(p).children()) out << e.attr("LEFT");
    return out;
  }

  std::vector<Reported> reported;
};

// One picture at 500 and one text at 3000, all non-negative. kNegativeStyle instead has a second
// picture at -400.
const char* kPlainStyle =
    "<STYLE TYPE=\"x\"><PICTURE LEFT=\"500\" TOP=\"0\" WIDTH=\"10\" HEIGHT=\"10\"/>"
    "<TEXT LEFT=\"3000\" TOP=\"0\" WIDTH=\"10\" HEIGHT=\"10\"/></STYLE>";
const char* kNegativeStyle =
    "<STYLE TYPE=\"x\"><PICTURE LEFT=\"500\" TOP=\"0\" WIDTH=\"10\" HEIGHT=\"10\"/>"
    "<PICTURE LEFT=\"-400\" TOP=\"0\" WIDTH=\"10\" HEIGHT=\"10\"/></STYLE>";

}  // namespace

// For 20A4 the margin goes on page 3 and not on page 4. For 20A5 it goes on page 1 and not on page
// 2. With kNegativeStyle both 20A4 pages shift every box: 500 → 900 and -400 → 0. KAL, POSTER and
// CRD1 are never shifted.
TEST_F(ApplyStyle, BindingMargin) {
  struct Case {
    const char *pageType, *format;
    bool single;
    const char* style;
    int page;
    QStringList lefts;
  } cases[] = {
      {"20A4", "A4", false, kPlainStyle, 3, {"900", "3400"}},
      {"20A4", "A4", false, kPlainStyle, 4, {"500", "3000"}},
      {"20A4", "A4", false, kNegativeStyle, 4, {"900", "0"}},
      {"20A4", "A4", false, kNegativeStyle, 3, {"900", "0"}},
      {"20A4R", "A4", true, kPlainStyle, 4, {"900", "3400"}},
      {"20A5", "A5", false, kPlainStyle, 2, {"500", "3000"}},
      {"20A5", "A5", false, kPlainStyle, 1, {"900", "3400"}},
      {"40LUX", "LUX", false, kPlainStyle, 1, {"900", "3400"}},
      {"KAL", "A5", false, kNegativeStyle, 1, {"500", "-400"}},
      {"POSTER", "POSTER", true, kNegativeStyle, 1, {"500", "-400"}},
      {"CRD1", "CRD1", false, kPlainStyle, 1, {"500", "3000"}},
  };
  for (const auto& c : cases) {
    Open(c.pageType, c.format, c.single, 4);
    vb::XmlDoc style = StyleDoc(c.style);
    SetStyleOnPage(style.root(), c.page, true);
    EXPECT_EQ(Lefts(c.page), c.lefts) << c.pageType << " page " << c.page;
  }
  // None of the eleven applications may raise an error.
  EXPECT_TRUE(reported.empty());
}

TEST_F(ApplyStyle, NewBoxesAndTheirAttributes) {
  Open("20A4", "A4", false, 2, "BORDERCOLOR=\"FF0000\" BORDERWIDTH=\"1.0\"");
  vb::XmlDoc style = StyleDoc(
      "<STYLE TYPE=\"A4\"><PICTURE LEFT=\"0\" TOP=\"1\" WIDTH=\"2\" HEIGHT=\"3\" ROTATION=\"30\" "
      "WIDTH2=\"4\" "
      "HEIGHT2=\"5\" TRANSLATION_X=\"6\"/><TEXT LEFT=\"0\" TOP=\"1\" WIDTH=\"2\" HEIGHT=\"3\" "
      "ROTATION=\"90\"/>"
      "<TEXT LEFT=\"0\" TOP=\"1\" WIDTH=\"2\" HEIGHT=\"3\"/><OTHER LEFT=\"0\"/></STYLE>");
  SetStyleOnPage(style.root(), 2, true);

  const vb::XmlNode page = Page(2);
  // The page keeps only its own three attributes, even though the ALBUM root carries the border
  // values.
  EXPECT_EQ(page.attrNames(), QStringList({"NR", "BACKGROUND", "PAPERCOLOR"}));
  ASSERT_EQ(page.childCount(), 3);  // the old boxes are gone, the unknown child is not copied
  const vb::XmlNode pic = page.child(0), rotText = page.child(1), text = page.child(2);
  // The style's attributes stay first, in their order. Then FILE, SOURCE, DPI and JPG are added,
  // followed by BORDERCOLOR and BORDERWIDTH copied from the ALBUM root.
  EXPECT_EQ(pic.attrNames(),
            QStringList({"LEFT", "TOP", "WIDTH", "HEIGHT", "ROTATION", "WIDTH2", "HEIGHT2", "TRANSLATION_X",
                         "FILE", "SOURCE", "DPI", "JPG", "BORDERCOLOR", "BORDERWIDTH"}));
  EXPECT_EQ(pic.attr("BORDERCOLOR"), "FF0000");
  EXPECT_EQ(pic.attr("BORDERWIDTH"), "1.0");
  EXPECT_EQ(pic.attr("FILE"), "");
  EXPECT_EQ(pic.attr("ROTATION"), "30");

  EXPECT_EQ(rotText.attrNames(), QStringList({"LEFT", "TOP", "WIDTH", "HEIGHT", "ROTATION", "SIZE", "FONT",
                                              "COLOR", "EMPH", "HALIGN", "UNDERLINE"}));
  EXPECT_EQ(rotText.attr("ROTATION"), "90");
  // A text that already has ROTATION keeps it in place. One without it gets ROTATION="0" appended
  // after the default font attributes.
  EXPECT_EQ(text.attrNames(), QStringList({"LEFT", "TOP", "WIDTH", "HEIGHT", "SIZE", "FONT", "COLOR", "EMPH",
                                           "HALIGN", "UNDERLINE", "ROTATION"}));
  EXPECT_EQ(text.attr("ROTATION"), "0");
  EXPECT_EQ(text.attr("SIZE"), "12pt");
  EXPECT_EQ(text.attr("FONT"), "Times New Roman");
  EXPECT_EQ(text.attr("HALIGN"), "CENTER");
  EXPECT_EQ(text.text(), "");
  // The new boxes have an empty FILE and no text, so page 2 counts as unchanged. Page 1 still
  // holds "hello".
  EXPECT_FALSE(PageChanged(2));
  EXPECT_TRUE(PageChanged(1));
}

TEST_F(ApplyStyle, BoxesBeyondThePageMaximaAreLeftOut) {
  Open("20A5", "A5", false, 2);  // 8 pictures and 8 texts a page
  QString xml = "<STYLE TYPE=\"A5\">";
  for (int i = 0; i < 10; ++i)
    xml += "<PICTURE LEFT=\"0\" TOP=\"0\" WIDTH=\"1\" HEIGHT=\"1\"/><TEXT LEFT=\"0\"/>";
  vb::XmlDoc style = StyleDoc(xml + "</STYLE>");

  std::vector<int> pics, texts;
  // The upcalls record the global slot number given to each control. Slots run in blocks of the
  // page maximum, so page p's k-th box is slot (p-1)*8 + k.
  Up().BuildPictureBox = [&](int i, const vb::XmlNode&, int) { pics.push_back(i); };
  Up().BuildTextBox = [&](int j, const vb::XmlNode&, int) { texts.push_back(j); };
  SetStyleOnPage(style.root(), 2, false);
  EXPECT_EQ(Page(2).children("PICTURE").size(), 8u);
  EXPECT_EQ(Page(2).children("TEXT").size(), 8u);
  // Page 2's slots are 9..16: nothing spills into page 3's block.
  EXPECT_EQ(pics, std::vector<int>({9, 10, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(texts, std::vector<int>({9, 10, 11, 12, 13, 14, 15, 16}));
}

TEST_F(ApplyStyle, ControlsFollowTheDocument) {
  // Sixteen per page puts page 3's slots at 33..48.
  Open("20A4", "A4", false, 3);  // 16 and 16
  vb::XmlDoc style = StyleDoc(kPlainStyle);
  QStringList calls;
  UpCalls& c = Up();
  c.UnloadPageElements = [&](int p) { calls << QString("unload %1").arg(p); };
  c.BuildPictureBox = [&](int i, const vb::XmlNode& e, int p) {
    calls << QString("pic %1 %2 page %3").arg(i).arg(e.attr("LEFT")).arg(p);
  };
  c.BuildTextBox = [&](int j, const vb::XmlNode&, int p) {
    calls << QString("txt %1 page %2").arg(j).arg(p);
  };
  c.PutHolesLinesOnTop = [&] { calls << "holes"; };

  SetStyleOnPage(style.root(), 3, false);
  // The page is unloaded first, then one control is built per new box, then the holes go on top.
  // The picture's LEFT of 900 shows the control is built from the already shifted document
  // element.
  EXPECT_EQ(calls, QStringList({"unload 3", "pic 33 900 page 3", "txt 33 page 3", "holes"}));
  // Every picture slot of the page is empty in the picture-box table.
  ASSERT_GE(album::Plan().PicFiles.size(), 49u);
  for (int s = 33; s <= 48; ++s) EXPECT_EQ(album::Plan().PicFiles[size_t(s)], "") << s;

  // While an album is made only the document is built; the holes still come on top.
  calls.clear();
  SetStyleOnPage(style.root(), 2, true);
  EXPECT_EQ(calls, QStringList({"holes"}));
  EXPECT_EQ(Page(2).childCount(), 2);

  // Anything but a STYLE empties the page and adds nothing.
  calls.clear();
  vb::XmlDoc fixed = StyleDoc("<FIXED_STYLE><PICTURE LEFT=\"0\"/></FIXED_STYLE>");
  // Slot 1 is filled first, so the test can see that a non-STYLE root still clears the page's
  // picture table.
  album::Plan().PicFiles.Set(1, "01.jpg|/a/b.jpg");
  SetStyleOnPage(fixed.root(), 1, false);
  EXPECT_EQ(Page(1).childCount(), 0);
  EXPECT_EQ(calls, QStringList({"unload 1", "holes"}));
  EXPECT_EQ(album::Plan().PicFiles[1], "");
}

TEST_F(ApplyStyle, CalendarPageGetsItsMonthGridFirst) {
  // KALP album starting January 2008. Page 2 therefore shows February 2008, which begins on a
  // Friday.
  Open("KALP", "A4P", true, 12);
  album::Album().StartMonth = "1";
  album::Album().StartYear = "2008";
  TextTable& tt = Texts();
  const char* days[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
  // DayNames is filled from index 1, Monday first. Only the month entry the February title needs
  // is set.
  for (int d = 1; d <= 7; ++d) tt.DayNames[d] = days[d - 1];
  tt.MonthTable[2][2] = "February";

  QString grid = "<FIXED_STYLE TYPE=\"KALP\"><FIXED_PICTURE LEFT=\"1\" TOP=\"2\" WIDTH=\"3\" HEIGHT=\"4\"/>";
  for (int k = 1; k <= 46; ++k)
    grid += QString("<FIXED_TEXT LEFT=\"%1\" TOP=\"0\" WIDTH=\"5\" HEIGHT=\"5\" SIZE=\"8\"%2>x</FIXED_TEXT>")
                .arg(k)
                .arg(k == 45 ? " COLOR=\"FF0000\"" : "");
  grid += "</FIXED_STYLE>";
  Styles().oStylesDOM.loadXml("<STYLES>" + grid + "<STYLE TYPE=\"KALP\"/></STYLES>");
  vb::XmlDoc style = StyleDoc(kPlainStyle);
  SetStyleOnPage(style.root(), 2, true);

  const std::vector<vb::XmlNode> kids = Page(2).children();
  // Forty-nine children: the fixed picture, 46 grid cells, then the style's two boxes.
  ASSERT_EQ(kids.size(), 1u + 46u + 2u);
  EXPECT_EQ(kids[0].name(), "FIXED_PICTURE");
  EXPECT_EQ(kids[0].attrNames(), QStringList({"LEFT", "TOP", "WIDTH", "HEIGHT"}));
  auto cell = [&](int k) { return kids[size_t(k)]; };  // cell k follows the fixed picture
  EXPECT_EQ(cell(1).text(), "Mo");
  // With a Monday-first week, Friday the 1st leaves four leading cells (8..11). These show January
  // 28..31 in grey. Day 1 lands in cell 12 and day 29 in cell 12 + 28 = 40. Cells after it, up to
  // 44, are grey.
  for (int k = 8; k <= 11; ++k) {
    EXPECT_EQ(cell(k).text(), QString::number(20 + k)) << k;  // 28..31 of January
    EXPECT_EQ(cell(k).attr("COLOR"), "BFBFBF") << k;
  }
  EXPECT_EQ(cell(12).text(), "1");
  EXPECT_FALSE(cell(12).hasAttr("COLOR"));
  EXPECT_EQ(cell(40).text(), "29");
  EXPECT_EQ(cell(44).attr("COLOR"), "BFBFBF");
  EXPECT_EQ(cell(45).text(), "February 2008");
  EXPECT_EQ(cell(45).attr("COLOR"), "FF0000");  // the title keeps the library's colour
  EXPECT_EQ(cell(46).text(), "");
  EXPECT_EQ(kids[47].name(), "PICTURE");  // the style's boxes, unshifted, after the grid
  EXPECT_EQ(kids[47].attr("LEFT"), "500");
  EXPECT_FALSE(PageChanged(2));
  EXPECT_TRUE(reported.empty());

  // Without a grid in the library the failure is reported and the boxes still come.
  Styles().oStylesDOM.loadXml("<STYLES><STYLE TYPE=\"KALP\"/></STYLES>");
  SetStyleOnPage(style.root(), 3, true);
  EXPECT_EQ(Page(3).childCount(), 2);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].proc, "modGlobal:SetStyleOnPage");
}

// A page counts as changed only for a non-empty FILE on a PICTURE or FIXED_PICTURE, or any text in
// a TEXT, even a single space. Background, paper colour and FIXED_TEXT digits do not count.
TEST(PageContent, WhatCountsAsContent) {
  struct Case {
    const char* page;
    bool changed;
  } cases[] = {
      {"<PAGE/>", false},
      {"<PAGE BACKGROUND=\"1.jpg\" PAPERCOLOR=\"FF0000\"><PICTURE FILE=\"\"/><TEXT/></PAGE>", false},
      {"<PAGE><PICTURE/></PAGE>", false},
      {"<PAGE><FIXED_TEXT>12</FIXED_TEXT><FIXED_PICTURE FILE=\"\"/></PAGE>", false},
      {"<PAGE><PICTURE FILE=\"\"/><TEXT>Hi</TEXT></PAGE>", true},
      {"<PAGE><PICTURE FILE=\"\"/><PICTURE FILE=\"2.jpg\"/></PAGE>", true},
      {"<PAGE><FIXED_PICTURE FILE=\"3.jpg\"/></PAGE>", true},
      {"<PAGE><TEXT> </TEXT></PAGE>", true},
  };
  for (const auto& c : cases) {
    vb::XmlDoc d;
    ASSERT_TRUE(d.loadXml(QString("<ALBUM>") + c.page + "</ALBUM>"));
    EXPECT_EQ(PageChanged(d, 1), c.changed) << c.page;
  }
}

// Page 2 does not exist. The failed read counts as a change, and a no-op reporter absorbs the
// error it raises.
TEST(PageContent, UnreadablePageCountsAsChanged) {
  vb::SetErrorReporter([](const vb::VbError&, const QString&, int) {});
  vb::XmlDoc d;
  ASSERT_TRUE(d.loadXml("<ALBUM><PAGE/></ALBUM>"));
  EXPECT_TRUE(PageChanged(d, 2));
  vb::SetErrorReporter(nullptr);
}

TEST_F(ApplyStyle, ANewAlbumsPageTakesALibraryStyleByItsNumber) {
  vb::ScopedScriptedPrompts prompts;
  testenv::WriteFile(vb::ProgramFile("Styles2.xml"),
                     "<STYLES><STYLE TYPE=\"CRD1\"><PICTURE LEFT=\"1\"/></STYLE>"
                     "<STYLE TYPE=\"CRD1\"><PICTURE LEFT=\"2\"/><PICTURE LEFT=\"3\"/></STYLE></STYLES>");
  testenv::WriteFile(vb::ProgramFile("Styles.xml"), "<STYLES/>");
  Open("CRD1", "CRD1", false, 3);
  // Styles.xml is empty, so nothing is merged and both CRD1 entries of Styles2.xml are counted.
  GetStyles();
  ASSERT_EQ(Styles().StyleCount, 2);
  // Style number 2 is the second kept entry of the library, the one with LEFT 2 and 3. The third
  // page then holds exactly those boxes, unshifted.
  SetStyleOnPage(StyleByNumber(2), 3, true);
  EXPECT_EQ(Lefts(3), QStringList({"2", "3"}));
}
