/*
 * Tests adding and removing album pages, dropping empty trailing blocks before an order, deciding
 * whether one page is empty, and finding page elements by number. Each test first resets the
 * shared state reached through Album(), Product() and Plan() with FreshAlbumState. It then
 * installs ScopedScriptedPrompts so that message boxes are answered from a script and recorded for
 * checking. The page code is the main link between tests: "20A4" holds 40 pages, while an "R" code
 * such as "30A4R" holds 30.
 */
#include <gtest/gtest.h>

#include "album/album_file.h"
#include "album/album_pages.h"
#include "album/page_plan.h"
#include "album_test_util.h"
#include "mainform/album_answers.h"
#include "platform/prompts.h"

using namespace album;
using albumtest::MakeAlbum;

namespace {

// Fills page `nr` (1-based position) with a picture file or a text.
void Fill(int nr, bool text = false) {
  // Picks the page by its position among the root's children, not by its NR attribute, so it
  // relies on the pages being stored in order.
  vb::XmlNode page = Album().oDOM.root().child(nr - 1);
  if (text)
    page.appendChild("TEXT").setText("hello");
  else
    page.appendChild("PICTURE").setAttr("FILE", "_1.jpg");
}

}  // namespace

TEST(AlbumPages, AddingPagesGrowsDocumentAndCode) {
  albumtest::FreshAlbumState("add");
  vb::ScopedScriptedPrompts prompts;
  MakeAlbum("A", "20A4");
  Album().oDOM.root().setAttr("BACKGROUND", "Sand.jpg");
  Album().oDOM.root().setAttr("PAPERCOLOR", "");
  // "20A4" holds 40 pages, so 20 more become pages 41 to 60 and the code turns into "30A4".
  const PagesOutcome added = AddPages(20);
  EXPECT_EQ(added.first, 41);
  EXPECT_EQ(added.last, 60);
  EXPECT_TRUE(added.mirrorEven);  // a library background
  const auto pages = Album().oDOM.root().children("PAGE");
  ASSERT_EQ(pages.size(), 60u);
  EXPECT_EQ(pages[40].attr("NR"), "41");
  EXPECT_EQ(pages[59].attr("NR"), "60");
  // New pages get exactly these attributes in this order, copied from the root; PAPERCOLOR is
  // copied even though it is empty.
  EXPECT_EQ(pages[40].attrNames().join(' '), "NR BACKGROUND PAPERCOLOR");
  EXPECT_EQ(pages[40].attr("BACKGROUND"), "Sand.jpg");
  EXPECT_EQ(Album().oDOM.root().attr("PAGETYPE"), "30A4");
  EXPECT_EQ(Album().PageType, "30A4");
  EXPECT_EQ(Product().PageCount, 60);
  // The picture-file table less one entry is expected to hold 16 slots for each of the 60 pages.
  EXPECT_EQ(int(Plan().PicFiles.size()) - 1, 60 * 16);
  EXPECT_FALSE(Album().AlbumSaved);
  // The caption carries the change mark while the album is unsaved.
  EXPECT_TRUE(Album().Caption.endsWith(ChangeMark()));
}

TEST(AlbumPages, AnAlbumBackgroundIsNeverMirrored) {
  albumtest::FreshAlbumState("addr");
  vb::ScopedScriptedPrompts prompts;
  MakeAlbum("R", "30A4R");
  Album().oDOM.root().setAttr("BACKGROUND", "05.jpg");  // stored in the album: never mirrored
  const PagesOutcome added = AddPages(10);
  EXPECT_EQ(Album().PageType, "40A4R");
  EXPECT_EQ(added.first, 31);
  EXPECT_EQ(added.last, 40);
  EXPECT_FALSE(added.mirrorEven);
}

