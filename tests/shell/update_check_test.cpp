/*
 * Checks how ParseUpdateReply turns raw reply bytes into a verdict and a message, and how
 * UpdateCheckQuery builds its request string. The first test runs a table of replies through the
 * parser. These cover the two TYPE values that give a verdict, declared and byte-order-mark
 * encodings, and replies that are not well-formed. The second test checks that a refused reply
 * records the line, the column and a reason. It also covers the element depth limit and a nested
 * entity declaration. The last test checks the fixed query prefix and the percent-encoding of
 * caller values.
 */
#include <gtest/gtest.h>

#include <QStringEncoder>

#include "shell/update_check.h"

using namespace shell;

TEST(UpdateCheck, ReplyVerdicts) {
  // The text in UTF-16 after its byte order mark.
  auto Utf16 = [](QStringConverter::Encoding e, const char* text) {
    // WriteBom puts a byte order mark at the start of the bytes, so the parser can tell UTF-16LE
    // from the bytes alone, without any declaration.
    return QStringEncoder(e, QStringConverter::Flag::WriteBom)(QString::fromUtf8(text)).operator QByteArray();
  };
  // The table shows several rules. TYPE is matched case-sensitively, so "required" gives Nothing.
  // Text of child elements such as <B> joins the message. A Latin byte with no declaration or byte
  // order mark is read as UTF-8 and fails. A byte with no character in the declared windows-1252
  // also fails.
  struct Case {
    QByteArray reply;
    UpdateVerdict verdict;
    QString message;
  } cases[] = {
      {"<UPDATE TYPE=\"REQUIRED\">Please update now</UPDATE>", UpdateVerdict::Required, "Please update now"},
      {"<U TYPE=\"NOTREQUIRED\">A new version <B>2.10</B> is out</U>", UpdateVerdict::NotRequired,
       "A new version 2.10 is out"},
      {"<U TYPE=\"OK\">fine</U>", UpdateVerdict::Nothing, ""},
      {"<U TYPE=\"required\">lower case</U>", UpdateVerdict::Nothing, ""},
      {"<U>no type</U>", UpdateVerdict::Nothing, ""},
      {"", UpdateVerdict::Nothing, ""},
      // Read in the encoding the reply declares or its byte order mark gives, UTF-8 by default.
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><U TYPE=\"NOTREQUIRED\">\x80 5, caf\xe9</U>",
       UpdateVerdict::NotRequired, QString::fromUtf8("\u20ac 5, caf\u00e9")},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><U TYPE=\"REQUIRED\">Mise \xe0 jour</U>",
       UpdateVerdict::Required, QString::fromUtf8("Mise \u00e0 jour")},
      {"\xef\xbb\xbf<U TYPE=\"REQUIRED\">Mise \xc3\xa0 jour</U>", UpdateVerdict::Required,
       QString::fromUtf8("Mise \u00e0 jour")},
      {Utf16(QStringConverter::Utf16LE, "<U TYPE=\"NOTREQUIRED\">\u00e9t\u00e9</U>"),
       UpdateVerdict::NotRequired, QString::fromUtf8("\u00e9t\u00e9")},
      {"<U TYPE=\"REQUIRED\">Mise \xe0 jour</U>", UpdateVerdict::Nothing, ""},
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><U TYPE=\"REQUIRED\">\x81</U>",
       UpdateVerdict::Nothing, ""},
      // Not well-formed: never trusted, whatever it says.
      {"<U TYPE=\"REQUIRED\">truncated", UpdateVerdict::Nothing, ""},
      {"<html><body>REQUIRED<br></body>", UpdateVerdict::Nothing, ""},
      {"TYPE=REQUIRED", UpdateVerdict::Nothing, ""},
      {"<U TYPE=\"REQUIRED\">x</U><V/>", UpdateVerdict::Nothing, ""},
      {"<U TYPE=\"NOTREQUIRED\" TYPE=\"REQUIRED\">x</U>", UpdateVerdict::Nothing, ""},
      {"<U TYPE=\"&a;\">x</U>", UpdateVerdict::Nothing, ""},
      // No reply may declare entities: a document type refuses it, whatever it holds.
      {"<!DOCTYPE U [<!ENTITY a \"REQUIRED\">]><U TYPE=\"&a;\">Update</U>", UpdateVerdict::Nothing, ""},
      {"<!DOCTYPE U><U TYPE=\"REQUIRED\">Update</U>", UpdateVerdict::Nothing, ""},
  };
  for (const Case& c : cases) {
    // The argument lists the characters left unencoded. The markup stays readable in the trace,
    // while non-ASCII and control bytes print as %XX.
    SCOPED_TRACE(c.reply.toPercentEncoding(" <>/=\"!?&;#").toStdString());
    const UpdateReply r = ParseUpdateReply(c.reply);
    EXPECT_EQ(r.verdict, c.verdict);
    // The message is only compared when a verdict is expected, so a refused or ignored reply may
    // carry any message.
    if (c.verdict != UpdateVerdict::Nothing) {
      EXPECT_EQ(r.message, c.message);
    }
  }
}

