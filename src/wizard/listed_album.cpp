#include "wizard/listed_album.h"

#include <QFile>

#include <algorithm>

#include "platform/xml_doc.h"

namespace wizard {

namespace {

constexpr qint64 kHead = 4096;           // read first; most root tags end within it
constexpr qint64 kLongestTag = 1 << 20;  // beyond this the file is parsed whole

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The root's start tag, made self-closing so that it parses on its own; empty when
// the file must be parsed whole.
QByteArray RootTag(QFile& f) {
  const qint64 size = f.size();
  QByteArray head = f.read(std::min(size, kHead));
  qsizetype i = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  // The declaration, processing instructions and comments before the root.
  for (;;) {
    while (i < head.size() && IsBlank(head[i])) ++i;
    const char* close = head.mid(i, 4) == "<!--" ? "-->" : head.mid(i, 2) == "<?" ? "?>" : nullptr;
    if (!close) break;
    const qsizetype end = head.indexOf(close, i);
    if (end < 0) return {};
    i = end + qsizetype(qstrlen(close));
  }
  if (i + 1 >= head.size() || head[i] != '<' || head[i + 1] == '!' || head[i + 1] == '?') return {};
  qsizetype j = i + 1;
  while (j < head.size() && !IsBlank(head[j]) && head[j] != '/' && head[j] != '>') ++j;
  const QByteArray name = head.mid(i + 1, j - i - 1);
  // The end of the start tag: the first '>' outside a quoted value.
  char quote = 0;
  for (;; ++j) {
    if (j == head.size()) {
      if (head.size() >= std::min(size, kLongestTag)) return {};
      head += f.read(std::min(size, kLongestTag) - head.size());
      if (j == head.size()) return {};
    }
    const char c = head[j];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      break;
    }
  }
  QByteArray tag = head.mid(i, j - i + 1);
  const bool selfClosed = tag.endsWith("/>");
  // The file ends with the root's end tag (or, for a self-closed root, with the tag).
  const qint64 tailStart = selfClosed ? j + 1 : std::max<qint64>(j + 1, size - 256);
  if (size - tailStart > kHead || !f.seek(tailStart)) return {};
  const QByteArray tail = f.read(size - tailStart).trimmed();
  if (selfClosed ? !tail.isEmpty() : !tail.endsWith("</" + name + ">")) return {};
  if (!selfClosed) tag.insert(tag.size() - 1, '/');
  return tag;
}

}  // namespace

ListedRoot ReadListedRoot(const QString& path) {
  vb::XmlDoc doc;
  QFile f(path);
  bool read = false;
  if (f.open(QIODevice::ReadOnly)) {
    const QByteArray tag = RootTag(f);
    read = !tag.isEmpty() && doc.loadBytes(tag);
  }
  ListedRoot r;
  r.readable = read || doc.load(path);
  if (!r.readable) return r;
  const vb::XmlNode root = doc.root();
  if (root.isNull()) return r;
  r.name = root.name();
  r.order = root.attr(QStringLiteral("ORDER"));
  return r;
}

}  // namespace wizard
