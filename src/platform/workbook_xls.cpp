// Reading an .xls workbook: the workbook stream of its compound file, and in it the
// records of BIFF8 (Excel 97 to 2003) or BIFF5 (Excel 5 and 95) that give each
// worksheet's cells, with the values the file stores for them (a formula's result as
// it was last calculated). A workbook is read whole or refused, never shown with cells
// missing: a record that does not hold together is damage.

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "platform/code_page.h"
#include "platform/workbook_read.h"

namespace vb::workbook_detail {

namespace {

[[noreturn]] void Damaged() {
  Refuse(WorkbookError::Damaged);
}

// The code page that texts before BIFF8 are written in: windows-1252 (the default, and
// where a workbook names a page no converter knows) by the program's own table, the
// others by Qt's converters.
class CodePageText {
 public:
  explicit CodePageText(quint32 codePage) {
    static const std::map<quint32, const char*> names = {
        {437, "IBM437"},           {850, "IBM850"},        {852, "IBM852"},          {855, "IBM855"},
        {857, "IBM857"},           {860, "IBM860"},        {861, "IBM861"},          {862, "IBM862"},
        {863, "IBM863"},           {864, "IBM864"},        {865, "IBM865"},          {866, "IBM866"},
        {869, "IBM869"},           {874, "windows-874"},   {932, "Shift_JIS"},       {936, "GBK"},
        {949, "windows-949"},      {950, "Big5"},          {1250, "windows-1250"},   {1251, "windows-1251"},
        {1253, "windows-1253"},    {1254, "windows-1254"}, {1255, "windows-1255"},   {1256, "windows-1256"},
        {1257, "windows-1257"},    {1258, "windows-1258"}, {10000, "macintosh"},     {10006, "x-mac-greek"},
        {10007, "x-mac-cyrillic"}, {10029, "x-mac-ce"},    {10081, "x-mac-turkish"}, {32768, "macintosh"}};
    const auto it = names.find(codePage);
    if (it != names.end()) other_ = QStringDecoder(it->second);
  }
  QString operator()(const QByteArray& bytes) {
    if (!other_) return vb::FromWindows1252(bytes);
    other_->resetState();
    return other_->isValid() ? other_->decode(bytes) : QString::fromLatin1(bytes);
  }