TEST(AlbumPages, RemovingPagesShrinksDocumentAndCode) {
  albumtest::FreshAlbumState("del");
  vb::ScopedScriptedPrompts prompts;
  MakeAlbum("L", "40LUX");
  Album().CurPage = 70;
  // "40LUX" holds 80 pages, so removing 20 drops pages 61 to 80 and leaves 24 slots for each of 60
  // pages.
  const PagesOutcome removed = DeletePages(20);
  const auto pages = Album().oDOM.root().children("PAGE");
  ASSERT_EQ(pages.size(), 60u);
  EXPECT_EQ(pages.back().attr("NR"), "60");
  EXPECT_EQ(Album().PageType, "30LUX");
  EXPECT_EQ(Product().PageCount, 60);
  EXPECT_EQ(removed.first, 61);
  EXPECT_EQ(removed.last, 80);
  EXPECT_EQ(int(Plan().PicFiles.size()) - 1, 60 * 24);
  // CurPage is expected to stay 70 after the deletion.
  EXPECT_EQ(Album().CurPage, 70);
  EXPECT_FALSE(Album().AlbumSaved);
}

TEST(AlbumPages, EmptyBlocksAreDroppedBeforeAnOrder) {
  struct Case {
    const char* code;
    const char* cover;
    std::vector<int> filled;  // pages holding a picture
    std::vector<int> texts;   // pages holding a text
    const char* codeAfter;
    int emptyLeavesAsked;  // 0 = no question
    // The defaults 1 and 0 form an empty range, meaning nothing is dropped.
    int firstDropped = 1, lastDropped = 0;
  } cases[] = {
      {"30A4", "P", {1, 3, 5, 7, 9, 11, 13, 15, 17, 19}, {}, "10A4", 0, 21, 60},
      {"30A4", "P", {1, 3}, {}, "10A4", 8, 21, 60},
      {"20A5", "P", {1}, {}, "20A5", 19},
      {"20A5", "H", {1, 4, 5, 8, 9, 12, 13, 16, 17, 20}, {}, "10A5", 0, 21, 40},
      {"20A4R", "P", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}, "10A4R", 0, 11, 20},
      {"20A4", "P", {1, 3, 5, 7, 9, 11, 13, 15, 17, 19}, {33}, "20A4", 9},
      // Pages 3 empty and 4 not: no empty leaf there; 5 and 6 both empty: one.
      {"10A4", "P", {1, 4, 7, 9, 11, 13, 15, 17, 19}, {}, "10A4", 1},
      {"KALP", "", {}, {}, "KALP", 0},
      {"KAL", "", {}, {}, "KAL", 0},
      {"POSTER", "", {}, {}, "POSTER", 0},
      {"CRD1", "", {1, 2}, {}, "CRD1", 19},
  };
  // In the text case, "20A4" holds 40 pages, or 20 leaves. The ten odd pages fill ten leaves, and
  // the text on page 33 fills one more, which keeps that block and leaves 9 leaves to ask about.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.cover);
    albumtest::FreshAlbumState("empty");
    vb::ScopedScriptedPrompts prompts;
    MakeAlbum("E", c.code, c.cover);
    for (int p : c.filled) Fill(p);
    for (int p : c.texts) Fill(p, true);
    // The Yes answer is queued before the check, so AskEmptyLeafs returns true whether or not a
    // question is shown.
    prompts->AnswerMsgBox(vb::vbYes);
    const EmptyLeafs empty = CheckEmptyLeafs();
    EXPECT_EQ(empty.dropped.first, c.firstDropped);
    EXPECT_EQ(empty.dropped.last, c.lastDropped);
    EXPECT_EQ(empty.left, c.emptyLeavesAsked);
    EXPECT_TRUE(mainform::AskEmptyLeafs(empty.left));
    EXPECT_EQ(Album().PageType, c.codeAfter);
    // After dropping, the document's page count must agree with the product's.
    EXPECT_EQ(int(Album().oDOM.root().childCount()), Product().PageCount);
    const auto boxes = prompts->Shown("MsgBox");
    if (c.emptyLeavesAsked == 0) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].style, vb::vbYesNo);
      // The count is matched with a space on each side, so 8 does not match inside 18.
      EXPECT_TRUE(boxes[0].text.contains(QString(" %1 ").arg(c.emptyLeavesAsked)))
          << boxes[0].text.toStdString();
    }
  }
}

