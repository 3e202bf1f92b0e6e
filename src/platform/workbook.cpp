#include "platform/workbook.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "platform/workbook_read.h"

namespace vb {

namespace workbook_detail {

// The day the serial dates of a spreadsheet count from (from 1 March 1900 on, see
// ValueTexts::Day1900), and the first serial beyond the year 9999.
const QDate kDayZero(1899, 12, 30);
constexpr double kLastDay = 2958466;  // 1 January 10000

// An entry as the zip's central directory records it.
struct ZipEntry {
  unz64_file_pos pos{};  // where the library finds it
  QByteArray name;       // as stored, to compare with its local header
  quint64 local = 0;     // offset of its local header
  quint64 packed = 0, size = 0;
  quint32 crc = 0;
  quint16 flags = 0, method = 0;
};

// The entries of a zip by name, read once from its central directory, so that each part
// is found at once however many entries the zip lists (the unzip library looks a name up
// by walking the entries). Refuses a directory that does not hold together (each entry's
// names and fields lie inside it, where its end record says; the library walks a field
// that runs past the end byte by byte) and a zip of more entries than a workbook has.
class ZipIndex {
 public:
  // Two handles on the zip, so that a part can be read alongside another.
  enum Handle { kMain, kSide };

  ZipIndex(const QString& path, Reader& r) {
    Read(path, r);
    for (QuaZip& z : zips_) z.setZipName(path);
    Open(kMain);
  }
  // Makes the named entry the handle's current one; nullptr when the zip has none of that
  // name. An entry the zip holds but that cannot be read as a spreadsheet program reads
  // it refuses the workbook, never reads as an empty part.
  const ZipEntry* Select(const QString& name, Handle h) {
    const auto it = at_.constFind(name);
    if (it == at_.constEnd()) return nullptr;
    CheckLocal(*it);
    if (!zips_[h].isOpen()) Open(h);
    if (unzGoToFilePos64(zips_[h].getUnzFile(), &it->pos) != UNZ_OK) Refuse(WorkbookError::Damaged);
    return &*it;
  }
  QuaZip& Zip(Handle h) { return zips_[h]; }
  bool Has(const QString& name) const { return at_.contains(name); }

 private:
  void Read(const QString& path, Reader& r) {
    file_.setFileName(path);
    QFile& file = file_;
    if (!file.open(QIODevice::ReadOnly)) Refuse(WorkbookError::Damaged);
    const qint64 tail = std::min<qint64>(file.size(), 22 + 65535);
    const qint64 tailAt = file.size() - tail;
    file.seek(tailAt);
    const QByteArray end = file.read(tail);
    const qsizetype eocd = end.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0) Refuse(WorkbookError::Damaged);
    quint64 entries = U16(end, eocd + 10), size = U32(end, eocd + 12), offset = U32(end, eocd + 16);
    quint64 dirEnd = quint64(tailAt + eocd);  // where the records after the directory start
    // The 64-bit end record, which a locator just before the end record points to (a
    // zip of exactly 65535 entries may do without).
    if ((entries == 0xFFFF || size == 0xFFFFFFFF || offset == 0xFFFFFFFF) && eocd >= 20 &&
        U32(end, eocd - 20) == 0x07064B50) {
      dirEnd = U64(end, eocd - 12);
      if (dirEnd + 56 > quint64(tailAt + eocd - 20) || !file.seek(qint64(dirEnd)))
        Refuse(WorkbookError::Damaged);
      const QByteArray rec = file.read(56);
      if (U32(rec, 0) != 0x06064B50) Refuse(WorkbookError::Damaged);
      entries = U64(rec, 32);
      size = U64(rec, 40);
      offset = U64(rec, 48);
    }
    if (entries > quint64(kMostWorkbookEntries) || size == 0xFFFFFFFF || offset == 0xFFFFFFFF)
      Refuse(entries > quint64(kMostWorkbookEntries) ? WorkbookError::TooLarge : WorkbookError::Damaged);
    // The directory ends where the records after it start: the library takes a gap for
    // bytes ahead of the zip and would look for every entry that far off.
    if (offset > dirEnd || dirEnd - offset != size || !file.seek(qint64(offset)))
      Refuse(WorkbookError::Damaged);
    dirAt_ = offset;
    const QByteArray dir = file.read(qint64(size));
    at_.reserve(qsizetype(entries));
    qint64 at = 0;
    for (quint64 n = 0; n < entries; ++n) {
      if (at + 46 > dir.size() || U32(dir, at) != 0x02014B50) Refuse(WorkbookError::Damaged);
      const qint64 nameLength = U16(dir, at + 28), extraLength = U16(dir, at + 30);
      const qint64 next = at + 46 + nameLength + extraLength + U16(dir, at + 32);
      if (next > dir.size()) Refuse(WorkbookError::Damaged);
      ++r.stats.zipEntries;
      // The first entry of a name is the one found, as the library finds it.
      const QByteArray raw = dir.mid(at + 46, nameLength);
      const QString name = QString::fromUtf8(raw);
      if (!at_.contains(name)) {
        ZipEntry e;
        e.pos = unz64_file_pos{ZPOS64_T(offset + quint64(at)), ZPOS64_T(n)};
        e.name = raw;
        e.flags = quint16(U16(dir, at + 8));
        e.method = quint16(U16(dir, at + 10));
        e.crc = U32(dir, at + 16);
        e.packed = U32(dir, at + 20);
        e.size = U32(dir, at + 24);
        e.local = U32(dir, at + 42);
        Zip64Fields(dir.mid(at + 46 + nameLength, extraLength), e);
        at_.insert(name, e);
      }
      at = next;
    }
  }

