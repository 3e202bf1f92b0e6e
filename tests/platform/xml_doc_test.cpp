#include <QFile>

#include <cerrno>
#include <set>

#include <gtest/gtest.h>

#include "common/test_env.h"
#include "platform/fs_util.h"
#include "platform/xml_doc.h"

using vb::XmlDoc;
using vb::XmlNode;

TEST(XmlDoc, LoadDropsWhitespaceBetweenElementsButKeepsBlankText) {
  XmlDoc d;
  ASSERT_TRUE(d.loadXml(
      "<?xml version=\"1.0\"?>\n<ALBUM A=\"1\">\n  <PAGE NR=\"1\">\n    <PICTURE/>\n"
      "    <TEXT>   </TEXT>\n    <TEXT>x</TEXT>\n  </PAGE>\n  <!-- c -->\n  <PAGE NR=\"2\"/>\n</ALBUM>\n"));
  XmlNode root = d.root();
  EXPECT_EQ(root.name(), "ALBUM");
  ASSERT_EQ(root.childCount(), 2);
  XmlNode page = root.child(0);
  EXPECT_EQ(page.childCount(), 3);
  EXPECT_EQ(page.child(1).text(), "   ");
  EXPECT_EQ(root.child(1).attr("NR"), "2");
  EXPECT_TRUE(root.child(2).isNull());
  EXPECT_EQ(page.child(2).indexInParent(), 2);
  // No declaration, no whitespace between elements, blank text kept.
  EXPECT_EQ(d.toBytes(),
            "<ALBUM A=\"1\"><PAGE NR=\"1\"><PICTURE/><TEXT>   </TEXT><TEXT>x</TEXT></PAGE><PAGE "
            "NR=\"2\"/></ALBUM>");
}

TEST(XmlDoc, SavedBytesReloadToTheSameBytes) {
  XmlDoc d;
  XmlNode root = d.createRoot("ALBUM");
  root.setAttr("BACKGROUND", "");
  root.setAttr("LASTMAP", QString::fromUtf8("/home/u/Bilder/Ét\u00e9 & \"zon\""));
  XmlNode t = root.appendChild("PAGE").appendChild("TEXT");
  t.setText("line 1<RETURN/>line 2 <&> \u00e9");
  QByteArray bytes = d.toBytes();
  EXPECT_TRUE(bytes.contains("line 1&lt;RETURN/&gt;line 2 &lt;&amp;&gt; \xc3\xa9")) << bytes.constData();
  XmlDoc again;
  ASSERT_TRUE(again.loadBytes(bytes));
  EXPECT_EQ(again.toBytes(), bytes);
  EXPECT_EQ(again.root().child(0).child(0).text(), "line 1<RETURN/>line 2 <&> \u00e9");
  EXPECT_EQ(again.root().attr("LASTMAP"), QString::fromUtf8("/home/u/Bilder/Ét\u00e9 & \"zon\""));
}

TEST(XmlDoc, AttributesKeepOrderAndTellAbsentFromEmpty) {
  XmlDoc d;
  ASSERT_TRUE(d.loadXml("<A X=\"1\" Y=\"\" Z=\"3\"/>"));
  XmlNode a = d.root();
  EXPECT_TRUE(a.hasAttr("Y"));
  EXPECT_EQ(a.getAttr("Y"), std::optional<QString>(""));
  EXPECT_FALSE(a.getAttr("W").has_value());
  EXPECT_EQ(a.attr("W"), "");
  a.setAttr("X", "9");  // keeps its place
  a.setAttr("W", 4);    // appended last
  EXPECT_EQ(a.attrNames(), (QStringList{"X", "Y", "Z", "W"}));
  EXPECT_TRUE(a.removeAttr("Y"));
  EXPECT_FALSE(a.removeAttr("Y"));
  EXPECT_EQ(d.toBytes(), "<A X=\"9\" Z=\"3\" W=\"4\"/>");
}

