#include "platform/xml_strict.h"

#include <QStringDecoder>

#include <set>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "platform/xml_char.h"

namespace vb {

namespace {

// The document as characters (code points), the form the grammar is written in.
using Text = std::u32string;

bool IsBlank(char32_t c) {
  return c == 0x20 || c == 0x09 || c == 0x0A || c == 0x0D;
}

bool IsNameStart(char32_t c) {
  return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c) {
  return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

QString ToQString(const Text& t) {
  return QString::fromUcs4(t.data(), qsizetype(t.size()));
}

// A reader of the grammar of XML 1.0 over a decoded document whose characters are all
// allowed and whose line ends are LF. Elements are read without recursion.
class Reader {
 public:
  explicit Reader(const Text& s) : s_(s) {}

  // The XML declaration at the start, if any; `encoding` receives the name it gives
  // ("" when none). False when a declaration is there but broken.
  bool Declaration(QByteArray* encoding) {
    if (!AtDeclaration()) return true;
    i_ += 5;
    if (!Blanks() || !Take(U"version") || !Eq()) return false;
    Text version;
    if (!Quoted(&version) || version.size() < 3 || version.compare(0, 2, U"1.") != 0) return false;
    for (size_t k = 2; k < version.size(); ++k)
      if (version[k] < '0' || version[k] > '9') return false;
    bool blank = Blanks();
    if (blank && Take(U"encoding")) {
      Text name;
      if (!Eq() || !Quoted(&name) || name.empty()) return false;
      for (size_t k = 0; k < name.size(); ++k) {
        const char32_t c = name[k];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && (k == 0 || !((c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-')))
          return false;
        if (encoding) encoding->append(char(c));
      }
      blank = Blanks();
    }
    if (blank && Take(U"standalone")) {
      Text value;
      if (!Eq() || !Quoted(&value) || (value != U"yes" && value != U"no")) return false;
      Blanks();
    }
    return Take(U"?>");
  }

  bool Document(StrictXmlRoot* root) {
    if (!Declaration(nullptr) || !Misc()) return false;
    // A document type is refused whatever it holds: no reply may declare entities.
    if (!Element(root) || !Misc()) return false;
    return i_ == s_.size();
  }

 private:
  bool AtDeclaration() const { return s_.compare(0, 5, U"<?xml") == 0 && s_.size() > 5 && IsBlank(s_[5]); }
  bool At(std::u32string_view w) const { return s_.compare(i_, w.size(), w) == 0; }
  bool Take(std::u32string_view w) {
    if (!At(w)) return false;
    i_ += w.size();
    return true;
  }
  bool Blanks() {
    const size_t from = i_;
    while (i_ < s_.size() && IsBlank(s_[i_])) ++i_;
    return i_ > from;
  }
  bool Eq() {
    Blanks();
    if (!Take(U"=")) return false;
    Blanks();
    return true;
  }
  // A quoted pseudo-attribute of the declaration: no references, no quote inside.
  bool Quoted(Text* out) {
    if (i_ >= s_.size() || (s_[i_] != '"' && s_[i_] != '\'')) return false;
    const size_t end = s_.find(s_[i_], i_ + 1);
    if (end == Text::npos) return false;
    *out = s_.substr(i_ + 1, end - i_ - 1);
    i_ = end + 1;
    return true;
  }
  bool Name(Text* out) {
    const size_t from = i_;
    if (i_ >= s_.size() || !IsNameStart(s_[i_])) return false;
    while (i_ < s_.size() && IsNameChar(s_[i_])) ++i_;
    if (out) *out = s_.substr(from, i_ - from);
    return true;
  }
  // Comments, processing instructions and blanks beside the root.
  bool Misc() {
    for (;;) {
      if (Blanks()) continue;
      if (At(U"<!--")) {
        if (!Comment()) return false;
      } else if (At(U"<?")) {
        if (!Instruction()) return false;
      } else {
        return true;
      }
    }
  }
  bool Comment() {
    i_ += 4;
    const size_t dashes = s_.find(U"--", i_);
    if (dashes == Text::npos || s_.compare(dashes, 3, U"-->") != 0) return false;
    i_ = dashes + 3;
    return true;
  }
  bool Instruction() {
    i_ += 2;
    Text target;
    if (!Name(&target)) return false;
    if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
        (target[2] | 0x20) == 'l')
      return false;  // the declaration's name, and the declaration only at the very start
    if (Take(U"?>")) return true;
    if (!Blanks()) return false;
    const size_t end = s_.find(U"?>", i_);
    if (end == Text::npos) return false;
    i_ = end + 2;
    return true;
  }
  // A reference after "&", resolved into `out`.
  bool Reference(Text* out) {
    ++i_;
    if (Take(U"#")) {
      const bool hex = Take(U"x");
      char32_t code = 0;
      size_t digits = 0;
      for (; i_ < s_.size(); ++i_, ++digits) {
        const char32_t d = s_[i_];
        int value = -1;
        if (d >= '0' && d <= '9')
          value = int(d - '0');
        else if (hex && d >= 'a' && d <= 'f')
          value = int(d - 'a' + 10);
        else if (hex && d >= 'A' && d <= 'F')
          value = int(d - 'A' + 10);
        if (value < 0) break;
        code = code * (hex ? 16 : 10) + char32_t(value);
        if (code > 0x10FFFF) return false;
      }
      if (!digits || !Take(U";") || !IsXmlChar(code)) return false;
      out->push_back(code);
      return true;
    }
    Text name;
    if (!Name(&name) || !Take(U";")) return false;
    // Without a document type only the predefined entities exist.
    static const std::pair<std::u32string_view, char32_t> kPredefined[] = {
        {U"lt", '<'}, {U"gt", '>'}, {U"amp", '&'}, {U"apos", '\''}, {U"quot", '"'}};
    for (const auto& [entity, c] : kPredefined)
      if (name == entity) {
        out->push_back(c);
        return true;
      }
    return false;
  }
  // An attribute value, normalised: each blank becomes a space, a reference its character.
  bool AttValue(Text* out) {
    if (i_ >= s_.size() || (s_[i_] != '"' && s_[i_] != '\'')) return false;
    const char32_t quote = s_[i_++];
    for (;;) {
      if (i_ >= s_.size()) return false;
      const char32_t c = s_[i_];
      if (c == quote) {
        ++i_;
        return true;
      }
      if (c == '<') return false;
      if (c == '&') {
        if (!Reference(out)) return false;
      } else {
        out->push_back(IsBlank(c) ? U' ' : c);
        ++i_;
      }
    }
  }
  // A start tag from its "<": its name and attributes, each name once.
  bool StartTag(Text* name, std::vector<std::pair<Text, Text>>* attributes, bool* empty) {
    ++i_;
    if (!Name(name)) return false;
    std::set<Text> seen;
    for (;;) {
      const bool blank = Blanks();
      if (Take(U">")) {
        *empty = false;
        return true;
      }
      if (Take(U"/>")) {
        *empty = true;
        return true;
      }
      Text attrName, value;
      if (!blank || !Name(&attrName) || !Eq() || !AttValue(&value)) return false;
      if (!seen.insert(attrName).second) return false;
      attributes->emplace_back(std::move(attrName), std::move(value));
    }
  }
  bool Element(StrictXmlRoot* root) {
    if (!At(U"<")) return false;  // no root, or a document type or other markup before it
    Text name, text;
    std::vector<std::pair<Text, Text>> attributes;
    bool empty = false;
    if (!StartTag(&name, &attributes, &empty)) return false;
    root->name = ToQString(name);
    for (const auto& [n, v] : attributes) root->attributes.emplace_back(ToQString(n), ToQString(v));
    std::vector<Text> open;
    if (!empty) open.push_back(name);
    while (!open.empty()) {
      if (i_ >= s_.size()) return false;
      if (Take(U"</")) {
        if (!Name(&name) || name != open.back()) return false;
        Blanks();
        if (!Take(U">")) return false;
        open.pop_back();
      } else if (At(U"<!--")) {
        if (!Comment()) return false;
      } else if (Take(U"<![CDATA[")) {
        const size_t end = s_.find(U"]]>", i_);
        if (end == Text::npos) return false;
        text.append(s_, i_, end - i_);
        i_ = end + 3;
      } else if (At(U"<?")) {
        if (!Instruction()) return false;
      } else if (At(U"<")) {
        root->holdsElements = true;
        attributes.clear();
        if (!StartTag(&name, &attributes, &empty)) return false;
        if (!empty) open.push_back(name);
      } else if (At(U"&")) {
        if (!Reference(&text)) return false;
      } else {
        if (At(U"]]>")) return false;
        text.push_back(s_[i_++]);
      }
    }
    root->text = ToQString(text);
    return true;
  }

  const Text& s_;
  size_t i_ = 0;
};

enum class Encoding { Utf8, Utf16, Latin1, Windows1252, Ascii, Other };

Encoding EncodingNamed(const QByteArray& declared) {
  const QByteArray name = declared.toUpper();
  if (name.isEmpty() || name == "UTF-8" || name == "UTF8") return Encoding::Utf8;
  if (name == "UTF-16") return Encoding::Utf16;
  if (name == "ISO-8859-1" || name == "ISO_8859-1" || name == "ISO8859-1" || name == "LATIN1")
    return Encoding::Latin1;
  if (name == "WINDOWS-1252" || name == "CP1252") return Encoding::Windows1252;
  if (name == "US-ASCII" || name == "ASCII") return Encoding::Ascii;
  return Encoding::Other;
}

// The encoding name the declaration at the start of `text` gives ("" when none);
// nullopt when the declaration is broken.
std::optional<QByteArray> DeclaredName(const Text& text) {
  QByteArray name;
  if (!Reader(text).Declaration(&name)) return std::nullopt;
  return name;
}

// Text decoded by Qt, a lone half of a surrogate pair refused.
std::optional<Text> Decoded(QStringConverter::Encoding from, QByteArrayView bytes) {
  // A second byte order mark is a character of the document, not to be dropped.
  QStringDecoder decoder(from, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  const QString s = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  Text t;
  t.reserve(size_t(s.size()));
  for (qsizetype k = 0; k < s.size(); ++k) {
    const QChar c = s[k];
    if (c.isHighSurrogate() && k + 1 < s.size() && s[k + 1].isLowSurrogate()) {
      t.push_back(QChar::surrogateToUcs4(c, s[++k]));
    } else {
      if (c.isSurrogate()) return std::nullopt;
      t.push_back(c.unicode());
    }
  }
  return t;
}

// The document's characters in the encoding its byte order mark or declaration gives.
std::optional<Text> Decode(const QByteArray& bytes) {
  QByteArrayView body(bytes);
  if (body.startsWith("\xFE\xFF") || body.startsWith("\xFF\xFE")) {
    const bool bigEndian = uchar(body[0]) == 0xFE;
    body = body.sliced(2);
    if (body.size() % 2) return std::nullopt;
    std::optional<Text> t = Decoded(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE, body);
    if (!t) return std::nullopt;
    // The declaration names UTF-16, or no encoding.
    const std::optional<QByteArray> declared = DeclaredName(*t);
    if (!declared || (!declared->isEmpty() && EncodingNamed(*declared) != Encoding::Utf16))
      return std::nullopt;
    return t;
  }
  const bool utf8Mark = body.startsWith("\xEF\xBB\xBF");
  if (utf8Mark) body = body.sliced(3);
  // The declaration is ASCII in every encoding read here: read it byte by byte first.
  Text bytewise(size_t(body.size()), U'\0');
  for (qsizetype k = 0; k < body.size(); ++k) bytewise[size_t(k)] = uchar(body[k]);
  const std::optional<QByteArray> declared = DeclaredName(bytewise);
  if (!declared) return std::nullopt;
  const Encoding encoding = EncodingNamed(*declared);
  if (utf8Mark && encoding != Encoding::Utf8) return std::nullopt;
  switch (encoding) {
    case Encoding::Utf8:
      return Decoded(QStringConverter::Utf8, body);
    case Encoding::Latin1:
      return bytewise;
    case Encoding::Windows1252:
      for (char32_t& c : bytewise) {
        c = FromWindows1252(uchar(c));
        if (!c) return std::nullopt;
      }
      return bytewise;
    case Encoding::Ascii:
      for (const char32_t c : bytewise)
        if (c >= 0x80) return std::nullopt;
      return bytewise;
    case Encoding::Utf16:  // without its byte order mark
    case Encoding::Other:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<QString> StrictXmlRoot::attr(QStringView attrName) const {
  for (const auto& [n, v] : attributes)
    if (n == attrName) return v;
  return std::nullopt;
}

std::optional<StrictXmlRoot> ReadStrictXml(const QByteArray& bytes) {
  std::optional<Text> text = Decode(bytes);
  if (!text) return std::nullopt;
  // Characters XML allows only; then every line end is one LF, as the parser sees it.
  Text doc;
  doc.reserve(text->size());
  for (size_t k = 0; k < text->size(); ++k) {
    const char32_t c = (*text)[k];
    if (!IsXmlChar(c)) return std::nullopt;
    if (c == '\r') {
      if (k + 1 < text->size() && (*text)[k + 1] == '\n') ++k;
      doc.push_back('\n');
    } else {
      doc.push_back(c);
    }
  }
  StrictXmlRoot root;
  if (!Reader(doc).Document(&root)) return std::nullopt;
  return root;
}

}  // namespace vb