TEST(UpdateCheck, ARefusedReplySaysWhereAndWhy) {
  struct Case {
    QByteArray reply;
    int line, column;
    const char* what;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE U [<!ENTITY a \"REQUIRED\">]>\n<U TYPE=\"&a;\"/>", 2, 13,
       "a document type"},
      {"<U TYPE=\"REQUIRED\">\n  Update &now;</U>", 2, 10, "undefined entity"},
      {"<U TYPE=\"REQUIRED\">Update", 1, 26, "no element found"},
      {"<?xml version=\"2.0\"?><U TYPE=\"REQUIRED\"/>", 1, 1, "a version other than XML 1.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.toStdString());
    const UpdateReply r = ParseUpdateReply(c.reply);
    EXPECT_EQ(r.verdict, UpdateVerdict::Nothing);
    ASSERT_TRUE(r.refusal.has_value());
    EXPECT_EQ(r.refusal->line, c.line);
    EXPECT_EQ(r.refusal->column, c.column);
    EXPECT_EQ(r.refusal->what, c.what);
  }
  // Elements nest 256 deep at most, the root included, as libxml2 reads them.
  auto Nested = [](int depth) {
    // Nested(n) holds the U root plus n-1 <b> elements, so Nested(256) has exactly 256 levels and
    // Nested(257) has one too many.
    return "<U TYPE=\"REQUIRED\">" + QByteArray("<b>").repeated(depth - 1) + "x" +
           QByteArray("</b>").repeated(depth - 1) + "</U>";
  };
  EXPECT_EQ(ParseUpdateReply(Nested(256)).verdict, UpdateVerdict::Required);
  const UpdateReply deep = ParseUpdateReply(Nested(257));
  EXPECT_EQ(deep.verdict, UpdateVerdict::Nothing);
  ASSERT_TRUE(deep.refusal.has_value());
  EXPECT_EQ(deep.refusal->what, "elements nested too deep");
  // The root start tag is 19 characters and 255 "<b>" tags take 3 each. So the 257th element's "<"
  // starts at column 19 + 765 + 1 = 785.
  EXPECT_EQ(deep.refusal->column, 19 + 255 * 3 + 1);
  // An entity nest of 10 x 10 x 10 is refused at its document type, never expanded.
  QByteArray nest = "<!DOCTYPE U [<!ENTITY a \"REQUIRED\">";
  nest += "<!ENTITY b \"" + QByteArray("&a;").repeated(10) + "\">";
  nest += "<!ENTITY c \"" + QByteArray("&b;").repeated(10) + "\">";
  // Expanding &d; would give 10 × 10 × 10 = 1000 copies of "REQUIRED". The parse must stop at the
  // DOCTYPE, before any expansion.
  nest += "<!ENTITY d \"" + QByteArray("&c;").repeated(10) + "\">]><U TYPE=\"NOTREQUIRED\">&d;</U>";
  const UpdateReply r = ParseUpdateReply(nest);
  EXPECT_EQ(r.verdict, UpdateVerdict::Nothing);
  ASSERT_TRUE(r.refusal.has_value());
  EXPECT_EQ(r.refusal->what, "a document type");
}

TEST(UpdateCheck, QueryEncodesItsValues) {
  // Only PARTNER needs encoding here: "&" becomes %26, "=" becomes %3D and a space becomes %20, so
  // the value cannot add or split query fields.
  EXPECT_EQ(UpdateCheckQuery("en", "quend"), "ACTION=UPDATECHECK2&VERSION=2.9a&LANG=en&PARTNER=quend");
  EXPECT_EQ(UpdateCheckQuery("nl", "a&b=c d"),
            "ACTION=UPDATECHECK2&VERSION=2.9a&LANG=nl&PARTNER=a%26b%3Dc%20d");
}
