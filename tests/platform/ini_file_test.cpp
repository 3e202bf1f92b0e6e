/*
 * Tests vb::ReadIniValue, which returns one value from an INI file given its path, section and
 * key. One test writes a file with a byte order mark, mixed CRLF and LF line ends, and quoted,
 * commented, repeated and overlong entries, then checks each lookup against a table. The other
 * checks that rewriting the file, by size or only by modification time, changes what is read.
 */
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "common/test_env.h"
#include "platform/ini_file.h"

TEST(IniFile, LookupRules) {
  const QString path = testenv::NewDir("ini") + "/Text.ini";
  // 600 characters, more than the 510 a lookup returns.
  const QString longValue(600, QChar('x'));
  testenv::WriteFile(path, QByteArray("\xEF\xBB\xBF") +
                               "orphan=before any section\r\n"
                               "[modGlobal]\r\n"
                               "sPage = Page \r\n"
                               "  sQuoted=\"  quoted \"\r\n"
                               "sHalfQuote=\"open\r\n"
                               "sEq=a=b\r\n"
                               ";sComment=hidden\r\n"
                               "sPage=second occurrence\r\n"
                               "sEmpty=\r\n"
                               "sLong=" +
                               longValue.toUtf8() +
                               "\r\n"
                               " [ Partner ] \n"
                               "sPartner=uk\n"
                               "sUtf8=\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\n"
                               "[MODGLOBAL]\n"
                               "sLater=from the repeated section\n");
  struct Case {
    const char *section, *key;
    QString expected;
  };
  // Names match in any case and values are trimmed unless fully quoted. Only the first = splits a
  // line, and the first sPage wins over its later repeat. A repeated section header adds to that
  // section, while lines before any section and lines starting with ; are never found.
  const Case cases[] = {
      {"modGlobal", "sPage", "Page"},
      {"MODGLOBAL", "SPAGE", "Page"},
      {"modGlobal", "sQuoted", "  quoted "},
      {"modGlobal", "sHalfQuote", "\"open"},
      {"modGlobal", "sEq", "a=b"},
      {"modGlobal", "sComment", ""},
      {";sComment", "hidden", ""},
      {"modGlobal", "sEmpty", ""},
      {"modGlobal", "sMissing", ""},
      {"modGlobal", "sLong", longValue.left(510)},
      {"modGlobal", "sLater", "from the repeated section"},
      {"partner", "sPartner", "uk"},
      {"Partner", "sUtf8", QString::fromUtf8("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC")},
      {"Nowhere", "sPage", ""},
      {"", "orphan", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vb::ReadIniValue(path, c.section, c.key), c.expected) << c.section << "/" << c.key;
  // A missing file reads as an empty value rather than failing.
  EXPECT_EQ(vb::ReadIniValue(path + ".missing", "modGlobal", "sPage"), "");
}

TEST(IniFile, ChangedFileIsReadAgain) {
  const QString path = testenv::NewDir("ini2") + "/Text.ini";
  testenv::WriteFile(path, "[a]\nk=one\n");
  EXPECT_EQ(vb::ReadIniValue(path, "a", "k"), "one");
  testenv::WriteFile(path, "[a]\nk=three\n");  // other size
  EXPECT_EQ(vb::ReadIniValue(path, "a", "k"), "three");
  const QDateTime written = QFileInfo(path).lastModified();
  testenv::WriteFile(path, "[a]\nk=seven\n");  // same size, later time
  // Both texts are five characters long, so the times must differ for the change to show; the time
  // is set two seconds past the earlier write instead of relying on the clock having moved on.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(written.addSecs(2), QFileDevice::FileModificationTime));
  f.close();
  EXPECT_EQ(vb::ReadIniValue(path, "a", "k"), "seven");
  // Once the file is gone the lookup gives an empty value, not the one read before.
  QFile::remove(path);
  EXPECT_EQ(vb::ReadIniValue(path, "a", "k"), "");
}
