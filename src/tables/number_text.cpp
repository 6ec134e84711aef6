#include "tables/number_text.h"

// The number texts made fast: a double's digits by integer arithmetic
// (decimal_digits.h), laid out straight into the text; an extended value's
// from one exact scaling where that decides the rounding; the reference
// conversion (number_text_general.cpp) where nothing faster applies.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tables/decimal_digits.h"
#include "tables/number_text_general.h"

namespace hydro {
namespace {

// A number text made on the stack; the longest is a general text of an
// extended value, well below the capacity.
struct TextBuffer {
  char data[48];
  char* end = data;
  std::string_view View() const { return {data, static_cast<std::size_t>(end - data)}; }
  void Put(std::string_view text) { end = std::copy(text.begin(), text.end(), end); }
};

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the `count` decimal digits of `digits` so that digit k (from the
// left, from 0) lands at out[k], or at out[k + 1] from k = gap on. Narrow
// stores only, exactly where the text goes: the text is read right after.
void PutDigitRun(char* out, std::uint64_t digits, int count, int gap) {
  int k = count;
  while (k >= 2) {
    const auto pair = static_cast<unsigned>(digits % 100);
    digits /= 100;
    k -= 2;
    out[k + (k >= gap ? 1 : 0)] = kDigitPairs[2 * pair];
    out[k + 1 + (k + 1 >= gap ? 1 : 0)] = kDigitPairs[2 * pair + 1];
  }
  if (k == 1) out[gap <= 0 ? 1 : 0] = static_cast<char>('0' + digits);
}

// The general format of the digits at p, returning the end: fixed notation
// for -3 <= X <= 15, scientific notation otherwise.
char* PutDigits(bool negative, const DecimalDigits& d, char* p) {
  const int count = d.count;
  const int X = d.X;
  if (negative) *p++ = '-';
  if (X >= -3 && X <= 15) {
    if (X <= 0) {
      *p++ = '0';
      *p++ = kDecimalSeparator;
      for (int k = 0; k < -X; ++k) *p++ = '0';
      PutDigitRun(p, d.integer, count, count);
      return p + count;
    }
    if (count <= X) {  // a whole number, zeros past the last digit
      PutDigitRun(p, d.integer, count, count);
      p += count;
      for (int k = count; k < X; ++k) *p++ = '0';
      return p;
    }
    PutDigitRun(p, d.integer, count, X);
    p[X] = kDecimalSeparator;
    return p + count + 1;
  }
  PutDigitRun(p, d.integer, count, 1);
  if (count > 1) {
    p[1] = kDecimalSeparator;
    p += count + 1;
  } else {
    p += 1;
  }
  *p++ = 'E';
  const int e = X - 1;
  if (e < 0) *p++ = '-';
  return std::to_chars(p, p + 8, e < 0 ? -e : e).ptr;
}

// ParseNumber of the text of the digits, computed from them as the parse
// would: one exact integer times or divided by one exact power. False when
// that does not apply (scales beyond 10^27, which doubles do not reach).
bool DigitsValue(bool negative, const DecimalDigits& d, long double& value) {
  const long long scale = static_cast<long long>(d.X) - d.count;
  if (scale < -kExactPowers || scale > kExactPowers) return false;
  const long double magnitude = ScaleExactly(d.integer, scale);
  value = negative ? -magnitude : magnitude;
  return true;
}

// The text of a whole number below 10^15, and its value: "0" reads as +0.
char* PutWhole(std::int64_t whole, char* out, long double* value) {
  if (value) *value = static_cast<long double>(whole);
  return std::to_chars(out, out + 17, whole).ptr;
}

// NumberText of a double by integer arithmetic, at most 23 bytes at `out`,
// and when `value` is given ParseNumber of that text. The length, or 0 where
// only the extended conversion gives the text.
std::size_t PutDoubleText(double x, char* out, long double* value) {
  std::int64_t whole = 0;
  if (WholeBelow1e15(x, whole)) return static_cast<std::size_t>(PutWhole(whole, out, value) - out);
  DecimalDigits eighteen;
  if (!DoubleEighteenDigits(std::fabs(x), eighteen)) return 0;
  const DecimalDigits d = ShownOfEighteen(eighteen);
  if (value && !DigitsValue(x < 0, d, *value)) return 0;
  return static_cast<std::size_t>(PutDigits(x < 0, d, out) - out);
}

// NumberText of any extended value into `out`; when `value` is given, also
// ParseNumber of that text (false when it does not parse).
bool MakeExtendedText(long double x, TextBuffer& out, long double* value) {
  const auto asDouble = static_cast<double>(x);
  if (static_cast<long double>(asDouble) == x) {
    const std::size_t size = PutDoubleText(asDouble, out.end, value);
    if (size > 0) {
      out.end += size;
      return true;
    }
  }
  std::int64_t whole = 0;
  if (WholeBelow1e15(x, whole)) {
    out.end = PutWhole(whole, out.end, value);
    return true;
  }
  DecimalDigits d;
  if (std::isfinite(x) && ShownDigits(x, d)) {
    char* const start = out.end;
    out.end = PutDigits(x < 0, d, out.end);
    if (!value || DigitsValue(x < 0, d, *value)) return true;
    return TryParseNumber(std::string_view(start, static_cast<std::size_t>(out.end - start)),
                          *value);
  }
  const std::string text = NumberTextGeneral(x);
  out.Put(text);
  return !value || TryParseNumber(text, *value);
}

// FixedText of thousandths below 10^18 at p, returning the end.
char* PutThousandths(bool negative, std::uint64_t thousandths, char* p) {
  if (thousandths == 0) {
    std::memcpy(p, "0,000", 5);
    return p + 5;
  }
  if (negative) *p++ = '-';
  p = std::to_chars(p, p + 16, thousandths / 1000).ptr;
  *p = kDecimalSeparator;
  PutDigitRun(p + 1, thousandths % 1000, 3, 3);
  return p + 4;
}

// FixedText of a double by integer arithmetic, at most 23 bytes at `out`: the
// length, or 0 where only the extended conversion gives the text.
std::size_t PutDoubleFixedText(double x, char* out) {
  DecimalDigits eighteen;
  if (!DoubleEighteenDigits(std::fabs(x), eighteen) || eighteen.X > 15) return 0;
  return static_cast<std::size_t>(PutThousandths(x < 0, ThousandthsOfEighteen(eighteen), out) -
                                  out);
}

void MakeExtendedFixedText(long double x, TextBuffer& out) {
  if (std::isnan(x)) return;  // no number (an efficiency that has none): no text
  const auto asDouble = static_cast<double>(x);
  if (static_cast<long double>(asDouble) == x) {
    const std::size_t size = PutDoubleFixedText(asDouble, out.end);
    if (size > 0) {
      out.end += size;
      return;
    }
  }
  // Below 10^12 the thousandths come from one exact scaling, like the digits
  // of FastFifteenDigits: |x| * 1000 lies within 2^-14 of the exact product,
  // and the 18-figure rounding moves it by at most 0.0005.
  std::uint64_t thousandths = 0;
  const long double magnitude = std::fabs(x);
  if (!(magnitude < 1e12L) || !NearestWhole(magnitude * 1000, thousandths)) {
    DecimalDigits eighteen;
    // Up to 10^15 the text has at most 18 figures and no exponent.
    if (!ExactEighteenDigits(x, eighteen) || eighteen.X > 15) {
      out.Put(FixedTextGeneral(x));
      return;
    }
    thousandths = ThousandthsOfEighteen(eighteen);
  }
  out.end = PutThousandths(x < 0, thousandths, out.end);
}

}  // namespace

std::string NumberText(long double x) {
  TextBuffer out;
  MakeExtendedText(x, out, nullptr);
  return std::string(out.View());
}

std::string FixedText(long double x) {
  TextBuffer out;
  MakeExtendedFixedText(x, out);
  return std::string(out.View());
}

bool WriteNumberText(double x, CellText& text, long double& value) {
  text.Compose([&](char* bytes) { return PutDoubleText(x, bytes, &value); });
  if (!text.Empty()) return true;
  TextBuffer out;
  const bool parsed = MakeExtendedText(x, out, &value);
  text = out.View();
  return parsed;
}

bool WriteNumberText(long double x, CellText& text, long double& value) {
  TextBuffer out;
  const bool parsed = MakeExtendedText(x, out, &value);
  text = out.View();
  return parsed;
}

void WriteNumberText(double x, CellText& text) {
  text.Compose([&](char* bytes) { return PutDoubleText(x, bytes, nullptr); });
  if (!text.Empty()) return;
  TextBuffer out;
  MakeExtendedText(x, out, nullptr);
  text = out.View();
}

void WriteFixedText(double x, CellText& text) {
  if (std::isnan(x)) {
    text = std::string_view();
    return;
  }
  text.Compose([&](char* bytes) { return PutDoubleFixedText(x, bytes); });
  if (!text.Empty()) return;
  TextBuffer out;
  MakeExtendedFixedText(x, out);
  text = out.View();
}

CellText NumberCell(long double x) {
  TextBuffer out;
  MakeExtendedText(x, out, nullptr);
  return CellText(out.View());
}

CellText NumberCell(double x) {
  CellText text;
  WriteNumberText(x, text);
  return text;
}

CellText FixedCell(long double x) {
  TextBuffer out;
  MakeExtendedFixedText(x, out);
  return CellText(out.View());
}

CellText FixedCell(double x) {
  CellText text;
  WriteFixedText(x, text);
  return text;
}

bool NumberTextValue(long double x, long double& value) {
  TextBuffer out;
  return MakeExtendedText(x, out, &value);
}

bool NumberTextValue(double x, long double& value) {
  std::int64_t whole = 0;
  if (WholeBelow1e15(x, whole)) {
    value = static_cast<long double>(whole);  // "0" reads as +0
    return true;
  }
  DecimalDigits eighteen;
  if (DoubleEighteenDigits(std::fabs(x), eighteen) &&
      DigitsValue(x < 0, ShownOfEighteen(eighteen), value))
    return true;
  return NumberTextValue(static_cast<long double>(x), value);
}

}  // namespace hydro
