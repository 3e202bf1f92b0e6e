#include "platform/xml_strict.h"

#include <QString>

#include <string_view>

#include <pugixml.hpp>

#include "platform/xml_doc.h"

namespace vb {

namespace {

// Whether a text is made of characters XML allows only, as the document's own filter
// sees them.
bool AllXmlCharacters(const QString& text) {
  return XmlSafeText(text).size() == text.size();
}

// True when every "&" of a raw (unescaped) value starts a reference that needs no
// document type: one of the five predefined entities, or a character reference to a
// character XML allows.
bool ReferencesAllowed(std::string_view v) {
  for (size_t at = v.find('&'); at != std::string_view::npos; at = v.find('&', at + 1)) {
    const size_t end = v.find(';', at);
    if (end == std::string_view::npos) return false;
    const std::string_view name = v.substr(at + 1, end - at - 1);
    if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") continue;
    if (name.size() < 2 || name[0] != '#') return false;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return false;
    char32_t code = 0;
    for (const char d : digits) {
      int value = -1;
      if (d >= '0' && d <= '9')
        value = d - '0';
      else if (hex && d >= 'a' && d <= 'f')
        value = d - 'a' + 10;
      else if (hex && d >= 'A' && d <= 'F')
        value = d - 'A' + 10;
      if (value < 0) return false;
      code = code * (hex ? 16 : 10) + char32_t(value);
    }
    // A surrogate is no character, whatever the conversion would make of it.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
        !AllXmlCharacters(QString::fromUcs4(&code, 1)))
      return false;
  }
  return true;
}

}  // namespace

bool IsStrictXml(const QByteArray& bytes) {
  if (!QByteArrayView(bytes).isValidUtf8() || !AllXmlCharacters(QString::fromUtf8(bytes))) return false;
  // As a fragment every node at the top is kept, blank text apart; references are left
  // as written, to be judged here.
  constexpr unsigned kAll = (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_fragment |
                            pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration |
                            pugi::parse_doctype;
  pugi::xml_document doc;
  if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()), kAll, pugi::encoding_utf8)) return false;
  int roots = 0;
  for (pugi::xml_node n : doc.children()) {
    switch (n.type()) {
      case pugi::node_declaration: {
        const QByteArray encoding(n.attribute("encoding").value());
        if (n != doc.first_child() || (!encoding.isEmpty() && encoding.toUpper() != "UTF-8")) return false;
        break;
      }
      case pugi::node_comment:
      case pugi::node_pi:
        if (roots) return false;  // nothing but blanks after the root
        break;
      case pugi::node_element:
        if (++roots > 1) return false;
        break;
      default:  // text beside the root, or a document type with its own entities
        return false;
    }
  }
  if (roots != 1) return false;
  // Every reference below the root, walked without recursion.
  const pugi::xml_node top = doc.document_element();
  for (pugi::xml_node n = top; n;) {
    if (n.type() == pugi::node_pcdata && !ReferencesAllowed(n.value())) return false;
    for (pugi::xml_attribute a : n.attributes())
      if (!ReferencesAllowed(a.value())) return false;
    pugi::xml_node next = n.first_child();
    for (pugi::xml_node up = n; !next && up != top; up = up.parent()) next = up.next_sibling();
    n = next;
  }
  return true;
}

}  // namespace vb
