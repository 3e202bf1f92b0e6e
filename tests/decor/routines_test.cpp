// Backgrounds, paper colours and borders on a fixture album, on both tabs.
#include <QLocale>

#include "app/value_helpers.h"
#include "decor/borders.h"
#include "decor/decor_rules.h"
#include "decor/paper_colors.h"
#include "decor/set_background.h"
#include "decor_fixture.h"

using namespace decortest;

// Per these cases a paper counts as dark when each of its three pairs starts with a digit no
// higher than 4; dark paper gives the boxes a white 1.0 border, exactly FFFFFF gives a black one,
// and any other colour, FFFFFE included, gives none.
TEST(DecorRules, PaperColourBordersTheBoxes) {
  const int white = RGB2VB("FFFFFF"), black = 0;
  struct Case {
    const char* paper;
    // Empty when the paper leaves the boxes' borders as they are.
    std::optional<decor::AutoBorder> border;
  } cases[] = {
      {"4F4F4F", decor::AutoBorder{white, "1.0"}},
      {"000000", decor::AutoBorder{white, "1.0"}},
      {"4F0A3F", decor::AutoBorder{white, "1.0"}},  // only the first digit of each pair counts
      {"FFFFFF", decor::AutoBorder{black, "1.0"}},
      {"505050", std::nullopt},
      {"4FA040", std::nullopt},  // a letter is not dark
      {"FFFFFE", std::nullopt},
      {"808080", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(decor::PaperBorder(c.paper), c.border) << c.paper;
}

// A 301 x 214 mm page at 200 dpi needs 301 / 25.4 * 200 = 2370.08, rounded up to 2371, by 214 /
// 25.4 * 200 = 1685.04, rounded up to 1686 pixels. One pixel less either way fails, and a portrait
// picture is not turned. The needed size is reported whatever the answer.
TEST(DecorRules, NewBackgroundNeedsThePrintedPageAtThePrintResolution) {
  struct Case {
    int w, h;
    bool accepted;
  } cases[] = {
      {2371, 1686, true}, {2370, 1686, false}, {2371, 1685, false}, {1700, 2400, false}, {0, 0, false}};
  for (const Case& c : cases) {
    const decor::BackgroundSize r = decor::CheckBackgroundSize(c.w, c.h, 301, 214, 200);
    EXPECT_EQ(r.accepted, c.accepted) << c.w << "x" << c.h;
    EXPECT_EQ(r.neededWidth, 2371);
    EXPECT_EQ(r.neededHeight, 1686);
  }
}

// Only the page's shape counts, whatever its size: wider than tall gives QSize(2, 3), taller than
// wide gives (3, 2), and square gives (2, 2).
TEST(DecorRules, ThumbnailGridFollowsThePageShape) {
  struct Case {
    int w, h;
    QSize grid;
  } cases[] = {{301, 214, {2, 3}}, {214, 152, {2, 3}}, {424, 301, {2, 3}}, {214, 301, {3, 2}},
               {94, 184, {3, 2}},  {304, 304, {2, 2}}, {124, 124, {2, 2}}};
  for (const Case& c : cases) EXPECT_EQ(decor::ThumbGrid(c.w, c.h), c.grid) << c.w << "x" << c.h;
}

// Only four exact texts are recognised, and the empty width is entry 0. A value equal in number
// but written otherwise, such as "1" or "0.50", has no entry.
TEST(DecorRules, BorderDialogStartsFromTheStoredWidth) {
  // -1: no entry, for a value only a file edited by hand holds.
  const std::pair<const char*, int> cases[] = {{"", 0},      {"0.5", 1},  {"1.0", 2}, {"2.0", 3},
                                               {"0.0", -1},  {"3.0", -1}, {"1", -1},  {"0.50", -1},
                                               {" 1.0", -1}, {"0,5", -1}};
  for (auto [stored, entry] : cases) EXPECT_EQ(decor::BorderWidthEntry(stored), entry) << stored;
}

// The dialog's width entries read alike in every language and locale: the number with a
// point, " mm (", the language's thickness word and ")"; the album stores the number as
// it stands, and a width handed over alone ("1.0") reads the same.
TEST(DecorRules, BorderWidthTextsJoinFixedPiecesInEveryLanguage) {
  // The default locale is kept and put back at the end, since each case changes it for the whole
  // process.
  const QLocale before;
  const struct {
    const char* lang;
    QLocale locale;
    const char* shown[3];  // for "0.5", "1.0" and "2.0"
  } cases[] = {{"en",
                QLocale(QLocale::English, QLocale::UnitedStates),
                {"0.5 mm (border width)", "1.0 mm (border width)", "2.0 mm (border width)"}},
               {"fr",
                QLocale(QLocale::French, QLocale::France),
                {"0.5 mm (\u00e9paisseur du cadre)", "1.0 mm (\u00e9paisseur du cadre)",
                 "2.0 mm (\u00e9paisseur du cadre)"}},
               {"nl",
                QLocale(QLocale::Dutch, QLocale::Netherlands),
                {"0.5 mm (randdikte)", "1.0 mm (randdikte)", "2.0 mm (randdikte)"}}};
  const char* const widths[] = {"0.5", "1.0", "2.0"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    // The language's text file replaces the program folder's Text.ini, and the cache is cleared so
    // that the thickness word is read from the new file.
    testenv::WriteFile(vb::ProgramFile("Text.ini"),
                       testenv::ReadFile(QString(ALBUM_DATA_DIR) + "/lang/Text." + c.lang + ".ini"));
    vb::ClearIniCache();
    // French writes numbers with a comma, so a width text built through the locale would differ
    // there.
    QLocale::setDefault(c.locale);
    const QString thickness = GetFromINI("modGlobal", "sThickness");
    for (int i = 0; i < 3; ++i) {
      const QString shown = QString::fromUtf8(c.shown[i]);
      EXPECT_EQ(decor::BorderWidthText(widths[i], thickness), shown);
      // Reading back, both the shown text and the bare width give the stored number. The second
      // argument is the text of the no-border entry, which stores "0.0".
      EXPECT_EQ(decor::StoredWidth(shown, "none"), widths[i]);
      EXPECT_EQ(decor::StoredWidth(widths[i], "none"), widths[i]);
    }
    EXPECT_EQ(decor::StoredWidth("none", "none"), "0.0");
  }
  QLocale::setDefault(before);
  // The fixture's own Text.ini is copied back and the cache is cleared again, so later tests read
  // their usual texts.
  testenv::CopyData("Text.ini");
  vb::ClearIniCache();
}

// On the overview a border only outlines the box. Frames keep their place, and each shape takes
// the width text as its tag; a 1.0 border shows as a one-pixel line.
TEST_F(DecorTest, AllBordersOnTheOverviewOutlineEveryBoxWithoutMovingFrames) {
  std::map<int, QRectF> before;
  for (int s : {1, 2, 3, 4, 17}) before[s] = Frame(s);
  decor::SetAllBorders(RGB2VB("FF0000"), w10);
  EXPECT_EQ(Root("BORDERCOLOR"), "FF0000");
  EXPECT_EQ(Root("BORDERWIDTH"), "1.0");
  for (auto [nr, n] : {std::pair{1, 1}, {1, 2}, {1, 4}, {2, 1}, {5, 1}}) {
    EXPECT_EQ(Pic(nr, n).attr("BORDERCOLOR"), "FF0000");
    EXPECT_EQ(Pic(nr, n).attr("BORDERWIDTH"), "1.0");
  }
  for (auto [s, r] : before) {
    EXPECT_EQ(Frame(s), r) << s;
    EXPECT_EQ(Shp(s).Tag(), "1.0");
    EXPECT_EQ(Shp(s).BorderWidth(), 1);
    EXPECT_EQ(Shp(s).BorderColor(), RGB2VB("FF0000"));
    EXPECT_TRUE(Shp(s).Visible()) << s;
  }
  EXPECT_TRUE(Changed());

  // Removing all borders leaves the root's attributes present but empty, while each picture stores
  // "0.0".
  decor::SetAllBorders(RGB2VB("FF0000"), none);
  EXPECT_TRUE(album::Album().oDOM.root().hasAttr("BORDERWIDTH"));
  EXPECT_EQ(Root("BORDERCOLOR"), "");
  EXPECT_EQ(Root("BORDERWIDTH"), "");
  EXPECT_EQ(Pic(2, 1).attr("BORDERCOLOR"), "");
  EXPECT_EQ(Pic(2, 1).attr("BORDERWIDTH"), "0.0");
  for (auto [s, r] : before) EXPECT_EQ(Frame(s), r) << s;
  EXPECT_FALSE(Shp(1).Visible());  // a picture shows no outline
  EXPECT_TRUE(Shp(2).Visible());   // an empty box its black placeholder
  EXPECT_EQ(Shp(2).BorderColor(), 0);
}

// On the page tab a frame grows outward by its border width in pixels, turned into twips with
// TwipsPerPixelX on both axes. Boxes of other pages change only their outline.
TEST_F(DecorTest, BordersOnThePageTabGrowOnlyTheShownPagesFrames) {
  const QRectF overview2 = Frame(2), overview17 = Frame(17);
  ShowPage1();
  const QRectF large2 = Frame(2), large3 = Frame(3);
  const int b = Px("2.0");
  ASSERT_GT(b, 1);
  decor::SetAllBorders(RGB2VB("0000FF"), w20);
  const int tx = vb::TwipsPerPixelX;
  EXPECT_EQ(Frame(2), large2.adjusted(-b * tx, -b * tx, b * tx, b * tx));  // no border before
  EXPECT_EQ(Frame(3), large3);                                             // had the same width
  EXPECT_EQ(Shp(2).BorderWidth(), b);
  EXPECT_EQ(Frame(17), overview17);  // another page: only its outline changes
  EXPECT_EQ(Shp(17).Tag(), "2.0");
  EXPECT_EQ(Shp(17).BorderColor(), RGB2VB("0000FF"));

  // Shape 17 is the first box of page 2, as the checked attribute shows. Its data change even
  // though its frame is not shown large.
  decor::SetBorder(0, none, 17);  // a box of another page while page 1 is shown
  EXPECT_EQ(Frame(17), overview17);
  EXPECT_EQ(Pic(2, 1).attr("BORDERWIDTH"), "0.0");

  shell::MainWindow().SelectTab(1);  // back to the overview: no box has shrunk
  EXPECT_EQ(Frame(2), overview2);
  EXPECT_EQ(Frame(17), overview17);
  shell::MainWindow().SelectTab(2);
  EXPECT_EQ(Frame(2), large2.adjusted(-b * tx, -b * tx, b * tx, b * tx));
}

TEST_F(DecorTest, SetBorderChangesOneBoxAndItsPicture) {
  ShowPage1();
  const QRectF large2 = Frame(2);
  const int tx = vb::TwipsPerPixelX;
  const int b1 = Px("1.0"), b2 = Px("2.0");
  decor::SetBorder(RGB2VB("00FF00"), w10, 2);
  EXPECT_EQ(Pic(1, 2).attr("BORDERCOLOR"), "00FF00");
  EXPECT_EQ(Pic(1, 2).attr("BORDERWIDTH"), "1.0");
  EXPECT_EQ(Frame(2), large2.adjusted(-b1 * tx, -b1 * tx, b1 * tx, b1 * tx));
  decor::SetBorder(RGB2VB("00FF00"), w20, 2);  // a wider border moves the frame out again
  EXPECT_EQ(Frame(2), large2.adjusted(-b2 * tx, -b2 * tx, b2 * tx, b2 * tx));
  // Removing the border brings the frame back to its borderless size, and the empty box keeps
  // showing its outline.
  decor::SetBorder(0, none, 2);
  EXPECT_EQ(Frame(2), large2);
  EXPECT_TRUE(Shp(2).Visible());
  EXPECT_EQ(Root("BORDERWIDTH"), "0.0");  // the album's default is not touched

  decor::SetBorder(RGB2VB("00FF00"), w05, 1);  // a filled box: its picture lies b pixels in
  EXPECT_EQ(M().picPage(1).Left(), Px("0.5") * tx);

  // The saved flag is set first, so the next call must be seen to clear it.
  album::Album().AlbumSaved = true;
  decor::SetBorder(RGB2VB("00FF00"), w10, 9);  // no ninth picture: nothing written, still changed
  EXPECT_TRUE(Changed());
  EXPECT_EQ(Page(1).children("PICTURE").size(), 4u);
}

// An empty colour is ignored, so nothing is marked changed.
TEST_F(DecorTest, PaperColoursSetPagesAndBorders) {
  decor::SetAllPaperColors("");
  EXPECT_FALSE(Changed());
  // Setting the colour for all pages also empties BACKGROUND while keeping the attribute itself.
  // The dark grey gives every box a white 1.0 border.
  decor::SetAllPaperColors("4F4F4F");
  EXPECT_EQ(Root("PAPERCOLOR"), "4F4F4F");
  EXPECT_TRUE(album::Album().oDOM.root().hasAttr("BACKGROUND"));
  EXPECT_EQ(Root("BACKGROUND"), "");
  EXPECT_EQ(Page(2).attr("PAPERCOLOR"), "4F4F4F");
  EXPECT_EQ(Page(2).attr("BACKGROUND"), "");
  EXPECT_EQ(Pic(1, 1).attr("BORDERCOLOR"), "FFFFFF");
  EXPECT_EQ(Pic(1, 1).attr("BORDERWIDTH"), "1.0");
  EXPECT_EQ(M().frmPage(7).BackColor(), RGB2VB("4F4F4F"));
  EXPECT_TRUE(M().frmPage(7).Picture().isNull());

  decor::SetPaperColor("FFFFFF", 2);
  EXPECT_EQ(Page(2).attr("PAPERCOLOR"), "FFFFFF");
  EXPECT_EQ(Pic(2, 1).attr("BORDERCOLOR"), "000000");
  EXPECT_EQ(Pic(1, 1).attr("BORDERCOLOR"), "FFFFFF");  // another page is left alone

  decor::SetAllVersoPaperColors("102030");  // the even pages, yet every box is bordered
  EXPECT_EQ(Page(2).attr("PAPERCOLOR"), "102030");
  EXPECT_EQ(Page(1).attr("PAPERCOLOR"), "4F4F4F");
  EXPECT_EQ(Root("PAPERCOLOR"), "4F4F4F");
  // The verso colour is dark too, so page 2's box goes from black back to white.
  EXPECT_EQ(Pic(2, 1).attr("BORDERCOLOR"), "FFFFFF");

  decor::SetAllRectoPaperColors("C0C0C0");  // light: the borders stay
  EXPECT_EQ(Page(3).attr("PAPERCOLOR"), "C0C0C0");
  // Unlike the verso call, the recto call also sets the album's default colour.
  EXPECT_EQ(Root("PAPERCOLOR"), "C0C0C0");
  EXPECT_EQ(Pic(1, 1).attr("BORDERCOLOR"), "FFFFFF");
}

TEST_F(DecorTest, LibraryBackgroundsAreMirroredOnEvenPagesAndNeverWrittenWhenMissing) {
  decor::SetAllBackgrounds("White.jpg");
  EXPECT_EQ(Root("BACKGROUND"), "White.jpg");
  EXPECT_EQ(Page(3).attr("BACKGROUND"), "White.jpg");
  EXPECT_EQ(Page(3).attr("PAPERCOLOR"), "");
  decor::SetAllRectoBackgrounds("Sea.jpg");
  EXPECT_EQ(Root("BACKGROUND"), "White.jpg");
  EXPECT_EQ(Page(3).attr("BACKGROUND"), "Sea.jpg");
  EXPECT_EQ(Page(4).attr("BACKGROUND"), "White.jpg");
  decor::SetAllVersoBackgrounds("Sea.jpg");
  // Recto and verso now name the same file, yet the even page shows it flipped left to right. The
  // inequality keeps a symmetric picture from passing trivially.
  const QImage odd = M().frmPage(3).Picture(), even = M().frmPage(4).Picture();
  ASSERT_FALSE(odd.isNull());
  EXPECT_EQ(even, odd.mirrored(true, false));
  EXPECT_NE(even, odd);

  album::Album().AlbumSaved = true;
  // A missing name, names leading out of the library and an empty name are all refused before
  // anything is written, so the saved flag stays set.
  for (const char* bad : {"Gone.jpg", "../A5H/Sea.jpg", "/etc/passwd", ""}) {
    decor::SetAllBackgrounds(bad);
    decor::SetBackground(bad, 3);
  }
  EXPECT_FALSE(Changed());
  EXPECT_EQ(Root("BACKGROUND"), "White.jpg");
  EXPECT_EQ(Page(3).attr("BACKGROUND"), "Sea.jpg");
}

TEST_F(DecorTest, NumberedBackgroundNeverReplacesAnotherFileInTheAlbumFolder) {
  const QString dir = album::Album().AlbumsDir + album::Album().AlbumName + "/";
  const QString library = album::GetBGPath(3);
  // A library picture named like the album's own 01.jpg; copying it must not overwrite that file.
  WriteJpeg(library + "01.jpg", 80, 60, Qt::magenta);
  const QByteArray placed = testenv::ReadFile(dir + "01.jpg");  // the album's own first picture
  decor::SetBackground("01.jpg", 3);
  EXPECT_EQ(testenv::ReadFile(dir + "01.jpg"), placed);
  const QString written = Page(3).attr("BACKGROUND");
  EXPECT_EQ(written, "04.jpg");  // 01 to 03 are the album's pictures
  EXPECT_EQ(testenv::ReadFile(dir + written), testenv::ReadFile(library + "01.jpg"));
  decor::SetBackground("01.jpg", 5);  // the same picture again: the same copy
  EXPECT_EQ(Page(5).attr("BACKGROUND"), "04.jpg");
  QFile::remove(library + "01.jpg");
}
