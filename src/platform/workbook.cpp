#include "platform/workbook.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <freexl.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace vb {

namespace {

// A spreadsheet's day 0 (the 1900 system as used by both formats' serial dates).
const QDate kDayZero(1899, 12, 30);

void Put(Worksheet& s, int row, int col, const QString& text) {
  if (row < 0 || col < 0 || row > 100000 || col > 16384) return;
  if (int(s.rows.size()) <= row) s.rows.resize(size_t(row) + 1);
  QStringList& r = s.rows[size_t(row)];
  while (r.size() <= col) r << QString();
  r[col] = text;
}

bool ZipEntry(QuaZip& zip, const QString& name, QByteArray& out) {
  if (!zip.setCurrentFile(name)) return false;
  QuaZipFile f(&zip);
  if (!f.open(QIODevice::ReadOnly)) return false;
  out = f.readAll();
  f.close();
  return true;
}

pugi::xml_node Child(pugi::xml_node n, const char* local) {
  for (pugi::xml_node c : n.children()) {
    const char* name = c.name();
    const char* colon = std::strchr(name, ':');
    if (std::strcmp(colon ? colon + 1 : name, local) == 0) return c;
  }
  return {};
}

QString AllText(pugi::xml_node n) {
  QString s;
  for (const pugi::xpath_node& x : n.select_nodes(".//*[local-name()='t']"))
    s += QString::fromUtf8(x.node().text().get());
  return s;
}

bool IsDateFormat(int id, const QString& code) {
  if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
  if (code.isEmpty()) return false;
  QString c = code;
  c.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\[[^\\]]*\\]")));
  return c.contains(QRegularExpression(QStringLiteral("[dDyY]|[mM].*[dDyY]|[dDyY].*[mM]")));
}

bool ReadXlsx(const QString& path, Workbook& out) {
  QuaZip zip(path);
  if (!zip.open(QuaZip::mdUnzip)) return false;
  QByteArray wbXml, relsXml, sstXml, stylesXml;
  if (!ZipEntry(zip, "xl/workbook.xml", wbXml)) return false;
  ZipEntry(zip, "xl/_rels/workbook.xml.rels", relsXml);
  ZipEntry(zip, "xl/sharedStrings.xml", sstXml);
  ZipEntry(zip, "xl/styles.xml", stylesXml);
  pugi::xml_document wb, rels, sst, styles;
  if (!wb.load_buffer(wbXml.constData(), size_t(wbXml.size()))) return false;
  rels.load_buffer(relsXml.constData(), size_t(relsXml.size()));
  sst.load_buffer(sstXml.constData(), size_t(sstXml.size()));
  styles.load_buffer(stylesXml.constData(), size_t(stylesXml.size()));
  std::map<QString, QString> targets;
  for (pugi::xml_node r : Child(rels, "Relationships").children())
    targets[QString::fromUtf8(r.attribute("Id").value())] = QString::fromUtf8(r.attribute("Target").value());
  QStringList shared;
  for (pugi::xml_node si : Child(sst, "sst").children()) shared << AllText(si);
  std::map<int, QString> codes;
  std::vector<bool> dateStyle;
  pugi::xml_node ss = Child(styles, "styleSheet");
  for (pugi::xml_node f : Child(ss, "numFmts").children())
    codes[f.attribute("numFmtId").as_int()] = QString::fromUtf8(f.attribute("formatCode").value());
  for (pugi::xml_node xf : Child(ss, "cellXfs").children()) {
    const int id = xf.attribute("numFmtId").as_int();
    dateStyle.push_back(IsDateFormat(id, codes.count(id) ? codes[id] : QString()));
  }
  for (pugi::xml_node s : Child(Child(wb, "workbook"), "sheets").children()) {
    Worksheet sheet;
    sheet.name = QString::fromUtf8(s.attribute("name").value());
    QString target;
    for (pugi::xml_attribute a : s.attributes())
      if (QString::fromUtf8(a.name()).endsWith(":id")) target = targets[QString::fromUtf8(a.value())];
    if (target.startsWith('/'))
      target = target.mid(1);
    else
      target = "xl/" + target;
    QByteArray xml;
    pugi::xml_document doc;
    if (ZipEntry(zip, target, xml) && doc.load_buffer(xml.constData(), size_t(xml.size()))) {
      for (pugi::xml_node row : Child(Child(doc, "worksheet"), "sheetData").children()) {
        for (pugi::xml_node c : row.children()) {
          const QString ref = QString::fromUtf8(c.attribute("r").value());
          int col = 0, i = 0;
          for (; i < ref.size(); ++i) {  // column letters; an absurd column stays out of range
            const char16_t u = ref[i].toUpper().unicode();
            if (u < u'A' || u > u'Z') break;
            col = std::min(col * 26 + (u - u'A' + 1), 100000);
          }
          const int r = ref.mid(i).toInt() - 1;
          const QString type = QString::fromUtf8(c.attribute("t").value());
          const QString v = QString::fromUtf8(Child(c, "v").text().get());
          QString text;
          if (type == "s")
            text = shared.value(v.toInt());
          else if (type == "inlineStr")
            text = AllText(Child(c, "is"));
          else if (type == "str" || type == "e")
            text = v;
          else if (type == "b")
            text = v == "1" ? "TRUE" : "FALSE";
          else if (!v.isEmpty()) {
            const int st = c.attribute("s").as_int();
            const double d = v.toDouble();
            text = st >= 0 && st < int(dateStyle.size()) && dateStyle[size_t(st)]
                       ? DateText(kDayZero.addDays(qint64(std::floor(d))))
                       : NumberText(d);
          }
          Put(sheet, r, col - 1, text);
        }
      }
    }
    out.sheets.push_back(std::move(sheet));
  }
  zip.close();
  return !out.sheets.empty();
}

