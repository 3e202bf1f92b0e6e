// Zipped workbooks damaged or crafted where the zip and XML libraries would read on:
// entries that disagree with the zip's directory or their checksum, parts with a
// document type, and shared strings hidden behind elements. Each is refused whole, by
// the reader's own accounting before it costs much.

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <zlib.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "common/test_env.h"
#include "common/workbook_files.h"
#include "platform/workbook.h"

namespace {

using namespace workbookfiles;
using E = vb::WorkbookError;

void Put16(QByteArray& b, quint32 v) {
  b.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF));
}
void Put32(QByteArray& b, quint32 v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void Set16(QByteArray& b, qsizetype at, quint32 v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char(v >> 8 & 0xFF);
}
void Set32(QByteArray& b, qsizetype at, quint32 v) {
  Set16(b, at, v & 0xFFFF);
  Set16(b, at + 2, v >> 16);
}
quint32 Get32(const QByteArray& b, qsizetype at) {
  quint32 v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | quint8(b[at + i]);
  return v;
}

// A zip of stored entries written here byte by byte, with where each entry's local
// header and directory record start, so that a case can damage one field of either.
struct ZipBytes {
  QByteArray bytes;
  std::map<QByteArray, std::pair<qsizetype, qsizetype>> at;  // name -> local, directory
  qsizetype Local(const char* name) const { return at.at(name).first; }
  qsizetype Directory(const char* name) const { return at.at(name).second; }
  // Where the entry's data starts.
  qsizetype Data(const char* name) const { return Local(name) + 30 + qsizetype(std::strlen(name)); }
};
using Entries = std::vector<std::pair<QByteArray, QByteArray>>;
ZipBytes StoredZip(const Entries& entries) {
  ZipBytes z;
  QByteArray dir;
  for (const auto& [name, data] : entries) {
    const quint32 crc =
        quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
    const auto fields = [&](QByteArray& b) {
      Put16(b, 20);  // version needed
      Put16(b, 0);   // flags
      Put16(b, 0);   // stored
      Put32(b, 0);   // time and date
      Put32(b, crc);
      Put32(b, quint32(data.size()));
      Put32(b, quint32(data.size()));
      Put16(b, quint32(name.size()));
      Put16(b, 0);  // extra field
    };
    z.at[name] = {z.bytes.size(), dir.size()};
    Put32(z.bytes, 0x04034B50);
    fields(z.bytes);
    z.bytes += name + data;
    Put32(dir, 0x02014B50);
    Put16(dir, 20);  // made by
    fields(dir);
    Put16(dir, 0);  // comment
    Put32(dir, 0);  // disk, internal attributes
    Put32(dir, 0);  // external attributes
    Put32(dir, quint32(z.at[name].first));
    dir += name;
  }
  const qsizetype dirAt = z.bytes.size();
  for (auto& [name, at] : z.at) at.second += dirAt;
  z.bytes += dir;
  Put32(z.bytes, 0x06054B50);
  Put32(z.bytes, 0);  // disks
  Put16(z.bytes, quint32(entries.size()));
  Put16(z.bytes, quint32(entries.size()));
  Put32(z.bytes, quint32(dir.size()));
  Put32(z.bytes, quint32(dirAt));
  Put16(z.bytes, 0);
  return z;
}

const QByteArray kSheet = "xl/worksheets/sheet1.xml";
// A stored .xlsx of one sheet: A1 the number 4242, B1 the first shared string, C1 styled.
Entries XlsxEntries() {
  const QByteArray sheet =
      "<worksheet " + kXlsxNs +
      "><sheetData><row r=\"1\"><c r=\"A1\"><v>4242</v></c><c r=\"B1\" t=\"s\"><v>0</v></c>"
      "<c r=\"C1\" s=\"0\"><v>7</v></c></row></sheetData></worksheet>";
  return {
      {"xl/workbook.xml",
       "<workbook " + kXlsxNs + "><sheets><sheet name=\"S\" r:id=\"r1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships><Relationship Id=\"r1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/styles.xml", "<styleSheet><cellXfs><xf numFmtId=\"0\"/></cellXfs></styleSheet>"},
      {"xl/sharedStrings.xml", "<sst " + kXlsxNs + "><si><t>first</t></si><si><t>second</t></si></sst>"},
      {kSheet, sheet},
      // Not named by the workbook; as long a name as the sheet's, and the same bytes.
      {"xl/worksheets/sheet2.xml", sheet},
  };
}

// Replaces the first `from` inside the stored data of entry `name` by `to`, of equal length.
void Damage(ZipBytes& z, const char* name, const QByteArray& from, const QByteArray& to) {
  const qsizetype at = z.bytes.indexOf(from, z.Data(name));
  ASSERT_GE(at, 0);
  z.bytes.replace(at, to.size(), to);
}

struct Read {
  bool read = false;
  vb::Workbook wb;
  vb::WorkbookStats stats;
};
Read ReadFile(const QString& path) {
  Read r;
  r.read = vb::ReadWorkbook(path, r.wb, &r.stats);
  EXPECT_EQ(r.read, r.stats.error == E::None);
  EXPECT_EQ(r.wb.sheets.empty(), !r.read);
  return r;
}
Read ReadBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  testenv::WriteFile(path, bytes);
  return ReadFile(path);
}

