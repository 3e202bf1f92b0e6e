#include "platform/xml_doc.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "platform/fs_util.h"
#include "platform/xml_char.h"

namespace vb {

namespace {

constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata;
constexpr unsigned kWriteFlags = pugi::format_raw | pugi::format_no_declaration;

// Error codes of the parse-error record: one fixed negative number per failure kind.
constexpr int kErrBase = -1072898000;
constexpr int kErrMultipleRoots = kErrBase - 100;
constexpr int kErrTooDeep = kErrBase - 101;
constexpr int kErrEndsEarly = kErrBase - 102;
constexpr int kErrRefused = kErrBase - 103;

QByteArray U8(const QString& s) {
  return s.toUtf8();
}

// A value as the document stores it: UTF-8 without what XML 1.0 cannot carry.
QByteArray Stored(const QString& value) {
  return U8(XmlSafeText(value));
}

bool IsBlank(const char* s) {
  for (; *s; ++s)
    if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') return false;
  return true;
}

bool KeepsBlankText(pugi::xml_node parent) {
  if (parent.type() != pugi::node_element) return false;
  std::string_view n = parent.name();
  return (n == "TEXT" || n == "FIXED_TEXT") && parent.first_child() == parent.last_child();
}

// Keeps the first of an attribute written more than once on an element: saving
// both would write a file that is not well-formed. Elements have a few attributes:
// each is compared with those before it; a long list goes through a set.
void DropRepeatedAttributes(pugi::xml_node e) {
  constexpr int kLinear = 32;
  int count = 0;
  for (pugi::xml_attribute a = e.first_attribute(); a && count <= kLinear; a = a.next_attribute()) ++count;
  if (count < 2) return;
  std::unordered_set<std::string_view> seen;
  for (pugi::xml_attribute a = e.first_attribute(); a;) {
    const pugi::xml_attribute next = a.next_attribute();
    bool repeated = false;
    if (count <= kLinear) {
      for (pugi::xml_attribute b = e.first_attribute(); b != a && !repeated; b = b.next_attribute())
        repeated = std::strcmp(a.name(), b.name()) == 0;
    } else {
      repeated = !seen.insert(a.name()).second;
    }
    if (repeated) e.remove_attribute(a);
    a = next;
  }
}

// Tidies a freshly parsed tree in one walk without recursion (a hostile file may
// nest elements by the hundred thousand): drops whitespace-only text nodes between
// elements (a text element whose one child is blank keeps it: a text box holding
// blanks only) and repeated attributes. Returns the first element nested deeper
// than kMaxXmlDepth, where the walk stops; null when there is none.
pugi::xml_node Tidy(pugi::xml_document& doc) {
  pugi::xml_node parent = doc;
  pugi::xml_node n = doc.first_child();
  int depth = 1;  // of n; the root element is at depth 1
  while (n) {
    pugi::xml_node next = n.next_sibling();
    if (n.type() == pugi::node_pcdata && IsBlank(n.value())) {
      if (!KeepsBlankText(parent)) parent.remove_child(n);
    } else if (n.type() == pugi::node_element) {
      if (depth > kMaxXmlDepth) return n;
      DropRepeatedAttributes(n);
      if (n.first_child()) {
        parent = n;
        next = n.first_child();
        ++depth;
      }
    }
    // Past the last child: on with the next sibling of the nearest ancestor that has one.
    while (!next && parent != doc) {
      next = parent.next_sibling();
      parent = parent.parent();
      --depth;
    }
    n = next;
  }
  return {};
}

struct ByteWriter : pugi::xml_writer {
  QByteArray out;
  void write(const void* data, size_t size) override {
    out.append(static_cast<const char*>(data), qsizetype(size));
  }
};

// All character data below n, in document order, without recursion.
void CollectText(pugi::xml_node top, QByteArray& out) {
  pugi::xml_node n = top.first_child();
  while (n) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out.append(n.value());
    pugi::xml_node next = n.type() == pugi::node_element ? n.first_child() : pugi::xml_node();
    for (pugi::xml_node up = n; !next && up != top; up = up.parent()) next = up.next_sibling();
    n = next;
  }
}

// True when the text is sound as far as it goes but stops before its document is
// complete, as a file cut off while it was written or copied does. A document type
// declaration ends the look: its entities are never expanded.
bool EndsEarly(const QByteArray& bytes) {
  QXmlStreamReader reader(bytes);
  while (!reader.atEnd())
    if (reader.readNext() == QXmlStreamReader::DTD) return false;
  return reader.error() == QXmlStreamReader::PrematureEndOfDocumentError;
}

XmlErrorKind KindOf(pugi::xml_parse_status status) {
  switch (status) {
    case pugi::status_ok:
      return XmlErrorKind::None;
    case pugi::status_file_not_found:
    case pugi::status_io_error:
      return XmlErrorKind::Unreadable;
    case pugi::status_out_of_memory:
    case pugi::status_internal_error:
      return XmlErrorKind::Memory;
    case pugi::status_bad_attribute:
      return XmlErrorKind::Attribute;
    case pugi::status_bad_pcdata:
      return XmlErrorKind::CharData;
    case pugi::status_end_element_mismatch:
      return XmlErrorKind::EndTag;
    case pugi::status_no_document_element:
    case pugi::status_append_invalid_root:
      return XmlErrorKind::NoRoot;
    default:  // tags, comments, declarations, CDATA sections
      return XmlErrorKind::Markup;
  }
}

XmlParseError MakeError(int code, XmlErrorKind kind, const QString& reason, const QByteArray& bytes,
                        qsizetype offset) {
  XmlParseError e;
  e.errorCode = code;
  e.kind = kind;
  e.reason = reason;
  if (bytes.isEmpty()) return e;
  if (offset < 0) offset = 0;
  if (offset > bytes.size()) offset = bytes.size();
  qsizetype lineStart = 0;
  int line = 1;
  for (qsizetype i = 0; i < offset; ++i)
    if (bytes[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  qsizetype lineEnd = bytes.indexOf('\n', lineStart);
  if (lineEnd < 0) lineEnd = bytes.size();
  QByteArray lineBytes = bytes.mid(lineStart, lineEnd - lineStart);
  if (lineBytes.endsWith('\r')) lineBytes.chop(1);
  e.line = line;
  e.linepos = int(QString::fromUtf8(bytes.mid(lineStart, offset - lineStart)).size()) + 1;
  e.srcText = XmlLineExcerpt(QString::fromUtf8(lineBytes), e.linepos);
  return e;
}

// A parse's outcome: code 0 for a sound document, else the failure's code, its words and
// its place in the text.
struct ParseOutcome {
  int code = 0;
  XmlErrorKind kind = XmlErrorKind::None;
  QString reason;
  qsizetype offset = 0;
};

// Parses `size` bytes at `data` into doc in place (the tree points into the bytes, and
// owns them when `own`), then makes the checks of every load: tidying, the nesting
// limit, exactly one root element. On failure doc is left empty.
ParseOutcome Parse(pugi::xml_document& doc, char* data, size_t size, bool own) {
  const pugi::xml_parse_result r = own ? doc.load_buffer_inplace_own(data, size, kParseFlags)
                                       : doc.load_buffer_inplace(data, size, kParseFlags);
  ParseOutcome o;
  if (!r) {
    o = {kErrBase - int(r.status), KindOf(r.status), QString::fromUtf8(r.description()), qsizetype(r.offset)};
  } else if (const pugi::xml_node deep = Tidy(doc)) {
    const ptrdiff_t at = deep.offset_debug();
    o = {kErrTooDeep, XmlErrorKind::TooDeep,
         QStringLiteral("Elements are nested deeper than %1 levels.").arg(kMaxXmlDepth),
         at > 0 ? qsizetype(at) : 0};
  } else {
    int roots = 0;
    pugi::xml_node second;
    for (pugi::xml_node c : doc.children())
      if (c.type() == pugi::node_element && ++roots == 2) second = c;
    if (roots == 0) {
      o = {kErrBase - int(pugi::status_no_document_element), XmlErrorKind::NoRoot,
           QStringLiteral("No document element found"), qsizetype(size)};
    } else if (roots > 1) {
      // Points at the start of the second top-level element.
      o = {kErrMultipleRoots, XmlErrorKind::SecondRoot,
           QStringLiteral("Only one top level element is allowed."),
           second.offset_debug() > 0 ? qsizetype(second.offset_debug()) : qsizetype(size)};
    }
  }
  if (o.code) doc.reset();
  return o;
}

}  // namespace

XmlParseError RefusedXmlError(const QByteArray& bytes, int line, int column, const QString& reason) {
  XmlParseError e;
  e.errorCode = kErrRefused;
  e.kind = XmlErrorKind::Refused;
  e.reason = reason;
  e.line = line;
  e.linepos = column;
  // UTF-16 says so by its byte order mark; the 8-bit encodings the reading takes are
  // shown as UTF-8 reads them (their markup is the same).
  QString text;
  if (bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE"))
    text = QStringDecoder(QStringDecoder::Utf16).decode(bytes);
  else
    text = QString::fromUtf8(bytes);
  QString failing = line > 0 ? text.section(QLatin1Char('\n'), line - 1, line - 1) : QString();
  if (failing.endsWith(QLatin1Char('\r'))) failing.chop(1);
  e.srcText = XmlLineExcerpt(failing, column);
  return e;
}

QString XmlLineExcerpt(const QString& line, int pos) {
  const qsizetype at = std::clamp<qsizetype>(qsizetype(pos) - 1, 0, line.size());
  qsizetype from = std::max<qsizetype>(0, at - kXmlExcerptReach);
  qsizetype to = std::min(line.size(), at + kXmlExcerptReach);
  // A character outside the basic plane is kept whole or left out.
  if (from > 0 && line[from].isLowSurrogate()) ++from;
  if (to < line.size() && line[to].isLowSurrogate()) --to;
  const QString ellipsis(QChar(0x2026));
  return (from > 0 ? ellipsis : QString()) + line.mid(from, to - from) +
         (to < line.size() ? ellipsis : QString());
}

QString XmlSafeText(const QString& text) {
  qsizetype i = 0;
  for (; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
      ++i;
    else if (!IsXmlChar(text[i].unicode()))
      break;
  }
  if (i == text.size()) return text;
  QString out = text.left(i);
  out.reserve(text.size());
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      out += c;
      out += text[++i];
    } else if (IsXmlChar(c.unicode())) {
      out += c;
    }
  }
  return out;
}

// ---- XmlNode ----

QString XmlNode::name() const {
  return QString::fromUtf8(n_.name());
}

bool XmlNode::hasAttr(const QString& name) const {
  return bool(n_.attribute(U8(name).constData()));
}

QString XmlNode::attr(const QString& name) const {
  return QString::fromUtf8(n_.attribute(U8(name).constData()).value());
}

std::optional<QString> XmlNode::getAttr(const QString& name) const {
  pugi::xml_attribute a = n_.attribute(U8(name).constData());
  if (!a) return std::nullopt;
  return QString::fromUtf8(a.value());
}

void XmlNode::setAttr(const QString& name, const QString& value) {
  QByteArray k = U8(name);
  pugi::xml_attribute a = n_.attribute(k.constData());
  if (!a) a = n_.append_attribute(k.constData());
  a.set_value(Stored(value).constData());
}

bool XmlNode::removeAttr(const QString& name) {
  return n_.remove_attribute(U8(name).constData());
}

QStringList XmlNode::attrNames() const {
  QStringList out;
  for (pugi::xml_attribute a : n_.attributes()) out << QString::fromUtf8(a.name());
  return out;
}

int XmlNode::childCount() const {
  int n = 0;
  for (pugi::xml_node c : n_.children())
    if (c.type() == pugi::node_element) ++n;
  return n;
}

XmlNode XmlNode::child(int i) const {
  if (i < 0) return {};
  for (pugi::xml_node c : n_.children())
    if (c.type() == pugi::node_element && i-- == 0) return XmlNode(c);
  return {};
}

std::vector<XmlNode> XmlNode::children() const {
  std::vector<XmlNode> out;
  for (pugi::xml_node c : n_.children())
    if (c.type() == pugi::node_element) out.emplace_back(c);
  return out;
}

std::vector<XmlNode> XmlNode::children(const QString& name) const {
  std::vector<XmlNode> out;
  QByteArray k = U8(name);
  for (pugi::xml_node c : n_.children(k.constData()))
    if (c.type() == pugi::node_element) out.emplace_back(c);
  return out;
}

XmlNode XmlNode::firstChild(const QString& name) const {
  return XmlNode(n_.child(U8(name).constData()));
}

int XmlNode::indexInParent() const {
  if (!n_ || !n_.parent() || n_.type() != pugi::node_element) return -1;
  int i = 0;
  for (pugi::xml_node c : n_.parent().children()) {
    if (c == n_) return i;
    if (c.type() == pugi::node_element) ++i;
  }
  return -1;
}

XmlNode XmlNode::parent() const {
  return XmlNode(n_.parent());
}

XmlNode XmlNode::appendChild(const QString& name) {
  return XmlNode(n_.append_child(U8(name).constData()));
}

XmlNode XmlNode::insertChildBefore(const QString& name, const XmlNode& ref) {
  if (ref.isNull()) return appendChild(name);
  return XmlNode(n_.insert_child_before(U8(name).constData(), ref.n_));
}

namespace {
pugi::xml_node ShallowCopyInto(pugi::xml_node target, pugi::xml_node src, pugi::xml_node ref) {
  if (src.type() != pugi::node_element)
    return ref ? target.insert_copy_before(src, ref) : target.append_copy(src);
  pugi::xml_node n = ref ? target.insert_child_before(src.name(), ref) : target.append_child(src.name());
  for (pugi::xml_attribute a : src.attributes()) n.append_copy(a);
  return n;
}
}  // namespace

XmlNode XmlNode::appendCopy(const XmlNode& src, bool deep) {
  if (src.isNull()) return {};
  return XmlNode(deep ? n_.append_copy(src.n_) : ShallowCopyInto(n_, src.n_, {}));
}

XmlNode XmlNode::insertCopyBefore(const XmlNode& src, const XmlNode& ref, bool deep) {
  if (ref.isNull()) return appendCopy(src, deep);
  if (src.isNull()) return {};
  return XmlNode(deep ? n_.insert_copy_before(src.n_, ref.n_) : ShallowCopyInto(n_, src.n_, ref.n_));
}

XmlNode XmlNode::appendMove(const XmlNode& node) {
  return XmlNode(n_.append_move(node.n_));
}

XmlNode XmlNode::insertMoveBefore(const XmlNode& node, const XmlNode& ref) {
  if (ref.isNull()) return appendMove(node);
  if (node == ref) return node;
  return XmlNode(n_.insert_move_before(node.n_, ref.n_));
}

bool XmlNode::removeChild(const XmlNode& child) {
  return !child.isNull() && n_.remove_child(child.n_);
}

void XmlNode::removeAllChildren() {
  while (n_.first_child()) n_.remove_child(n_.first_child());
}

QString XmlNode::text() const {
  if (n_.type() == pugi::node_pcdata || n_.type() == pugi::node_cdata) return QString::fromUtf8(n_.value());
  QByteArray out;
  CollectText(n_, out);
  return QString::fromUtf8(out);
}

void XmlNode::setText(const QString& text) {
  const QByteArray stored = Stored(text);
  if (n_.type() == pugi::node_pcdata || n_.type() == pugi::node_cdata) {
    n_.set_value(stored.constData());
    return;
  }
  removeAllChildren();
  if (!stored.isEmpty()) n_.append_child(pugi::node_pcdata).set_value(stored.constData());
}

QByteArray XmlNode::xml() const {
  ByteWriter w;
  n_.print(w, "", kWriteFlags, pugi::encoding_utf8);
  return w.out;
}

// ---- XmlDoc ----

XmlDoc::XmlDoc() : doc_(std::make_unique<pugi::xml_document>()) {}
XmlDoc::~XmlDoc() = default;
// A moved-from document is left empty and usable.
XmlDoc::XmlDoc(XmlDoc&& other) : doc_(std::make_unique<pugi::xml_document>()) {
  std::swap(doc_, other.doc_);
  std::swap(err_, other.err_);
}
XmlDoc& XmlDoc::operator=(XmlDoc&& other) {
  if (this != &other) {
    std::swap(doc_, other.doc_);
    std::swap(err_, other.err_);
    other.clear();
  }
  return *this;
}

XmlDoc::XmlDoc(const XmlDoc& other) : doc_(std::make_unique<pugi::xml_document>()), err_(other.err_) {
  doc_->reset(*other.doc_);
}

XmlDoc& XmlDoc::operator=(const XmlDoc& other) {
  if (this != &other) {
    if (!doc_) doc_ = std::make_unique<pugi::xml_document>();
    doc_->reset(*other.doc_);
    err_ = other.err_;
  }
  return *this;
}

XmlDoc XmlDoc::FromNode(const XmlNode& node, bool deep) {
  XmlDoc d;
  d.documentNode().appendCopy(node, deep);
  return d;
}

bool XmlDoc::load(const QString& path, QByteArray* read) {
  QByteArray bytes;
  const bool ok = ReadFileBytes(path, bytes);
  if (read) *read = bytes;
  return ok ? loadBytes(bytes) : unreadable();
}

bool XmlDoc::load(const HeldFolder& folder, const QString& name, QByteArray* read, qint64 maxBytes) {
  QByteArray bytes;
  const bool ok = folder.Read(name, bytes, maxBytes);
  if (read) *read = bytes;
  return ok ? loadBytes(bytes) : unreadable();
}

bool XmlDoc::unreadable() {
  clear();
  err_ = MakeError(kErrBase - int(pugi::status_file_not_found), XmlErrorKind::Unreadable,
                   QStringLiteral("The file could not be found or read."), {}, 0);
  return false;
}

bool XmlDoc::loadXml(const QString& text) {
  return loadBytes(text.toUtf8());
}

bool XmlDoc::loadBytes(const QByteArray& bytes) {
  clear();
  // The tree takes a copy of the bytes as its own and is built in it.
  const size_t size = size_t(bytes.size());
  char* data = size ? static_cast<char*>(pugi::get_memory_allocation_function()(size)) : nullptr;
  if (size && !data) {
    pugi::xml_parse_result oom;
    oom.status = pugi::status_out_of_memory;
    err_ = MakeError(kErrBase - int(oom.status), XmlErrorKind::Memory, QString::fromUtf8(oom.description()),
                     {}, 0);
    return false;
  }
  if (size) std::memcpy(data, bytes.constData(), size);
  ParseOutcome o = Parse(*doc_, data, size, true);
  // A file that simply stops is told so, wherever the parser noticed it.
  if (o.code && o.kind != XmlErrorKind::TooDeep && o.kind != XmlErrorKind::SecondRoot &&
      o.kind != XmlErrorKind::NoRoot && EndsEarly(bytes))
    o = {kErrEndsEarly, XmlErrorKind::EndsEarly,
         QStringLiteral("The file ends before the document is complete."), bytes.size()};
  if (o.code) err_ = MakeError(o.code, o.kind, o.reason, bytes, o.offset);
  return o.code == 0;
}

QByteArray XmlDoc::toBytes() const {
  ByteWriter w;
  doc_->save(w, "", kWriteFlags, pugi::encoding_utf8);
  return w.out;
}

bool XmlDoc::save(const QString& path, QString* error) const {
  return WriteFileAtomic(path, toBytes(), error);
}

void XmlDoc::clear() {
  doc_->reset();
  err_ = {};
}

bool XmlDoc::hasChildNodes() const {
  return bool(doc_->first_child());
}

XmlNode XmlDoc::root() const {
  return XmlNode(doc_->document_element());
}

XmlNode XmlDoc::createRoot(const QString& name) {
  doc_->reset();
  return XmlNode(doc_->append_child(U8(name).constData()));
}

XmlNode XmlDoc::documentNode() const {
  return XmlNode(*doc_);
}

// ---- XmlFileCheck ----

bool XmlFileCheck::check(const QString& path, qint64 maxBytes) {
  if (!ReadFileInto(path, bytes_, maxBytes)) {
    doc_.reset();
    return false;
  }
  return Parse(doc_, bytes_.data(), bytes_.size(), false).code == 0;
}

}  // namespace vb
