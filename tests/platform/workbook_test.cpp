// Reading the fixture workbooks in the three formats, and cell values as shown.

#include <QLocale>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <gtest/gtest.h>

#include "platform/workbook.h"

namespace {

QString Fixture(const QString& name) {
  return QStringLiteral(ALBUM_FIXTURES_DIR "/workbooks/") + name;
}

TEST(Workbook, ReadsTheSameSheetInEachFormat) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  for (const char* name : {"days.xls", "days.xlsx", "days.ods"}) {
    vb::Workbook wb;
    ASSERT_TRUE(vb::ReadWorkbook(Fixture(name), wb)) << name;
    const vb::Worksheet& s = wb.sheets.at(0);
    EXPECT_EQ(s.name, "Days") << name;
    EXPECT_EQ(s.Cell(0, 0), "Monday") << name;
    EXPECT_EQ(s.Cell(1, 0), "3") << name;
    EXPECT_EQ(s.Cell(2, 0), "2.5") << name;
    EXPECT_EQ(s.Cell(0, 1), "Tuesday") << name;
    EXPECT_EQ(s.Cell(1, 1), "two\nlines") << name << ": a lone line feed stays";
    EXPECT_EQ(s.Cell(9, 9), "") << name;
  }
  vb::Workbook wb;
  ASSERT_TRUE(vb::ReadWorkbook(Fixture("days.xlsx"), wb));
  EXPECT_EQ(wb.sheets.size(), 2u);
  EXPECT_EQ(wb.sheets[0].Cell(2, 1), QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat));
  QLocale::setDefault(QLocale::c());
}

TEST(Workbook, CellValuesInTheUsersLocale) {
  struct Case {
    QLocale locale;
    double number;
    const char* shown;
  } cases[] = {
      {QLocale(QLocale::English, QLocale::UnitedStates), 3.0, "3"},
      {QLocale(QLocale::English, QLocale::UnitedStates), 2.5, "2.5"},
      {QLocale(QLocale::German, QLocale::Germany), 2.5, "2,5"},
      {QLocale(QLocale::Dutch, QLocale::Netherlands), -0.125, "-0,125"},
  };
  for (const Case& c : cases) {
    QLocale::setDefault(c.locale);
    EXPECT_EQ(vb::NumberText(c.number), c.shown);
  }
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(vb::DateText(QDate(2024, 3, 5)), "05.03.24");
  QLocale::setDefault(QLocale::c());
}

TEST(Workbook, RefusesWhatIsNoWorkbook) {
  vb::Workbook wb;
  QString error;
  EXPECT_FALSE(vb::ReadWorkbook(Fixture("make_workbooks.py"), wb, &error));
  EXPECT_FALSE(vb::ReadWorkbook(Fixture("missing.xlsx"), wb, &error));
  EXPECT_FALSE(error.isEmpty());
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
       "<c r=\"ZZZZZZZZZZZZZZZZ1\"><v>5</v></c>"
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
  EXPECT_EQ(s.rows.at(0).size(), 2);
}

}  // namespace
