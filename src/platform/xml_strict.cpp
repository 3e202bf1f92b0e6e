#include "platform/xml_strict.h"

#include <QStringDecoder>

#include <expat.h>

#include <cstring>

#include "platform/code_page.h"

namespace vb {

namespace {

// Elements nested deeper than libxml2 reads without being told to: a reply holds text and
// at most a few inline elements, and the parser's cost per open element is high.
constexpr int kMaxDepth = 256;

// The parser's UTF-8 as text: a U+FEFF at the start of a piece is a character of the
// document (QString::fromUtf8 would drop it as a byte order mark).
QString Text(const char* s, qsizetype length = -1) {
  if (length < 0) length = qsizetype(std::strlen(s));
  QStringDecoder utf8(QStringConverter::Utf8,
                      QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  return utf8.decode(QByteArrayView(s, length));
}

// One reading: the root as it is read, and the first reason to stop with where it arose.
struct Reading {
  XML_Parser parser = nullptr;
  StrictXmlRoot root;
  int depth = 0;
  bool utf8Mark = false, utf16Mark = false;
  StrictXmlRefusal refusal;

  void Stop(const char* what) {
    if (!refusal.what.isEmpty()) return;
    refusal = {int(XML_GetCurrentLineNumber(parser)), int(XML_GetCurrentColumnNumber(parser)) + 1,
               QString::fromLatin1(what)};
    XML_StopParser(parser, XML_FALSE);
  }
};

void XMLCALL OnDeclaration(void* data, const XML_Char* version, const XML_Char* encoding, int) {
  Reading& r = *static_cast<Reading*>(data);
  // XML 1.0 names its versions "1." and digits; the reader checks only that one is there.
  const QByteArray v(version ? version : "");
  bool digits = v.size() > 2 && v.startsWith("1.");
  for (qsizetype k = 2; digits && k < v.size(); ++k) digits = v[k] >= '0' && v[k] <= '9';
  if (!digits) return r.Stop("a version other than XML 1.0");
  // The parser would take the declared one over the byte order mark's.
  if (r.utf8Mark && encoding && qstricmp(encoding, "UTF-8") != 0)
    r.Stop("an encoding other than its byte order mark's");
}

void XMLCALL OnDocumentType(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  // No reply may declare entities: a document type is refused whatever it holds.
  static_cast<Reading*>(data)->Stop("a document type");
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  Reading& r = *static_cast<Reading*>(data);
  if (r.depth++ > 0) {
    r.root.holdsElements = true;
    if (r.depth > kMaxDepth) r.Stop("elements nested too deep");
    return;
  }
  r.root.name = Text(name);
  for (const XML_Char** a = attributes; *a; a += 2) r.root.attributes.emplace_back(Text(a[0]), Text(a[1]));
}

void XMLCALL OnEnd(void* data, const XML_Char*) {
  --static_cast<Reading*>(data)->depth;
}

void XMLCALL OnText(void* data, const XML_Char* s, int length) {
  Reading& r = *static_cast<Reading*>(data);
  if (r.depth > 0) r.root.text += Text(s, length);
}

// The 8-bit encodings the parser does not know itself: windows-1252 (its five undefined
// bytes refuse the document) and other names of ISO-8859-1 and US-ASCII.
int XMLCALL OnUnknownEncoding(void* data, const XML_Char* name, XML_Encoding* info) {
  if (static_cast<const Reading*>(data)->utf16Mark) return XML_STATUS_ERROR;
  const QByteArray n = QByteArray(name).toUpper();
  enum { Ascii, Latin1, Windows1252 } table;
  if (n == "WINDOWS-1252" || n == "CP1252")
    table = Windows1252;
  else if (n == "ISO_8859-1" || n == "ISO8859-1" || n == "LATIN1")
    table = Latin1;
  else if (n == "ASCII")
    table = Ascii;
  else
    return XML_STATUS_ERROR;
  for (int b = 0; b < 256; ++b) {
    int c = b;
    if (b >= 0x80 && table == Ascii) c = -1;
    if (b >= 0x80 && table == Windows1252)
      c = FromWindows1252(uchar(b)) ? int(FromWindows1252(uchar(b))) : -1;
    info->map[b] = c;
  }
  info->data = nullptr;
  info->convert = nullptr;
  info->release = nullptr;
  return XML_STATUS_OK;
}

// Where UTF-16 after its byte order mark holds half a surrogate pair, which the parser
// would take for a character with whatever two units follow; nullopt when every pair is whole.
std::optional<StrictXmlRefusal> BrokenPair(QByteArrayView bytes) {
  const bool bigEndian = uchar(bytes[0]) == 0xFE;
  int line = 1, column = 1;
  bool high = false;  // the unit before was the first half of a pair
  for (qsizetype k = 2; k + 1 < bytes.size(); k += 2) {
    const char16_t u = bigEndian ? char16_t(uchar(bytes[k]) << 8 | uchar(bytes[k + 1]))
                                 : char16_t(uchar(bytes[k + 1]) << 8 | uchar(bytes[k]));
    if (QChar::isLowSurrogate(u) != high)
      return StrictXmlRefusal{line, column, QStringLiteral("half a surrogate pair")};
    high = QChar::isHighSurrogate(u);
    if (high) continue;
    ++column;
    if (u == '\n') line += 1, column = 1;
  }
  if (high) return StrictXmlRefusal{line, column, QStringLiteral("half a surrogate pair")};
  return std::nullopt;
}

}  // namespace

std::optional<QString> StrictXmlRoot::attr(QStringView attrName) const {
  for (const auto& [n, v] : attributes)
    if (n == attrName) return v;
  return std::nullopt;
}

std::optional<StrictXmlRoot> ReadStrictXml(const QByteArray& bytes, StrictXmlRefusal* refusal) {
  Reading r;
  r.parser = XML_ParserCreate(nullptr);
  if (!r.parser) throw std::bad_alloc();
  r.utf8Mark = bytes.startsWith("\xEF\xBB\xBF");
  XML_SetUserData(r.parser, &r);
  XML_SetXmlDeclHandler(r.parser, OnDeclaration);
  XML_SetStartDoctypeDeclHandler(r.parser, OnDocumentType);
  XML_SetElementHandler(r.parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(r.parser, OnText);
  XML_SetUnknownEncodingHandler(r.parser, OnUnknownEncoding, &r);
  // UTF-16 says so by its byte order mark: without one, a NUL among the first bytes is
  // a NUL, which XML does not allow, not the half of a UTF-16 character.
  r.utf16Mark = bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE");
  if (!r.utf16Mark && bytes.left(2).contains('\0')) {
    r.refusal = {1, 1, QStringLiteral("a NUL character")};
  } else if (const auto broken = r.utf16Mark ? BrokenPair(bytes) : std::nullopt) {
    r.refusal = *broken;
  } else if (XML_Parse(r.parser, bytes.constData(), int(bytes.size()), XML_TRUE) != XML_STATUS_OK &&
             r.refusal.what.isEmpty()) {
    r.refusal = {int(XML_GetErrorLineNumber(r.parser)), int(XML_GetErrorColumnNumber(r.parser)) + 1,
                 QString::fromLatin1(XML_ErrorString(XML_GetErrorCode(r.parser)))};
  }
  XML_ParserFree(r.parser);
  if (!r.refusal.what.isEmpty()) {
    if (refusal) *refusal = r.refusal;
    return std::nullopt;
  }
  return std::move(r.root);
}

}  // namespace vb
