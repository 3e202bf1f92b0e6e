/*
 * Checks the product decoder against a table of expected specs: each code and cover must decode
 * into a ProductSpecs whose format, page count, sidedness, folders, print and page sizes, binding
 * margin and change-pages flag match its row. The later tests go through the global album state.
 * SetAlbumSpecs reads Album().PageType and fills the shared Product(), and GetBGPath and
 * UpdateCaption then read Product(), so each test sets the page type first. An unknown code leaves
 * the earlier decode in place. A page count that is not a number is reported while the rest of the
 * row is still applied.
 */
#include <gtest/gtest.h>

#include "album/album_state.h"
#include "album/product_table.h"
#include "app/upcalls.h"
#include "platform/program_folder.h"
#include "platform/vb_error.h"

using album::DecodeProduct;
using album::ProductSpecs;

namespace {

// One expected decode: the code and cover passed to DecodeProduct, followed by each ProductSpecs
// field that the first test compares, in the order it compares them.
struct Row {
  const char* code;
  const char* cover;
  const char* format;
  int pages;
  bool single;
  const char* bg;
  const char* verso;
  // Print size in millimetres, page size in page units, and the binding margin in both; rows such
  // as the cards and posters hold zero in both margin fields.
  int printW, printH, unitsW, unitsH, marginMM, marginUnits;
  // Expected mnuChangePagesEnabled; in this table it is true only for codes made of a page count
  // followed by A4, A4P, A5 or LUX.
  bool changePages;
};

// Every product of the table, with the rows whose order or cover matters.
const Row kRows[] = {
    {"20A4", "P", "A4", 40, false, "Backgrounds/A4/", "", 301, 214, 7886, 5620, 22, 577, true},
    {"20A4R", "P", "A4", 20, true, "Backgrounds/A4/", "", 301, 214, 7886, 5620, 22, 577, true},
    {"30A4P", "P", "A4P", 60, false, "Backgrounds/A4P/", "", 214, 301, 5620, 7886, 10, 262, true},
    {"10A4PR", "", "A4P", 10, true, "Backgrounds/A4P/", "", 214, 301, 5620, 7886, 10, 262, true},
    {"10A5", "H", "A5", 20, false, "Backgrounds/A5H/", "", 214, 152, 7886, 5620, 10, 368, true},
    {"10A5", "P", "A5", 20, false, "Backgrounds/A5/", "", 214, 152, 7886, 5620, 22, 811, true},
    {"40A5R", "", "A5", 40, true, "Backgrounds/A5/", "", 214, 152, 7886, 5620, 22, 811, true},
    {"CM1", "", "CM1", 100, false, "Backgrounds/CM1/", "Versos/CM1/", 94, 184, 3464, 6781, 0, 0, false},
    {"CM2", "", "CM2", 100, false, "Backgrounds/CM2/", "Versos/CM2/", 124, 124, 4570, 4570, 0, 0, false},
    {"CRD1", "", "CRD1", 40, false, "Backgrounds/CRD1/", "Versos/CRD1/", 214, 104, 7886, 3832, 0, 0, false},
    {"CRD2", "", "CRD2", 40, false, "Backgrounds/CRD2/", "Versos/CRD2/", 124, 124, 4570, 4570, 0, 0, false},
    {"CRD3", "", "CRD3", 40, false, "Backgrounds/CRD3/", "Versos/CRD3/", 94, 184, 3464, 6781, 0, 0, false},
    {"K1", "", "K1", 70, false, "Backgrounds/K1/", "Versos/K1/", 214, 104, 7886, 3832, 0, 0, false},
    {"K2", "", "K2", 46, false, "Backgrounds/K2/", "Versos/K2/", 191, 129, 7039, 4754, 0, 0, false},
    {"KAL", "H", "A5", 24, false, "Backgrounds/KAL/", "Versos/KAL/", 214, 152, 7886, 5620, 10, 295, false},
    {"KALP", "", "A4P", 12, true, "Backgrounds/KALP/", "", 214, 301, 5620, 7886, 10, 262, false},
    {"40LUXR", "P", "LUX", 40, true, "Backgrounds/LUX/", "", 304, 304, 11204, 11204, 10, 369, true},
    {"50LUX", "H", "LUX", 100, false, "Backgrounds/LUX/", "", 304, 304, 11204, 11204, 10, 369, true},
    {"POSTER", "", "POSTER", 1, true, "Backgrounds/POSTER/", "", 424, 301, 7886, 5620, 0, 0, false},
    {"POSTERP", "", "POSTERP", 1, true, "Backgrounds/POSTERP/", "", 301, 424, 5620, 7886, 0, 0, false},
    {"SAMPLE", "H", "A5", 10, false, "Backgrounds/A5/", "", 214, 152, 7886, 5620, 10, 368, false},
    {"SAMPLE", "", "A5", 10, false, "Backgrounds/A5/", "", 214, 152, 7886, 5620, 22, 811, false},
};

}  // namespace

