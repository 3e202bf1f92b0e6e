// A web service reply as large as a reply may be (the HTTP cap, 1 MB), read by the
// replies' strict reader and, as the anchors doing the same work, by libxml2: its
// streaming (SAX) parser collecting the root's TYPE and all its text as the strict reader
// does, and its document parser (the root's TYPE and text from the tree it builds).
//   xml_reply make <folder>                    writes markup.xml (elements, attributes
//                                              and references throughout), text.xml and
//                                              nested.xml (elements opened to the end)
//   xml_reply strict|libxml2-sax|libxml2 <file>  reads it once, prints the milliseconds
// Each read runs in a process of its own, so every figure is a cold one: bench/run_reply.

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <cstring>

#include "platform/xml_strict.h"

namespace {

constexpr qsizetype kReplyCap = 1 << 20;

// What libxml2's streaming parser hands over, kept as the strict reader keeps it.
struct SaxRoot {
  int depth = 0;
  bool hasType = false;
  QString text;
};

void SaxStart(void* data, const xmlChar*, const xmlChar** attributes) {
  SaxRoot& r = *static_cast<SaxRoot*>(data);
  if (r.depth++ == 0)
    for (const xmlChar** a = attributes; a && *a; a += 2)
      if (xmlStrEqual(*a, BAD_CAST "TYPE")) r.hasType = true;
}

void SaxEnd(void* data, const xmlChar*) {
  --static_cast<SaxRoot*>(data)->depth;
}

void SaxText(void* data, const xmlChar* s, int length) {
  SaxRoot& r = *static_cast<SaxRoot*>(data);
  if (r.depth > 0) r.text += QString::fromUtf8(reinterpret_cast<const char*>(s), length);
}

qsizetype ReadSax(const QByteArray& bytes) {
  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.startElement = SaxStart;
  sax.endElement = SaxEnd;
  sax.characters = SaxText;
  sax.cdataBlock = SaxText;
  SaxRoot root;
  if (xmlSAXUserParseMemory(&sax, &root, bytes.constData(), int(bytes.size())) != 0 || !root.hasType)
    return -1;
  return root.text.size();
}

bool Write(const QString& path, const QByteArray& unit, bool closed = true) {
  QByteArray reply = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UPDATE TYPE=\"NOTREQUIRED\">";
  const QByteArray end = closed ? "</UPDATE>\n" : "";
  while (reply.size() + unit.size() + end.size() <= kReplyCap) reply += unit;
  reply += end;
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(reply) == reply.size();
}

int Read(const char* how, const char* path) {
  QFile f(QString::fromLocal8Bit(path));
  if (!f.open(QIODevice::ReadOnly)) return 2;
  const QByteArray bytes = f.readAll();
  QElapsedTimer clock;
  clock.start();
  qsizetype chars = -1;
  if (std::strcmp(how, "strict") == 0) {
    const std::optional<vb::StrictXmlRoot> root = vb::ReadStrictXml(bytes);
    if (root && root->attr(u"TYPE")) chars = root->text.size();
  } else if (std::strcmp(how, "libxml2-sax") == 0) {
    chars = ReadSax(bytes);
  } else {
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "reply.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc) {
      xmlNodePtr root = xmlDocGetRootElement(doc);
      xmlChar* type = root ? xmlGetProp(root, BAD_CAST "TYPE") : nullptr;
      xmlChar* text = root ? xmlNodeGetContent(root) : nullptr;
      if (type && text) chars = QString::fromUtf8(reinterpret_cast<const char*>(text)).size();
      xmlFree(type);
      xmlFree(text);
      xmlFreeDoc(doc);
    }
  }
  const double ms = double(clock.nsecsElapsed()) / 1e6;
  std::printf("%s %.2f ms, %lld characters of text\n", how, ms, static_cast<long long>(chars));
  return chars < 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "make") == 0) {
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const bool ok =
        Write(folder + "/markup.xml",
              "<b n=\"1\" t='a&amp;b'>caf\xc3\xa9 &#233;&lt;&#x20AC;</b><!-- c --><![CDATA[x]]>\n") &&
        Write(folder + "/text.xml", "Version 3.0 is out. \xc3\x89t\xc3\xa9 &amp; more\n") &&
        Write(folder + "/nested.xml", "<a>", false);
    return ok ? 0 : 2;
  }
  if (argc == 3 && (std::strcmp(argv[1], "strict") == 0 || std::strcmp(argv[1], "libxml2-sax") == 0 ||
                    std::strcmp(argv[1], "libxml2") == 0))
    return Read(argv[1], argv[2]);
  std::fprintf(stderr, "usage: xml_reply make <folder> | strict|libxml2-sax|libxml2 <file>\n");
  return 2;
}
