/*
 * Tests of the HTTP client helpers: percent-encoding of query values and query building, requests
 * to refused or unsupported addresses, a server that accepts and never answers, and replies at and
 * beyond the size limit. The failures checked here come back with status 0.
 */
#include <QHostAddress>
#include <QTcpServer>

#include <gtest/gtest.h>

#include "common/local_webservice.h"
#include "platform/http_client.h"

TEST(HttpClient, QueryValuesArePercentEncoded) {
  struct Case {
    const char* value;
    const char* encoded;
  };
  // Unreserved characters (letters, digits, - _ . ~) stay as they are; every other byte of the
  // UTF-8 form becomes %XX in capitals, so é (C3 A9) gives %C3%A9 and a literal % gives %25.
  const Case cases[] = {
      {"plain-Text_1.0~", "plain-Text_1.0~"},
      {"a&b=c", "a%26b%3Dc"},
      {"two words#x", "two%20words%23x"},
      {"frmBrenvix:Save(1)", "frmBrenvix%3ASave%281%29"},
      {"\xC3\xA9+/?", "%C3%A9%2B%2F%3F"},
      {"", ""},
      {"%41\r\n", "%2541%0D%0A"},
      {"\xF0\x9F\x98\x80;[]", "%F0%9F%98%80%3B%5B%5D"},
  };
  for (const Case& c : cases) EXPECT_EQ(vb::PercentEncode(QString::fromUtf8(c.value)), c.encoded) << c.value;
  // Pairs keep their order, joined by & and =, and an empty value still leaves its "LINE=".
  EXPECT_EQ(vb::BuildQuery({{"ACTION", "CLIENTERROR"}, {"SUB", "a b"}, {"LINE", ""}}),
            "ACTION=CLIENTERROR&SUB=a%20b&LINE=");
}

TEST(HttpClient, RefusedOrUnsupportedAddressesFail) {
  // An empty address, a closed port and schemes other than http all fail with no body.
  for (const char* url : {"", "http://127.0.0.1:1/", "file:///etc/hostname", "gopher://127.0.0.1/"}) {
    vb::HttpResult r = vb::HttpGet(url);
    EXPECT_FALSE(r.ok) << url;
    EXPECT_EQ(r.status, 0) << url;
    EXPECT_TRUE(r.body.isEmpty()) << url;
  }
}

TEST(HttpClient, AServerThatNeverAnswersEndsAtTheOverallTimeout) {
  QTcpServer silent;  // accepts the connection and sends nothing
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  const vb::HttpResult r =
      vb::HttpGet(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()), {1000, 1500});
  // The request must still end, with an error text but no status.
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.isEmpty());
}

TEST(HttpClient, RepliesLongerThanTheLimitCountAsNone) {
  testenv::LocalWebService service;
  ASSERT_TRUE(service.running());
  const qint64 limit = vb::kMaxHttpReplyBytes;
  struct Case {
    qint64 bytes;
    bool announced, ok;
  } cases[] = {{limit, false, true},
               {limit, true, true},
               {limit + 1, false, false},
               {limit + 1, true, false},
               {1LL << 30, false, false}};  // the last is aborted early
  // Exactly the limit passes whether or not the length is announced first; one byte more fails
  // either way, and a failure keeps none of the body.
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 bytes, announced %2").arg(c.bytes).arg(c.announced).toStdString());
    const vb::HttpResult r = vb::HttpGet(
        service.base() +
        QStringLiteral("/php/brenvix.php?ACTION=BYTES&N=%1&LENGTH=%2").arg(c.bytes).arg(c.announced ? 1 : 0));
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.body.size(), c.ok ? c.bytes : 0);
    EXPECT_EQ(r.status, c.ok ? 200 : 0);
    EXPECT_EQ(r.error.isEmpty(), c.ok);
  }
}