 private:
  std::optional<QStringDecoder> other_;  // none for windows-1252
};

// A chain of sectors of a compound file read as one stream of at most `most` bytes; a
// loop or a broken link ends it.
QByteArray Chain(quint32 s, const std::vector<quint32>& table, const QByteArray& from, qint64 unit,
                 qint64 base, qint64 most) {
  QByteArray out;
  // A stream of a declared size is taken in one piece; it never holds more than its file.
  if (most < from.size()) out.reserve(most);
  most = std::min<qint64>(most, from.size());
  for (size_t n = 0; s < table.size() && n <= table.size() && out.size() < most; ++n, s = table[s]) {
    const qint64 off = base + qint64(s) * unit;
    if (off + unit > from.size()) break;
    out += from.mid(off, unit);
  }
  out.truncate(most);
  return out;
}

// The workbook stream of a compound file ("Workbook", or "Book" before BIFF8). A
// compound file without one is no workbook (a text document, say), or an .xlsx
// encrypted with a password; one whose stream does not start as a workbook does is
// damaged.
QByteArray BookStream(QByteArray f) {
  const quint32 shift = U16(f, 0x1E), miniShift = U16(f, 0x20);
  if (shift < 7 || shift > 16 || miniShift > shift) Damaged();
  const qint64 sector = qint64(1) << shift;
  // Some programs leave the last sector short: it reads as if filled up with zeros.
  if (f.size() % sector != 0) f.append(sector - f.size() % sector, '\0');
  const qint64 sectors = f.size() / sector;
  if (sectors < 3) Damaged();
  // The allocation table, from the header's list of its sectors and the list's continuation.
  std::vector<quint32> fat;
  const auto addFatSector = [&](quint32 s) {
    // A table never needs more entries than the file has sectors.
    if (qint64(s) + 1 >= sectors || qint64(fat.size()) >= sectors) return;
    for (qint64 i = 0; i < sector / 4; ++i) fat.push_back(U32(f, (s + 1) * sector + 4 * i));
  };
  for (int i = 0; i < 109; ++i) addFatSector(U32(f, 0x4C + 4 * i));
  for (quint32 d = U32(f, 0x44), n = 0; qint64(d) + 1 < sectors && n < quint32(sectors); ++n) {
    for (qint64 i = 0; i + 1 < sector / 4; ++i) addFatSector(U32(f, (d + 1) * sector + 4 * i));
    d = U32(f, (d + 2) * sector - 4);
  }
  const QByteArray dir = Chain(U32(f, 0x30), fat, f, sector, sector, f.size());
  bool encrypted = false;
  for (qint64 e = 0; e + 128 <= dir.size(); e += 128) {
    const qsizetype chars = std::clamp<qsizetype>(U16(dir, e + 64) / 2 - 1, 0, 31);
    const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData() + e), chars);
    if (name == QLatin1String("EncryptedPackage")) encrypted = true;
    // Names in a compound file match without regard to case: some programs write "WORKBOOK".
    if (dir[e + 66] != 2 || (name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) != 0 &&
                             name.compare(QLatin1String("Book"), Qt::CaseInsensitive) != 0))
      continue;
    const quint32 start = U32(dir, e + 116), size = U32(dir, e + 120);
    // A small stream belongs in the mini stream that the root entry holds; files that
    // keep it in whole sectors are read too, so both places are looked at.
    const QByteArray whole = Chain(start, fat, f, sector, sector, size);
    const auto isBook = [](const QByteArray& b) { return U16(b, 0) == 0x0809; };  // BIFF5/8 BOF
    if (isBook(whole)) return whole;
    const QByteArray mini = Chain(U32(dir, 116), fat, f, sector, sector, f.size());
    const QByteArray miniFatBytes = Chain(U32(f, 0x3C), fat, f, sector, sector, f.size());
    std::vector<quint32> miniFat;
    for (qint64 i = 0; i + 4 <= miniFatBytes.size(); i += 4) miniFat.push_back(U32(miniFatBytes, i));
    const QByteArray small = Chain(start, miniFat, mini, qint64(1) << miniShift, 0, size);
    if (isBook(small)) return small;
    Damaged();
  }
  // A directory without its root entry first is damaged; one without a workbook
  // stream is another kind of document.
  if (dir.size() < 128 || dir[66] != 5) Damaged();
  Refuse(encrypted ? WorkbookError::Password : WorkbookError::NotAWorkbook);
}

// The records an .xls reader needs.
enum : quint32 {
  kBof = 0x0809,
  kEof = 0x000A,
  kContinue = 0x003C,
  kFilePass = 0x002F,
  kCodePage = 0x0042,
  kFont = 0x0031,
  kDateMode = 0x0022,
  kFormat = 0x041E,
  kXf = 0x00E0,
  kBoundSheet = 0x0085,
  kSst = 0x00FC,
  kDimensions = 0x0200,
  kNumber = 0x0203,
  kRk = 0x027E,
  kMulRk = 0x00BD,
  kLabel = 0x0204,
  kRString = 0x00D6,
  kLabelSst = 0x00FD,
  kBoolErr = 0x0205,
  kFormula = 0x0006,
  kString = 0x0207,
};
constexpr quint32 kMostRecord = 8224;  // bytes of a record's body

// The records of a workbook stream from a place on, one at a time. Each must lie
// inside the stream and be no longer than a record may be.
class Records {
 public:
  Records(const QByteArray& book, qint64 at) : book_(book), next_(at) {}
  // The next record; false at the stream's end.
  bool Next() {
    at = next_;
    if (at + 4 > book_.size()) return false;
    id = U16(book_, at);
    len = U16(book_, at + 2);
    if (len > kMostRecord || at + 4 + len > book_.size()) Damaged();
    next_ = at + 4 + len;
    return true;
  }
  QByteArray Body() const { return QByteArray::fromRawData(book_.constData() + at + 4, len); }