  // The 64-bit sizes and offset of an entry's extra field, each there only when the
  // directory's own field is full.
  static void Zip64Fields(const QByteArray& extra, ZipEntry& e) {
    for (qint64 at = 0; at + 4 <= extra.size(); at += 4 + U16(extra, at + 2)) {
      if (U16(extra, at) != 0x0001) continue;
      qint64 field = at + 4;
      const qint64 end = field + U16(extra, at + 2);
      for (quint64* v : {&e.size, &e.packed, &e.local})
        if (*v == 0xFFFFFFFF) {
          if (field + 8 > end) Refuse(WorkbookError::Damaged);
          *v = U64(extra, field);
          field += 8;
        }
      return;
    }
  }

  // An entry is read only as its directory and its local header agree on it: stored or
  // deflated (what spreadsheet programs write and read), not encrypted, with its name,
  // method and (unless a descriptor after the data holds them) checksum and sizes the
  // same in both, and its data in the file ahead of the directory.
  void CheckLocal(const ZipEntry& e) {
    const auto damaged = [] { Refuse(WorkbookError::Damaged); };
    if ((e.flags & 1) || (e.method != 0 && e.method != 8) || (e.method == 0 && e.packed != e.size)) damaged();
    const qint64 nameLength = e.name.size();
    if (e.local > dirAt_ || dirAt_ - e.local < quint64(30 + nameLength) || !file_.seek(qint64(e.local)))
      damaged();
    const QByteArray h = file_.read(30 + nameLength);
    if (h.size() != 30 + nameLength || U32(h, 0) != 0x04034B50 || U16(h, 26) != quint32(nameLength) ||
        h.mid(30) != e.name || U16(h, 8) != e.method)
      damaged();
    const auto same = [](quint32 local, quint64 central) { return local == 0xFFFFFFFF || local == central; };
    if (!(U16(h, 6) & 8) && (U32(h, 14) != e.crc || !same(U32(h, 18), e.packed) || !same(U32(h, 22), e.size)))
      damaged();
    const quint64 data = e.local + 30 + quint64(nameLength) + U16(h, 28);
    if (data > dirAt_ || dirAt_ - data < e.packed) damaged();
  }

  void Open(Handle h) {
    // The library opens an entry only once one is current: the first one will do.
    if (!zips_[h].open(QuaZip::mdUnzip) || !zips_[h].goToFirstFile()) Refuse(WorkbookError::Damaged);
  }

  QFile file_;         // the zip, for the directory and the local headers
  quint64 dirAt_ = 0;  // where the directory starts: every entry's data lies ahead of it
  QuaZip zips_[2];
  QHash<QString, ZipEntry> at_;
};

// One zip entry as a device that refuses to inflate beyond what a workbook can need, and
// that checks what it inflated against the entry's size and checksum once at its end.
class CappedEntry : public QIODevice {
 public:
  CappedEntry(ZipIndex& zip, ZipIndex::Handle h, Reader& r) : zip_(zip), h_(h), file_(&zip.Zip(h)), r_(r) {}
  // False when the zip has no entry of that name; a damaged one refuses the workbook.
  bool Open(const QString& name) {
    entry_ = zip_.Select(name, h_);
    if (!entry_) return false;
    if (!file_.open(QIODevice::ReadOnly) || !open(QIODevice::ReadOnly | QIODevice::Unbuffered))
      Refuse(WorkbookError::Damaged);
    return true;
  }
  qint64 Declared() const { return qint64(std::min<quint64>(entry_->size, quint64(kMostWorkbookPart) + 1)); }
  // Inflates what is left of the entry without parsing it, so that its end is checked.
  void ReadToEnd() {
    char chunk[64 * 1024];
    while (read(chunk, sizeof chunk) > 0) {
    }
  }
  bool isSequential() const override { return true; }
  bool overCap = false;
  // Not what the zip's directory says the entry holds, or more ahead of its root element
  // than the XML declaration and a comment that spreadsheet programs write there.
  bool damaged = false;
  bool inRoot = false;  // the XML reader has met the root element

