// The pure rules of ordering: the e-mail check, the pictures an order sends, the
// notification's query, the CD details file and the join's rules.
#include <gtest/gtest.h>

#include <QStringEncoder>
#include <QUrlQuery>

#include "order/order_rules.h"

using namespace order;

// Each address goes through QString::fromUtf8, so the case with a non-ASCII letter reaches
// IsValidEmail as one character. The table shows that dots may open or close the local part and a
// dot may end the domain. Two dots in a row, blanks, commas, quotes, slashes, plus signs, a second
// "@", an empty local part or a domain with no dot followed by a character are all refused.
TEST(OrderRules, EmailCheck) {
  // One address with the verdict IsValidEmail must give for it.
  struct Case {
    const char* address;
    bool valid;
  } cases[] = {
      {"a@b.c", true},
      {".a.@b.c", true},
      {"a@b.c.", true},
      {"A_B-c@x.y.z", true},
      {"J\u00f6rg@b.c", true},
      {"~a@b-c.d", true},
      {"@b.c", false},
      {"a@b@c.d", false},
      {"a@.b", false},
      {"a b@c.d", false},
      {"a@b.", false},
      {"a@bc", false},
      {"a..b@c.d", false},
      {"a,b@c.d", false},
      {"a'b@c.d", false},
      {"a\"b@c.d", false},
      {"", false},
      {"a/b@c.d", false},
      {"a@b.c/..", false},
      {"a+b@c.d", false},
  };
  // Streaming the address names the failing case in the test output.
  for (const Case& c : cases) EXPECT_EQ(IsValidEmail(QString::fromUtf8(c.address)), c.valid) << c.address;
}

// The stamp is year, month, day, hour, minute and second, each zero-padded, 14 digits in all. The
// 00:00:01 case proves the hour is written as "00" on a 24-hour clock, not as 12.
TEST(OrderRules, StampIsLocalDateAndTwentyFourHourTime) {
  EXPECT_EQ(OrderStamp(QDateTime(QDate(2006, 7, 3), QTime(14, 5, 9))), "20060703140509");
  EXPECT_EQ(OrderStamp(QDateTime(QDate(2026, 12, 31), QTime(0, 0, 1))), "20261231000001");
}

TEST(OrderRules, ProgramPicturesAreNumberedBackgroundsAndPictureCopies) {
  // Accepted names are one or more digits, optionally after a single underscore, then ".jpg" in
  // any letter case.
  for (const char* yes : {"01.jpg", "_3.jpg", "_3.JPG", "012.Jpg", "7.jpg"})
    EXPECT_TRUE(IsProgramPicture(yes)) << yes;
  // Each rejection breaks one of those rules: no digits, a non-JPG extension, a letter, sign or
  // blank among or before the digits, or text after ".jpg".
  for (const char* no :
       {"photo.jpg", "_.jpg", ".jpg", "_3.png", "1e3.jpg", "_-1.jpg", " 1.jpg", "01.jpg.txt", "_3a.jpg"})
    EXPECT_FALSE(IsProgramPicture(no)) << no;
}

// The fields are given in the query's own order, from EMAIL through PARTNER. Each value is
// percent-encoded on its own: "@" is %40, "&" is %26, a blank is %20, "+" is %2B and "ë" is its
// UTF-8 bytes %C3%AB. Only the "+" that NotificationQuery puts between the two name halves stays
// raw.
TEST(OrderRules, NotificationEncodesEachValueAndJoinsTheNameWithARawPlus) {
  Notification n{"jan@x.nl", "Jan & Co", "Smit+Zo\u00eb", "20060703140509", "20A4", "", "Trip 2",
                 "2.9a",     "en",       "studio"};
  const QString q = NotificationQuery(n);
  EXPECT_EQ(q,
            "ACTION=album.submit&EMAIL=jan%40x.nl&NAME=Jan%20%26%20Co+Smit%2BZo%C3%AB&FILE=20060703140509"
            "&PAGETYPE=20A4&COVER=&ALBUMNAME=Trip%202&VERSION=2.9a&LANG=en&PARTNER=studio");
  // What the service reads: the "+" between the halves is a blank, the one inside a name is not.
  const QUrlQuery parsed(QString(q).replace('+', "%20"));
  // With every raw "+" read as a blank, the separator becomes the blank between the halves, while
  // the encoded %2B still decodes to a plus inside the last name.
  EXPECT_EQ(parsed.queryItemValue("NAME", QUrl::FullyDecoded), QString::fromUtf8("Jan & Co Smit+Zo\u00eb"));
}

