#include "tables/number_text_general.h"

// The reference conversion: 18 significant figures from the C library's
// decimal conversion, rounded as text. The fast texts of number_text.cpp must
// agree with it wherever they apply.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tables/number_text.h"

namespace hydro {
namespace {

struct Decimal {
  std::string digits;  // significant digits, no leading zero
  int exponent = 0;    // |x| = 0.d1 d2 ... * 10^exponent
};

// |x| rounded to 18 significant digits, an exact half going to even.
Decimal EighteenDigits(long double x) {
  char buffer[64];
  const long double magnitude = std::fabs(x);
  const double asDouble = static_cast<double>(magnitude);
  if (static_cast<long double>(asDouble) == magnitude) {
    // Exactly a double: the same digits, from a much faster conversion.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer - 1, asDouble,
                                   std::chars_format::scientific, 17)
                         .ptr;
    *end = '\0';
  } else {
    std::snprintf(buffer, sizeof buffer, "%.17Le", magnitude);
  }
  Decimal d;
  for (const char* p = buffer; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits += *p;
  d.exponent = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
  return d;
}

// Keeps the first `keep` digits, rounding half up on the magnitude; a carry
// out of the first digit gives "1" one decade higher.
void RoundHalfUp(Decimal& d, int keep) {
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  if (static_cast<size_t>(keep) >= d.digits.size()) return;
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (!up) return;
  int i = keep - 1;
  while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
  if (i >= 0) {
    ++d.digits[i];
  } else {
    d.digits.insert(d.digits.begin(), '1');
    d.digits.resize(keep > 0 ? keep : 1);
    ++d.exponent;
  }
}

void DropTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

std::string SpecialText(long double x) {
  if (std::isnan(x)) return "NAN";
  return x > 0 ? "INF" : "-INF";
}

std::string GeneralText(bool negative, const Decimal& d, int precision) {
  std::string text;
  if (negative) text += '-';
  const int X = d.exponent;
  const int count = static_cast<int>(d.digits.size());
  if (X >= -3 && X <= precision) {
    if (X <= 0) {
      text += '0';
      text += kDecimalSeparator;
      text.append(static_cast<size_t>(-X), '0');
      text += d.digits;
    } else {
      for (int k = 0; k < X; ++k) text += k < count ? d.digits[k] : '0';
      if (count > X) {
        text += kDecimalSeparator;
        text.append(d.digits, static_cast<size_t>(X));
      }
    }
    return text;
  }
  text += d.digits[0];
  if (count > 1) {
    text += kDecimalSeparator;
    text.append(d.digits, 1);
  }
  text += 'E';
  const int e = X - 1;
  if (e < 0) text += '-';
  text += std::to_string(e < 0 ? -e : e);
  return text;
}

}  // namespace

std::string NumberTextGeneral(long double x) {
  if (!std::isfinite(x)) return SpecialText(x);
  if (x == 0) return "0";
  Decimal d = EighteenDigits(x);
  RoundHalfUp(d, 15);
  DropTrailingZeros(d);
  if (d.digits.empty()) return "0";
  return GeneralText(x < 0, d, 15);
}

std::string FixedTextGeneral(long double x) {
  if (!std::isfinite(x)) return SpecialText(x);
  if (x == 0) return "0,000";
  Decimal d = EighteenDigits(x);
  const int keep = d.exponent + 3 < 18 ? d.exponent + 3 : 18;
  RoundHalfUp(d, keep);
  DropTrailingZeros(d);
  if (d.digits.empty()) return "0,000";
  if (d.exponent > 18) return GeneralText(x < 0, d, 18);

  std::string text;
  if (x < 0) text += '-';
  const int X = d.exponent;
  const int count = static_cast<int>(d.digits.size());
  if (X <= 0) {
    text += '0';
  } else {
    for (int k = 0; k < X; ++k) text += k < count ? d.digits[k] : '0';
  }
  text += kDecimalSeparator;
  for (int k = 0; k < 3; ++k) {
    const int index = X + k;
    text += (index >= 0 && index < count) ? d.digits[index] : '0';
  }
  return text;
}

}  // namespace hydro
