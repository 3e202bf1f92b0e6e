// Reading the fixture workbooks in the three formats, cell values as shown, and the
// limits that keep a crafted workbook from costing much time or memory.

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <gtest/gtest.h>

#include "common/test_env.h"
#include "common/workbook_files.h"
#include "platform/workbook.h"

namespace {

using namespace workbookfiles;

QString Fixture(const QString& name) {
  return QStringLiteral(ALBUM_FIXTURES_DIR "/workbooks/") + name;
}

// The crafted workbooks are kept with the fuzz corpus, which the replay test reads too.
QString Crafted(const QString& name) {
  return QStringLiteral(ALBUM_FIXTURES_DIR "/../fuzz/corpus/workbook/") + name;
}

// Reads the fixture `stem` in each of the three formats with `locale` as the user's, and
// hands its first sheet to `check`.
void InEachFormat(const char* stem, const QLocale& locale,
                  const std::function<void(const vb::Worksheet&, const char* format)>& check) {
  QLocale::setDefault(locale);
  for (const char* format : {"xls", "xlsx", "ods"}) {
    const QString name = QStringLiteral("%1.%2").arg(QLatin1String(stem), QLatin1String(format));
    SCOPED_TRACE(name.toStdString() + " " + locale.name().toStdString());
    vb::Workbook wb;
    ASSERT_TRUE(vb::ReadWorkbook(Fixture(name), wb));
    ASSERT_FALSE(wb.sheets.empty());
    check(wb.sheets[0], format);
  }
  QLocale::setDefault(QLocale::c());
}

TEST(Workbook, ReadsTheSameSheetInEachFormat) {
  // Numbers take their plain conversion in the user's locale, never group separators;
  // line breaks inside a cell are line feeds.
  const struct {
    QLocale locale;
    const char* fraction;
    const char* bigFraction;
  } locales[] = {{QLocale(QLocale::English, QLocale::UnitedStates), "2.5", "1234.5"},
                 {QLocale(QLocale::Dutch, QLocale::Netherlands), "2,5", "1234,5"}};
  for (const auto& l : locales) {
    InEachFormat("days", l.locale, [&](const vb::Worksheet& s, const char*) {
      EXPECT_EQ(s.name, "Days");
      EXPECT_EQ(s.Cell(0, 0), "Monday");
      EXPECT_EQ(s.Cell(1, 0), "3");
      EXPECT_EQ(s.Cell(2, 0), l.fraction);
      EXPECT_EQ(s.Cell(0, 1), "Tuesday");
      EXPECT_EQ(s.Cell(1, 1), "two\nlines");  // two paragraphs in .ods
      EXPECT_EQ(s.Cell(0, 2), "2008");
      EXPECT_EQ(s.Cell(1, 2), l.bigFraction);
      EXPECT_EQ(s.Cell(2, 2), "612345678");
      EXPECT_EQ(s.Cell(0, 3), "one\ntwo");  // CR LF, _x000D_ or text:line-break
      EXPECT_EQ(s.Cell(1, 3), "a  b");
      EXPECT_EQ(s.Cell(9, 9), "");
      EXPECT_EQ(s.rowCount, 3);
      EXPECT_EQ(s.columnCount, 4);
    });
  }
  // Dates in the short form with a four-digit year.
  const struct {
    QLocale locale;
    const char* date;
  } dates[] = {{QLocale(QLocale::English, QLocale::UnitedStates), "3/5/2024"},
               {QLocale(QLocale::Dutch, QLocale::Netherlands), "05-03-2024"}};
  for (const auto& d : dates)
    for (const char* name : {"days.xlsx", "days.ods"}) {
      QLocale::setDefault(d.locale);
      vb::Workbook wb;
      ASSERT_TRUE(vb::ReadWorkbook(Fixture(name), wb));
      EXPECT_EQ(wb.sheets.size(), 2u) << name;
      EXPECT_EQ(wb.sheets[0].Cell(2, 1), d.date) << name;
    }
  QLocale::setDefault(QLocale::c());
}

// One table of cells, each written in .xls, .xlsx and .ods as a spreadsheet program
// writes it, shows one text in every format: the value's conversion to text in the
// user's locale. An error value shows as the sheet shows it but has no text to import.
TEST(Workbook, EveryFormatShowsTheTableOfCellsAlike) {
  const QLocale us(QLocale::English, QLocale::UnitedStates), fr(QLocale::French, QLocale::France);
  const struct {
    const char* stem;
    int row, column;
    const char *us, *fr;
    bool error;
  } cells[] = {
      {"cells", 0, 0, "3/15/2023", "15/03/2023", false},                      // a date
      {"cells", 1, 0, "3/15/2023 6:00:00 PM", "15/03/2023 18:00:00", false},  // a date with its time
      {"cells", 2, 0, "2:30:00 PM", "14:30:00", false},                       // a time of day
      {"cells", 3, 0, "3/2/1900 6:00:00 PM", "02/03/1900 18:00:00", false},   // a time of 62 days
      {"cells", 4, 0, "6:00:00 AM", "06:00:00", false},                       // a time by its own format
      {"cells", 5, 0, "3/15/2023", "15/03/2023", false},                      // a date by its own format
      {"cells", 6, 0, "2.5", "2,5", false},
      {"cells", 7, 0, "TRUE", "TRUE", false},
      {"cells", 8, 0, "#DIV/0!", "#DIV/0!", true},
      {"cells", 9, 0, "last", "last", false},              // written twice: the last wins
      {"cells", 10, 0, "#NUM!", "#NUM!", true},            // an infinity
      {"cells", 11, 0, "3/15/2023", "15/03/2023", false},  // whole days in a time format: the day alone
      {"cells", 65535, 255, "far", "far", false},          // IV65536
      {"cells1904", 0, 0, "6/15/2009", "15/06/2009", false},
      {"cells1904", 1, 0, "6:00:00 PM", "18:00:00", false},
      {"cells1904", 2, 0, "1/2/1904 12:00:00 PM", "02/01/1904 12:00:00", false},
      {"cells1904", 3, 0, "6/15/2009 6:00:00 AM", "15/06/2009 06:00:00", false},
      {"cells1904", 4, 0, "1/3/1904", "03/01/1904", false},  // two whole days in a time format
  };
  for (const QLocale& locale : {us, fr}) {
    QLocale::setDefault(locale);
    for (const char* format : {"xls", "xlsx", "ods"})
      for (const char* stem : {"cells", "cells1904"}) {
        const QString name = QStringLiteral("%1.%2").arg(QLatin1String(stem), QLatin1String(format));
        SCOPED_TRACE(name.toStdString() + " " + locale.name().toStdString());
        vb::Workbook wb;
        vb::WorkbookStats stats;
        ASSERT_TRUE(vb::ReadWorkbook(Fixture(name), wb, &stats)) << int(stats.error);
        const vb::Worksheet& s = wb.sheets.at(0);
        qsizetype shown = 0;
        for (const auto& c : cells) {
          if (std::string(c.stem) != stem) continue;
          ++shown;
          const vb::WorkbookCell* cell = s.At(c.row, c.column);
          ASSERT_TRUE(cell) << c.row;
          EXPECT_EQ(cell->text, QString::fromUtf8(locale == us ? c.us : c.fr)) << c.row;
          EXPECT_EQ(cell->error, c.error) << c.row;
        }
        EXPECT_EQ(s.cells.size(), shown);
        // The used range reaches the far cell; only the cells that hold a value are kept.
        EXPECT_EQ(s.rowCount, std::string(stem) == "cells" ? 65536 : 5);
        EXPECT_EQ(s.columnCount, std::string(stem) == "cells" ? 256 : 1);
      }
  }
  QLocale::setDefault(QLocale::c());
}

// A formula cell shows the result the file stores for it; a day beyond the year 9999
// with a date format shows its number, as the spreadsheet does.
TEST(Workbook, FormulasShowTheirStoredResultInEachFormat) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const struct {
    int row, column;
    const char* shown;
  } cells[] = {{0, 0, "3.5"},     {0, 1, "abc"},      {0, 2, "TRUE"},
               {0, 3, "#DIV/0!"}, {1, 0, "3/5/2024"}, {1, 1, "3000000"}};
  for (const char* name : {"formulas.xls", "formulas.xlsx", "formulas.ods"}) {
    vb::Workbook wb;
    ASSERT_TRUE(vb::ReadWorkbook(Fixture(name), wb)) << name;
    EXPECT_EQ(wb.sheets.at(0).name, "Formulas") << name;
    for (const auto& c : cells)
      EXPECT_EQ(wb.sheets[0].Cell(c.row, c.column), c.shown) << name << " " << c.row << "," << c.column;
  }
  QLocale::setDefault(QLocale::c());
}

