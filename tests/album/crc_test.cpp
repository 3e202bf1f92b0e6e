/*
 * Tests the CRC helpers: the record text of a file and of a byte array, a clsCRC object's register
 * and algorithm switch, and how missing and empty files are reported.
 */
#include <gtest/gtest.h>

#include "album/cls_crc.h"
#include "common/test_env.h"

using album::clsCRC;
using album::GetFileCRC;

// Each case writes a file and expects the file route and the in-memory route to give the same
// text: upper-case hex without leading zeros.
TEST(Crc, RecordTextOfAFile) {
  const QString dir = testenv::NewDir("crc");
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* record;
  } cases[] = {
      {"digits", "123456789", "CBF43926"},
      {"ae", "ae", "E7DDCE"},  // 00E7DDCE: no leading zeros
      {"empty", "", "0"},
  };
  for (const auto& c : cases) {
    const QString path = dir + "/" + c.name;
    testenv::WriteFile(path, c.bytes);
    EXPECT_EQ(GetFileCRC(path), c.record) << c.name;
    EXPECT_EQ(album::CrcText(c.bytes), c.record) << c.name;
  }
  // An empty path or a missing file gives empty text instead of raising, unlike
  // clsCRC::CalculateFile.
  EXPECT_EQ(GetFileCRC(""), "");
  EXPECT_EQ(GetFileCRC(dir + "/missing"), "");
}

TEST(Crc, TablesRegistersAndAlgorithms) {
  clsCRC crc;
  // A new object reports algorithm -1, yet CalculateBytes gives the same result as after
  // setAlgorithm(1).
  EXPECT_EQ(crc.Algorithm(), -1);
  const QByteArray digits = "123456789";
  EXPECT_EQ(uint32_t(crc.CalculateBytes(digits)), 0xCBF43926u);
  EXPECT_EQ(uint32_t(crc.CalculateBytes(digits)), 0xCBF43926u);  // each call starts afresh
  crc.Clear();
  // After Clear, AddBytes continues from the register, so "1234" followed by "56789" matches the
  // whole string at once.
  crc.AddBytes("1234");
  EXPECT_EQ(uint32_t(crc.AddBytes("56789")), 0xCBF43926u);
  // Adding no bytes leaves the value as it was.
  EXPECT_EQ(uint32_t(crc.AddBytes(QByteArray())), 0xCBF43926u);

  crc.setAlgorithm(0);
  EXPECT_EQ(crc.Algorithm(), 0);
  // Algorithm 0 gives a different result for the same text.
  EXPECT_EQ(crc.CalculateString("123456789"), 0x31C3);
  crc.setAlgorithm(1);
  EXPECT_EQ(uint32_t(crc.CalculateString("123456789")), 0xCBF43926u);

  // One-byte inputs expose single table entries: CRC(b) with the register's start
  // and final inversion folded out gives table entry b.
  crc.setValue(0);  // register 0, no inversion on the way in
  crc.AddBytes(QByteArray(1, char(1)));
  EXPECT_EQ(~uint32_t(crc.Value()), 0x77073096u);
  crc.setValue(0);
  crc.AddBytes(QByteArray(1, char(255)));
  EXPECT_EQ(~uint32_t(crc.Value()), 0x2D02EF8Du);
}

TEST(Crc, MissingFileRaisesToTheCaller) {
  clsCRC crc;
  EXPECT_THROW(crc.CalculateFile(testenv::Root() + "/nothing-here"), std::exception);
  const QString empty = testenv::NewDir("crc0") + "/zero";
  testenv::WriteFile(empty, "");
  // An empty file gives no value rather than raising.
  EXPECT_FALSE(crc.CalculateFile(empty).has_value());
}
