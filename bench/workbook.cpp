// The costliest workbooks a text import allows, read as the import reads them.
//   workbook make <folder>     writes them (streamed, never held whole)
//   workbook read <file>       reads one and prints what the reader counted
// Timed as whole processes, with their peak memory, by bench/run_workbook.

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>

#include "../tests/common/workbook_files.h"
#include "platform/workbook.h"

using namespace workbookfiles;

namespace {

// Rows of 1000 cells: as many as a workbook may hold.
constexpr int kRows = int(vb::kMostWorkbookCells / 1000);

// An .xlsx sheet of the most cells, each naming its own shared string, all of them
// together as long as a workbook's texts may be: the most cells and the most text.
bool WriteStrings(const QString& path) {
  const auto strings = [](QIODevice& d) {
    constexpr int kDigits = int(vb::kMostWorkbookText / vb::kMostWorkbookCells) - 5;  // after "text "
    d.write("<sst " + kXlsxNs + ">");
    for (int i = 0; i < kRows * 1000; ++i)
      d.write(QStringLiteral("<si><t>text %1</t></si>").arg(i, kDigits, 10, QChar('0')).toUtf8());
    d.write("</sst>");
  };
  const auto sheet = [](QIODevice& d) {
    d.write("<worksheet " + kXlsxNs + "><sheetData>");
    for (int r = 0; r < kRows; ++r) {
      QByteArray row = "<row>";
      for (int c = 0; c < 1000; ++c) row += "<c t=\"s\"><v>" + QByteArray::number(r * 1000 + c) + "</v></c>";
      d.write(row + "</row>");
    }
    d.write("</sheetData></worksheet>");
  };
  return WriteXlsx(path, {"s.xml"}, {{"xl/s.xml", sheet}, {"xl/sharedStrings.xml", strings}});
}

// Two parts of blanks as large as a part may be, which together are all a workbook may
// inflate.
bool WriteBlanks(const QString& path) {
  const auto blanks = [](QIODevice& d) {
    d.write("<worksheet " + kXlsxNs + "><sheetData>");
    Repeat(" ", vb::kMostWorkbookInflated / 2 - 4096)(d);
    d.write("<row><c><v>1</v></c></row></sheetData></worksheet>");
  };
  return WriteXlsx(path, {"a.xml", "b.xml"}, {{"xl/a.xml", blanks}, {"xl/b.xml", blanks}});
}

// An .ods of the most numbers.
bool WriteOdsCells(const QString& path) {
  return WriteZip(path,
                  {{"mimetype", Text("application/vnd.oasis.opendocument.spreadsheet")},
                   {"content.xml", [](QIODevice& d) {
                      d.write("<office:document-content " + kOdsNs +
                              "><office:body><office:spreadsheet><table:table table:name=\"S\">");
                      const QByteArray row =
                          "<table:table-row>" +
                          QByteArray("<table:table-cell office:value-type=\"float\" office:value=\"1\"/>")
                              .repeated(1000) +
                          "</table:table-row>";
                      for (int r = 0; r < kRows; ++r) d.write(row);
                      d.write("</table:table></office:spreadsheet></office:body></office:document-content>");
                    }}});
}

// An .xls workbook stream of 63 MB whose 256 sheets point into 256 BOFs nested in one
// another, followed by 16 million empty records and the 256 EOFs: a reader that walks
// each sheet to its matching EOF walks the whole stream once per sheet.
bool WriteNestedSheets(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const auto rec = [](quint16 id, const QByteArray& body) {
    QByteArray r(4, '\0');
    r[0] = char(id & 0xFF), r[1] = char(id >> 8), r[2] = char(body.size() & 0xFF),
    r[3] = char(body.size() >> 8);
    return r + body;
  };
  const auto bof = [&](quint16 kind) {
    return rec(0x0809, QByteArray::fromHex("0006") + QByteArray(1, char(kind)) +
                           QByteArray::fromHex("00bb0dcc070000000006000000"));
  };
  constexpr int kSheets = 256;
  QByteArray head = bof(0x05), bounds;
  const auto name = [](int i) { return QByteArray("S") + QByteArray::number(i); };
  qint64 boundsLength = 0;
  for (int i = 0; i < kSheets; ++i) boundsLength += 4 + 8 + name(i).size();
  const qint64 start = head.size() + boundsLength + 4;
  for (int i = 0; i < kSheets; ++i) {
    const quint32 at = quint32(start + 20 * i);
    QByteArray body(4, '\0');
    for (int k = 0; k < 4; ++k) body[k] = char(at >> (8 * k) & 0xFF);
    bounds += rec(0x0085, body + QByteArray::fromHex("0000") + QByteArray(1, char(name(i).size())) +
                              QByteArray(1, '\0') + name(i));
  }
  f.write(head + bounds + rec(0x000A, {}) + bof(0x10).repeated(kSheets));
  Repeat(rec(0x00E1, {}), (63 << 20) / 4)(f);  // INTERFACEHDR, empty
  f.write(rec(0x000A, {}).repeated(kSheets));
  return f.error() == QFile::NoError;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "make") == 0) {
    const QString dir = QString::fromLocal8Bit(argv[2]) + "/";
    const bool ok =
        WriteStrings(dir + "strings.xlsx") && WriteBlanks(dir + "blanks.xlsx") &&
        WriteOdsCells(dir + "cells.ods") && WriteNestedSheets(dir + "nested-sheets.xls") &&
        WriteOds(dir + "spaces.ods", Repeat("<text:s text:c=\"1000\"/>", 500000)) &&
        WriteXlsx(dir + "shown.xlsx", QStringList(256, "s.xml"), {{"xl/s.xml", SheetOfOnes(kRows, 1000)}}) &&
        WriteXlsx(dir + "nested.xlsx", {"s.xml"}, {{"xl/s.xml", NestedString(9000000)}}) &&
        WriteXlsx(dir + "unclosed.xlsx", {"s.xml"}, {{"xl/s.xml", NestedString(20000000, false)}}) &&
        WriteOds(dir + "spans.ods", NestedSpans(2000000)) &&
        WriteXlsx(dir + "entries.xlsx", {"s.xml"}, {{"xl/s.xml", SheetOfOnes(1, 1)}}, 400000) &&
        WriteXlsx(dir + "most-entries.xlsx", {"s.xml"}, {{"xl/s.xml", SheetOfOnes(1, 1)}},
                  vb::kMostWorkbookEntries - 3) &&
        WriteXlsx(
            dir + "empty-strings.xlsx", {"s.xml"},
            {{"xl/s.xml", Text("<worksheet " + kXlsxNs +
                               "><sheetData><row><c t=\"s\"><v>0</v></c></row></sheetData></worksheet>")},
             {"xl/sharedStrings.xml", Repeat("<si/>", 1000001)}}) &&
        // 15,000,000 elements ahead of the one string a cell names.
        WriteNamedString(dir + "skipped.xlsx", 0,
                         [](QIODevice& d) {
                           Repeat("<x/>", 15000000)(d);
                           d.write("<si><t>named</t></si>");
                         }) &&
        // As many elements ahead of the named string as the strings' own may be: 240,000
        // strings of one character, each opened by 63 elements, fill a part.
        WriteNamedString(dir + "skipped-most.xlsx", 239999,
                         Repeat("<si>" + QByteArray("<x/>").repeated(61) + "<t>s</t></si>", 240000)) &&
        // Four levels of four empty entities, used 40,000 times.
        WriteNamedString(
            dir + "entities.xlsx", 0,
            [](QIODevice& d) {
              d.write("<si><t>");
              Repeat("&e;", 40000)(d);
              d.write("</t></si>");
            },
            "<!DOCTYPE sst [<!ENTITY a \"\"><!ENTITY b \"&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;\">"
            "<!ENTITY d \"&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;\">]>");
    return ok ? 0 : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "read") == 0) {
    QElapsedTimer t;
    t.start();
    vb::Workbook wb;
    vb::WorkbookStats stats;
    const bool read = vb::ReadWorkbook(QString::fromLocal8Bit(argv[2]), wb, &stats);
    std::printf("%s, %lld cells, %lld MiB inflated, %.2f s in the reader\n", read ? "read" : "refused",
                static_cast<long long>(stats.cells), static_cast<long long>(stats.inflated >> 20),
                double(t.nsecsElapsed()) / 1e9);
    return 0;
  }
  std::fprintf(stderr, "usage: %s make <folder> | read <file>\n", argv[0]);
  return 2;
}
