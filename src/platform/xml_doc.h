#pragma once
// The XML document used for every XML file of the program (album files, style
// libraries, web-service replies, the error log). A thin layer over pugixml:
//  - element children are counted by position among elements only;
//  - whitespace-only text between elements is dropped on load, except the text of
//    a TEXT or FIXED_TEXT element that is only blanks;
//  - attributes keep their order; a new attribute is appended last;
//  - an attribute repeated on an element keeps its first value only;
//  - elements nested deeper than kMaxXmlDepth refuse the document as a parse
//    error (no file of the program comes near: an album is ALBUM > PAGE > element,
//    a style library STYLES > STYLE > ...), so no walk of a tree goes deep;
//  - output is UTF-8 without declaration and without whitespace between elements;
//  - a value or text set drops the characters an XML 1.0 file cannot carry
//    (XmlSafeText), so that every document written is read by any XML parser.
// XmlNode is a light handle (copy freely); it stays valid while its node lives in
// its document.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

#include <pugixml.hpp>

namespace vb {

class HeldFolder;

// Deepest element nesting a document may have (the root element is level 1).
constexpr int kMaxXmlDepth = 32;

// The kinds of parse failure, which the parse-error box names in the program's language.
enum class XmlErrorKind {
  None,
  Unreadable,  // the file could not be found or read
  Memory,      // no memory for the document
  Markup,      // a tag, comment, declaration or CDATA section that is broken
  Attribute,   // an attribute that is broken (unquoted, without a value, ...)
  CharData,    // character data that is broken
  EndTag,      // an end tag that does not close the element open there
  NoRoot,      // no element at all
  SecondRoot,  // more than one element at the top
  TooDeep,     // elements nested deeper than kMaxXmlDepth
  EndsEarly,   // sound as far as it goes, but the text stops before the document is complete
  Refused,     // refused by the strict reading of a peer's reply (xml_strict.h), in its words
};

// Characters the failing line's excerpt shows at most on either side of the position.
constexpr int kXmlExcerptReach = 60;

// The record of a failed parse, in the form the parse-error box shows it.
struct XmlParseError {
  int errorCode = 0;  // 0 = no error; a fixed negative code per failure kind
  XmlErrorKind kind = XmlErrorKind::None;
  int line = 0;     // 1-based line of the failure (0 when there is no text)
  int linepos = 0;  // 1-based character position within that line
  // The failing line around the position: at most kXmlExcerptReach characters before it
  // and from it, with "…" where the line goes on (a saved album is one line).
  QString srcText;
  QString reason;  // what went wrong, in the parser's words (English)
};

// The record of a peer's reply that the strict reading refused (xml_strict.h): its line
// and column (from 1) in the reply's `bytes`, and its words as the reason.
XmlParseError RefusedXmlError(const QByteArray& bytes, int line, int column, const QString& reason);

// The part of `line` around the 1-based character position `pos` that srcText holds.
QString XmlLineExcerpt(const QString& line, int pos);

// The text without the characters an XML 1.0 file cannot carry: control characters
// other than tab, LF and CR (NUL included: what follows it is kept), U+FFFE, U+FFFF
// and a lone half of a surrogate pair.
QString XmlSafeText(const QString& text);

class XmlNode {
 public:
  XmlNode() = default;
  explicit XmlNode(pugi::xml_node n) : n_(n) {}

  bool isNull() const { return !n_; }
  explicit operator bool() const { return bool(n_); }
  bool operator==(const XmlNode& o) const { return n_ == o.n_; }
  bool operator!=(const XmlNode& o) const { return n_ != o.n_; }

  QString name() const;
  bool isElement() const { return n_.type() == pugi::node_element; }

  // Attributes. attr() gives "" for an absent attribute; getAttr() tells absent apart.
  bool hasAttr(const QString& name) const;
  QString attr(const QString& name) const;
  std::optional<QString> getAttr(const QString& name) const;
  // Sets an attribute: an existing one keeps its place, a new one goes last. The value
  // is stored as XmlSafeText gives it.
  void setAttr(const QString& name, const QString& value);
  void setAttr(const QString& name, long long value) { setAttr(name, QString::number(value)); }
  void setAttr(const QString& name, const char* value) { setAttr(name, QString::fromUtf8(value)); }
  bool removeAttr(const QString& name);
  QStringList attrNames() const;