TEST(XmlDoc, CopiesMovesAndRemovals) {
  XmlDoc src;
  ASSERT_TRUE(src.loadXml("<S><P K=\"1\" L=\"2\"><C>t</C></P></S>"));
  XmlDoc d;
  XmlNode root = d.createRoot("R");
  XmlNode last = root.appendChild("LAST");
  XmlNode deep = root.insertCopyBefore(src.root().child(0), last, true);
  XmlNode shallow = root.appendCopy(src.root().child(0), false);
  EXPECT_EQ(d.toBytes(), "<R><P K=\"1\" L=\"2\"><C>t</C></P><LAST/><P K=\"1\" L=\"2\"/></R>");
  // A copy is independent of its source.
  deep.setAttr("K", "x");
  EXPECT_EQ(src.root().child(0).attr("K"), "1");

  root.insertMoveBefore(shallow, deep);
  root.insertChildBefore("FIRST", root.child(0));
  EXPECT_EQ(d.toBytes(), "<R><FIRST/><P K=\"1\" L=\"2\"/><P K=\"x\" L=\"2\"><C>t</C></P><LAST/></R>");
  EXPECT_TRUE(root.removeChild(root.child(2)));
  EXPECT_EQ(root.childCount(), 3);
  EXPECT_EQ(root.child(2).name(), "LAST");

  // Whole-document copies and a document made from one node.
  XmlDoc copy = d;
  copy.root().child(0).setAttr("Q", "1");
  EXPECT_FALSE(d.root().child(0).hasAttr("Q"));
  EXPECT_EQ(XmlDoc::FromNode(src.root().child(0), false).toBytes(), "<P K=\"1\" L=\"2\"/>");
  EXPECT_EQ(XmlDoc::FromNode(src.root().child(0)).root().child(0).text(), "t");

  XmlDoc moved = std::move(copy);
  EXPECT_TRUE(moved.root().child(0).hasAttr("Q"));
  EXPECT_FALSE(copy.hasChildNodes());  // a moved-from document is empty and usable
  EXPECT_TRUE(copy.loadXml("<A/>"));

  XmlNode c = src.root().child(0).child(0);
  c.setText("");
  EXPECT_FALSE(c.hasChildNodes());
  EXPECT_EQ(src.root().child(0).xml(), "<P K=\"1\" L=\"2\"><C/></P>");
}

TEST(XmlDoc, ParseErrorsGiveTheFailingLine) {
  using K = vb::XmlErrorKind;
  struct Case {
    QString text;
    int line, linepos;
    QString srcText;
    K kind;
  };
  // A saved album is one line: the record holds 60 characters either side of the fault.
  const QString page = "<PAGE NR=\"1\"/>";  // 14 characters
  const QString longLine = "<ALBUM>" + page.repeated(70) + "<PAGE NR=1/>" + page.repeated(70) + "</ALBUM>";
  const Case cases[] = {
      {"<ALBUM>\n<PAGE NR=\"1\">\n</ALBUM>", 3, 3, "</ALBUM>", K::EndTag},           // mismatched end tag
      {"<ALBUM>\n  <PAGE NR=1/>\n</ALBUM>", 2, 12, "  <PAGE NR=1/>", K::Attribute},  // unquoted attribute
      {"<A/>\n<B/>", 2, 2, "<B/>", K::SecondRoot},                                   // two root elements
      {"<ALBUM><PAGE/>", 1, 15, "<ALBUM><PAGE/>", K::EndsEarly},                     // root never closed
      {"<ALBUM>\n<PAGE NR=\"1", 2, 12, "<PAGE NR=\"1", K::EndsEarly},                // cut off in a value
      {"<A>\n<B>\n</B", 3, 4, "</B", K::EndsEarly},                                  // in an end tag
      {"<ALBUM><PAGE NR=\"1\"/><!- x -></ALBUM>", 1, 25, "<ALBUM><PAGE NR=\"1\"/><!- x -></ALBUM>",
       K::Markup},
      {"  ", 1, 2, "  ", K::NoRoot},
      {longLine, 1, 7 + 70 * 14 + 10,
       QString(QChar(0x2026)) + longLine.mid(7 + 70 * 14 + 9 - 60, 120) + QChar(0x2026), K::Attribute},
      // The excerpt stops at the line's ends, and keeps a character beyond 16 bits whole.
      {"<A>" + QString(20, 'x') + "</B>", 1, 26, "<A>" + QString(20, 'x') + "</B>", K::EndTag},
      {"<A>" + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(40) + "<B a=1/></A>", 1, 89,
       QString(QChar(0x2026)) + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(27) + "<B a=1/></A>",
       K::Attribute},
  };
  std::set<int> codes;
  for (const Case& c : cases) {
    const std::string where = c.text.left(40).toStdString();
    XmlDoc d;
    EXPECT_FALSE(d.loadXml(c.text)) << where;
    const vb::XmlParseError& e = d.parseError();
    EXPECT_LT(e.errorCode, 0) << where;
    EXPECT_EQ(e.kind, c.kind) << where;
    EXPECT_EQ(e.line, c.line) << where;
    EXPECT_EQ(e.linepos, c.linepos) << where;
    EXPECT_EQ(e.srcText.toStdString(), c.srcText.toStdString()) << where;
    EXPECT_FALSE(e.reason.isEmpty());
    EXPECT_FALSE(d.hasChildNodes());
    codes.insert(e.errorCode);
  }
  EXPECT_GT(codes.size(), 1u);  // different kinds, different codes

  XmlDoc empty;
  EXPECT_FALSE(empty.loadXml(""));
  EXPECT_LT(empty.parseError().errorCode, 0);

  XmlDoc missing;
  EXPECT_FALSE(missing.load(testenv::Root() + "/nothing/here.aml"));
  EXPECT_LT(missing.parseError().errorCode, 0);
  EXPECT_FALSE(missing.parseError().reason.isEmpty());
  EXPECT_EQ(missing.parseError().kind, vb::XmlErrorKind::Unreadable);
  // A later good parse clears the record.
  EXPECT_TRUE(missing.loadXml("<A/>"));
  EXPECT_EQ(missing.parseError().errorCode, 0);
}