// Truth values and errors as the sheet shows them, and the first days of the 1900 date
// system: serial 1 is 1 January 1900, and serial 60 the 29 February 1900 that system
// counts (an .ods holds calendar days only, and has no such day).
TEST(Workbook, TruthValuesAndEarlyDaysShowAsTheSpreadsheetShowsThem) {
  const struct {
    QLocale locale;
    const char* days[4];  // serials 1, 59, 60, 61
  } locales[] = {
      {QLocale(QLocale::English, QLocale::UnitedStates), {"1/1/1900", "2/28/1900", "2/29/1900", "3/1/1900"}},
      {QLocale(QLocale::Dutch, QLocale::Netherlands),
       {"01-01-1900", "28-02-1900", "29-02-1900", "01-03-1900"}},
  };
  for (const auto& l : locales)
    InEachFormat("values", l.locale, [&](const vb::Worksheet& s, const char* format) {
      EXPECT_EQ(s.name, "Values");
      EXPECT_EQ(s.Cell(0, 0), "TRUE");
      EXPECT_EQ(s.Cell(0, 1), "FALSE");
      EXPECT_EQ(s.Cell(0, 2), "#N/A");
      const bool ods = std::string(format) == "ods";
      for (int c = 0; c < 4; ++c) EXPECT_EQ(s.Cell(1, c), ods && c == 2 ? "" : l.days[c]) << c;
    });
}

