// Document side of the overview build: defaults, background look-up, shape checks.
#include <gtest/gtest.h>

#include <QDir>

#include "common/test_env.h"
#include "overview/overview_doc.h"

using namespace overview;

// The first text lacks every default attribute, while the second has FONT and ROTATION empty
// beside SIZE, HALIGN, EMPH and UNDERLINE that are already set. Only missing or empty values are
// filled.
TEST(OverviewDoc, TextAndPictureDefaultsFillMissingAndEmptyOnly) {
  vb::XmlDoc doc;
  ASSERT_TRUE(doc.loadXml(
      "<ALBUM><PAGE NR=\"1\">"
      "<TEXT LEFT=\"1\">a</TEXT>"
      "<TEXT FONT=\"\" SIZE=\"20pt\" HALIGN=\"LEFT\" ROTATION=\"\" EMPH=\"BOLD\" UNDERLINE=\"1\">b</TEXT>"
      "<PICTURE FILE=\"\"/><PICTURE BORDERWIDTH=\"\"/><PICTURE BORDERWIDTH=\"0\"/>"
      "</PAGE></ALBUM>"));
  vb::XmlNode page = doc.root().child(0);
  // TextDefaults carries only the font and the size. The expected XML shows that ApplyTextDefaults
  // itself adds HALIGN CENTER, ROTATION 0 and UNDERLINE 0.
  TextDefaults d{"Arial", "14pt"};
  ApplyTextDefaults(page.child(0), d);
  ApplyTextDefaults(page.child(1), d);
  // The defaults are appended after the text's own attributes in a fixed order, so LEFT stays
  // first.
  EXPECT_EQ(page.child(0).xml(),
            "<TEXT LEFT=\"1\" FONT=\"Arial\" SIZE=\"14pt\" HALIGN=\"CENTER\" ROTATION=\"0\" "
            "UNDERLINE=\"0\">a</TEXT>");
  EXPECT_EQ(page.child(1).xml(),
            "<TEXT FONT=\"Arial\" SIZE=\"20pt\" HALIGN=\"LEFT\" ROTATION=\"0\" EMPH=\"BOLD\" "
            "UNDERLINE=\"1\">b</TEXT>");
  EXPECT_FALSE(page.child(0).hasAttr("COLOR"));  // COLOR and EMPH stay missing
  EXPECT_FALSE(page.child(0).hasAttr("EMPH"));
  // Children 2 to 4 are the pictures: one without BORDERWIDTH, one with it empty, and one with
  // "0".
  for (int i : {2, 3, 4}) ApplyPictureDefaults(page.child(i));
  EXPECT_EQ(page.child(2).attr("BORDERWIDTH"), "0.0");
  EXPECT_EQ(page.child(3).attr("BORDERWIDTH"), "0.0");
  EXPECT_EQ(page.child(4).attr("BORDERWIDTH"), "0");  // a border written as 0 is kept
}

// The cases show the lookup order: the album folder, then each library in order. A name that is
// not found, or is not a plain file name, is replaced by the default, which is then taken from the
// libraries.
TEST(OverviewDoc, BackgroundLookUpAndDefault) {
  const QString lib = testenv::NewDir("lib") + "/", own = testenv::NewDir("own") + "/";
  const QString albumDir = testenv::NewDir("album") + "/";
  testenv::WriteFile(lib + "White.jpg", "x");
  testenv::WriteFile(own + "01.jpg", "x");  // the user's own, beside the supplied ones
  testenv::WriteFile(lib + "Sea.jpg", "x");
  testenv::WriteFile(albumDir + "12.jpg", "x");
  testenv::WriteFile(albumDir + "Sea.jpg", "y");
  struct Case {
    const char* bg;
    const char* after;
    QString loaded;
  } cases[] = {
      {"Sea.jpg", "Sea.jpg", albumDir + "Sea.jpg"},  // album folder first
      {"12.jpg", "12.jpg", albumDir + "12.jpg"},
      {"Gone.jpg", "White.jpg", lib + "White.jpg"},
      {"01.jpg", "01.jpg", own + "01.jpg"},
      {"../lib/Sea.jpg", "White.jpg", lib + "White.jpg"},  // not a plain name
      {"", "", ""},
  };
  for (const auto& c : cases) {
    vb::XmlDoc doc;
    // Each case gets a fresh document, so one case's rewrite cannot carry into the next.
    doc.createRoot("PAGE").setAttr("BACKGROUND", QString(c.bg));
    EXPECT_EQ(ResolveBackground(doc.root(), {own, lib}, albumDir, "White.jpg"), c.loaded) << c.bg;
    EXPECT_EQ(doc.root().attr("BACKGROUND"), c.after) << c.bg;
  }
  // Default missing too: the name is still replaced, nothing is loaded.
  vb::XmlDoc doc;
  // The only library here is the album folder, which holds no White.jpg, so the default is found
  // nowhere.
  doc.createRoot("PAGE").setAttr("BACKGROUND", "Gone.jpg");
  EXPECT_EQ(ResolveBackground(doc.root(), {albumDir}, "", "White.jpg"), "");
  EXPECT_EQ(doc.root().attr("BACKGROUND"), "White.jpg");
}

// The INFO element between the pages is skipped. Two pages remain, in document order, each
// counting its own child kinds.
TEST(OverviewDoc, ShapeCountsElementsPerPage) {
  vb::XmlDoc doc;
  ASSERT_TRUE(
      doc.loadXml("<ALBUM><PAGE NR=\"1\"><PICTURE/><TEXT/><PICTURE/><FIXED_TEXT/></PAGE>"
                  "<INFO/><PAGE NR=\"2\"><FIXED_PICTURE/></PAGE></ALBUM>"));
  AlbumShape s = ShapeOfDocument(doc);
  EXPECT_EQ(s.rootName, "ALBUM");
  ASSERT_EQ(s.pages.size(), 2u);
  EXPECT_EQ(s.pages[0].pictures, 2);
  EXPECT_EQ(s.pages[0].texts, 1);
  EXPECT_EQ(s.pages[0].fixedTexts, 1);
  EXPECT_EQ(s.pages[1].nr, "2");
  EXPECT_EQ(s.pages[1].fixedPictures, 1);
}