namespace {

// Elements nested `depth` levels deep (the root at level 1), with text in the innermost.
QByteArray Nested(int depth) {
  return QByteArray("<E>").repeated(depth - 1) + "<E>x</E>" + QByteArray("\n</E>").repeated(depth - 1);
}

}  // namespace

TEST(XmlDoc, NestingBeyondTheLimitIsAParseError) {
  XmlDoc ok;
  ASSERT_TRUE(ok.loadBytes(Nested(vb::kMaxXmlDepth)));
  EXPECT_EQ(ok.root().text(), "x");
  EXPECT_EQ(ok.toBytes(), QByteArray(Nested(vb::kMaxXmlDepth)).replace("\n", ""));
  // One level more, and a file nested 90,000 deep (which a recursive walk would not survive).
  for (int depth : {vb::kMaxXmlDepth + 1, 90000}) {
    XmlDoc d;
    EXPECT_FALSE(d.loadBytes(Nested(depth))) << depth;
    const vb::XmlParseError& e = d.parseError();
    EXPECT_LT(e.errorCode, 0);
    EXPECT_EQ(e.line, 1);
    EXPECT_EQ(e.linepos, 3 * vb::kMaxXmlDepth + 2);  // at the name of the first element too deep
    EXPECT_EQ(e.reason, "Elements are nested deeper than 32 levels.");
    EXPECT_FALSE(d.hasChildNodes());
  }
}

TEST(XmlDoc, RepeatedAttributeKeepsItsFirstValue) {
  XmlDoc d;
  ASSERT_TRUE(d.loadXml("<PAGE NR=\"1\" NR=\"2\" X=\"a\" NR=\"3\"><T A=\"\" A=\"1\" B=\"2\"/></PAGE>"));
  EXPECT_EQ(d.root().attrNames(), (QStringList{"NR", "X"}));
  EXPECT_EQ(d.root().attr("NR"), "1");
  // What is saved is well-formed and reads back the same.
  EXPECT_EQ(d.toBytes(), "<PAGE NR=\"1\" X=\"a\"><T A=\"\" B=\"2\"/></PAGE>");
}