// Truth values, constants and a formula's result, show in the words the reader is given:
// those of the user's spreadsheet.
TEST(Workbook, TruthValuesShowInTheGivenWordsInEachFormat) {
  const vb::TruthWords languages[] = {{"TRUE", "FALSE"}, {"WAAR", "ONWAAR"}, {"VRAI", "FAUX"}};
  for (const vb::TruthWords& words : languages)
    for (const char* format : {"xls", "xlsx", "ods"}) {
      SCOPED_TRACE(words.True.toStdString() + " " + format);
      vb::Workbook values, formulas;
      ASSERT_TRUE(vb::ReadWorkbook(Fixture(QStringLiteral("values.") + format), values, nullptr, words));
      ASSERT_TRUE(vb::ReadWorkbook(Fixture(QStringLiteral("formulas.") + format), formulas, nullptr, words));
      EXPECT_EQ(values.sheets.at(0).Cell(0, 0), words.True);
      EXPECT_EQ(values.sheets[0].Cell(0, 1), words.False);
      EXPECT_EQ(formulas.sheets.at(0).Cell(0, 2), words.True);
    }
}

TEST(Workbook, CellValuesInTheUsersLocale) {
  struct Case {
    QLocale locale;
    double number;
    const char* shown;
  } cases[] = {
      {QLocale(QLocale::English, QLocale::UnitedStates), 3.0, "3"},
      {QLocale(QLocale::English, QLocale::UnitedStates), 2.5, "2.5"},
      {QLocale(QLocale::English, QLocale::UnitedStates), 1234567.25, "1234567.25"},
      {QLocale(QLocale::German, QLocale::Germany), 2.5, "2,5"},
      {QLocale(QLocale::Dutch, QLocale::Netherlands), -0.125, "-0,125"},
      {QLocale(QLocale::Dutch, QLocale::Netherlands), 2008, "2008"},
      // Whole numbers take a shorter road; they must show exactly as any other number.
      {QLocale(QLocale::English, QLocale::UnitedStates), 0.0, "0"},
      {QLocale(QLocale::English, QLocale::UnitedStates), -0.0, "0"},
      {QLocale(QLocale::English, QLocale::UnitedStates), -42.0, "-42"},
      {QLocale(QLocale::English, QLocale::UnitedStates), 999999999999999.0, "999999999999999"},
      {QLocale(QLocale::English, QLocale::UnitedStates), 1e15, "1E+15"},
      {QLocale(QLocale::English, QLocale::UnitedStates), -1e15, "-1E+15"},
      {QLocale(QLocale::Arabic, QLocale::Egypt), 2008, "\u0662\u0660\u0660\u0668"},
      {QLocale(QLocale::Arabic, QLocale::Egypt), -7, "\u061c-\u0667"},
  };
  for (const Case& c : cases) {
    QLocale::setDefault(c.locale);
    EXPECT_EQ(vb::NumberText(c.number), c.shown);
  }
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(vb::DateText(QDate(2024, 3, 5)), "05.03.2024");
  QLocale::setDefault(QLocale::c());
}