  qint64 at = 0;  // where the current record starts
  quint32 id = 0, len = 0;

 private:
  const QByteArray& book_;
  qint64 next_;
};

// A record's body and the CONTINUE records after it, read as one run of bytes, except
// that BIFF8 starts the characters of a text that runs on into the next record afresh,
// with a byte telling their width. Reading beyond the last of them is damage.
class Run {
 public:
  Run(const QByteArray& book, qint64 recordAt) : book_(book), scan_(recordAt) {
    if (!Grow(true)) Damaged();
    at_ = pieces_[0].first;
  }
  quint32 Byte() {
    Ready();
    return quint8(book_[at_++]);
  }
  quint32 U16() { return Byte() | Byte() << 8; }
  quint32 U32() { return U16() | U16() << 16; }
  void Skip(qint64 n) {
    while (n > 0) {
      Ready();
      const qint64 step = std::min(n, pieces_[p_].second - at_);
      at_ += step;
      n -= step;
    }
  }
  // Whether the bytes end here.
  bool AtEnd() {
    while (at_ == pieces_[p_].second && (p_ + 1 < pieces_.size() || Grow())) at_ = pieces_[++p_].first;
    return at_ == pieces_[p_].second;
  }
  // A text: its length in characters (one or two bytes), then in BIFF8 a byte of flags
  // (two-byte characters, formatting runs, phonetic data) and the characters; before
  // BIFF8 one byte each, in the workbook's code page.
  QString Text(int lengthBytes, bool biff8, CodePageText& codePage) {
    const qint64 chars = lengthBytes == 1 ? Byte() : U16();
    if (!biff8) {
      QByteArray bytes;
      while (bytes.size() < chars) {
        Ready();
        const qint64 take = std::min(chars - bytes.size(), pieces_[p_].second - at_);
        bytes.append(book_.constData() + at_, take);
        at_ += take;
      }
      return codePage(bytes);
    }
    const quint32 flags = Byte();
    const qint64 runs = flags & 8 ? U16() : 0;
    const qint64 phonetic = flags & 4 ? U32() : 0;
    bool wide = flags & 1;
    QString s;
    s.reserve(chars);
    bool first = true;
    while (s.size() < chars) {
      if (!first || at_ == pieces_[p_].second) {
        // The characters go on in the next record, which tells their width anew.
        if (p_ + 1 >= pieces_.size() && !Grow()) Damaged();
        at_ = pieces_[++p_].first;
        wide = Byte() & 1;
      }
      first = false;
      const qint64 take = std::min<qint64>(chars - s.size(), (pieces_[p_].second - at_) / (wide ? 2 : 1));
      const char* from = book_.constData() + at_;
      if (wide) {
        // Little-endian, as the machines this runs on; copied, as it may lie at an odd place.
        const qsizetype before = s.size();
        s.resize(before + take);
        std::memcpy(s.data() + before, from, size_t(take) * 2);
      } else {
        s.append(QLatin1String(from, take));
      }
      at_ += take * (wide ? 2 : 1);
    }
    Skip(4 * runs + phonetic);
    return s;
  }

 private:
  // Moves on to the next record at the end of one; damage beyond the last.
  void Ready() {
    while (at_ == pieces_[p_].second) {
      if (p_ + 1 >= pieces_.size() && !Grow()) Damaged();
      at_ = pieces_[++p_].first;
    }
  }

  // Takes in the next record (the first, or a CONTINUE after the last taken) as it is
  // needed, so that a run of many CONTINUE records costs only what is read of it.
  bool Grow(bool first = false) {
    if (scan_ + 4 > book_.size() || (!first && workbook_detail::U16(book_, scan_) != kContinue)) return false;
    const qint64 end = scan_ + 4 + workbook_detail::U16(book_, scan_ + 2);
    if (end > book_.size()) return false;
    pieces_.push_back({scan_ + 4, end});
    scan_ = end;
    return true;
  }

  const QByteArray& book_;
  qint64 scan_;                                    // where the next record to take in starts
  std::vector<std::pair<qint64, qint64>> pieces_;  // bodies: where each starts and ends
  size_t p_ = 0;                                   // the piece being read
  qint64 at_ = 0;
};