 protected:
  qint64 readData(char* data, qint64 most) override {
    // The XML reader takes in a whole document type before it reports one, however long.
    constexpr qint64 kMostProlog = 64 * 1024;
    if (!inRoot && read_ >= kMostProlog) damaged = true;
    if (overCap || damaged) return -1;
    if (ended_) return 0;
    const qint64 n = file_.read(data, most);
    if (n < 0) {
      damaged = true;
      return -1;
    }
    if (n == 0) {
      ended_ = true;
      damaged = quint64(read_) != entry_->size || crc_ != entry_->crc;
      return damaged ? -1 : 0;
    }
    read_ += n;
    r_.stats.inflated += n;
    crc_ = quint32(crc32(crc_, reinterpret_cast<const Bytef*>(data), uInt(n)));
    if (read_ > kMostWorkbookPart || r_.stats.inflated > kMostWorkbookInflated) {
      overCap = true;
      return -1;
    }
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  ZipIndex& zip_;
  ZipIndex::Handle h_;
  QuaZipFile file_;
  Reader& r_;
  const ZipEntry* entry_ = nullptr;
  qint64 read_ = 0;
  quint32 crc_ = 0;
  bool ended_ = false;
};

// Streams one zip entry through an XML reader, so that no part is held whole. Elements
// open at once are counted as they are read: the XML reader keeps each open element, and
// nesting far beyond what a spreadsheet program writes is no workbook. A part with a
// document type is no workbook either: spreadsheet programs write none, the .xlsx
// package rules forbid one, and the XML reader would expand the entities it declares,
// however many.
class Part {
 public:
  Part(ZipIndex& zip, const QString& name, Reader& r, ZipIndex::Handle h = ZipIndex::kMain)
      : dev_(zip, h, r), r_(r) {
    open_ = dev_.Open(name);
    if (!open_) return;
    if (dev_.Declared() > kMostWorkbookPart || r.stats.inflated + dev_.Declared() > kMostWorkbookInflated)
      Refuse(WorkbookError::TooLarge);
    ++r.stats.partsParsed;
    x.setDevice(&dev_);
  }
  bool IsOpen() const { return open_; }
  // The next token; false at the end of the document, once the entry is checked whole.
  // A broken document is no workbook.
  bool Next() {
    x.readNext();
    Check();
    if (x.isStartElement()) {
      dev_.inRoot = true;
      if (++depth_ > kMostWorkbookDepth) Refuse(WorkbookError::Damaged);
      r_.stats.depth = std::max(r_.stats.depth, depth_);
      ++r_.stats.elements;
      if (mostElements_ >= 0 && ++elements_ > mostElements_ + perChar_ * chars_)
        Refuse(WorkbookError::Damaged);
    } else if (x.isEndElement()) {
      --depth_;
    } else if (x.isDTD()) {
      Refuse(WorkbookError::Damaged);
    }
    if (!x.atEnd()) return true;
    ReadToEnd();
    return false;
  }
  // Reads what is left of the entry without parsing it, and refuses it when it is not
  // what the zip's directory says it holds.
  void ReadToEnd() {
    dev_.ReadToEnd();
    Check();
  }
  void Check() const {
    if (dev_.overCap) Refuse(WorkbookError::TooLarge);
    if (x.hasError() || dev_.damaged) Refuse(WorkbookError::Damaged);
  }
  // From here on, elements beyond `most` and `perChar` for each character Text() reads
  // meanwhile are no workbook.
  void BoundElements(qint64 most, qint64 perChar) {
    mostElements_ = most;
    perChar_ = perChar;
    elements_ = chars_ = 0;
  }
  // The text of the current start element, whatever elements it holds; `before`
  // characters of the same cell text were read already. It counts against the texts'
  // limit as it is read.
  QString Text(qint64 before = 0) {
    QString s;
    for (const int at = depth_; Next() && depth_ >= at;)
      if (x.isCharacters() || x.isEntityReference()) {
        r_.CheckText(before + s.size() + x.text().size());
        s += x.text();
        chars_ += x.text().size();
      }
    return s;
  }
  // Skips what is inside the current start element.
  void Skip() {
    for (const int at = depth_; Next() && depth_ >= at;) {
    }
  }
  bool Start(const char* local) const { return x.isStartElement() && x.name() == QLatin1String(local); }
  bool End(const char* local) const { return x.isEndElement() && x.name() == QLatin1String(local); }
  // An attribute by its local name, whatever its prefix.
  QString Attr(const char* local) const {
    for (const QXmlStreamAttribute& a : x.attributes())
      if (a.name() == QLatin1String(local)) return a.value().toString();
    return {};
  }

  QXmlStreamReader x;