// Crafted workbooks: each is refused, or read within small bounds by the reader's own
// accounting (cells kept, bytes inflated, parts parsed).
TEST(Workbook, CraftedWorkbooksAreRefusedOrReadWithinBounds) {
  using E = vb::WorkbookError;
  const struct {
    const char* file;
    E error;
    qint64 cells;         // cells kept when read
    int rows, columns;    // used range of the first sheet when read
    int mostParts;        // zip entries parsed at most
    qint64 mostInflated;  // bytes inflated at most
  } cases[] = {
      // One value at XFD100000: a cell anywhere on the sheet is read, and only it is kept.
      {"far-cell.xlsx", E::None, 1, 100000, 16384, 3, 1 << 20},
      {"edge-cells.xlsx", E::None, 2, 10000, 1000, 3, 1 << 20},
      {"far-empty-cell.xlsx", E::None, 1, 1, 1, 3, 1 << 20},
      {"blanks.xlsx", E::TooLarge, 0, 0, 0, 3, 65 << 20},
      {"many-sheets.xlsx", E::TooLarge, 0, 0, 0, 1, 1 << 20},
      {"shared-part.xlsx", E::None, 3, 1, 1, 3, 1 << 20},  // one cell on each of its three sheets
      // A million empty shared strings that no cell but A1 names: only the first is parsed,
      // the rest only inflated for its checksum. A1's empty text is counted, not kept.
      {"many-strings.xlsx", E::None, 1, 0, 0, 4, 6 << 20},
      // Damaged or crafted where the zip and XML libraries read on: refused at once.
      {"entities.xlsx", E::Damaged, 0, 0, 0, 4, 1 << 20},
      {"skipped-elements.xlsx", E::Damaged, 0, 0, 0, 4, 1 << 20},
      {"changed-digit.xlsx", E::Damaged, 0, 0, 0, 3, 1 << 20},
      {"sheet-method-14.xlsx", E::Damaged, 0, 0, 0, 2, 1 << 20},
      {"repeated.ods", E::TooLarge, 0, 0, 0, 1, 1 << 20},
      {"formatted-tail.ods", E::None, 1, 1, 1, 1, 1 << 20},
      {"nested-tables.ods", E::Damaged, 0, 0, 0, 1, 1 << 20},
      // A sheet that declares 65536 rows and 256 columns holds the cells it holds.
      {"far-dimension.xls", E::None, 10, 3, 4, 0, 0},
      {"damaged-compound-file.xls", E::Damaged, 0, 0, 0, 0, 0},
      // Days beyond the year 9999 with a date format show their number: nothing is costly.
      {"far-dates.xls", E::None, 3, 1, 3, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    vb::Workbook wb;
    vb::WorkbookStats stats;
    EXPECT_EQ(vb::ReadWorkbook(Crafted(c.file), wb, &stats), c.error == E::None);
    EXPECT_EQ(stats.error, c.error);
    EXPECT_LE(stats.partsParsed, c.mostParts);
    EXPECT_LE(stats.inflated, c.mostInflated);
    if (c.error != E::None) {
      EXPECT_TRUE(wb.sheets.empty());
      continue;
    }
    EXPECT_EQ(stats.cells, c.cells);
    ASSERT_FALSE(wb.sheets.empty());
    EXPECT_EQ(wb.sheets[0].rowCount, c.rows);
    EXPECT_EQ(wb.sheets[0].columnCount, c.columns);
  }
  // Three sheets naming one part share its cells.
  vb::Workbook wb;
  ASSERT_TRUE(vb::ReadWorkbook(Crafted("shared-part.xlsx"), wb));
  ASSERT_EQ(wb.sheets.size(), 3u);
  EXPECT_EQ(wb.sheets[2].name, "S3");
  EXPECT_EQ(wb.sheets[2].Cell(0, 0), "1");
  vb::Workbook edge;
  ASSERT_TRUE(vb::ReadWorkbook(Crafted("edge-cells.xlsx"), edge));
  EXPECT_EQ(edge.sheets[0].Cell(9999, 999), "2");
  vb::WorkbookStats strings;
  ASSERT_TRUE(vb::ReadWorkbook(Crafted("many-strings.xlsx"), wb, &strings));
  EXPECT_LT(strings.elements, 100);
}

// Workbooks that spreadsheet programs open though they are not quite as their format
// says are read; what cannot be read here is refused with its own reason. The reader is
// chosen by the file's first bytes, whatever its name.
TEST(Workbook, ReadsWhatSpreadsheetProgramsReadAndSaysWhyItRefuses) {
  using E = vb::WorkbookError;
  const QLocale us(QLocale::English, QLocale::UnitedStates), ru(QLocale::Russian, QLocale::Russia);
  // An .ods its spreadsheet program encrypted: the manifest says so, and content.xml's
  // bytes are no XML.
  QTemporaryDir dir;
  ASSERT_TRUE(WriteZip(
      dir.filePath("encrypted.ods"),
      {{"mimetype", Text("application/vnd.oasis.opendocument.spreadsheet")},
       {"META-INF/manifest.xml",
        Text("<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
             "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\">"
             "<manifest:encryption-data manifest:checksum-type=\"SHA1/1K\" manifest:checksum=\"AAAA\">"
             "<manifest:algorithm manifest:algorithm-name=\"Blowfish CFB\" "
             "manifest:initialisation-vector=\"AAAA\"/>"
             "</manifest:encryption-data></manifest:file-entry></manifest:manifest>")},
       {"content.xml", Text(QByteArray("\x8f\x02\xd1<\x00\x7f\xee\x19\x03", 9).repeated(40))}}));
  const struct {
    const char* file;
    QLocale locale;
    E error;
    int cells;          // cells of the first sheet when read
    const char* first;  // its first cell
  } cases[] = {
      {"bare-stream.xls", us, E::None, 10, "Monday"},      // no compound file around it
      {"offset-after.xls", us, E::None, 10, "Monday"},     // the sheet's offset 6 bytes off
      {"offset-before.xls", us, E::None, 10, "Monday"},    //
      {"cut-after-cells.xls", us, E::None, 10, "Monday"},  // its last record cut short
      {"cut-cell.xls", us, E::Damaged, 0, ""},             // a cell cut short
      {"named-xls.xls", us, E::None, 11, "Monday"},        // an .xlsx named .xls
      // Excel 95 without a CODEPAGE: its fonts' character set, else the user's system's.
      {"biff5-font-charset.xls", us, E::None, 1, "Регистрационный"},
      {"biff5-no-code-page.xls", ru, E::None, 1, "Регистрационный"},
      {"biff5-no-code-page.xls", us, E::None, 1, "Ðåãèñòðàöèîííûé"},
      {"excel4.xls", us, E::OtherFormat, 0, ""},
      {"binary.xlsb", us, E::OtherFormat, 0, ""},
      {"encrypted.xls", us, E::Password, 0, ""},
      {"encrypted.ods", us, E::Password, 0, ""},  // made above
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.locale.name().toStdString());
    QLocale::setDefault(c.locale);
    vb::Workbook wb;
    vb::WorkbookStats stats;
    const QString made = dir.filePath(c.file);
    EXPECT_EQ(vb::ReadWorkbook(QFile::exists(made) ? made : Crafted(c.file), wb, &stats), c.error == E::None);
    EXPECT_EQ(stats.error, c.error);
    if (c.error != E::None) continue;
    EXPECT_EQ(wb.sheets.at(0).cells.size(), c.cells);
    EXPECT_EQ(wb.sheets[0].Cell(0, 0), QString::fromUtf8(c.first));
  }
  QLocale::setDefault(QLocale::c());
}