double BiffDouble(const QByteArray& b, qint64 at) {
  const quint64 bits = U64(b, at);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// An RK number: a whole number or the high half of a double, either maybe divided by 100.
double BiffRk(quint32 rk) {
  double d;
  if (rk & 2) {
    d = double(qint32(rk) >> 2);
  } else {
    const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&d, &bits, sizeof d);
  }
  return rk & 1 ? d / 100 : d;
}

// An error value by the code a cell stores; "" for a code there is none of.
QString ErrorText(int code) {
  static const std::map<int, const char*> errors = {{0x00, "#NULL!"}, {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"},
                                                    {0x17, "#REF!"},  {0x1D, "#NAME?"},  {0x24, "#NUM!"},
                                                    {0x2A, "#N/A"}};
  const auto it = errors.find(code);
  return it != errors.end() ? QLatin1String(it->second) : QString();
}

// The code page of a font's character set; 0 for the ANSI, default, symbol and OEM sets,
// which name none.
quint32 CharSetCodePage(quint8 charSet) {
  static const std::map<quint8, quint32> pages = {
      {128, 932},  {129, 949},  {134, 936},  {136, 950},  {161, 1253}, {162, 1254}, {163, 1258},
      {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}};
  const auto it = pages.find(charSet);
  return it != pages.end() ? it->second : 0;
}

// The ANSI code page of the user's locale, as the system a spreadsheet program runs on
// chooses it for its language.
quint32 LocaleCodePage() {
  const QLocale l;
  switch (l.language()) {
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Belarusian:
    case QLocale::Bulgarian:
    case QLocale::Macedonian:
    case QLocale::Kazakh:
    case QLocale::Kyrgyz:
    case QLocale::Mongolian:
    case QLocale::Tatar:
      return 1251;
    case QLocale::Serbian:
      return l.script() == QLocale::LatinScript ? 1250 : 1251;
    case QLocale::Polish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Hungarian:
    case QLocale::Slovenian:
    case QLocale::Croatian:
    case QLocale::Romanian:
    case QLocale::Albanian:
    case QLocale::Bosnian:
      return 1250;
    case QLocale::Greek:
      return 1253;
    case QLocale::Turkish:
    case QLocale::Azerbaijani:
      return 1254;
    case QLocale::Hebrew:
      return 1255;
    case QLocale::Arabic:
    case QLocale::Persian:
    case QLocale::Urdu:
      return 1256;
    case QLocale::Estonian:
    case QLocale::Latvian:
    case QLocale::Lithuanian:
      return 1257;
    case QLocale::Vietnamese:
      return 1258;
    case QLocale::Thai:
      return 874;
    case QLocale::Japanese:
      return 932;
    case QLocale::Korean:
      return 949;
    case QLocale::Chinese:
      return l.script() == QLocale::TraditionalChineseScript ? 950 : 936;
    default:
      return 1252;
  }
}

// What the workbook's globals say that its sheets' cells need.
struct Globals {
  bool biff8 = true;
  mutable CodePageText codePage{1252};
  std::vector<Shown> shown;  // by cell format: how it shows a number
  QStringList strings;       // the shared strings
  struct Sheet {
    QString name;
    qint64 start;
  };
  std::vector<Sheet> sheets;  // the worksheets, in the file's order
  qint64 end = 0;             // where the globals end

  Shown ShownBy(quint32 xf) const { return xf < shown.size() ? shown[xf] : Shown::Number; }
};

// The shared strings: a count of all and of the different ones, then the different
// ones. A string cut short is damage; fewer strings than said are not.
void ReadSharedStrings(const QByteArray& book, qint64 at, Globals& g, Reader& rd) {
  Run run(book, at);
  run.Skip(4);
  const quint32 unique = run.U32();
  for (quint32 i = 0; i < unique && !run.AtEnd(); ++i) {
    if (g.strings.size() >= kMostWorkbookCells) Refuse(WorkbookError::TooLarge);
    g.strings << Lines(run.Text(2, true, g.codePage));
    rd.CountText(g.strings.back().size());
  }
}

Globals ReadGlobals(const QByteArray& book, Reader& rd) {
  Globals g;
  std::map<int, QString> codes;
  std::vector<int> xfFormats;
  Records r(book, 0);
  if (!r.Next() || r.id != kBof) Damaged();
  g.biff8 = U16(r.Body(), 0) >= 0x0600;
  // Texts before BIFF8 are in the code page the CODEPAGE record names. Without one, a
  // spreadsheet program takes the character set of the workbook's fonts, and without
  // that the ANSI code page of the user's system: so does this reader.
  bool codePageSaid = false;
  if (!g.biff8) g.codePage = CodePageText(LocaleCodePage());
  while (true) {
    if (!r.Next()) Damaged();  // the globals have no end
    const QByteArray body = r.Body();
    switch (r.id) {
      case kEof:
        g.end = r.at;
        for (int f : xfFormats)
          g.shown.push_back(workbook_detail::ShownBy(f, codes.count(f) ? codes[f] : QString()));
        return g;
      case kFilePass:  // encrypted: the cells cannot be read without the password
        Refuse(WorkbookError::Password);
      case kCodePage:
        if (!g.biff8) g.codePage = CodePageText(U16(body, 0));
        codePageSaid = true;
        break;
      case kFont:
        if (!g.biff8 && !codePageSaid && r.len > 12)
          if (const quint32 page = CharSetCodePage(quint8(body[12]))) {
            g.codePage = CodePageText(page);
            codePageSaid = true;
          }
        break;
      case kDateMode:
        rd.values.from1904 = U16(body, 0) == 1;
        break;
      case kFormat: {
        Run run(book, r.at);
        const int id = int(run.U16());
        codes[id] = run.Text(g.biff8 ? 2 : 1, g.biff8, g.codePage);
        break;
      }
      case kXf:
        xfFormats.push_back(int(U16(body, 2)));
        break;
      case kBoundSheet: {
        if (r.len < 8) Damaged();
        if (g.sheets.size() >= size_t(kMostWorkbookSheets)) Refuse(WorkbookError::TooLarge);
        Run run(book, r.at);
        const qint64 start = run.U32();
        run.Skip(1);                             // shown or hidden: a hidden sheet is read too
        const bool worksheet = run.Byte() == 0;  // not a chart or a macro module
        const QString name = run.Text(1, g.biff8, g.codePage);
        if (worksheet) g.sheets.push_back({name, start});
        break;
      }
      case kSst:
        ReadSharedStrings(book, r.at, g, rd);
        break;
      default:
        break;
    }
  }
}

// The substreams after the globals, each from its BOF to the end of its EOF, mapped in
// one walk of the stream, so that a sheet is read from its own BOF to its own EOF and
// skips the substreams inside it (embedded charts) at once: the read stays linear in
// the stream, however the sheets nest or where their offsets point.
struct Substreams {
  struct Span {
    qint64 start, end;
    int depth;  // 0 for a sheet's own stream, 1 and more for one inside another
  };
  std::vector<Span> spans;  // by where they start
  qint64 cut = -1;          // a last record that runs past the stream's end, cut short
  quint32 cutId = 0;
  qint64 broken = -1;  // a record longer than a record may be, or one out of step

  // The substream that starts at `at`; nullptr when none does.
  const Span* At(qint64 at) const {
    const auto it =
        std::lower_bound(spans.begin(), spans.end(), at, [](const Span& s, qint64 v) { return s.start < v; });
    return it != spans.end() && it->start == at ? &*it : nullptr;
  }
  // The sheet a BOUNDSHEET's offset names: the substream starting there, or else a
  // sheet's own stream starting a few bytes before or after it (some programs write
  // the offsets a little off, and spreadsheet programs read those sheets).
  const Span* Named(qint64 offset) const {
    if (const Span* s = At(offset)) return s;
    constexpr qint64 kSlack = 64;
    const Span* best = nullptr;
    auto it = std::lower_bound(spans.begin(), spans.end(), offset - kSlack,
                               [](const Span& s, qint64 v) { return s.start < v; });
    for (; it != spans.end() && it->start <= offset + kSlack; ++it)
      if (it->depth == 0 && (!best || std::abs(it->start - offset) < std::abs(best->start - offset)))
        best = &*it;
    return best;
  }
};

Substreams MapSubstreams(const QByteArray& book, qint64 from, Reader& rd) {
  Substreams m;
  std::vector<size_t> open;  // the substreams not yet ended, innermost last
  qint64 at = from;
  for (; at + 4 <= book.size(); at += 4 + U16(book, at + 2)) {
    const quint32 id = U16(book, at), len = U16(book, at + 2);
    ++rd.stats.records;
    if (at + 4 + len > book.size()) {
      m.cut = at;
      m.cutId = id;
      break;
    }
    if (len > kMostRecord) {
      m.broken = at;
      break;
    }
    if (open.empty() && id != kBof && (id != 0 || len != 0)) {
      // Between substreams only zeros may follow: anything else means the records lost
      // their step (a damaged length), and the substream before ended by chance.
      m.broken = at;
      break;
    }
    if (id == kBof) {
      open.push_back(m.spans.size());
      m.spans.push_back({at, -1, int(open.size()) - 1});
    } else if (id == kEof && !open.empty()) {
      m.spans[open.back()].end = at + 4;
      open.pop_back();
    }
  }
  // A substream the stream ends inside ends with it.
  const qint64 end = m.cut >= 0 ? m.cut : m.broken >= 0 ? m.broken : std::min<qint64>(at, book.size());
  for (size_t i : open) m.spans[i].end = end;
  return m;
}

// The sheet of substream `own`, into `sheet`. Charts the sheet embeds are substreams of
// their own inside it and hold no cells of it. A cell written twice takes its last
// value. A sheet whose last record is cut short at the stream's end is read when its
// cells are whole.
void ReadSheet(const QByteArray& book, const Globals& g, const Substreams& subs, const Substreams::Span& own,
               Reader& rd, Worksheet& sheet) {
  // The least length of each cell record, with its value.
  static const std::map<quint32, quint32> shortest = {{kNumber, 14}, {kRk, 10},      {kMulRk, 12},
                                                      {kLabel, 8},   {kRString, 8},  {kLabelSst, 10},
                                                      {kBoolErr, 8}, {kFormula, 20}, {kString, 2}};
  bool dimensions = false;
  bool pendingString = false;  // a formula's text result follows in a STRING record
  quint32 pendingRow = 0, pendingCol = 0;
  const TruthWords& words = rd.values.words;
  for (qint64 at = own.start + 4 + U16(book, own.start + 2);;) {
    if (at == subs.broken) Damaged();
    if (at == subs.cut) {
      // Only a record that a sheet writes after its cells may be cut short: any other
      // (a cell, or a length read where the records lost their step) is damage.
      static const std::set<quint32> afterCells = {kEof,
                                                   0x023E /* WINDOW2 */,
                                                   0x001D /* SELECTION */,
                                                   0x0041 /* PANE */,
                                                   0x00A0 /* SCL */,
                                                   0x00D7 /* DBCELL */,
                                                   0x00E5 /* MERGEDCELLS */,
                                                   0x01B8 /* HLINK */,
                                                   0x01BE /* DV */,
                                                   0x01B2 /* DVAL */,
                                                   0x0867 /* SHEETEXT */};
      if (!afterCells.count(subs.cutId)) Damaged();
      break;
    }
    if (at >= own.end) break;
    const quint32 id = U16(book, at), len = U16(book, at + 2);
    ++rd.stats.records;
    if (id == kBof) {  // an embedded chart: skipped whole
      const Substreams::Span* inner = subs.At(at);
      if (!inner || inner->end <= at) Damaged();
      at = inner->end;
      continue;
    }
    if (id == kEof) {
      if (own.end == subs.broken) Damaged();  // an end by chance: what follows is out of step
      break;
    }
    const qint64 recordAt = at;
    at += 4 + len;
    if (id == kDimensions) {
      // One to a sheet: a cell record turned into a second one was damaged.
      if (dimensions) Damaged();
      dimensions = true;
      continue;
    }
    const auto least = shortest.find(id);
    if (least == shortest.end()) continue;
    if (len < least->second) Damaged();
    const QByteArray body = QByteArray::fromRawData(book.constData() + recordAt + 4, len);
    const quint32 row = U16(body, 0), col = U16(body, 2), xf = U16(body, 4);
    switch (id) {
      case kNumber:
        rd.PutNumber(row, col, BiffDouble(body, 6), g.ShownBy(xf));
        break;
      case kRk:
        rd.PutNumber(row, col, BiffRk(U32(body, 6)), g.ShownBy(xf));
        break;
      case kMulRk:
        if ((len - 6) % 6 != 0) Damaged();
        for (qint64 k = 4, c = col; k + 6 <= body.size() - 2; k += 6, ++c)
          rd.PutNumber(row, c, BiffRk(U32(body, k + 2)), g.ShownBy(U16(body, k)));
        break;
      case kLabel:
      case kRString: {
        Run run(book, recordAt);
        run.Skip(6);
        rd.Put(row, col, Lines(run.Text(2, g.biff8, g.codePage)));
        break;
      }
      case kLabelSst: {
        const quint32 i = U32(body, 6);
        if (i >= quint32(g.strings.size())) Damaged();
        rd.Put(row, col, g.strings[i], true);
        break;
      }
      case kBoolErr: {
        const int value = quint8(body[6]);
        if (body[7])
          rd.PutError(row, col, ErrorText(value));
        else
          rd.Put(row, col, value ? words.True : words.False);
        break;
      }
      case kFormula: {
        pendingString = false;
        if (U16(body, 12) != 0xFFFF) {
          rd.PutNumber(row, col, BiffDouble(body, 6), g.ShownBy(xf));
          break;
        }
        const int kind = quint8(body[6]), value = quint8(body[8]);
        if (kind == 0) {  // a text: it follows in a STRING record
          pendingString = true;
          pendingRow = row;
          pendingCol = col;
        } else if (kind == 1) {
          rd.Put(row, col, value ? words.True : words.False);
        } else if (kind == 2) {
          rd.PutError(row, col, ErrorText(value));
        } else if (kind == 3) {
          rd.Put(row, col, QString());  // an empty text
        }
        break;
      }
      case kString:
        if (pendingString) {
          pendingString = false;
          Run run(book, recordAt);
          rd.Put(pendingRow, pendingCol, Lines(run.Text(2, g.biff8, g.codePage)));
        }
        break;
    }
  }
  sheet.cells = rd.TakeCells(sheet.rowCount, sheet.columnCount);
}

}  // namespace

