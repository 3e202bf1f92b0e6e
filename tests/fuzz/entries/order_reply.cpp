// The order service's reply judged as the order takes it, against libxml2 as a second
// reader: a reply taken as a number or a refusal is one well-formed document with one
// root and no document type, and the judge reads in it what libxml2 reads (root, TYPE,
// text); a number holds only printable, non-blank characters. A reply libxml2 reads as
// well-formed in an 8-bit encoding the judge knows is judged as what libxml2 read in it,
// unless libxml2 lets through what XML 1.0 forbids: a version other than "1." and digits
// (libxml2 takes "1."), or a declared encoding other than the UTF-8 of a byte order mark;
// or unless a name holds a character beyond ASCII: the judge's parser (expat) takes the
// characters of names from XML 1.0's fourth edition, libxml2 from its fifth, which allows
// more of them (a reply's names are ASCII).

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QStringDecoder>

#include <optional>

#include "entries.h"
#include "order/order_rules.h"

namespace fuzz {

namespace {

QString FromXml(const xmlChar* s) {
  // A U+FEFF at the start is a character of the document, not a byte order mark.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return utf8.decode(QByteArrayView(reinterpret_cast<const char*>(s)));
}

bool IsAscii(const xmlChar* s) {
  for (; s && *s; ++s)
    if (*s >= 0x80) return false;
  return true;
}

// Whether every name below `node` (elements, their attributes, processing instructions)
// is ASCII.
bool AsciiNames(const xmlNode* node) {
  for (const xmlNode* n = node; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE && n->type != XML_PI_NODE) continue;
    if (!IsAscii(n->name) || (n->ns && !IsAscii(n->ns->prefix))) return false;
    if (n->type != XML_ELEMENT_NODE) continue;
    for (const xmlAttr* a = n->properties; a; a = a->next)
      if (!IsAscii(a->name) || (a->ns && !IsAscii(a->ns->prefix))) return false;
    if (!AsciiNames(n->children)) return false;
  }
  return true;
}

// The text escaped for a UTF-8 document: markup characters and the blanks that a
// reader would normalise written as references.
QString Escaped(const QString& text) {
  return text.toHtmlEscaped()
      .replace(u'\t', QStringLiteral("&#9;"))
      .replace(u'\n', QStringLiteral("&#10;"))
      .replace(u'\r', QStringLiteral("&#13;"));
}

// What libxml2 reads in the reply, written again as a plain UTF-8 reply: the root's
// name, its TYPE, an element when it holds one, and its text. nullopt when libxml2
// finds the reply not well-formed or with a document type.
std::optional<QByteArray> AsLibxml2ReadsIt(const QByteArray& bytes, QByteArray* encoding, QByteArray* version,
                                           bool* asciiNames) {
  xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "reply.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return std::nullopt;
  std::optional<QByteArray> rewritten;
  const xmlNode* root = xmlDocGetRootElement(doc);
  if (root && !doc->intSubset && !doc->extSubset) {
    QString name = FromXml(root->name);
    if (root->ns && root->ns->prefix) name = FromXml(root->ns->prefix) + ':' + name;
    QString reply = '<' + name;
    for (const xmlAttr* a = root->properties; a; a = a->next) {
      if (a->ns || FromXml(a->name) != QLatin1String("TYPE")) continue;
      xmlChar* value = xmlNodeListGetString(doc, a->children, 1);
      reply += QStringLiteral(" TYPE=\"") + Escaped(FromXml(value ? value : BAD_CAST "")) + '"';
      xmlFree(value);
    }
    reply += '>';
    for (const xmlNode* n = root->children; n; n = n->next)
      if (n->type == XML_ELEMENT_NODE) {
        reply += QStringLiteral("<x/>");
        break;
      }
    xmlChar* text = xmlNodeGetContent(root);
    reply += Escaped(FromXml(text ? text : BAD_CAST "")) + QStringLiteral("</") + name + '>';
    xmlFree(text);
    rewritten = reply.toUtf8();
  }
  *encoding =
      doc->encoding ? QByteArray(reinterpret_cast<const char*>(doc->encoding)).toUpper() : QByteArray();
  *asciiNames = AsciiNames(doc->children);
  *version = doc->version ? QByteArray(reinterpret_cast<const char*>(doc->version)) : QByteArray("1.0");
  xmlFreeDoc(doc);
  return rewritten;
}

// Whether XML 1.0 names the version so: "1." and at least one digit.
bool IsXml10Version(const QByteArray& version) {
  if (version.size() < 3 || !version.startsWith("1.")) return false;
  for (qsizetype k = 2; k < version.size(); ++k)
    if (version[k] < '0' || version[k] > '9') return false;
  return true;
}

}  // namespace

int OrderReply(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    xmlInitParser();
    return true;
  }();
  Q_UNUSED(ready);
  const QByteArray bytes = Bytes(data, size);
  const order::OrderReply judged = order::JudgeOrderReply(bytes);
  QByteArray encoding, version;
  bool asciiNames = true;
  const std::optional<QByteArray> read = AsLibxml2ReadsIt(bytes, &encoding, &version, &asciiNames);
  if (judged.kind == order::OrderReply::Number) {
    Check(!judged.text.isEmpty(), "an empty order number");
    for (const QChar c : judged.text)
      Check(c.isPrint() && !c.isSpace(), "an order number with a blank or a control");
  }
  if (judged.kind == order::OrderReply::Number || judged.kind == order::OrderReply::Refused) {
    Check(read.has_value(), "a reply that is not one well-formed document without a document type was taken");
    const order::OrderReply again = order::JudgeOrderReply(*read);
    Check(again.kind == judged.kind && again.text == judged.text,
          "the reply was read otherwise than libxml2 reads it");
  } else if (read && !bytes.startsWith("\xfe\xff") && !bytes.startsWith("\xff\xfe") &&
             // libxml2 ends a document at a NUL byte, which XML does not allow anywhere
             !bytes.contains('\0') && IsXml10Version(version) && asciiNames &&
             !(bytes.startsWith("\xef\xbb\xbf") && !encoding.isEmpty() && encoding != "UTF-8") &&
             (encoding.isEmpty() || encoding == "UTF-8" || encoding == "ISO-8859-1" ||
              encoding == "WINDOWS-1252" || encoding == "US-ASCII")) {
    Check(order::JudgeOrderReply(*read).kind == order::OrderReply::NoConnection,
          "a well-formed reply was refused");
  }
  return 0;
}

}  // namespace fuzz