// Every entry read is checked against the zip's directory and its checksum: a sheet the
// workbook names that cannot be read refuses the workbook, never shows as an empty
// sheet, and a changed byte never shows as the cell's text.
TEST(WorkbookDamage, AnEntryThatDisagreesWithTheZipRefusesTheWorkbook) {
  QTemporaryDir dir;
  const char* sheet = kSheet.constData();
  const struct {
    const char* what;
    std::function<void(ZipBytes&)> damage;
    bool read;
  } cases[] = {
      {"nothing damaged", [](ZipBytes&) {}, true},
      {"a digit of the stored sheet", [&](ZipBytes& z) { Damage(z, sheet, "4242", "9242"); }, false},
      {"a letter of the shared string a cell names",
       [](ZipBytes& z) { Damage(z, "xl/sharedStrings.xml", "first", "fIrst"); }, false},
      // Past the string the cell names: the part is checked to its end.
      {"a letter of a shared string no cell names",
       [](ZipBytes& z) { Damage(z, "xl/sharedStrings.xml", "second", "secOnd"); }, false},
      {"the styles' number format", [](ZipBytes& z) { Damage(z, "xl/styles.xml", "\"0\"", "\"1\""); }, false},
      {"the sheet's directory offset past the end",
       [&](ZipBytes& z) { Set32(z.bytes, z.Directory(sheet) + 42, quint32(z.bytes.size() + 100)); }, false},
      {"the sheet's directory offset at the next entry, of the same length and bytes",
       [&](ZipBytes& z) {
         Set32(z.bytes, z.Directory(sheet) + 42, quint32(z.Local("xl/worksheets/sheet2.xml")));
       },
       false},
      {"the sheet's size in its local header",
       [&](ZipBytes& z) { Set32(z.bytes, z.Local(sheet) + 22, Get32(z.bytes, z.Local(sheet) + 22) + 1); },
       false},
      {"the sheet's packed size in its directory record",
       [&](ZipBytes& z) {
         Set32(z.bytes, z.Directory(sheet) + 20, Get32(z.bytes, z.Directory(sheet) + 20) - 1);
       },
       false},
      {"the sheet's checksum in its local header",
       [&](ZipBytes& z) { Set32(z.bytes, z.Local(sheet) + 14, Get32(z.bytes, z.Local(sheet) + 14) ^ 1); },
       false},
      {"the sheet's method 14 in both headers",
       [&](ZipBytes& z) {
         Set16(z.bytes, z.Local(sheet) + 8, 14);
         Set16(z.bytes, z.Directory(sheet) + 10, 14);
       },
       false},
      {"the sheet marked as encrypted in both headers",
       [&](ZipBytes& z) {
         Set16(z.bytes, z.Local(sheet) + 6, 1);
         Set16(z.bytes, z.Directory(sheet) + 8, 1);
       },
       false},
      // As a writer that cannot seek back leaves an entry: read.
      {"the sheet's checksum and sizes in a descriptor after its data",
       [&](ZipBytes& z) {
         Set16(z.bytes, z.Local(sheet) + 6, 8);
         Set16(z.bytes, z.Directory(sheet) + 8, 8);
         for (int field : {14, 18, 22}) Set32(z.bytes, z.Local(sheet) + field, 0);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZipBytes z = StoredZip(XlsxEntries());
    c.damage(z);
    const Read r = ReadBytes(dir, "damaged.xlsx", z.bytes);
    EXPECT_EQ(r.read, c.read);
    EXPECT_EQ(r.stats.error, c.read ? E::None : E::Damaged);
    if (c.read) {
      EXPECT_EQ(r.wb.sheets.at(0).Cell(0, 0), "4242");
      EXPECT_EQ(r.wb.sheets[0].Cell(0, 1), "first");
    }
  }
  // A sheet the workbook names that the zip does not hold.
  Entries missing = XlsxEntries();
  std::erase_if(missing, [](const auto& e) { return e.first == kSheet; });
  EXPECT_EQ(ReadBytes(dir, "missing.xlsx", StoredZip(missing).bytes).stats.error, E::Damaged);
  // An .ods whose content has a digit changed.
  const Entries ods = {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                       {"content.xml", "<office:document-content " + kOdsNs +
                                           "><office:body><office:spreadsheet><table:table table:name=\"S\">"
                                           "<table:table-row><table:table-cell office:value-type=\"float\" "
                                           "office:value=\"4242\"/></table:table-row></table:table>"
                                           "</office:spreadsheet></office:body></office:document-content>"}};
  ZipBytes z = StoredZip(ods);
  EXPECT_EQ(ReadBytes(dir, "sound.ods", z.bytes).wb.sheets.at(0).Cell(0, 0), "4242");
  Damage(z, "content.xml", "4242", "9242");
  EXPECT_EQ(ReadBytes(dir, "damaged.ods", z.bytes).stats.error, E::Damaged);
}

// A part with a document type is refused as soon as it is met, before the XML reader
// takes in its declarations or expands any entity it declares; spreadsheet programs
// write none.
TEST(WorkbookDamage, APartWithADocumentTypeIsRefusedAtOnce) {
  QTemporaryDir dir;
  // Four levels of four empty entities, used 40,000 times (a 5 KB workbook that the XML
  // reader took 40 seconds and more to expand).
  const QByteArray bomb =
      "<!DOCTYPE sst [<!ENTITY a \"\"><!ENTITY b \"&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;\">"
      "<!ENTITY d \"&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;\">]><sst " +
      kXlsxNs + "><si><t>" + QByteArray("&e;").repeated(40000) + "</t></si></sst>";
  const struct {
    const char* entry;
    QByteArray doctype;  // put ahead of the entry's root, or the whole entry
  } cases[] = {
      {"xl/workbook.xml", "<!DOCTYPE workbook>"},
      {"xl/_rels/workbook.xml.rels", "<!DOCTYPE Relationships>"},
      {"xl/styles.xml", "<!DOCTYPE styleSheet [<!ENTITY x \"0\">]>"},
      {"xl/worksheets/sheet1.xml", "<!DOCTYPE worksheet>"},
      {"xl/sharedStrings.xml", "<?xml version=\"1.0\"?><!DOCTYPE sst>"},
      {"xl/sharedStrings.xml", bomb},
      // 300,000 declarations (5 MB), which the XML reader would take in whole before it
      // reported the document type.
      {"xl/worksheets/sheet1.xml",
       "<!DOCTYPE worksheet [" + QByteArray("<!ENTITY e00000 \"x\">").repeated(300000) + "]>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " " + c.doctype.left(40).toStdString());
    Entries entries = XlsxEntries();
    for (auto& [name, data] : entries)
      if (name == c.entry) data = c.doctype.startsWith("<!DOCTYPE sst [") ? c.doctype : c.doctype + data;
    QElapsedTimer t;
    t.start();
    const Read r = ReadBytes(dir, "doctype.xlsx", StoredZip(entries).bytes);
    EXPECT_EQ(r.stats.error, E::Damaged);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_LT(r.stats.inflated, 256 << 10);
    // No element of the part with the document type is read: the sound workbook's are 20.
    EXPECT_LT(r.stats.elements, 16);
  }
  const Read sound = ReadBytes(dir, "sound.xlsx", StoredZip(XlsxEntries()).bytes);
  EXPECT_EQ(sound.stats.elements, 20);
  ZipBytes ods = StoredZip(
      {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
       {"content.xml", "<!DOCTYPE office:document-content><office:document-content " + kOdsNs + "/>"}});
  EXPECT_EQ(ReadBytes(dir, "doctype.ods", ods.bytes).stats.error, E::Damaged);
}

// Reading the shared strings as far as a cell names one takes work bounded by the
// strings read: elements where the strings have none refuse the workbook as they are
// read, however many follow; rich and phonetic runs as spreadsheet programs write them
// are read.
TEST(WorkbookDamage, ElementsAheadOfANamedSharedStringAreBounded) {
  QTemporaryDir dir;
  const auto book = [](qint64 index, const std::function<void(QIODevice&)>& sst) {
    return [=](const QString& path) { return WriteNamedString(path, index, sst); };
  };
  // A run of one character with every formatting a run can have.
  const QByteArray run =
      "<r><rPr><b/><i/><strike/><condense val=\"0\"/><extend val=\"0\"/><outline/><shadow/><u/>"
      "<vertAlign val=\"baseline\"/><sz val=\"11\"/><color rgb=\"FFFF0000\"/><rFont val=\"Calibri\"/>"
      "<family val=\"2\"/><charset val=\"0\"/><scheme val=\"minor\"/></rPr><t>x</t></r>";
  const struct {
    const char* what;
    std::function<bool(const QString&)> make;
    const char* shown;  // nullptr: refused
    qint64 mostElements;
  } cases[] = {
      {"a million elements ahead of the named string",
       book(0,
            [](QIODevice& d) {
              Repeat("<x/>", 1000000)(d);
              d.write("<si><t>named</t></si>");
            }),
       nullptr, 100},
      {"a million elements inside the named string ahead of its text",
       book(0,
            [](QIODevice& d) {
              d.write("<si>");
              Repeat("<x/>", 1000000)(d);
              d.write("<t>named</t></si>");
            }),
       nullptr, 100},
      {"300 runs of one character, each formatted",
       book(0,
            [=](QIODevice& d) {
              d.write("<si>");
              Repeat(run, 300)(d);
              d.write("</si>");
            }),
       "xxxxxxxxxx", 6000},
      {"phonetic runs",
       book(0, Text("<si><t>\xe6\x9d\xb1\xe4\xba\xac</t><rPh sb=\"0\" eb=\"2\"><t>"
                    "\xe3\x83\x88\xe3\x82\xa6</t></rPh><phoneticPr fontId=\"1\"/></si>")),
       "\xe6\x9d\xb1\xe4\xba\xac", 100},
      {"ten thousand strings ahead of the named one",
       book(10000,
            [](QIODevice& d) {
              Repeat("<si><t>s</t></si>", 10000)(d);
              d.write("<si><t>named</t></si>");
            }),
       "named", 20100},
      {"an extension list after the strings, a cell naming one beyond",
       book(1, Text("<si><t>only</t></si><extLst><ext uri=\"u\"><x/></ext></extLst>")), "", 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir.filePath("strings.xlsx");
    ASSERT_TRUE(c.make(path));
    const Read r = ReadFile(path);
    EXPECT_EQ(r.stats.error, c.shown ? E::None : E::Damaged);
    EXPECT_LE(r.stats.elements, c.mostElements);
    if (c.shown) {
      EXPECT_EQ(r.wb.sheets.at(0).Cell(0, 0).left(10), QString::fromUtf8(c.shown));
    }
  }
}

}  // namespace