// Each row decodes into a fresh ProductSpecs, so no row inherits fields from the one before.
// SCOPED_TRACE names code and cover because 10A5 and SAMPLE each appear twice, and their two
// covers give different folders or margins.
TEST(ProductTable, EveryCodeDecodesToItsRow) {
  for (const Row& r : kRows) {
    ProductSpecs s;
    DecodeProduct(r.code, r.cover, s);
    SCOPED_TRACE(std::string(r.code) + " cover " + r.cover);
    EXPECT_EQ(s.AlbumFormat, r.format);
    EXPECT_EQ(s.PageCount, r.pages);
    EXPECT_EQ(s.SingleSided, r.single);
    EXPECT_EQ(s.BGFolder, r.bg);
    EXPECT_EQ(s.VersoFolder, r.verso);
    EXPECT_EQ(s.PrintWidthMM, r.printW);
    EXPECT_EQ(s.PrintHeightMM, r.printH);
    EXPECT_EQ(s.PageWidthUnits, r.unitsW);
    EXPECT_EQ(s.PageHeightUnits, r.unitsH);
    EXPECT_EQ(s.BindMarginMM, r.marginMM);
    EXPECT_EQ(s.BindMarginUnits, r.marginUnits);
    EXPECT_EQ(s.mnuChangePagesEnabled, r.changePages);
  }
}

// One ProductSpecs is reused for every call. After 40LUX, each unknown code leaves every checked
// field unchanged. So the lookup is exact: "kal" does not match KAL, and "POSTERX" does not match
// POSTER, whatever the cover.
TEST(ProductTable, UnknownCodeKeepsThePreviousProduct) {
  ProductSpecs s;
  DecodeProduct("40LUX", "P", s);
  const ProductSpecs lux = s;
  for (const char* unknown : {"XYZ", "", "kal", "POSTERX"}) {
    DecodeProduct(unknown, "H", s);
    EXPECT_EQ(s.AlbumFormat, "LUX") << unknown;
    EXPECT_EQ(s.PageCount, lux.PageCount);
    EXPECT_EQ(s.BGFolder, lux.BGFolder);
    EXPECT_EQ(s.PageWidthUnits, 11204);
    EXPECT_EQ(s.BindMarginUnits, 369);
    EXPECT_TRUE(s.mnuChangePagesEnabled);
  }
  // The change-pages command is set by a matching row only.
  album::Album().PageType = "20A4";
  // SetAlbumSpecs decodes Album().PageType into the shared Product(); 20A4 is a row with the flag
  // set.
  album::SetAlbumSpecs();
  EXPECT_TRUE(album::Product().mnuChangePagesEnabled);
  album::Album().PageType = "KAL";
  album::SetAlbumSpecs();
  EXPECT_FALSE(album::Product().mnuChangePagesEnabled);
  // A miss does not reset the flag: XYZ after KAL keeps false here, and XYZ after 20A4 keeps true
  // below.
  album::Album().PageType = "XYZ";
  album::SetAlbumSpecs();
  EXPECT_FALSE(album::Product().mnuChangePagesEnabled);
  album::Album().PageType = "20A4";
  album::SetAlbumSpecs();
  album::Album().PageType = "XYZ";
  album::SetAlbumSpecs();
  EXPECT_TRUE(album::Product().mnuChangePagesEnabled);
  // Before any product nothing is set.
  ProductSpecs fresh;
  // A fresh ProductSpecs shows the defaults that an unmatched code leaves: an empty format and a
  // zero page width.
  DecodeProduct("XYZ", "", fresh);
  EXPECT_EQ(fresh.AlbumFormat, "");
  EXPECT_EQ(fresh.PageWidthUnits, 0);
}