// JudgeOrderReply sorts reply bytes into Number, Refused, NotXml or NoConnection. Going by the
// table, a TYPE of "ERR" in any letter case gives Refused with the trimmed text, which may be
// empty. Any other TYPE with a trimmed text of 1 to 40 characters and no blank, tab or child
// element gives Number. Well-formed XML that fails those tests gives NoConnection. Anything not
// well-formed, including bytes the declared or detected encoding cannot read, gives NotXml.
TEST(OrderRules, OnlyAReplyInTheServicesFormGivesANumberOrARefusal) {
  // The text in UTF-16 after its byte order mark.
  auto Utf16 = [](QStringConverter::Encoding e, const char* text) {
    // The encoder writes a byte order mark first, so these replies start with FF FE or FE FF. That
    // mark is how the reader detects UTF-16.
    return QStringEncoder(e, QStringConverter::Flag::WriteBom)(QString::fromUtf8(text)).operator QByteArray();
  };
  // One reply with the kind and text the judge must return. The text is empty for every NotXml and
  // NoConnection case.
  struct Case {
    QByteArray reply;
    OrderReply::Kind kind;
    QString text;
  } cases[] = {
      {"<ORDER TYPE=\"OK\">A-1000</ORDER>", OrderReply::Number, "A-1000"},
      {"<ORDER TYPE=\"OK\">\n 1000 \n</ORDER>", OrderReply::Number, "1000"},
      {"<ORDER TYPE=\"\">" + QByteArray(40, '9') + "</ORDER>", OrderReply::Number, QString(40, '9')},
      // References XML defines without a document type, a byte order mark, blanks beside the root.
      {"<ORDER TYPE=\"OK\">&#65;&#x2D;1</ORDER>", OrderReply::Number, "A-1"},
      {"<ORDER TYPE=\"ERR\">Tom &amp; Jerry &lt;&#233;t&#xE9;&gt;</ORDER>", OrderReply::Refused,
       QString::fromUtf8("Tom & Jerry <\u00e9t\u00e9>")},
      {"\xef\xbb\xbf<ORDER TYPE=\"OK\">5</ORDER>", OrderReply::Number, "5"},
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?><ORDER TYPE=\"OK\">8</ORDER> ", OrderReply::Number, "8"},
      {"<ORDER TYPE=\"OK\"><![CDATA[9]]>1<!-- - -->0<?pi x?></ORDER>", OrderReply::Number, "910"},
      // The encodings a service may declare; a UTF-16 reply says so by its byte order mark.
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><ORDER TYPE=\"ERR\">Ferm\xe9</ORDER>",
       OrderReply::Refused, QString::fromUtf8("Ferm\u00e9")},
      {"<?xml version='1.0' encoding='windows-1252' standalone='yes'?><ORDER TYPE=\"OK\">\x80-1</ORDER>",
       OrderReply::Number, QString::fromUtf8("\u20ac-1")},
      {"<?xml version=\"1.0\" encoding=\"US-ASCII\"?><ORDER TYPE=\"OK\">1000</ORDER>", OrderReply::Number,
       "1000"},
      {Utf16(QStringConverter::Utf16LE, "<ORDER TYPE=\"OK\">\u00e9-1</ORDER>"), OrderReply::Number,
       QString::fromUtf8("\u00e9-1")},
      {Utf16(QStringConverter::Utf16BE,
             "<?xml version=\"1.0\" encoding=\"UTF-16\"?><ORDER TYPE='OK'>7</ORDER>"),
       OrderReply::Number, "7"},
      // Bytes the declared encoding has no character for, and encodings the reader does not know.
      {"<?xml version=\"1.0\" encoding=\"US-ASCII\"?><ORDER TYPE=\"OK\">\xe9</ORDER>", OrderReply::NotXml,
       ""},
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><ORDER TYPE=\"OK\">\x81</ORDER>", OrderReply::NotXml,
       ""},
      {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><ORDER TYPE=\"OK\">1</ORDER>", OrderReply::NotXml, ""},
      {"\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><ORDER TYPE=\"OK\">1</ORDER>",
       OrderReply::NotXml, ""},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><ORDER TYPE=\"OK\">1</ORDER>", OrderReply::NotXml, ""},
      {Utf16(QStringConverter::Utf16LE,
             "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><ORDER TYPE=\"OK\">7</ORDER>"),
       OrderReply::NotXml, ""},
      // Half a surrogate pair in UTF-16 is no character, whatever follows it.
      {QByteArray("\xff\xfe<\0O\0 \0T\0Y\0P\0E\0=\0\"\0O\0\x01\xd8K\0\"\0>\0"
                  "7\0<\0/\0O\0>\0",
                  40),
       OrderReply::NotXml, ""},
      {QByteArray("\xfe\xff\0<\0O\0 \0T\0Y\0P\0E\0=\0\"\0O\xdc\x01\0K\0\"\0>\0"
                  "7\0<\0/\0O\0>",
                  40),
       OrderReply::NotXml, ""},
      {"<ORDER TYPE=\"OK\">R-\xe9</ORDER>", OrderReply::NotXml, ""},
      // Not well-formed, though the document layer would read a number from each.
      {"<ORDER TYPE=\"OK\" TYPE=\"ERR\">Blocked</ORDER>", OrderReply::NotXml, ""},
      {"<ORDER TYPE=\"OK\" X=\"a<b\">2154</ORDER>", OrderReply::NotXml, ""},
      {"<ORDER TYPE=\"OK\"X=\"1\">2154</ORDER>", OrderReply::NotXml, ""},
      {"  <?xml version=\"1.0\"?><ORDER TYPE=\"OK\">2154</ORDER>", OrderReply::NotXml, ""},
      {"<!-- x --><?xml version=\"1.0\"?><ORDER TYPE=\"OK\">2154</ORDER>", OrderReply::NotXml, ""},
      {"<?xml version=\"1.0\" encodiVg=\"UTF-8\"?><ORDER TYPE=\"OK\">2154</ORDER>", OrderReply::NotXml, ""},
      {"<?xml version=\"2.0\"?><ORDER TYPE=\"OK\">2154</ORDER>", OrderReply::NotXml, ""},
      {"<?xml encoding=\"UTF-8\"?><ORDER TYPE=\"OK\">2154</ORDER>", OrderReply::NotXml, ""},
      {"<?XML version=\"1.0\"?><ORDER TYPE=\"OK\">2154</ORDER>", OrderReply::NotXml, ""},
      {"<ORDER TYPE=\"OK\">2154</order>", OrderReply::NotXml, ""},
      {"<ORDER TYPE=\"OK\">21]]>54</ORDER>", OrderReply::NotXml, ""},
      {"<ORDER TYPE=\"OK\">2154</ORDER><!-- a -- b -->", OrderReply::NotXml, ""},
      {"<ORDER TYPE=\"OK\">2154<!-- a ---></ORDER>", OrderReply::NotXml, ""},
      {"<ORDER TYPE=\"OK\" 1=\"1\">2154</ORDER>", OrderReply::NotXml, ""},
      // Characters and references XML forbids, anywhere in the reply.
      {"<ORDER TYPE=\"OK\">A&#x1;1</ORDER>", OrderReply::NotXml, ""},
      {"<ORDER TYPE=\"OK\">A&#xFFFE;1</ORDER>", OrderReply::NotXml, ""},
      {"<ORDER TYPE=\"OK\">A&#1114112;</ORDER>", OrderReply::NotXml, ""},
      {"<ORDER TYPE=\"OK\">A&#x;1</ORDER>", OrderReply::NotXml, ""},
      {"<ORDER TYPE=\"OK\">A & 1</ORDER>", OrderReply::NotXml, ""},
      {"<ORDER TYPE=\"&ok;\">1</ORDER>", OrderReply::NotXml, ""},
      {"<ORDER TYPE=\"OK\">1\xef\xbf\xbe</ORDER>", OrderReply::NotXml, ""},
      {QByteArray("<ORDER TYPE=\"OK\">1000</ORDER>\0", 30), OrderReply::NotXml, ""},
      {"<ORDER TYPE=\"OK\">1000\xed\xa0\x80</ORDER>", OrderReply::NotXml, ""},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><ORDER TYPE=\"OK\">1000</ORDER>", OrderReply::Number,
       "1000"},
      {"<ORDER TYPE=\"OK\">1</ORDER><?xml version=\"1.0\"?>", OrderReply::NotXml, ""},
      {"<?xml version=\"1.0\"?>\r\n<ORDER TYPE=\"OK\">7</ORDER>\r\n", OrderReply::Number, "7"},
      // U+FEFF inside a document is a character like any other, never a byte order mark.
      {"<ORDER TYPE=\"\xef\xbb\xbf"
       "ERR\">7</ORDER>",
       OrderReply::Number, "7"},
      {"<ORDER TYPE=\"ERR\">&#xFEFF;Closed<![CDATA[\xef\xbb\xbf]]></ORDER>", OrderReply::Refused,
       QChar(0xFEFF) + QString("Closed") + QChar(0xFEFF)},
      {"<ORDER TYPE=\"ERR\">No orders today</ORDER>", OrderReply::Refused, "No orders today"},
      {"<ORDER TYPE=\"Err\">Closed</ORDER>", OrderReply::Refused, "Closed"},
      {"<ORDER TYPE=\"ERR\"/>", OrderReply::Refused, ""},
      {"<ORDER TYPE=\"ERR\"> </ORDER>", OrderReply::Refused, ""},
      // Error pages of web servers and proxies: XML without TYPE, or not XML at all (a document
      // type, something but comments after the root).
      {"<h1>502</h1>", OrderReply::NoConnection, ""},
      {"<!DOCTYPE html><body>503</body>", OrderReply::NotXml, ""},
      {"<title>Unavailable</title>", OrderReply::NoConnection, ""},
      {"<h:html xmlns:h=\"x\">Gateway</h:html>", OrderReply::NoConnection, ""},
      {"<ORDER>1000</ORDER>", OrderReply::NoConnection, ""},
      {"<ORDER TYPE=\"OK\">1000</ORDER><p>502</p>", OrderReply::NotXml, ""},
      {"<ORDER TYPE=\"OK\">1000</ORDER>Bad Gateway", OrderReply::NotXml, ""},
      {"<ORDER TYPE=\"OK\">1000</ORDER><!-- cached -->", OrderReply::Number, "1000"},
      {"", OrderReply::NoConnection, ""},
      {"<ORDER TYPE=\"OK\"/>", OrderReply::NoConnection, ""},
      {"<ORDER TYPE=\"OK\">" + QByteArray(41, '9') + "</ORDER>", OrderReply::NoConnection, ""},
      {"<ORDER TYPE=\"OK\">A 1000</ORDER>", OrderReply::NoConnection, ""},
      {"<ORDER TYPE=\"OK\">A\t1000</ORDER>", OrderReply::NoConnection, ""},
      {"<html>502 Bad Gateway</html>", OrderReply::NoConnection, ""},
      {"<ORDER TYPE=\"OK\"><b>1000</b></ORDER>", OrderReply::NoConnection, ""},
      {"<!DOCTYPE html><html><body><h1>Bad Gateway</h1></body></html>", OrderReply::NotXml, ""},
      {"Bad Gateway", OrderReply::NotXml, ""},
  };
  for (const Case& c : cases) {
    // Bytes outside the listed markup characters and the unreserved ones are percent-encoded, so a
    // NUL, a lone surrogate half or a Latin-1 byte prints legibly in the trace.
    SCOPED_TRACE(c.reply.toPercentEncoding(" <>/=\"!?&;#").toStdString());
    const OrderReply r = JudgeOrderReply(c.reply);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.text, c.text);
    // Number, Refused and NoConnection never carry a reader reason; every NotXml does.
    EXPECT_EQ(r.unread.has_value(), c.kind == OrderReply::NotXml);  // the reader's reason for the box
  }
}