bool ReadOds(const QString& path, Workbook& out) {
  QuaZip zip(path);
  if (!zip.open(QuaZip::mdUnzip)) return false;
  QByteArray xml;
  if (!ZipEntry(zip, "content.xml", xml)) return false;
  zip.close();
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.constData(), size_t(xml.size()))) return false;
  for (const pugi::xpath_node& tn :
       doc.select_nodes("//*[local-name()='table' and not(ancestor::*[local-name()='table'])]")) {
    pugi::xml_node t = tn.node();
    Worksheet sheet;
    sheet.name = QString::fromUtf8(t.attribute("table:name").value());
    int r = 0;
    for (const pugi::xpath_node& rn : t.select_nodes(".//*[local-name()='table-row']")) {
      pugi::xml_node row = rn.node();
      const int rowRepeat = std::clamp(row.attribute("table:number-rows-repeated").as_int(1), 1, 1000);
      int col = 0;
      QStringList cells;
      for (pugi::xml_node c : row.children()) {
        const QString name = QString::fromUtf8(c.name());
        if (!name.endsWith("table-cell")) continue;
        const int repeat = std::clamp(c.attribute("table:number-columns-repeated").as_int(1), 1, 1024);
        const QString type = QString::fromUtf8(c.attribute("office:value-type").value());
        QString text;
        if (type == "float" || type == "percentage" || type == "currency")
          text = NumberText(c.attribute("office:value").as_double());
        else if (type == "date")
          text = DateText(QDate::fromString(
              QString::fromUtf8(c.attribute("office:date-value").value()).left(10), Qt::ISODate));
        else {
          QStringList paras;
          for (pugi::xml_node p : c.children())
            if (QString::fromUtf8(p.name()).endsWith(":p")) {
              QString s;
              for (const pugi::xpath_node& x : p.select_nodes(".//text()"))
                s += QString::fromUtf8(x.node().value());
              paras << s;
            }
          text = paras.join('\n');
        }
        for (int k = 0; k < repeat; ++k, ++col)
          if (!text.isEmpty()) Put(sheet, r, col, text);
      }
      r += rowRepeat;
    }
    out.sheets.push_back(std::move(sheet));
  }
  return !out.sheets.empty();
}

bool ReadXls(const QString& path, Workbook& out) {
  const void* h = nullptr;
  if (freexl_open(QFile::encodeName(path).constData(), &h) != FREEXL_OK) {
    if (h) freexl_close(h);
    return false;
  }
  unsigned int count = 0;
  freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count);
  for (unsigned short i = 0; i < count; ++i) {
    Worksheet sheet;
    const char* name = nullptr;
    if (freexl_get_worksheet_name(h, i, &name) == FREEXL_OK && name) sheet.name = QString::fromUtf8(name);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(h, i) == FREEXL_OK &&
        freexl_worksheet_dimensions(h, &rows, &cols) == FREEXL_OK) {
      for (unsigned int r = 0; r < rows && r < 100000; ++r)
        for (unsigned short c = 0; c < cols && c <= 16384; ++c) {
          FreeXL_CellValue v;
          if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) continue;
          QString text;
          switch (v.type) {
            case FREEXL_CELL_INT:
              text = NumberText(v.value.int_value);
              break;
            case FREEXL_CELL_DOUBLE:
              text = NumberText(v.value.double_value);
              break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_TIME:
              text = QString::fromUtf8(v.value.text_value);
              break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
              text = DateText(QDate::fromString(QString::fromUtf8(v.value.text_value).left(10), Qt::ISODate));
              break;
            default:
              break;
          }
          if (!text.isEmpty()) Put(sheet, int(r), c, text);
        }
    }
    out.sheets.push_back(std::move(sheet));
  }
  freexl_close(h);
  return !out.sheets.empty();
}

}  // namespace

QString Worksheet::Cell(int row, int column) const {
  if (row < 0 || row >= int(rows.size())) return {};
  return rows[size_t(row)].value(column);
}

QString NumberText(double value) {
  return QLocale().toString(value, 'g', 15);
}

QString DateText(const QDate& date) {
  return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

bool ReadWorkbook(const QString& path, Workbook& out, QString* error) {
  out = Workbook();
  const QString ext = QFileInfo(path).suffix().toLower();
  bool ok = false;
  try {
    if (ext == "xls")
      ok = ReadXls(path, out);
    else if (ext == "xlsx")
      ok = ReadXlsx(path, out);
    else if (ext == "ods")
      ok = ReadOds(path, out);
  } catch (...) {
    ok = false;
  }
  if (!ok && error) *error = path;
  return ok;
}

}  // namespace vb
