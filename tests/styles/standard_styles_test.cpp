// Standard styles restyle only the pages without content, on the sides asked for.

#include <gtest/gtest.h>

#include <algorithm>

#include "album/album_state.h"
#include "album/page_plan.h"
#include "album/product_table.h"
#include "styles/standard_styles.h"
#include "styles/style_library.h"
#include "styles/style_rules.h"

using namespace styles;

namespace {

// An album of `pages` pages, each with one old empty box; pages in `withPicture` and
// `withText` hold content. Returns the pages that now carry the style's box.
std::vector<int> Restyle(void (*command)(int), int styleNo, const QString& versoFolder, int pages,
                         std::vector<int> withPicture, std::vector<int> withText) {
  // Setting both the page type and the album format to CRD1 makes the TYPE="CRD1" entries of the
  // library below the ones that apply. Saved is set to true so the tests can see a command clear
  // it. The binding margin is zero, so a restyled page must show the style's LEFT exactly.
  album::AlbumState& a = album::Album();
  a.PageType = "CRD1";
  a.AlbumSaved = true;
  album::ProductSpecs& p = album::Product();
  p.AlbumFormat = "CRD1";
  p.VersoFolder = versoFolder;
  p.PageCount = pages;
  p.BindMarginUnits = 0;
  QString xml = "<ALBUM>";
  // Every page starts with one PICTURE whose LEFT is 1, which marks it as untouched. A picture
  // with a FILE, or an added TEXT box, gives the page content.
  for (int i = 1; i <= pages; ++i) {
    QString kids = "<PICTURE LEFT=\"1\" FILE=\"\"/>";
    if (std::count(withPicture.begin(), withPicture.end(), i)) kids = "<PICTURE LEFT=\"1\" FILE=\"x.jpg\"/>";
    if (std::count(withText.begin(), withText.end(), i)) kids += "<TEXT LEFT=\"1\">t</TEXT>";
    xml += QString("<PAGE NR=\"%1\">%2</PAGE>").arg(i).arg(kids);
  }
  EXPECT_TRUE(a.oDOM.loadXml(xml + "</ALBUM>"));
  // The FIXED_STYLE comes first, and two STYLEs follow with LEFT 111 and 222. The LEFT of a
  // restyled page's first box therefore tells which style was applied.
  Styles().oStylesDOM.loadXml(
      "<STYLES><FIXED_STYLE TYPE=\"CRD1\"><FIXED_PICTURE/></FIXED_STYLE>"
      "<STYLE TYPE=\"CRD1\"><PICTURE LEFT=\"111\"/></STYLE><STYLE TYPE=\"CRD1\"><PICTURE "
      "LEFT=\"222\"/></STYLE>"
      "</STYLES>");
  command(styleNo);
  std::vector<int> styled;
  for (int i = 1; i <= pages; ++i) {
    // This finds page i by its position among the root's children. It relies on the PAGE elements
    // being in order.
    const vb::XmlNode first = a.oDOM.root().child(i - 1).child(0);
    if (first.attr("LEFT") != "1") {
      EXPECT_EQ(first.attr("LEFT"), styleNo == 1 ? "111" : "222");
      styled.push_back(i);
    }
  }
  return styled;
}

// Builds first, first+step, … up to last and leaves out the values in except. For example,
// Range(1, 2, 7) gives 1, 3, 5, 7.
std::vector<int> Range(int first, int step, int last, std::vector<int> except = {}) {
  std::vector<int> v;
  for (int i = first; i <= last; i += step)
    if (!std::count(except.begin(), except.end(), i)) v.push_back(i);
  return v;
}

}  // namespace

TEST(StandardStyles, OnlyPagesWithoutContent) {
  // Pages 3 and 8 hold pictures with files and page 5 holds text, so only those three keep their
  // old box. Any restyle also clears AlbumSaved.
  EXPECT_EQ(Restyle(SetStandardStyle, 2, "", 20, {3, 8}, {5}), Range(1, 1, 20, {3, 5, 8}));
  EXPECT_FALSE(album::Album().AlbumSaved);
  // The grid entry before the styles never counts: style 1 is the first STYLE.
  EXPECT_EQ(Restyle(SetStandardStyle, 1, "", 4, {}, {}), Range(1, 1, 4));
}

TEST(StandardStyles, Sides) {
  // With a VersoFolder set, only the odd pages 1 to 39 are restyled, and page 5 is skipped because
  // it has content.
  EXPECT_EQ(Restyle(SetStandardStyle, 1, "Versos/CRD1/", 40, {5}, {}), Range(1, 2, 39, {5}));
  EXPECT_EQ(Restyle(SetStandardRStyle, 1, "", 24, {}, {}), Range(1, 2, 23));
  EXPECT_EQ(Restyle(SetStandardVStyle, 1, "", 24, {}, {4}), Range(2, 2, 24, {4}));
  // Page 7 is odd but stays unchanged, because the last page is outside the range.
  EXPECT_EQ(Restyle(SetStandardRStyle, 1, "", 7, {}, {}), Range(1, 2, 5));  // bound PageCount - 1
}

TEST(StandardStyles, FullAlbumStillMarkedChanged) {
  // Every page has content, so no page changes, yet the album is still marked as changed.
  EXPECT_TRUE(Restyle(SetStandardStyle, 1, "", 3, {1, 2, 3}, {}).empty());
  EXPECT_FALSE(album::Album().AlbumSaved);
}

TEST(StandardStyles, UnknownStyleNumberChangesNothing) {
  // Style 3 is past the two STYLEs and style 0 is before the first, so neither one matches.
  EXPECT_TRUE(Restyle(SetStandardStyle, 3, "", 3, {}, {}).empty());
  EXPECT_TRUE(Restyle(SetStandardStyle, 0, "", 3, {}, {}).empty());
}
