#include "tables/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tables/errors.h"
#include "tables/number_text_general.h"

namespace hydro {
namespace {

TEST(NumberText, GeneralFormatExamples) {
  const struct {
    long double value;
    const char* text;
  } cases[] = {
      {0.0L, "0"},
      {12.5L, "12,5"},
      {-0.25L, "-0,25"},
      {1.0L / 3.0L, "0,333333333333333"},
      {static_cast<long double>(0.1 + 0.2), "0,3"},
      {static_cast<long double>(0.0001), "0,0001"},
      {static_cast<long double>(0.00001), "1E-5"},
      {static_cast<long double>(2.5e-7), "2,5E-7"},
      {123456789012345.0L, "123456789012345"},
      {1e15L, "1E15"},
      {static_cast<long double>(1.234567890123456e15), "1,23456789012346E15"},
      {-0.0L, "0"},
      {100.0L, "100"},
      {-1500.0L, "-1500"},
      {999999999999999.5L, "1E15"},  // the cut to 15 digits carries into a new decade
      {static_cast<long double>(1e-300), "1E-300"},
      {1e300L, "1E300"},
      {static_cast<long double>(0.001), "0,001"},
      {static_cast<long double>(-2.5e-4), "-0,00025"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << (double)c.value;
}

TEST(NumberText, FixedFormatExamples) {
  const struct {
    long double value;
    const char* text;
  } cases[] = {
      {87.25L, "87,250"},
      {0.0L, "0,000"},
      {static_cast<long double>(99.9996), "100,000"},
      {static_cast<long double>(1234.5678), "1234,568"},
      {static_cast<long double>(0.0005), "0,001"},
      {static_cast<long double>(-0.0004), "0,000"},
      {static_cast<long double>(-0.0006), "-0,001"},
      {static_cast<long double>(0.00001), "0,000"},
      {-12.0L, "-12,000"},
      {static_cast<long double>(0.0125), "0,013"},  // the double lies above 0.0125
      {1e17L, "100000000000000000,000"},
      {1e20L, "1E20"},
      {123456789012345678901.0L, "1,23456789012345679E20"},
  };
  for (const auto& c : cases) EXPECT_EQ(FixedText(c.value), c.text) << (double)c.value;
}

TEST(ParseNumber, AcceptedTexts) {
  const struct {
    const char* text;
    long double value;
  } cases[] = {
      {"  -12,5  ", -12.5L}, {"1,5E3", 1500.0L}, {"1e-2", 0.01L},  {",", 0.0L},
      {"5", 5.0L},           {"5,", 5.0L},       {",5", 0.5L},     {"+7", 7.0L},
      {"1E", 1.0L},          {"1E+", 1.0L},      {"-,25", -0.25L}, {"0012,50", 12.5L},
      {"2,5e+1", 25.0L},     {"1E999", 1e999L},
  };
  for (const auto& c : cases) {
    long double v = 0;
    EXPECT_NO_THROW(v = ParseNumber(c.text)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(ParseNumber, RefusedTextsCarryTheWholeText) {
  const char* cases[] = {
      "12.5",    "",      " ",       "1 000", "-", "+", "E5", "1,2,3", "12a", "1\t", "\t1",
      "1E99999",  // the exponent stops taking digits at 500, the rest is left over
      "1E4999",   // beyond the extended range
      "--1",     "1E--2", "1,5E3,2", "0x10",
  };
  for (const char* text : cases) {
    try {
      ParseNumber(text);
      ADD_FAILURE() << "accepted: \"" << text << "\"";
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("'") + text + "' is not a valid floating point value");
    }
  }
}

TEST(ParseNumber, ComparesExactlyAtExtendedPrecision) {
  // 0,1 is the extended value nearest to one tenth, not the double.
  EXPECT_NE(ParseNumber("0,1"), static_cast<long double>(0.1));
  EXPECT_EQ(ParseNumber("0,1"), 0.1L);
  EXPECT_EQ(ParseNumber("12,5"), static_cast<long double>(12.5));
  EXPECT_NE(ParseNumber("12,3"), static_cast<long double>(12.3));
}

TEST(ParseNumber, NearestExtendedValueForLongTexts) {
  EXPECT_EQ(ParseNumber("1234567890123456789"), 1234567890123456789.0L);
  EXPECT_EQ(ParseNumber("0,000000000000000000000000001"), 1e-27L);
  EXPECT_EQ(ParseNumber("1,23456789012346E-300"), 1.23456789012346e-300L);
  EXPECT_TRUE(std::signbit(ParseNumber("-0")));
}

// Short texts take an exact shortcut; it must give the nearest extended
// value like the general conversion does.
TEST(ParseNumber, ShortcutAgreesWithTheGeneralConversion) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> length(1, 19);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 200000; ++i) {
    std::string digits;
    const int n = length(random);
    for (int k = 0; k < n; ++k) digits += static_cast<char>('0' + digit(random));
    const int split = std::uniform_int_distribution<int>(0, n)(random);
    const int e = exponent(random);
    const std::string text =
        digits.substr(0, split) + "," + digits.substr(split) + "E" + std::to_string(e);
    const std::string c_text =
        digits.substr(0, split) + "." + digits.substr(split) + "e" + std::to_string(e);
    ASSERT_EQ(ParseNumber(text), std::strtold(c_text.c_str(), nullptr)) << text;
  }
}

TEST(ParseNumber, StrangeTextsNeverCrash) {
  std::string ten_thousand_digits(10000, '7');
  long double v = 0;
  EXPECT_THROW(ParseNumber(ten_thousand_digits), EConvertError);  // beyond the range
  EXPECT_NO_THROW(v = ParseNumber("0," + ten_thousand_digits));
  EXPECT_GT(v, 0.77L);
  EXPECT_EQ(ParseNumber("0," + std::string(10000, '0') + "1"), 0.0L);  // underflow is no error
  EXPECT_EQ(ParseNumber("1E-4999"), 0.0L);
  std::string controls;
  for (int c = 1; c < 32; ++c) controls += static_cast<char>(c);
  EXPECT_THROW(ParseNumber(controls), EConvertError);
  EXPECT_THROW(ParseNumber(std::string("1\0", 2)), EConvertError);
}

// Every text that NumberText writes reads back to a value that writes the
// same text again.
TEST(NumberText, RoundTripsThroughParseNumber) {
  std::mt19937_64 random(20261216);
  std::uniform_int_distribution<int> exponent(-320, 307);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<long long> fifteen(100000000000000LL, 999999999999999LL);
  std::uniform_int_distribution<int> point(0, 15);
  for (int i = 0; i < 20000; ++i) {
    const double d = mantissa(random) * std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
    const std::string text = NumberText(d);
    ASSERT_EQ(NumberText(ParseNumber(text)), text) << d;
    const std::string fixed = FixedText(d);
    ASSERT_EQ(FixedText(ParseNumber(fixed)), fixed) << d;
  }
  for (int i = 0; i < 20000; ++i) {
    std::string digits = std::to_string(fifteen(random));
    const int p = point(random);
    std::string decimal = digits.substr(0, p) + "," + digits.substr(p);
    const std::string text = NumberText(ParseNumber(decimal));
    ASSERT_EQ(NumberText(ParseNumber(text)), text) << decimal;
    ASSERT_EQ(ParseNumber(text), ParseNumber(decimal)) << decimal;
  }
}

// Every way of making the two formats (the strings, the cell texts, the
// values of the texts, and the integer paths for doubles) against the general
// conversion from 18 digits. Assertion results, so that a loop stops at the
// first value that differs.
::testing::AssertionResult SameAsGeneral(long double x) {
  const std::string text = NumberTextGeneral(x);
  const std::string fixed = FixedTextGeneral(x);
  long double expected = 0;
  const bool parses = TryParseNumber(text, expected);
  auto fails = [&](const char* what) {
    return ::testing::AssertionFailure()
           << what << " of " << static_cast<double>(x) << " (" << text << ")";
  };
  auto sameValue = [&](bool parsed, long double value) {
    return parsed == parses &&
           (!parses || (value == expected && std::signbit(value) == std::signbit(expected)));
  };
  if (NumberText(x) != text) return fails("NumberText");
  if (FixedText(x) != fixed) return fails("FixedText");
  if (NumberCell(x).View() != text) return fails("NumberCell");
  if (FixedCell(x).View() != fixed) return fails("FixedCell");
  CellText cell;
  long double value = 0;
  bool parsed = WriteNumberText(x, cell, value);
  if (!sameValue(parsed, value) || cell.View() != text)
    return fails("WriteNumberText with its value");
  parsed = NumberTextValue(x, value);
  if (!sameValue(parsed, value)) return fails("NumberTextValue");
  const auto d = static_cast<double>(x);
  if (static_cast<long double>(d) == x) {
    if (NumberCell(d).View() != text) return fails("NumberCell of the double");
    if (FixedCell(d).View() != fixed) return fails("FixedCell of the double");
    WriteNumberText(d, cell);
    if (cell.View() != text) return fails("WriteNumberText of the double");
    WriteFixedText(d, cell);
    if (cell.View() != fixed) return fails("WriteFixedText of the double");
    parsed = WriteNumberText(d, cell, value);
    if (!sameValue(parsed, value) || cell.View() != text)
      return fails("WriteNumberText of the double with its value");
    parsed = NumberTextValue(d, value);
    if (!sameValue(parsed, value)) return fails("NumberTextValue of the double");
  }
  return ::testing::AssertionSuccess();
}

// The formats take shortcuts for most values (whole numbers, exact scalings
// at extended precision away from halves, integer arithmetic for doubles);
// they must give the texts of the general conversion for every value, halves,
// carries into the next decade and the ends of each shortcut too.
TEST(NumberText, ShortcutAgreesWithTheGeneralConversion) {
  std::mt19937_64 random(20261217);
  std::vector<long double> values = {
      999999999999999.5L,
      999999999999999.4L,
      9999999999999999.0L,
      0.99999999999999999L,
      99.9995L,
      99.9996L,
      0.0005L,
      0.00049999999999999999L,
      1e15L,
      1e15L - 1,
      1e18L,
      1e18L - 1,
      123456789012345678.0L,
      0.001L,
      1e-4L,
      1e-5L,
      0.01L,
      0.1L,
      1e-13L,
      1e12L,
      4503599627370496.0L,
      4503599627370495.5L,
      1e-300L,
      4.9e-324L,
      1.79769313486232e308L,
      0.0L,
  };
  for (long double decade = 1e-20L; decade < 1e20L; decade *= 10) {
    for (const long double near : {decade, static_cast<long double>(static_cast<double>(decade))}) {
      values.push_back(near);
      values.push_back(std::nextafter(near, 0.0L));
      values.push_back(std::nextafter(near, 1e300L));
      values.push_back(std::nextafter(static_cast<double>(near), 0.0));
      values.push_back(std::nextafter(static_cast<double>(near), 1e300));
    }
  }
  std::uniform_int_distribution<int> exponent(-25, 25);
  std::uniform_real_distribution<double> unit(1.0, 10.0);
  for (int i = 0; i < 25000; ++i) {
    const double d = unit(random) * std::pow(10.0, exponent(random));
    values.push_back(d);
    // Long doubles with all 64 mantissa bits, as texts parse to.
    values.push_back(
        std::ldexp(static_cast<long double>(random() | (1ULL << 63)), exponent(random) * 3 - 64));
    // Hundredths and thousandths as measured, their halves, and whole numbers.
    const long long k = static_cast<long long>(random() % 100000000);
    values.push_back(k / 100.0L);
    values.push_back(static_cast<double>(k / 1000.0L));
    values.push_back((2 * k + 1) / 2000.0L);
    values.push_back(std::nextafter(static_cast<double>((2 * k + 1) / 2000.0L), 0.0));
    values.push_back(static_cast<long double>(k));
    values.push_back(static_cast<long double>(k) * 1e9L);
    // Totals of two flows, rounded once from their extended sum; halves of
    // the 16th digit, where the two roundings of the general format meet.
    const long long j = static_cast<long long>(random() % 100000000);
    values.push_back(static_cast<double>(static_cast<long double>(k / 100.0) + j / 100.0));
    const long double half = (2 * static_cast<long double>(random() % 1000000000000000ULL) + 1) /
                             2 * std::pow(10.0L, exponent(random) / 2);
    values.push_back(half);
    values.push_back(static_cast<double>(half));
    values.push_back(std::nextafter(static_cast<double>(half), 0.0));
  }
  for (long double v : values) {
    for (long double x : {v, -v}) ASSERT_TRUE(SameAsGeneral(x));
  }
}

}  // namespace
}  // namespace hydro