// XXA4R still matches as a single-sided A4 product, but its leading count is not a number. The
// error goes to the installed reporter, and PageCount keeps the 24 from the earlier KAL decode.
// The other fields, such as the 577-unit margin, are still set.
TEST(ProductTable, LeavesThatAreNotANumberKeepThePageCount) {
  QStringList reported;
  vb::SetErrorReporter([&](const vb::VbError&, const QString& proc, int) { reported << proc; });
  ProductSpecs s;
  DecodeProduct("KAL", "", s);
  DecodeProduct("XXA4R", "", s);
  EXPECT_EQ(s.AlbumFormat, "A4");
  EXPECT_EQ(s.PageCount, 24);  // kept from the calendar
  EXPECT_TRUE(s.SingleSided);
  EXPECT_EQ(s.BindMarginUnits, 577);
  EXPECT_EQ(reported, QStringList{"modGlobal:SetAlbumSpecs"});
  // Removes the reporter, whose lambda refers to a list local to this test.
  vb::SetErrorReporter(nullptr);
}

// CRD1 has a verso folder: page 2 resolves to it and page 3 to the background folder. 20A4 has no
// verso folder, so pages 1 and 2 both get the background folder.
TEST(ProductTable, BackgroundFolderOfAPage) {
  album::Album().PageType = "CRD1";
  album::Album().CoverType = "";
  album::SetAlbumSpecs();
  // Table folders are relative; GetBGPath puts the program folder and a slash in front of them.
  const QString base = vb::AppPath() + "/";
  EXPECT_EQ(album::GetBGPath(2), base + "Versos/CRD1/");
  EXPECT_EQ(album::GetBGPath(3), base + "Backgrounds/CRD1/");
  album::Album().PageType = "20A4";
  album::SetAlbumSpecs();
  EXPECT_EQ(album::GetBGPath(2), base + "Backgrounds/A4/");
  EXPECT_EQ(album::GetBGPath(1), base + "Backgrounds/A4/");
}

// The caption is the application name, the album file's base name, and the format with a size in
// brackets. That size is not the table's print size (301x214 for 20A4) but a smaller one, such as
// 297x210, and it may carry a half millimetre, as in 148.5.
TEST(ProductTable, CaptionNamesTheAlbumAndTheTrimmedSize) {
  struct Case {
    const char* code;
    const char* suffix;
  } cases[] = {{"20A4", " (A4 - 297x210mm)"},
               {"KALP", " (A4P - 210x297mm)"},
               {"KAL", " (A5 - 210x148.5mm)"},
               {"K2", " (K2 - 187.5x125mm)"}};
  for (const auto& c : cases) {
    album::Album().PageType = c.code;
    album::SetAlbumSpecs();
    // Only the base name Holiday appears; the folders and the .aml extension are dropped.
    album::UpdateCaption("/home/u/Albums/Holiday/Holiday.aml");
    EXPECT_EQ(album::Album().Caption, album::AppNameText() + " - Holiday" + c.suffix) << c.code;
  }
}