 private:
  CappedEntry dev_;
  Reader& r_;
  bool open_ = false;
  int depth_ = 0;  // elements open
  // Elements read and characters of texts read since BoundElements; no bound while
  // mostElements_ is negative.
  qint64 mostElements_ = -1, perChar_ = 0, elements_ = 0, chars_ = 0;
};

// A whole number attribute, clamped to 1..limit (repeat counts).
qint64 Count(const QString& s, qint64 limit) {
  bool ok = false;
  const qint64 n = s.toLongLong(&ok);
  return !ok || n < 1 ? 1 : std::min(n, limit);
}

// The locale's short date form with a four-digit year.
QString ShortDateFormat(const QLocale& l) {
  QString format = l.dateFormat(QLocale::ShortFormat);
  if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
  return format;
}

// The 1900 date system takes 1900 for a leap year: serial 1 is 1 January 1900, 59 is
// 28 February, 60 the 29 February that the calendar never had, and from 61 (1 March
// 1900) on the serials count from 30 December 1899. A spreadsheet program shows serial
// 60 as 29 February 1900, and so does the import, which copies what the user sees
// there: an .ods, whose dates are calendar days, cannot hold that day at all. Day 0
// names no day ("1/0/1900"): a value under one day is a time of day.
QString ValueTexts::Day1900(qint64 day) const {
  if (day >= 61) return DateText(kDayZero.addDays(day));
  if (day != 60) return DateText(QDate(1899, 12, 31).addDays(day));
  // 29 February of a leap year with the year 1900 written in.
  QLocale l;
  l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
  QString format = ShortDateFormat(l);
  format.replace(QLatin1String("yyyy"), QLatin1Char('\'') + l.toString(1900) + QLatin1Char('\''));
  return l.toString(QDate(2000, 2, 29), format);
}

// The user's locale's time of day with its seconds, without a time zone ("h:mm:ss AP").
ValueTexts::ValueTexts() {
  static const QRegularExpression zone(QStringLiteral("\\s*t+"));
  timeFormat_ = QLocale().timeFormat(QLocale::LongFormat).remove(zone).trimmed();
}

QString ValueTexts::Time(qint64 seconds) const {
  return QLocale().toString(QTime(0, 0).addSecs(int(seconds % 86400)), timeFormat_);
}

QString ValueTexts::DayAndTime(const QDate& day, qint64 seconds, bool timeOnly) const {
  if (timeOnly) return Time(seconds);
  const QString date = DateText(day);
  return seconds == 0 ? date : date + QLatin1Char(' ') + Time(seconds);
}

QString ValueTexts::Serial(double serial, Shown how) const {
  const double last = kLastDay - (from1904 ? 1462 : 0);
  if (how == Shown::Number || serial < 0 || serial >= last) return NumberText(serial);
  qint64 day = qint64(std::floor(serial));
  qint64 seconds = qint64(std::nearbyint((serial - double(day)) * 86400));
  if (seconds >= 86400) {
    ++day;
    seconds -= 86400;
  }
  // A time of one day or more shows its day and its time; a whole number of days is a
  // date at midnight, which shows as the date alone.
  const auto both = [&](const QString& date) {
    return seconds == 0 ? date : date + QLatin1Char(' ') + Time(seconds);
  };
  if (from1904) {
    // Day 0 is 1 January 1904; a time format's value under one day is a time of day.
    if (day == 0 && how == Shown::Time) return Time(seconds);
    return both(DateText(QDate(1904, 1, 1).addDays(day)));
  }
  if (day == 0) return Time(seconds);
  return both(Day1900(day));
}

QString ValueTexts::IsoDate(const QString& iso) const {
  static const QRegularExpression form(
      QStringLiteral("^(-?\\d{4,9})-(\\d\\d)-(\\d\\d)(?:[T ](\\d\\d):(\\d\\d)(?::(\\d\\d(?:\\.\\d+)?))?)?"));
  const QRegularExpressionMatch m = form.match(iso);
  if (!m.hasMatch()) return {};
  const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  if (!day.isValid()) return {};
  qint64 seconds = qint64(std::nearbyint(m.captured(4).toDouble() * 3600 + m.captured(5).toDouble() * 60 +
                                         m.captured(6).toDouble()));
  const double serial = double(kDayZero.daysTo(day)) + double(seconds) / 86400;
  if (std::abs(serial) >= kLastDay) return NumberText(serial);
  const QDate shown = day.addDays(seconds / 86400);
  seconds %= 86400;
  // 30 December 1899 is the day a time of day stands on.
  return DayAndTime(shown, seconds, shown == kDayZero);
}

// Line breaks inside a cell are line feeds.
QString Lines(QString s) {
  if (!s.contains(QLatin1Char('\r'))) return s;  // most texts: no copy, no allocation
  return s.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Characters an .xlsx string escapes as _xHHHH_ (a carriage return is _x000D_).
QString Unescape(const QString& s) {
  if (!s.contains(QLatin1String("_x"))) return s;
  static const QRegularExpression esc(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
  QString out;
  qsizetype at = 0;
  for (auto it = esc.globalMatch(s); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += s.mid(at, m.capturedStart() - at);
    out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
    at = m.capturedEnd();
  }
  return out + s.mid(at);
}

Shown ShownBy(int id, const QString& code) {
  if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return Shown::Time;
  if ((id >= 14 && id <= 17) || id == 22) return Shown::Date;
  if (code.isEmpty()) return Shown::Number;
  // "General", quoted texts, escaped characters, spacing and fill characters, and
  // bracketed colours, conditions and locales show no value; elapsed [h], [m], [s] show a time.
  static const QRegularExpression shown(QStringLiteral("\"[^\"]*\"|\\\\.|[_*].|\\[[^\\]]*\\]|General")),
      elapsed(QStringLiteral("^\\[(h+|m+|s+)\\]$"), QRegularExpression::CaseInsensitiveOption),
      ampm(QStringLiteral("AM/PM|A/P"), QRegularExpression::CaseInsensitiveOption),
      timeLetters(QStringLiteral("[hHsS]")), dayLetters(QStringLiteral("[dDyY]")),
      months(QStringLiteral("[mM]"));
  bool time = false;
  QString c;
  qsizetype at = 0;
  for (auto it = shown.globalMatch(code); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    c += code.mid(at, m.capturedStart() - at);
    if (elapsed.match(m.captured()).hasMatch()) time = true;
    at = m.capturedEnd();
  }
  c += code.mid(at);
  if (c.contains(ampm)) {
    time = true;
    c.remove(ampm);
  }
  time = time || c.contains(timeLetters);
  // Months without hours or seconds: "m" with them is minutes.
  if (c.contains(dayLetters) || (!time && c.contains(months))) return Shown::Date;
  return time ? Shown::Time : Shown::Number;
}

// The text of an .xlsx string item (<si> or <is>): its <t> runs, without the phonetic
// runs (<rPh>) that only guide pronunciation.
QString StringItem(Part& p, const char* end) {
  QString s;
  int phonetic = 0;
  while (p.Next() && !p.End(end)) {
    if (p.Start("rPh")) ++phonetic;
    if (p.End("rPh")) --phonetic;
    if (p.Start("t") && phonetic == 0) s += p.Text(s.size());
  }
  return Lines(Unescape(s));
}

// The shared strings of an .xlsx, read alongside the sheets only as far as their cells
// name them: strings that no cell names (a million empty ones, say) are never parsed.
// What is read on the way to a named string is bounded by the strings themselves: a
// string item holds its runs, each with at most some twenty elements of formatting for
// a character or more, and nothing stands between the items.
class SharedStrings {
 public:
  static constexpr qint64 kMostElementsPerItem = 64;
  static constexpr qint64 kMostElementsPerChar = 20;

  SharedStrings(ZipIndex& zip, Reader& rd) : zip_(zip), rd_(rd) {}
  // The string at `i`; "" beyond the strings the part holds.
  QString At(qint64 i) {
    if (!part_) {
      part_.emplace(zip_, QStringLiteral("xl/sharedStrings.xml"), rd_, ZipIndex::kSide);
      done_ = !part_->IsOpen();
    }
    while (!done_ && i >= items_.size()) {
      part_->BoundElements(kMostElementsPerItem, kMostElementsPerChar);
      while (!done_ && !part_->Start("si")) done_ = !part_->Next();
      if (done_) break;
      if (items_.size() >= kMostWorkbookCells) Refuse(WorkbookError::TooLarge);
      items_ << StringItem(*part_, "si");
      rd_.CountText(items_.back().size());
    }
    return i >= 0 && i < items_.size() ? items_[i] : QString();
  }
  // Checks the rest of a part read in part, without parsing it.
  void Finish() {
    if (part_ && !done_) part_->ReadToEnd();
  }

 private:
  ZipIndex& zip_;
  Reader& rd_;
  std::optional<Part> part_;
  QStringList items_;
  bool done_ = false;
};

// "XFD100000" -> row 99999, column 16383; column letters or digits beyond any sheet
// stay beyond the used range a text import can use.
bool CellRef(const QString& ref, qint64& row, qint64& col) {
  qint64 c = 0, r = 0;
  qsizetype i = 0;
  for (; i < ref.size(); ++i) {
    const char16_t u = ref[i].toUpper().unicode();
    if (u < u'A' || u > u'Z') break;
    c = std::min<qint64>(c * 26 + (u - u'A' + 1), 1 << 30);
  }
  if (i == 0) return false;
  const qsizetype digits = i;
  for (; i < ref.size(); ++i) {
    const char16_t u = ref[i].unicode();
    if (u < u'0' || u > u'9') return false;
    r = std::min<qint64>(r * 10 + (u - u'0'), 1 << 30);
  }
  if (i == digits || r == 0) return false;
  row = r - 1;
  col = c - 1;
  return true;
}

void ReadXlsx(ZipIndex& zip, Workbook& out, Reader& rd) {
  struct SheetEntry {
    QString name, relId;
  };
  std::vector<SheetEntry> entries;
  {
    Part p(zip, QStringLiteral("xl/workbook.xml"), rd);
    if (!p.IsOpen()) Refuse(WorkbookError::Damaged);
    while (p.Next())
      if (p.Start("sheet")) {
        if (entries.size() >= size_t(kMostWorkbookSheets)) Refuse(WorkbookError::TooLarge);
        entries.push_back({p.Attr("name"), p.Attr("id")});
      } else if (p.Start("workbookPr")) {
        const QString v = p.Attr("date1904");
        rd.values.from1904 = v == QLatin1String("1") || v == QLatin1String("true");
      }
  }
  if (entries.empty()) Refuse(WorkbookError::Damaged);
  QHash<QString, QString> targets;
  {
    Part p(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), rd);
    if (p.IsOpen())
      while (p.Next())
        if (p.Start("Relationship")) {
          if (targets.size() >= kMostWorkbookSheets * 4) Refuse(WorkbookError::TooLarge);
          targets.insert(p.Attr("Id"), p.Attr("Target"));
        }
  }
  SharedStrings shared(zip, rd);
  std::map<int, QString> codes;
  std::vector<Shown> styleShows;  // by cell format
  {
    Part p(zip, QStringLiteral("xl/styles.xml"), rd);
    bool inXfs = false;
    constexpr size_t kMostStyles = 65536;
    if (p.IsOpen())
      while (p.Next()) {
        if (p.Start("numFmt")) {
          if (codes.size() >= kMostStyles) Refuse(WorkbookError::TooLarge);
          codes[p.Attr("numFmtId").toInt()] = p.Attr("formatCode");
        } else if (p.Start("cellXfs")) {
          inXfs = true;
        } else if (p.End("cellXfs")) {
          inXfs = false;
        } else if (inXfs && p.Start("xf")) {
          if (styleShows.size() >= kMostStyles) Refuse(WorkbookError::TooLarge);
          const int id = p.Attr("numFmtId").toInt();
          const auto code = codes.find(id);
          styleShows.push_back(ShownBy(id, code == codes.end() ? QString() : code->second));
          p.Skip();
        }
      }
  }

  // Each part is read once, however many sheets name it.
  QHash<QString, Worksheet> parsed;
  for (const SheetEntry& e : entries) {
    QString target = targets.value(e.relId);
    target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
    if (!parsed.contains(target)) {
      Worksheet sheet;
      Part p(zip, target, rd);
      if (!p.IsOpen()) Refuse(WorkbookError::Damaged);  // a sheet the workbook names
      qint64 row = -1, col = -1;
      while (p.Next()) {
        if (p.Start("row")) {
          const QString r = p.Attr("r");
          row = r.isEmpty() ? row + 1 : Count(r, 1 << 30) - 1;
          col = -1;
        } else if (p.Start("c")) {
          qint64 r = row, c = col + 1;
          if (const QString ref = p.Attr("r"); !ref.isEmpty() && !CellRef(ref, r, c)) r = c = -1;
          col = c;
          const QString type = p.Attr("t");
          const int st = p.Attr("s").toInt();
          QString v, text;
          bool hasValue = false;
          while (p.Next() && !p.End("c")) {
            if (p.Start("v")) {
              v = p.Text();
              hasValue = true;
            }
            if (p.Start("is")) {
              text = StringItem(p, "is");
              hasValue = true;
            }
          }
          // A cell without a value (only formatted) is no cell of the used range.
          if (!hasValue) continue;
          if (type == QLatin1String("s")) {
            bool ok = false;
            const qint64 i = v.toLongLong(&ok);
            rd.Put(r, c, ok ? shared.At(i) : QString(), true);
          } else if (type == QLatin1String("e")) {
            rd.PutError(r, c, v);
          } else if (type == QLatin1String("str")) {
            rd.Put(r, c, Lines(Unescape(v)));
          } else if (type == QLatin1String("b")) {
            rd.Put(r, c,
                   v.isEmpty()               ? QString()
                   : v == QLatin1String("1") ? rd.values.words.True
                                             : rd.values.words.False);
          } else if (type == QLatin1String("d")) {
            rd.Put(r, c, rd.values.IsoDate(v));
          } else if (type == QLatin1String("inlineStr")) {
            rd.Put(r, c, text);
          } else {
            bool ok = false;
            const double d = v.toDouble(&ok);
            const Shown how =
                st >= 0 && size_t(st) < styleShows.size() ? styleShows[size_t(st)] : Shown::Number;
            if (ok)
              rd.PutNumber(r, c, d, how);
            else
              rd.Put(r, c, QString());
          }
        }
      }
      sheet.cells = rd.TakeCells(sheet.rowCount, sheet.columnCount);
      parsed.insert(target, sheet);
    } else {
      rd.CountShown(parsed.value(target).cells.size());
    }
    Worksheet sheet = parsed.value(target);  // shares the cells of a part named twice
    sheet.name = e.name;
    out.sheets.push_back(std::move(sheet));
  }
  shared.Finish();
}

// The text of an .ods cell: its paragraphs on lines of their own, with the spaces,
// tabs and line breaks the paragraphs mark; annotations are not the cell's text. Every
// piece counts against the texts' limit as it is read, so that runs of marked spaces
// cannot build a text beyond it.
QString OdsCellText(Part& p, const char* end, const Reader& rd) {
  QString s;
  qint64 paras = 0;
  int depth = 0;  // inside a paragraph
  const auto add = [&](qint64 chars) { rd.CheckText(s.size() + chars); };
  while (p.Next() && !p.End(end)) {
    if (p.x.isStartElement()) {
      if (p.Start("table")) Refuse(WorkbookError::Damaged);  // a table in a cell
      if (depth == 0 && (p.Start("p") || p.Start("h"))) {
        if (paras++ > 0) {
          add(1);
          s += QLatin1Char('\n');
        }
        depth = 1;
      } else if (depth == 0 || p.Start("annotation")) {
        p.Skip();  // a comment, a drawing: not the cell's text
      } else {
        ++depth;
        if (p.Start("s")) {
          const qint64 spaces = Count(p.Attr("c"), 1000);
          add(spaces);
          s += QString(int(spaces), QLatin1Char(' '));
        } else if (p.Start("tab")) {
          add(1);
          s += QLatin1Char('\t');
        } else if (p.Start("line-break")) {
          add(1);
          s += QLatin1Char('\n');
        }
      }
    } else if (p.x.isEndElement()) {
      if (depth > 0) --depth;
    } else if (p.x.isCharacters() && depth > 0) {
      add(p.x.text().size());
      s += p.x.text();
    }
  }
  return s;
}

// An .ods time, a duration ("PT14H30M00S"): a time of day, or from one day on the day
// it reaches counted from the workbook's null date, with its time unless it is midnight.
QString Duration(const QString& iso, const QDate& nullDate, const ValueTexts& values) {
  static const QRegularExpression form(
      QStringLiteral("^(-)?P(?:(\\d+)D)?(?:T(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+(?:\\.\\d+)?)S)?)?$"));
  const QRegularExpressionMatch m = form.match(iso);
  if (!m.hasMatch()) return {};
  const double seconds = m.captured(2).toDouble() * 86400 + m.captured(3).toDouble() * 3600 +
                         m.captured(4).toDouble() * 60 + m.captured(5).toDouble();
  if (!m.captured(1).isEmpty() || seconds >= kLastDay * 86400)
    return NumberText((m.captured(1).isEmpty() ? 1 : -1) * seconds / 86400);  // no time of day
  const qint64 whole = qint64(std::nearbyint(seconds));
  if (whole < 86400) return values.Time(whole);
  return values.DayAndTime(nullDate.addDays(whole / 86400), whole % 86400, false);
}

// An .ods its spreadsheet program encrypted says so in its manifest; its parts are no XML.
void RefuseEncryptedOds(ZipIndex& zip, Reader& rd) {
  Part m(zip, QStringLiteral("META-INF/manifest.xml"), rd);
  if (!m.IsOpen()) return;
  while (m.Next())
    if (m.Start("encryption-data")) Refuse(WorkbookError::Password);
}

void ReadOds(ZipIndex& zip, Workbook& out, Reader& rd) {
  RefuseEncryptedOds(zip, rd);
  Part p(zip, QStringLiteral("content.xml"), rd);
  if (!p.IsOpen()) Refuse(WorkbookError::Damaged);
  // Repeats reach far beyond any sheet in real files (formatted empty rows to the end);
  // only cells with a value are placed, so a position just has to stay out of range.
  constexpr qint64 kFar = qint64(1) << 40;
  bool inTable = false;
  Worksheet sheet;
  qint64 row = 0;
  QDate nullDate = kDayZero;
  while (p.Next()) {
    if (p.Start("table")) {
      if (inTable) Refuse(WorkbookError::Damaged);  // a spreadsheet's tables are never nested
      if (out.sheets.size() >= size_t(kMostWorkbookSheets)) Refuse(WorkbookError::TooLarge);
      inTable = true;
      sheet = Worksheet();
      sheet.name = p.Attr("name");
      row = 0;
    } else if (p.End("table")) {
      inTable = false;
      sheet.cells = rd.TakeCells(sheet.rowCount, sheet.columnCount);
      out.sheets.push_back(std::move(sheet));
    } else if (p.Start("null-date")) {
      // The day a time of one day or more counts from (30 December 1899 unless said).
      const QDate day = QDate::fromString(p.Attr("date-value").left(10), Qt::ISODate);
      if (day.isValid()) nullDate = day;
    } else if (inTable && p.Start("table-row")) {
      const qint64 rowRepeat = Count(p.Attr("number-rows-repeated"), kFar);
      struct Value {
        qint64 column;
        QString text;
        bool error;
      };
      std::vector<Value> values;
      qint64 col = 0;
      while (p.Next() && !p.End("table-row")) {
        if (p.Start("table")) Refuse(WorkbookError::Damaged);
        if (!p.Start("table-cell") && !p.Start("covered-table-cell")) continue;
        const char* end = p.Start("table-cell") ? "table-cell" : "covered-table-cell";
        const qint64 repeat = Count(p.Attr("number-columns-repeated"), kFar);
        const QString type = p.Attr("value-type");
        // An error result: marked so (calcext:value-type), or a formula's result shown
        // as an error that is not its text.
        bool error = false, formula = false;
        QString stringValue;
        for (const QXmlStreamAttribute& a : p.x.attributes()) {
          if (a.name() == QLatin1String("value-type") && a.value() == QLatin1String("error")) error = true;
          if (a.name() == QLatin1String("formula")) formula = true;
          if (a.name() == QLatin1String("string-value")) stringValue = a.value().toString();
        }
        QString text;
        if (error) {
          text = OdsCellText(p, end, rd);  // as the sheet shows it, whatever value it stores
        } else if (type == QLatin1String("float") || type == QLatin1String("percentage") ||
                   type == QLatin1String("currency")) {
          bool ok = false;
          const double d = p.Attr("value").toDouble(&ok);
          if (ok && std::isfinite(d)) {
            text = NumberText(d);
          } else if (ok) {  // an infinity or no number: the error a spreadsheet shows
            text = QStringLiteral("#NUM!");
            error = true;
          }
          p.Skip();
        } else if (type == QLatin1String("date")) {
          text = rd.values.IsoDate(p.Attr("date-value"));
          p.Skip();
        } else if (type == QLatin1String("time")) {
          text = Duration(p.Attr("time-value"), nullDate, rd.values);
          p.Skip();
        } else if (type == QLatin1String("boolean")) {
          const QString v = p.Attr("boolean-value");
          if (!v.isEmpty())
            text = v == QLatin1String("true") || v == QLatin1String("1") ? rd.values.words.True
                                                                         : rd.values.words.False;
          p.Skip();
        } else {
          text = OdsCellText(p, end, rd);
          static const QStringList errors = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!",
                                             "#NAME?", "#NUM!",   "#N/A"};
          if (formula && stringValue != text && errors.contains(text)) error = true;
        }
        if (!text.isEmpty()) {
          if (col + repeat > kMostWorkbookColumns || row + rowRepeat > kMostWorkbookRows)
            Refuse(WorkbookError::Damaged);  // beyond the largest sheet
          rd.CountText(text.size());
          for (qint64 k = 0; k < repeat; ++k) values.push_back({col + k, text, error});
        }
        col = std::min(col + repeat, kFar);
      }
      for (qint64 i = 0; i < rowRepeat && !values.empty(); ++i)
        for (const Value& v : values) rd.Put(row + i, v.column, v.text, true, v.error);
      row = std::min(row + rowRepeat, kFar);
    }
  }
  if (out.sheets.empty()) Refuse(WorkbookError::NotAWorkbook);  // a text document, say
}

// A zipped workbook, by the parts it holds: .xlsx, .ods, or another kind of zip.
void ReadZipped(const QString& path, Workbook& out, Reader& rd) {
  ZipIndex zip(path, rd);
  if (zip.Has(QStringLiteral("xl/workbook.xml")))
    ReadXlsx(zip, out, rd);
  else if (zip.Has(QStringLiteral("content.xml")))
    ReadOds(zip, out, rd);
  else if (zip.Has(QStringLiteral("xl/workbook.bin")))
    Refuse(WorkbookError::OtherFormat);  // an Excel binary workbook (.xlsb)
  else if (zip.Has(QStringLiteral("EncryptedPackage")))
    Refuse(WorkbookError::Password);
  else
    Refuse(WorkbookError::NotAWorkbook);
}

}  // namespace workbook_detail

using namespace workbook_detail;

const WorkbookCell* Worksheet::At(int row, int column) const {
  const auto it = std::lower_bound(cells.cbegin(), cells.cend(), std::pair(row, column),
                                   [](const WorkbookCell& c, const std::pair<int, int>& at) {
                                     return c.row != at.first ? c.row < at.first : c.column < at.second;
                                   });
  return it != cells.cend() && it->row == row && it->column == column ? &*it : nullptr;
}

QString Worksheet::Cell(int row, int column) const {
  const WorkbookCell* c = At(row, column);
  return c ? c->text : QString();
}

QString NumberText(double value) {
  QLocale l;
  l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
  // A whole number of fewer than 15 digits shows as that integer; the integer's
  // conversion is many times faster than the floating one, and most cells are counts.
  constexpr double kWhole = 1e15;
  if (value == std::trunc(value) && std::abs(value) < kWhole) return l.toString(qlonglong(value));
  return l.toString(value, 'g', 15);
}

QString DateText(const QDate& date) {
  if (!date.isValid()) return {};
  const QLocale l;
  return l.toString(date, ShortDateFormat(l));
}

bool ReadWorkbook(const QString& path, Workbook& out, WorkbookStats* stats, const TruthWords& words) {
  out = Workbook();
  Reader rd;
  rd.values.words = words;
  // Only the readers' own refusals become a reason; any other failure is a fault of
  // the program and goes on to the caller.
  try {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) Refuse(WorkbookError::Unopenable);
    if (file.size() > kMostWorkbookFile) Refuse(WorkbookError::TooLarge);
    const QByteArray head = file.read(8);
    file.close();
    const quint32 first = U16(head, 0);
    if (head.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")) || first == 0x0809)
      ReadXls(path, out, rd);  // a compound file, or a workbook stream without one
    else if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
      ReadZipped(path, out, rd);
    else if ((first == 0x0009 || first == 0x0209 || first == 0x0409) && U16(head, 2) <= 16)
      Refuse(WorkbookError::OtherFormat);  // the BOF of Excel 2.1, 3.0 or 4.0
    else
      Refuse(WorkbookError::NotAWorkbook);
  } catch (const Refused& r) {
    rd.stats.error = r.error;
  } catch (const std::bad_alloc&) {
    // A read within its budget does not run out of memory; the machine had too little.
    rd.stats.error = WorkbookError::TooLarge;
  }
  if (rd.stats.error != WorkbookError::None) out = Workbook();
  if (stats) *stats = rd.stats;
  return rd.stats.error == WorkbookError::None;
}

}  // namespace vb