// Each line is a label, a colon, a blank and the value, ended by CR LF. Text goes to Windows-1252
// bytes, so "ë" becomes EB, "é" becomes E9 and "€" becomes 80, and the whole result is compared
// byte for byte.
TEST(OrderRules, CdDetailsAreFourCrLfLinesInWindows1252) {
  const QByteArray b = CdDetailsFile(QString::fromUtf8("Zo\u00eb"), QString::fromUtf8("Ren\u00e9e \u20ac"),
                                     "Zoe@X.nl", "studio");
  EXPECT_EQ(b, QByteArray("First name: Zo\xeb\r\nLast name: Ren\xe9"
                          "e \x80\r\nMail: Zoe@X.nl\r\nPartner: studio\r\n"));
  // "Ł" has no Windows-1252 byte and becomes "?", while "ÿ" keeps its single byte FF.
  EXPECT_EQ(ToWindows1252(QString::fromUtf8("\u0141\u00ff")), QByteArray("?\xff"));
}

// JoinedName puts " + " between the names and keeps at most the first 95 characters. A trailing
// blank or plus left by the cut is not trimmed.
TEST(OrderRules, JoinedNames) {
  EXPECT_EQ(JoinedName({"Summer", "Winter"}), "Summer + Winter");
  const QString a(60, 'a'), b(33, 'b');
  // 60 + " + " + 33 = 96 characters: cut at exactly 95, inside a name or inside " + ".
  EXPECT_EQ(JoinedName({a, b}), a + " + " + QString(32, 'b'));
  // 93 + 3 + 1 = 97 characters; the first 95 are the 93 a's and " +".
  EXPECT_EQ(JoinedName({QString(93, 'a'), "b"}), QString(93, 'a') + " +");
  // 94 + 3 + 1 = 98 characters; the first 95 are the 94 a's and the blank before the plus.
  EXPECT_EQ(JoinedName({QString(94, 'a'), "b"}), QString(94, 'a') + " ");
}