// 256 sheets whose offsets point into 256 BOFs nested in one another: each sheet is read
// from its own BOF to its own EOF, skipping what lies inside, so that the stream's
// records are looked at twice at most (mapped once, read once), not once per sheet.
TEST(Workbook, NestedSheetsAreReadInOneWalkOfTheStream) {
  vb::Workbook wb;
  vb::WorkbookStats stats;
  ASSERT_TRUE(vb::ReadWorkbook(Crafted("nested-sheets.xls"), wb, &stats));
  ASSERT_EQ(wb.sheets.size(), 256u);
  EXPECT_EQ(wb.sheets[255].cells.size(), 20000);  // the innermost holds the cells
  EXPECT_EQ(wb.sheets[255].Cell(199, 99), "19999");
  EXPECT_TRUE(wb.sheets[0].cells.empty());
  constexpr qint64 kRecords = 20000 + 2 * 256;  // cells, BOFs and EOFs after the globals
  EXPECT_LE(stats.records, 2 * kRecords + 10);
}

// A crafted workbook written by `make` into `dir` and read: the workbook, the reader's
// own counts, and whether it was read agrees with the error it counted.
struct CraftedRead {
  vb::Workbook wb;
  vb::WorkbookStats stats;
};
CraftedRead MakeAndRead(const QTemporaryDir& dir, const char* name,
                        const std::function<bool(const QString&)>& make) {
  CraftedRead out;
  const QString path = dir.filePath(name);
  EXPECT_TRUE(make(path));
  const bool read = vb::ReadWorkbook(path, out.wb, &out.stats);
  EXPECT_EQ(read, out.stats.error == vb::WorkbookError::None);
  EXPECT_EQ(out.wb.sheets.empty(), !read);
  return out;
}