void ReadXls(const QString& path, Workbook& out, Reader& rd) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Refuse(WorkbookError::Unopenable);
  QByteArray book = file.readAll();
  file.close();
  // Some programs write the workbook stream alone, without a compound file around it.
  // The file's bytes go once the stream is out of them.
  if (U16(book, 0) != kBof) book = BookStream(std::move(book));
  const Globals g = ReadGlobals(book, rd);
  const Substreams subs = MapSubstreams(book, g.end + 4, rd);
  std::map<qint64, size_t> read;  // sheets of the same substream show the same cells
  for (const Globals::Sheet& s : g.sheets) {
    const Substreams::Span* own = subs.Named(s.start);
    if (!own) Damaged();  // no sheet where the offset points
    Worksheet sheet;
    sheet.name = s.name;
    if (const auto same = read.find(own->start); same != read.end()) {
      const Worksheet& first = out.sheets[same->second];
      sheet.cells = first.cells;
      sheet.rowCount = first.rowCount;
      sheet.columnCount = first.columnCount;
      rd.CountShown(sheet.cells.size());
    } else {
      read[own->start] = out.sheets.size();
      ReadSheet(book, g, subs, *own, rd, sheet);
    }
    out.sheets.push_back(std::move(sheet));
  }
  if (out.sheets.empty()) Damaged();
}

}  // namespace vb::workbook_detail
