/*
 * Pins down the numeric conversion, parsing and formatting helpers by expected values, how an
 * error carries a number and a text and reaches a reporter, and the windows-1252 conversion
 * against Qt's own decoder. Tests that change the error reporter or the default locale set them
 * back at the end, because later tests share them.
 */
#include <new>

#include <QLocale>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/vb.h"
#include "platform/vb_error.h"

using namespace vb;

TEST(Vb, ConversionsRoundHalfToEven) {
  struct Case {
    double in;
    int out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {3001.0, 3001}, {-2.5, -2}};
  // Halves go to the even neighbour in both directions: 2.5 gives 2 and -1.5 gives -2, while
  // 2.4999 stays below the half.
  for (auto c : cases) {
    EXPECT_EQ(CInt(c.in), c.out) << c.in;
    EXPECT_EQ(CLng(c.in), c.out) << c.in;
  }
}

TEST(Vb, OverflowRaisesError6) {
  // Each value overflows only after rounding: 32767.5 rounds to 32768 and -32768.6 to -32769, both
  // outside CInt's range, while 32766.5 rounds down to the even 32766 and fits.
  for (double v : {32767.5, -32768.6, 40000.0}) {
    try {
      CInt(v);
      FAIL() << v;
    } catch (const VbError& e) {
      EXPECT_EQ(e.number, 6);
    }
  }
  EXPECT_EQ(CInt(32766.5), 32766);
  EXPECT_EQ(CLng(40000.0), 40000);
  EXPECT_THROW(CLng(3e9), VbError);
}

TEST(Vb, ModAndIntegerDivision) {
  EXPECT_EQ(Mod(7, 3), 1);
  // The result takes the dividend's sign: -7 gives -1, and 7 against -3 gives 1.
  EXPECT_EQ(Mod(-7, 3), -1);
  EXPECT_EQ(Mod(7, -3), 1);
  EXPECT_EQ(Mod(7.5, 3), 2);  // 7.5 rounds to 8
  // Division truncates toward zero: -3.5 gives -3.
  EXPECT_EQ(IntDiv(-7, 2), -3);
  // The divisor 0.4 rounds to 0 before dividing, so the call raises an error.
  EXPECT_THROW(Mod(5, 0.4), VbError);
}

TEST(Vb, ValAndIsNumeric) {
  // Val skips blanks between digits and stops at the first character that cannot continue the
  // number.
  EXPECT_DOUBLE_EQ(Val(" 12 34abc"), 1234);
  EXPECT_DOUBLE_EQ(Val("-3.5e2x"), -350);
  EXPECT_DOUBLE_EQ(Val("&HFF"), 255);
  EXPECT_DOUBLE_EQ(Val("abc"), 0);
  EXPECT_TRUE(IsNumeric(" 12.5 "));
  EXPECT_TRUE(IsNumeric("-3"));
  EXPECT_FALSE(IsNumeric(""));
  EXPECT_FALSE(IsNumeric("12a"));
}

TEST(Vb, TrapReportsAndGoesOn) {
  std::vector<std::pair<QString, int>> seen;
  SetErrorReporter([&](const VbError& e, const QString& proc, int line) {
    EXPECT_EQ(e.number, 6);
    seen.push_back({proc, line});
  });
  Trap t("modTest:Proc");
  int after = 0;
  // Step 1's overflow goes to the reporter with the procedure name and step number, and step 2
  // still runs.
  t(1, [] { CInt(1e9); });
  t(2, [&] { after = 1; });
  EXPECT_EQ(after, 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, "modTest:Proc");
  EXPECT_EQ(seen[0].second, 1);
  SetErrorReporter(nullptr);
}

TEST(Vb, FormatOneDecimal) {
  struct Case {
    double in;
    const char* out;
  } cases[] = {{0, "0.0"},     {2.25, "2.3"}, {1.15, "1.2"},       {2.35, "2.4"}, {-2.25, "-2.3"},
               {-0.04, "0.0"}, {7.04, "7.0"}, {1234.56, "1234.6"}, {297, "297.0"}};
  // Halves round away from zero by their decimal value: 1.15, stored as a double slightly below
  // that value, still gives 1.2, and -0.04 shows without a minus sign.
  for (const Case& c : cases) EXPECT_EQ(Format0_0(c.in), c.out) << c.in;
  // The user's decimal separator, still without grouping.
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  EXPECT_EQ(Format0_0(1234.56), "1234,6");
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(Vb, EveryErrorNumberCarriesItsOwnText) {
  const std::pair<int, const char*> table[] = {
      {ErrInvalidCall, "Invalid procedure call or argument"},
      {ErrOverflow, "Overflow"},
      {ErrSubscript, "Subscript out of range"},
      {ErrDivByZero, "Division by zero"},
      {ErrTypeMismatch, "Type mismatch"},
      {ErrFileNotFound, "File not found"},
      {ErrPermission, "Permission denied"},
      {ErrPathFileAccess, "Path/File access error"},
      {ErrPathNotFound, "Path not found"},
      {ErrObjectNotSet, "Object variable or With block variable not set"},
      {ErrInvalidUseOfNull, "Invalid use of Null"},
      {ErrAlreadyLoaded, "Object already loaded"},
      {ErrInvalidProperty, "Invalid property value"},
      {ErrInvalidPicture, "Invalid picture"},
      {ErrKeyNotUnique, "Key is not unique in collection"},
      {12345, "Application-defined or object-defined error"},
  };
  for (const auto& [number, text] : table) {
    EXPECT_EQ(ErrorText(number), text) << number;
    try {
      Raise(number);
    } catch (const VbError& e) {
      EXPECT_EQ(e.number, number);
      EXPECT_EQ(e.description, text);
    }
  }
  // What an error is about follows the number's own text.
  EXPECT_EQ(VbError::About(ErrFileNotFound, "dummy.bmp").description, "File not found: dummy.bmp");
  // A VbError keeps its own text, and std::bad_alloc becomes the out-of-memory error.
  EXPECT_EQ(ToVbError(std::make_exception_ptr(VbError(ErrOverflow))).description, "Overflow");
  EXPECT_EQ(ToVbError(std::make_exception_ptr(std::bad_alloc())).description, "Out of memory");
}

// Every byte of windows-1252 reads as Qt's own converter reads it (the five undefined
// bytes as the control characters of their values), and every character it defines is
// written back as its byte.
TEST(CodePage, Windows1252ReadsAndWritesEveryByteAsTheCodePageSays) {
  QByteArray all(256, Qt::Uninitialized);
  for (int b = 0; b < 256; ++b) all[b] = char(b);
  QStringDecoder windows("windows-1252");
  ASSERT_TRUE(windows.isValid());
  const QString text = FromWindows1252(all);
  EXPECT_EQ(text, windows.decode(all));
  EXPECT_EQ(text.mid(0x80, 2), QString::fromUtf8("\u20ac\u0081"));
  QByteArray defined = all;
  // Each of the five undefined bytes, read as a control character, is written back as a question
  // mark.
  for (char undefined : {'\x81', '\x8d', '\x8f', '\x90', '\x9d'}) defined.replace(undefined, "?");
  EXPECT_EQ(ToWindows1252(text), defined);
}
