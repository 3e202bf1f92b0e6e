#pragma once
// Workbooks written by the tests and benchmarks themselves, piece by piece, so that a
// large one (a crafted bomb) is streamed into its zip and never held whole.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace workbookfiles {

// A zip entry written piece by piece, so that a large one is never held whole.
struct Entry {
  QString name;
  std::function<void(QIODevice&)> write;
};
// Whether the zip was written; `emptyAhead` empty entries ("pad/1"...) come first.
inline bool WriteZip(const QString& path, const std::vector<Entry>& entries, qint64 emptyAhead = 0) {
  QuaZip zip(path);
  if (!zip.open(QuaZip::mdCreate)) return false;
  for (qint64 i = 1; i <= emptyAhead; ++i) {
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo("pad/" + QString::number(i)), nullptr, 0, 0, 0))
      return false;
    f.close();
  }
  for (const Entry& e : entries) {
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(e.name), nullptr, 0, Z_DEFLATED, 1)) return false;
    e.write(f);
    f.close();
    if (f.getZipError() != 0) return false;
  }
  zip.close();
  return zip.getZipError() == 0;
}
// `text` written `times` times.
inline std::function<void(QIODevice&)> Repeat(const QByteArray& text, qint64 times) {
  return [=](QIODevice& d) {
    const qint64 perChunk = std::max<qint64>(1, (1 << 20) / text.size());
    const QByteArray chunk = text.repeated(perChunk);
    qint64 left = times;
    for (; left >= perChunk; left -= perChunk) d.write(chunk);
    d.write(text.repeated(left));
  };
}
inline std::function<void(QIODevice&)> Text(const QByteArray& text) {
  return [=](QIODevice& d) { d.write(text); };
}
inline const QByteArray kXlsxNs =
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
// An .xlsx whose sheets name the parts given, one sheet for each (a part may be named twice),
// after `emptyAhead` empty entries.
inline bool WriteXlsx(const QString& path, const QStringList& sheetParts, std::vector<Entry> parts,
                      qint64 emptyAhead = 0) {
  QByteArray sheets, rels;
  for (qsizetype i = 0; i < sheetParts.size(); ++i) {
    sheets += QStringLiteral("<sheet name=\"S%1\" r:id=\"r%1\"/>").arg(i + 1).toUtf8();
    rels += QStringLiteral("<Relationship Id=\"r%1\" Target=\"%2\"/>").arg(i + 1).arg(sheetParts[i]).toUtf8();
  }
  parts.push_back(
      {"xl/workbook.xml", Text("<workbook " + kXlsxNs + "><sheets>" + sheets + "</sheets></workbook>")});
  parts.push_back({"xl/_rels/workbook.xml.rels", Text("<Relationships>" + rels + "</Relationships>")});
  return WriteZip(path, parts, emptyAhead);
}
// An .xlsx whose one cell names shared string `index` of those `strings` writes inside
// the shared strings' root, after `prolog`.
inline bool WriteNamedString(const QString& path, qint64 index,
                             const std::function<void(QIODevice&)>& strings, const QByteArray& prolog = {}) {
  return WriteXlsx(path, {"s.xml"},
                   {{"xl/s.xml", Text("<worksheet " + kXlsxNs + "><sheetData><row><c t=\"s\"><v>" +
                                      QByteArray::number(index) + "</v></c></row></sheetData></worksheet>")},
                    {"xl/sharedStrings.xml", [&](QIODevice& d) {
                       d.write(prolog + "<sst " + kXlsxNs + ">");
                       strings(d);
                       d.write("</sst>");
                     }}});
}
// A sheet part of `rows` rows of `columns` cells holding 1, written as it goes.
inline std::function<void(QIODevice&)> SheetOfOnes(int rows, int columns) {
  return [=](QIODevice& d) {
    d.write("<worksheet " + kXlsxNs + "><sheetData>");
    const QByteArray row = "<row>" + QByteArray("<c><v>1</v></c>").repeated(columns) + "</row>";
    for (int r = 0; r < rows; ++r) d.write(row);
    d.write("</sheetData></worksheet>");
  };
}
// A sheet part whose one inline string holds "x" inside `levels` elements; closed, or cut
// off after the opening ones.
inline std::function<void(QIODevice&)> NestedString(qint64 levels, bool closed = true) {
  return [=](QIODevice& d) {
    d.write("<worksheet " + kXlsxNs + "><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>");
    Repeat("<r>", levels)(d);
    if (!closed) return;
    d.write("<t>x</t>");
    Repeat("</r>", levels)(d);
    d.write("</is></c></row></sheetData></worksheet>");
  };
}
// An .ods paragraph holding "x" inside `levels` spans.
inline std::function<void(QIODevice&)> NestedSpans(qint64 levels) {
  return [=](QIODevice& d) {
    Repeat("<text:span>", levels)(d);
    d.write("x");
    Repeat("</text:span>", levels)(d);
  };
}
inline const QByteArray kOdsNs =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"";
// An .ods of one text cell whose paragraph `cell` writes, after `emptyAhead` empty entries.
inline bool WriteOds(const QString& path, const std::function<void(QIODevice&)>& cell,
                     qint64 emptyAhead = 0) {
  return WriteZip(
      path,
      {{"mimetype", Text("application/vnd.oasis.opendocument.spreadsheet")},
       {"content.xml",
        [&](QIODevice& d) {
          d.write("<office:document-content " + kOdsNs +
                  "><office:body><office:spreadsheet><table:table table:name=\"S\"><table:table-row>"
                  "<table:table-cell office:value-type=\"string\"><text:p>");
          cell(d);
          d.write(
              "</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet>"
              "</office:body></office:document-content>");
        }}},
      emptyAhead);
}

}  // namespace workbookfiles