// A page type is a page count followed by a format. PlanJoin adds the counts when every album
// shares one format: 20 + 20 = 40, 10 + 20 + 10 = 40, 30 + 20 = 50 and 4 × 10 = 40. A total of 60
// LUX gives CheckPagesLUX and 50 A4 gives CheckPages, while 50 LUX and 40 A4 pass. Mixed formats
// such as A4 with A4R or A4P give CheckComp. A type with no leading count, such as KAL or SAMPLE,
// gives CheckType.
TEST(OrderRules, JoinLeavesAndFormats) {
  // The albums' page types, the verdict expected for them, and the joined page type, which is
  // empty whenever the check is not Ok.
  struct Case {
    QStringList types;
    JoinCheck check;
    const char* pageType;
  } cases[] = {
      {{"20A4", "20A4"}, JoinCheck::Ok, "40A4"},
      {{"10A5R", "20A5R", "10A5R"}, JoinCheck::Ok, "40A5R"},
      {{"30LUX", "20LUX"}, JoinCheck::Ok, "50LUX"},
      {{"10A4", "10A4", "10A4", "10A4"}, JoinCheck::Ok, "40A4"},
      {{"30LUX", "30LUX"}, JoinCheck::CheckPagesLUX, ""},
      {{"10A4", "20A4", "20A4"}, JoinCheck::CheckPages, ""},
      {{"20A4", "20A4R"}, JoinCheck::CheckComp, ""},
      {{"20A4", "20A4P"}, JoinCheck::CheckComp, ""},
      {{"20A4", "KAL"}, JoinCheck::CheckType, ""},
      {{"SAMPLE", "20A4"}, JoinCheck::CheckType, ""},
  };
  for (const Case& c : cases) {
    // Both the verdict and the page type are checked for every case, so a failing join must also
    // leave pageType empty.
    const JoinPlan p = PlanJoin(c.types);
    EXPECT_EQ(p.check, c.check) << c.types.join(",").toStdString();
    EXPECT_EQ(p.pageType, c.pageType) << c.types.join(",").toStdString();
  }
}