  // Element children (text nodes are not counted).
  int childCount() const;
  XmlNode child(int i) const;  // 0-based among the element children; null when out of range
  std::vector<XmlNode> children() const;
  std::vector<XmlNode> children(const QString& name) const;
  XmlNode firstChild(const QString& name) const;  // first element child of that name
  int indexInParent() const;                      // position among the parent's elements, -1 if none
  XmlNode parent() const;
  bool hasChildNodes() const { return bool(n_.first_child()); }

  // Adding, moving and removing children. Each returns the node in its new place.
  XmlNode appendChild(const QString& name);
  XmlNode insertChildBefore(const QString& name, const XmlNode& ref);
  // A copy of src (from any document): deep = with its children and texts,
  // shallow = the element and its attributes only.
  XmlNode appendCopy(const XmlNode& src, bool deep = true);
  XmlNode insertCopyBefore(const XmlNode& src, const XmlNode& ref, bool deep = true);
  // Moves a node of the same document here (at the end / before ref).
  XmlNode appendMove(const XmlNode& node);
  XmlNode insertMoveBefore(const XmlNode& node, const XmlNode& ref);
  bool removeChild(const XmlNode& child);
  void removeAllChildren();

  // All character data inside the node, and replacing it by one text (as XmlSafeText
  // gives it).
  QString text() const;
  void setText(const QString& text);

  // The node's own markup, written like a saved document.
  QByteArray xml() const;

  pugi::xml_node raw() const { return n_; }

 private:
  pugi::xml_node n_;
};

class XmlDoc {
 public:
  XmlDoc();
  XmlDoc(const XmlDoc& other);  // deep copy
  XmlDoc& operator=(const XmlDoc& other);
  XmlDoc(XmlDoc&&);
  XmlDoc& operator=(XmlDoc&&);
  ~XmlDoc();

  // A new document holding a copy of node (deep or only the element and its attributes).
  static XmlDoc FromNode(const XmlNode& node, bool deep = true);

  // Parsing. On failure the document is empty and parseError() tells why. *read (when
  // given) takes the bytes read ("" when the file could not be read).
  bool load(const QString& path, QByteArray* read = nullptr);
  // The file `name` of the folder held, read below its handle (a link there not followed);
  // *read (when given) takes the bytes read ("" when the file could not be read, or holds
  // more than `maxBytes`, < 0: any size).
  bool load(const HeldFolder& folder, const QString& name, QByteArray* read = nullptr, qint64 maxBytes = -1);
  bool loadXml(const QString& text);
  bool loadBytes(const QByteArray& bytes);
  const XmlParseError& parseError() const { return err_; }

  // The document as UTF-8, exactly as save() writes it.
  QByteArray toBytes() const;
  // Writes the document atomically (temporary file in the same folder, then rename).
  bool save(const QString& path, QString* error = nullptr) const;

  void clear();
  bool hasChildNodes() const;
  // The root element (null when the document is empty).
  XmlNode root() const;
  // Replaces the document's content by a new root element.
  XmlNode createRoot(const QString& name);
  // The document node itself (parent of the root).
  XmlNode documentNode() const;

 private:
  // A file that could not be read: the document empty, the error record says so.
  bool unreadable();

  std::unique_ptr<pugi::xml_document> doc_;
  XmlParseError err_;
};

// Tells, file after file, whether XmlDoc::load would take a file: the same parse and the
// same checks, without keeping the content. One file buffer, never shrunk, and one tree
// serve every file, and the tree is built in the buffer itself, so that a long run of
// files does not pay for fresh memory (and its page faults) for each. Not shared
// between threads.
class XmlFileCheck {
 public:
  XmlFileCheck() = default;
  XmlFileCheck(const XmlFileCheck&) = delete;
  XmlFileCheck& operator=(const XmlFileCheck&) = delete;

  // True when load(path) would succeed; root() is then the file's root element, until the
  // next check. A file of more than `maxBytes` (< 0: any size) fails unread.
  bool check(const QString& path, qint64 maxBytes = -1);
  XmlNode root() const { return XmlNode(doc_.document_element()); }

 private:
  std::vector<char> bytes_;
  pugi::xml_document doc_;
};

}  // namespace vb