TEST(AlbumPages, DecliningTheQuestionStopsTheOrder) {
  albumtest::FreshAlbumState("decline");
  vb::ScopedScriptedPrompts prompts;
  MakeAlbum("D", "CRD2");
  prompts->AnswerMsgBox(vb::vbNo);
  // An unfilled "CRD2" leaves empty leaves, so the question is shown and the No answer stops the
  // order.
  EXPECT_FALSE(mainform::AskEmptyLeafs(CheckEmptyLeafs().left));
}

TEST(AlbumPages, WhatMakesAPageEmpty) {
  albumtest::FreshAlbumState("page");
  vb::XmlDoc doc;
  ASSERT_TRUE(
      doc.loadXml("<ALBUM>"
                  "<PAGE BACKGROUND=\"01.jpg\"><FIXED_TEXT>Mo</FIXED_TEXT><TEXT/><PICTURE/></PAGE>"
                  "<PAGE><PICTURE FILE=\"\"/><FIXED_PICTURE FILE=\"_2.jpg\"/></PAGE>"
                  "<PAGE><TEXT>x</TEXT></PAGE>"
                  "<PAGE><PICTURE FILE=\"../_1.jpg\" SOURCE=\"/p/a.jpg\"/></PAGE></ALBUM>"));
  Album().PageType = "20A4";
  // Fixed text, a background, an empty TEXT and a PICTURE without FILE do not count as content.
  EXPECT_TRUE(CheckEmptyPage(doc.root().child(0)));
  // A FIXED_PICTURE that names a file counts as content, even next to an empty PICTURE FILE.
  EXPECT_FALSE(CheckEmptyPage(doc.root().child(1)));
  EXPECT_FALSE(CheckEmptyPage(doc.root().child(2)));
  EXPECT_TRUE(CheckEmptyPage(doc.root().child(3)));  // a FILE that names no file of the album
  Album().PageType = "KALP";
  // Under "KALP" the same page is no longer treated as empty.
  EXPECT_FALSE(CheckEmptyPage(doc.root().child(0)));
}

// A page element is found by its number as the number reads, the first of several;
// elements of another name are passed over when a name is asked for.
TEST(AlbumPages, APageIsFoundByItsNumberAsItReads) {
  vb::XmlDoc doc;
  ASSERT_TRUE(doc.loadXml(R"(<ALBUM><COVER NR="2" ID="c"/><PAGE NR="1" ID="a"/><PAGE ID="none"/>)"
                          R"(<PAGE NR="02" ID="b"/><PAGE NR="2" ID="b2"/><PAGE NR=" 3 " ID="d"/>)"
                          R"(<PAGE NR="12" ID="e"/><PAGE NR="4.0" ID="f"/><PAGE NR="7x" ID="g"/></ALBUM>)"));
  const vb::XmlNode root = doc.root();
  // NR is read as a number: "02" finds 2, " 3 " finds 3, "4.0" finds 4, "7x" finds 7, and a
  // missing NR finds 0. A null name matches any element, so the COVER comes first for 2. When
  // nothing matches, the returned node yields an empty ID.
  const struct {
    int page;
    const char* name;
    const char* id;  // "": none
  } cases[] = {{1, "PAGE", "a"}, {2, nullptr, "c"}, {2, "PAGE", "b"},    {3, "PAGE", "d"}, {12, "PAGE", "e"},
               {4, "PAGE", "f"}, {7, "PAGE", "g"},  {0, "PAGE", "none"}, {5, "PAGE", ""},  {1, "COVER", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(PageNode(root, c.page, c.name).attr("ID"), c.id) << c.page << " " << (c.name ? c.name : "any");
}
