/*
 * Pins down the error texts and arithmetic rules that the tables rely on. It covers which endings
 * get a period, and what kind and message each error carries. It checks which floating-point cases
 * throw and which quietly round, and how arrays keep or zero entries on resize.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "tables/arrays.h"
#include "tables/errors.h"
#include "tables/float_ops.h"

namespace hydro {
namespace {

TEST(ErrorReport, PeriodAfterLettersAndDigitsOnly) {
  EXPECT_EQ(ErrorReportText("Floating point division by zero"), "Floating point division by zero.");
  EXPECT_EQ(ErrorReportText("'' is not a valid floating point value"),
            "'' is not a valid floating point value.");
  EXPECT_EQ(ErrorReportText("Ends with a period."), "Ends with a period.");
  // Endings of ')', ',' and '.' stay as they are, while a Cyrillic letter, a digit and even '/'
  // get a period.
  EXPECT_EQ(ErrorReportText("(in brackets)"), "(in brackets)");
  EXPECT_EQ(ErrorReportText("Code 42"), "Code 42.");
  EXPECT_EQ(ErrorReportText("Ends with a comma,"), "Ends with a comma,");
  EXPECT_EQ(ErrorReportText("Файл не найден"), "Файл не найден.");
  EXPECT_EQ(ErrorReportText("slash/"), "slash/.");
}

TEST(ErrorKinds, NamesAndMessages) {
  EXPECT_STREQ(NotAFloat("x").Kind(), "EConvertError");
  EXPECT_STREQ(NotAFloat("x").what(), "'x' is not a valid floating point value");
  EXPECT_STREQ(DuplicateComponent("STG1").what(), "A component named STG1 already exists");
  EXPECT_STREQ(DuplicateComponent("STG1").Kind(), "EComponentError");
}

// Passes only if the action throws Error with exactly this message; a different exception type is
// not caught here.
template <typename Error>
void ExpectArithmeticError(auto&& action, const char* message) {
  try {
    action();
    ADD_FAILURE() << "no error, expected " << message;
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), message);
  }
}

TEST(CheckedArithmetic, DivisionAndOverflow) {
  EXPECT_EQ(CheckedDiv(1, 4), 0.25L);
  ExpectArithmeticError<EZeroDivide>([] { CheckedDiv(5, 0); }, "Floating point division by zero");
  ExpectArithmeticError<EZeroDivide>([] { CheckedDiv(-5, -0.0L); },
                                     "Floating point division by zero");
  // Zero by zero is an invalid operation rather than a division by zero, while a negative zero
  // divisor is still a division by zero.
  ExpectArithmeticError<EInvalidOp>([] { CheckedDiv(0, 0); }, "Invalid floating point operation");
  ExpectArithmeticError<EOverflow>([] { CheckedMul(LDBL_MAX, 2); }, "Floating point overflow");
  // Narrowing to double throws on overflow, but a value too small to represent becomes 0.
  ExpectArithmeticError<EOverflow>([] { StoreDouble(1e309L); }, "Floating point overflow");
  ExpectArithmeticError<EOverflow>([] { StoreDouble(-1e309L); }, "Floating point overflow");
  EXPECT_EQ(StoreDouble(1e-400L), 0.0);  // underflow is no error
  EXPECT_EQ(StoreDouble(0.1L), 0.1);     // rounded to the nearest double
}

TEST(CheckedArithmetic, RoundingHalvesGoToEven) {
  EXPECT_EQ(RoundHalfEven(2.5L), 2);
  EXPECT_EQ(RoundHalfEven(3.5L), 4);
  EXPECT_EQ(RoundHalfEven(-2.5L), -2);
  EXPECT_EQ(RoundHalfEven(2.4999L), 2);
  // 25.0L / 10 and 35.0L / 10 are exactly 2.5 and 3.5, so they round to the even neighbours 2 and
  // 4.
  EXPECT_EQ(RoundHalfEven(25.0L / 10), 2);
  EXPECT_EQ(RoundHalfEven(35.0L / 10), 4);
  ExpectArithmeticError<EInvalidOp>([] { RoundHalfEven(1e30L); },
                                    "Invalid floating point operation");
}

TEST(Arrays, ResizeKeepsEntriesAndZeroesNewOnes) {
  massiv a;
  EXPECT_EQ(a.Length(), 0u);
  a.SetLength(3);
  a[0] = 1;
  a[2] = 3;
  // Shrinking to 2 drops entry 2, so growing to 4 brings it back as zero rather than 3.
  a.SetLength(2);
  a.SetLength(4);
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(a[1], 0);
  EXPECT_EQ(a[2], 0);  // dropped by the shrink, then added anew
  a.SetLength(0);
  EXPECT_EQ(a.Length(), 0u);
  try {
    a.SetLength(-1);
    ADD_FAILURE();
  } catch (const ERangeError& e) {
    EXPECT_STREQ(e.what(), "Range check error");
  }

  matrix m;
  m.SetLength(2, 3);
  m[1][2] = 7;
  // Growing a matrix keeps each old entry in place and widens every row, old ones included, to the
  // new column count.
  m.SetLength(3, 4);
  EXPECT_EQ(m[1][2], 7);
  EXPECT_EQ(m[2][3], 0);
  EXPECT_EQ(m[0].Length(), 4u);
  EXPECT_THROW(m.SetLength(1, -1), ERangeError);
}

}  // namespace
}  // namespace hydro