// Bombs made here, streamed: each is refused by the reader's own accounting before it
// costs what it could, and the same kind within the limits is read.
TEST(Workbook, BombsAreRefusedByWhatTheyCostWhileRead) {
  using E = vb::WorkbookError;
  QTemporaryDir dir;
  const auto blanks = [](qint64 bytes) {
    return [=](QIODevice& d) {
      d.write("<worksheet " + kXlsxNs + "><sheetData>");
      Repeat(" ", bytes)(d);
      d.write("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>");
    };
  };
  const struct {
    const char* name;
    std::function<bool(const QString&)> make;
    E error;
    qint64 mostInflated;  // bytes inflated at most before the end or the refusal
    qint64 cells;         // cells counted
  } cases[] = {
      // One cell marking 500,000 runs of 1,000 spaces (28 KB of file): refused once the
      // spaces read pass the texts' limit, long before the cell is whole.
      {"spaces.ods",
       [](const QString& p) { return WriteOds(p, Repeat("<text:s text:c=\"1000\"/>", 500000)); }, E::TooLarge,
       1 << 20, 0},
      // The same runs within the limit are read.
      {"some-spaces.ods",
       [](const QString& p) { return WriteOds(p, Repeat("<text:s text:c=\"1000\"/>", 100)); }, E::None,
       1 << 20, 1},
      // Three sheets with a part of 50 MiB of blanks each: each part is allowed, all three
      // together are not.
      {"blank-parts.xlsx",
       [&](const QString& p) {
         return WriteXlsx(p, {"a.xml", "b.xml", "c.xml"},
                          {{"xl/a.xml", blanks(50 << 20)},
                           {"xl/b.xml", blanks(50 << 20)},
                           {"xl/c.xml", blanks(50 << 20)}});
       },
       E::TooLarge, vb::kMostWorkbookInflated, 2},
      {"two-blank-parts.xlsx",
       [&](const QString& p) {
         return WriteXlsx(p, {"a.xml", "b.xml"},
                          {{"xl/a.xml", blanks(50 << 20)}, {"xl/b.xml", blanks(50 << 20)}});
       },
       E::None, vb::kMostWorkbookInflated, 2},
      // Two sheets naming one part of 300,000 cells show 600,000.
      {"shown-twice.xlsx",
       [](const QString& p) {
         return WriteXlsx(p, {"s.xml", "s.xml"}, {{"xl/s.xml", SheetOfOnes(300, 1000)}});
       },
       E::TooLarge, 16 << 20, 600000},
      {"shown-once.xlsx",
       [](const QString& p) {
         return WriteXlsx(p, {"s.xml"}, {{"xl/s.xml", SheetOfOnes(300, 1000)}});
       },
       E::None, 16 << 20, 300000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [wb, stats] = MakeAndRead(dir, c.name, c.make);
    EXPECT_EQ(stats.error, c.error);
    EXPECT_LE(stats.inflated, c.mostInflated);
    EXPECT_EQ(stats.cells, c.cells);
    EXPECT_LE(stats.textChars, vb::kMostWorkbookText);
  }
}

// Elements nested far beyond what a spreadsheet program writes are refused as they are
// read, before the XML reader holds them all; a few hundred levels are read.
TEST(Workbook, NestingIsRefusedAsItIsRead) {
  using E = vb::WorkbookError;
  QTemporaryDir dir;
  const struct {
    const char* name;
    std::function<bool(const QString&)> make;
    E error;
  } cases[] = {
      // 9,000,000 nested elements in one inline string (63 KB of file).
      {"nested-string.xlsx",
       [&](const QString& p) {
         return WriteXlsx(p, {"s.xml"}, {{"xl/s.xml", NestedString(9000000, true)}});
       },
       E::Damaged},
      // 20,000,000 elements that are never closed.
      {"unclosed.xlsx",
       [&](const QString& p) {
         return WriteXlsx(p, {"s.xml"}, {{"xl/s.xml", NestedString(20000000, false)}});
       },
       E::Damaged},
      {"some-nesting.xlsx",
       [&](const QString& p) {
         return WriteXlsx(p, {"s.xml"}, {{"xl/s.xml", NestedString(240, true)}});
       },
       E::None},
      // 2,000,000 nested spans in one cell (90 KB of file).
      {"nested-spans.ods", [&](const QString& p) { return WriteOds(p, NestedSpans(2000000)); }, E::Damaged},
      {"some-spans.ods", [&](const QString& p) { return WriteOds(p, NestedSpans(240)); }, E::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [wb, stats] = MakeAndRead(dir, c.name, c.make);
    EXPECT_EQ(stats.error, c.error);
    EXPECT_LE(stats.depth, vb::kMostWorkbookDepth);
    EXPECT_LE(stats.inflated, 1 << 20);
    if (c.error == E::None) {
      EXPECT_GT(stats.depth, 240);
      EXPECT_EQ(wb.sheets.at(0).Cell(0, 0), "x");
    }
  }
}

// The entries of a zip are counted before any is looked at: more than a workbook has are
// refused at once. Within the count each entry is looked at once, however many parts
// are found among them.
TEST(Workbook, ZipEntriesAreCountedAndLookedAtOnce) {
  using E = vb::WorkbookError;
  QTemporaryDir dir;
  constexpr qint64 kMost = vb::kMostWorkbookEntries;
  const auto xlsx = [](qint64 ahead) {
    return [=](const QString& p) {
      return WriteXlsx(p, {"s.xml"}, {{"xl/s.xml", SheetOfOnes(1, 1)}}, ahead);
    };
  };
  const auto ods = [](qint64 ahead) {
    return [=](const QString& p) { return WriteOds(p, Text("x"), ahead); };
  };
  const struct {
    const char* name;
    std::function<bool(const QString&)> make;
    E error;
    qint64 entries;  // entries looked at
    int parts;       // parts parsed
  } cases[] = {
      // 400,000 empty entries ahead of a one-cell workbook (three entries).
      {"pads.xlsx", xlsx(400000), E::TooLarge, 0, 0},
      {"most-pads.xlsx", xlsx(kMost - 3), E::None, kMost, 3},
      {"pads.ods", ods(kMost - 1), E::TooLarge, 0, 0},
      {"most-pads.ods", ods(kMost - 2), E::None, kMost, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [wb, stats] = MakeAndRead(dir, c.name, c.make);
    EXPECT_EQ(stats.error, c.error);
    EXPECT_EQ(stats.zipEntries, c.entries);
    EXPECT_EQ(stats.partsParsed, c.parts);
    if (c.error == E::None) {
      EXPECT_EQ(wb.sheets.at(0).Cell(0, 0), QString(c.name).endsWith(".ods") ? "x" : "1");
    }
  }
}

// An .xls damaged where a reader could read on without a word (a record's length, a
// sheet's start, a cell's place) is refused whole, never shown with cells missing.
TEST(Workbook, DamagedXlsIsRefusedWhole) {
  QFile fixture(Fixture("days.xls"));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  const QByteArray whole = fixture.readAll();
  QTemporaryDir dir;
  // Places in days.xls: its directory entry at 1152, its globals at 1536 (the code page
  // at 1556), its sheet at 1998, the first cell record at 2036. A negative place cuts
  // that many bytes off the end.
  using E = vb::WorkbookError;
  const struct {
    int at;
    char byte;
    const char* what;
    E error;
    int cells;  // cells read
  } cases[] = {
      {0, 0, "nothing damaged", E::None, 10},
      {2000, 0x00, "the sheet's BOF length", E::Damaged, 0},
      {2020, 0x00, "the length of the sheet's dimensions", E::Damaged, 0},
      {2038, char(0xFF), "the first text cell's length", E::Damaged, 0},
      {2057, 0x00, "a number cell's length", E::Damaged, 0},
      // A cell written twice takes its last value, as spreadsheet programs read it.
      {2059, 0x00, "a number cell's row, now that of another cell", E::None, 9},
      {2133, 0x00, "a cell record turned into a second dimensions record", E::Damaged, 0},
      {1556, 0x2F, "the code page record turned into an encryption record", E::Password, 0},
      {1154, 'O', "the stream named in capitals", E::None, 10},
      {-100, 0, "the last sector cut short", E::None, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray bytes = whole;
    if (c.at < 0) bytes.chop(-c.at);
    if (c.at > 0) {
      ASSERT_NE(bytes[c.at], c.byte);
      bytes[c.at] = c.byte;
    }
    const QString path = dir.filePath("damaged.xls");
    testenv::WriteFile(path, bytes);
    vb::Workbook wb;
    vb::WorkbookStats stats;
    EXPECT_EQ(vb::ReadWorkbook(path, wb, &stats), c.error == E::None);
    EXPECT_EQ(stats.error, c.error);
    EXPECT_EQ(wb.sheets.empty() ? 0 : wb.sheets[0].cells.size(), c.cells);
  }
}

// What real .xls files carry beside plain cells, as make_workbooks.py writes them into
// kinds.xls, and a workbook of Excel 95 in its Cyrillic code page.
TEST(Workbook, XlsReadsWhatSpreadsheetProgramsWrite) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  vb::Workbook wb;
  ASSERT_TRUE(vb::ReadWorkbook(Fixture("kinds.xls"), wb));
  ASSERT_EQ(wb.sheets.size(), 2u) << "the chart sheet is no worksheet";
  EXPECT_EQ(wb.sheets[0].name, "Kinds");
  EXPECT_EQ(wb.sheets[1].name, "Hidden");
  EXPECT_EQ(wb.sheets[1].Cell(0, 0), "5");
  const struct {
    int row, column;
    const char* shown;
  } cells[] = {
      {0, 0, "Grüße, €uro"},           // a shared string running on into a CONTINUE record
      {0, 1, "zweite"},                // the shared string after it
      {1, 0, "7"},                     // a row of RK numbers
      {1, 1, "-8"},                    //
      {1, 2, "9"},                     //
      {2, 0, "1/1/1904"},              // day 0 of a 1904 workbook
      {2, 1, "6:00:00 PM"},            // a time of day
      {2, 2, "1/3/1904 6:00:00 AM"},   // a time of 2 days and 6 hours
      {4, 0, "1/2/1904 12:00:00 PM"},  // a count of 36 hours
      {3, 0, "Zeile 1\nZeile 2"},      // a formula's text, after a shared formula, running on
      {3, 1, "FALSE"},                 //
  };
  for (const auto& c : cells)
    EXPECT_EQ(wb.sheets[0].Cell(c.row, c.column), QString::fromUtf8(c.shown)) << c.row << "," << c.column;
  EXPECT_EQ(wb.sheets[0].cells.size(), std::size(cells)) << "the embedded chart's number is no cell";
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  ASSERT_TRUE(vb::ReadWorkbook(Fixture("kinds.xls"), wb));
  EXPECT_EQ(wb.sheets[0].Cell(2, 0), "01-01-1904");
  EXPECT_EQ(wb.sheets[0].Cell(2, 1), "18:00:00");
  ASSERT_TRUE(vb::ReadWorkbook(Fixture("biff5.xls"), wb));
  ASSERT_EQ(wb.sheets.size(), 1u);
  EXPECT_EQ(wb.sheets[0].name, QString::fromUtf8("Лист1"));
  EXPECT_EQ(wb.sheets[0].Cell(0, 0), QString::fromUtf8("Привет"));
  EXPECT_EQ(wb.sheets[0].Cell(0, 1), "42");
  QLocale::setDefault(QLocale::c());

  // Damage to what they carry refuses the workbook whole.
  QFile fixture(Fixture("kinds.xls"));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  const QByteArray whole = fixture.readAll();
  QTemporaryDir dir;
  const struct {
    const char *from, *to;  // bytes in hex
    const char* what;
  } damages[] = {
      {"3c001900", "3d001900", "the shared strings' CONTINUE record, so a string is cut short"},
      {"3c000c00", "3d000c00", "the formula text's CONTINUE record"},
      {"fd000a00000001000f0001000000", "fd000a00000001000f0007000000",
       "a cell naming a shared string there is not"},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.what);
    QByteArray bytes = whole;
    const QByteArray from = QByteArray::fromHex(d.from);
    ASSERT_EQ(bytes.count(from), 1);
    bytes.replace(from, QByteArray::fromHex(d.to));
    const QString path = dir.filePath("damaged.xls");
    testenv::WriteFile(path, bytes);
    vb::WorkbookStats stats;
    EXPECT_FALSE(vb::ReadWorkbook(path, wb, &stats));
    EXPECT_EQ(stats.error, vb::WorkbookError::Damaged);
  }
}

TEST(Workbook, RefusesWhatIsNoWorkbook) {
  vb::Workbook wb;
  vb::WorkbookStats stats;
  EXPECT_FALSE(vb::ReadWorkbook(Fixture("make_workbooks.py"), wb, &stats));
  EXPECT_EQ(stats.error, vb::WorkbookError::NotAWorkbook);
  EXPECT_FALSE(vb::ReadWorkbook(Fixture("missing.xlsx"), wb, &stats));
  EXPECT_EQ(stats.error, vb::WorkbookError::Unopenable);
  EXPECT_TRUE(wb.sheets.empty());
}

// A workbook written from outside may carry any style index and cell reference.
TEST(Workbook, OddStyleIndexesAndCellReferencesAreSkipped) {
  QTemporaryDir dir;
  const QString path = dir.filePath("odd.xlsx");
  const std::pair<const char*, const char*> entries[] = {
      {"xl/workbook.xml",
       "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/styles.xml", "<styleSheet><cellXfs><xf numFmtId=\"14\"/></cellXfs></styleSheet>"},
      {"xl/worksheets/sheet1.xml",
       "<worksheet><sheetData><row>"
       "<c r=\"A1\" s=\"-1\"><v>3</v></c>"
       "<c r=\"B1\" s=\"-2000000000\"><v>4</v></c>"
       "<c r=\"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e91\"><v>6</v></c>"
       "</row></sheetData></worksheet>"},
  };
  QuaZip zip(path);
  ASSERT_TRUE(zip.open(QuaZip::mdCreate));
  for (const auto& [name, xml] : entries) {
    QuaZipFile f(&zip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly, QuaZipNewInfo(name)));
    f.write(xml);
    f.close();
  }
  zip.close();
  vb::Workbook wb;
  ASSERT_TRUE(vb::ReadWorkbook(path, wb));
  const vb::Worksheet& s = wb.sheets.at(0);
  EXPECT_EQ(s.Cell(0, 0), "3");
  EXPECT_EQ(s.Cell(0, 1), "4");
  EXPECT_EQ(s.cells.size(), 2);
}

}  // namespace
