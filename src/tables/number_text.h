#pragma once

#include <limits>
#include <string>
#include <string_view>

#include "tables/cell_text.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "extended precision with a 64-bit mantissa is required");

namespace hydro {

// Number texts use the decimal comma and no thousands separators.
inline constexpr char kDecimalSeparator = ',';

// Text to an extended real; throws EConvertError with the whole text in its
// message. Blanks (the space only) may stand before and after the number.
long double ParseNumber(std::string_view text);

// Like ParseNumber, but gives false instead of throwing.
bool TryParseNumber(std::string_view text, long double& value);

// General format, 15 significant digits: "12,5", "0,0001", "1E-5", "1E15".
std::string NumberText(long double x);

// Fixed format with exactly three decimals: "87,250", "0,000", "-0,001".
std::string FixedText(long double x);

// The same texts written into a cell text in place, without a heap
// allocation; those of a double (every array holds doubles) by integer
// arithmetic alone.
void WriteNumberText(double x, CellText& text);
void WriteFixedText(double x, CellText& text);
// WriteNumberText and ParseNumber of that text, the value made from the
// digits rather than parsed; false (value unset) when the text does not parse.
bool WriteNumberText(double x, CellText& text, long double& value);
bool WriteNumberText(long double x, CellText& text, long double& value);
// ParseNumber(NumberText(x)) without making the text.
bool NumberTextValue(long double x, long double& value);
bool NumberTextValue(double x, long double& value);

// NumberText and FixedText as cell texts.
CellText NumberCell(long double x);
CellText NumberCell(double x);
CellText FixedCell(long double x);
CellText FixedCell(double x);

}  // namespace hydro