TEST(XmlDoc, SaveWritesExactBytesAndFailsCleanly) {
  XmlDoc d;
  d.createRoot("ALBUM").appendChild("PAGE").setAttr("NR", 1);
  const QString dir = testenv::NewDir("xmlsave");
  const QString path = dir + "/a.aml";
  ASSERT_TRUE(d.save(path));
  EXPECT_EQ(testenv::ReadFile(path), "<ALBUM><PAGE NR=\"1\"/></ALBUM>");

  XmlDoc loaded;
  ASSERT_TRUE(loaded.load(path));
  EXPECT_EQ(loaded.toBytes(), testenv::ReadFile(path));

  QString why;
  EXPECT_FALSE(d.save(dir + "/missing/a.aml", &why));
  EXPECT_FALSE(why.isEmpty());

  // A read-only album file is not replaced (even when running as root).
  d.root().setAttr("X", "1");
  QFile::setPermissions(path, QFileDevice::ReadOwner);
  EXPECT_FALSE(d.save(path));
  EXPECT_EQ(testenv::ReadFile(path), "<ALBUM><PAGE NR=\"1\"/></ALBUM>");
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A picture's SOURCE is the path it came from, which may hold any character a file
// name can: what XML 1.0 cannot carry is dropped (a NUL too, keeping what follows it),
// tab and line break are kept, and a strict parser reads the file written.
TEST(XmlDoc, AttributesKeepToWhatAnXmlFileCarries) {
  struct Case {
    QString given, stored;
  } cases[] = {
      {"/pics/a\x01"
       "b.jpg",
       "/pics/ab.jpg"},
      {"/pics/\x1f"
       "c\x0b.jpg",
       "/pics/c.jpg"},
      {QString::fromUtf8("a\0b", 3), "ab"},
      {"tab\there\nline", "tab\there\nline"},
      {QString("x") + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0xD800) + "y" +
           QString::fromUtf8("\xF0\x9F\x98\x80"),
       "xy" + QString::fromUtf8("\xF0\x9F\x98\x80")},
  };
  const QString dir = testenv::NewDir("xmlsafe");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    XmlDoc d;
    XmlNode picture = d.createRoot("ALBUM").appendChild("PAGE").appendChild("PICTURE");
    picture.setAttr("SOURCE", c.given);
    picture.appendChild("TEXT").setText(c.given);
    EXPECT_EQ(picture.attr("SOURCE"), c.stored);
    const QString path = dir + "/a.aml";
    ASSERT_TRUE(d.save(path));
    EXPECT_TRUE(testenv::StrictXmlReads(path));
    XmlDoc loaded;
    ASSERT_TRUE(loaded.load(path));
    const XmlNode again = loaded.root().child(0).child(0);
    EXPECT_EQ(again.attr("SOURCE"), c.stored);
    EXPECT_EQ(again.child(0).text(), c.stored);
  }
}

// The file check takes exactly the files that load() takes. One checker goes through all
// of them, a long file before short ones, so that what a file leaves in the reused buffer
// or tree cannot decide the next one.
TEST(XmlFileCheck, TakesTheFilesLoadTakesWithOneReusedChecker) {
  const QByteArray pages = QByteArray("<PAGE NR=\"1\"><TEXT>a &gt; b</TEXT></PAGE>").repeated(2000);
  const QByteArray utf16 = QByteArray("\xFF\xFE", 2) + QByteArray("<\0A\0/\0>\0", 8);
  struct Case {
    QByteArray file;
    bool loads;
    const char* root;
  } cases[] = {
      {"<ALBUM ORDER=\"1\">" + pages + "</ALBUM>", true, "ALBUM"},
      {"<A/>", true, "A"},
      {"<A/>\n<!-- c -->\n<?pi x?>\n", true, "A"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?><A>x</A>", true, "A"},
      {utf16, true, "A"},
      {Nested(vb::kMaxXmlDepth), true, "E"},
      // Refused: cut off a long file or a short one, a stray "<" at the end, two roots,
      // nesting too deep, text only, nothing at all.
      {"<ALBUM ORDER=\"1\">" + pages, false, ""},
      {"<ALBUM ORDER=\"1\">" + pages + "</ALBUM", false, ""},
      {"<A/", false, ""},
      {"<A/><", false, ""},
      {"<A/><B/>", false, ""},
      {Nested(vb::kMaxXmlDepth + 1), false, ""},
      {"text", false, ""},
      {"", false, ""},
      {"<ALBUM>" + pages.left(pages.size() / 2) + "<PAGE" + pages + "</ALBUM>", false, ""},
  };
  const QString file = testenv::NewDir("xml-check") + "/a.aml";
  vb::XmlFileCheck check;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.left(60).toStdString());
    testenv::WriteFile(file, c.file);
    XmlDoc doc;
    EXPECT_EQ(doc.load(file), c.loads);
    EXPECT_EQ(check.check(file), c.loads);
    EXPECT_EQ(check.root().name(), c.root);
  }
  // A file that cannot be read: missing, a folder, a failing disk.
  EXPECT_FALSE(check.check(testenv::Root() + "/nothing/here.aml"));
  EXPECT_TRUE(check.root().isNull());
  EXPECT_FALSE(check.check(testenv::NewDir("xml-check-folder")));
  testenv::WriteFile(file, "<A/>");
  vb::SetFileFaultHook([](const char* step) { return QByteArray(step) == "read" ? EIO : 0; });
  EXPECT_FALSE(check.check(file));
  vb::SetFileFaultHook({});
  EXPECT_TRUE(check.check(file));
}
