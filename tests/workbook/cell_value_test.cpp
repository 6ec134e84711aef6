/*
 * Checks two helpers: how ValueText turns each kind of loaded CellValue into the text a table cell
 * receives, and how CellName spells a zero-based row and column as a spreadsheet reference.
 */
#include "workbook/cell_value.h"

#include <gtest/gtest.h>

#include "tables/errors.h"
#include "workbook/sheet_values.h"

namespace hydro {
namespace {

// Numbers take a decimal comma, and the cases show the digits running to 15 significant ones (1/3)
// or switching to "1E15". Texts, including kOther, come back exactly as stored, with blanks and a
// decimal point kept. Booleans read "True" or "False" by value.
TEST(ValueTextTest, GivesTheLoadedTextOfEachKind) {
  struct Case {
    CellValue value;
    const char* text;
  };
  const Case cases[] = {
      {{CellKind::kNumber, 12.5, {}}, "12,5"},
      {{CellKind::kNumber, 3, {}}, "3"},
      {{CellKind::kNumber, -0.25, {}}, "-0,25"},
      {{CellKind::kNumber, 1e15, {}}, "1E15"},
      {{CellKind::kNumber, 1.0 / 3, {}}, "0,333333333333333"},
      {{CellKind::kText, 0, " Расход, м3/с "}, " Расход, м3/с "},
      {{CellKind::kText, 0, "12.5"}, "12.5"},
      {{CellKind::kEmpty, 0, {}}, ""},
      {{CellKind::kBoolean, 1, {}}, "True"},
      {{CellKind::kBoolean, 0, {}}, "False"},
      {{CellKind::kOther, 0, "01.03.2023"}, "01.03.2023"},
  };
  for (const Case& c : cases) EXPECT_EQ(ValueText(c.value), c.text) << c.text;
}

// ValueText has no text for an error value, so it throws; Kind() names the error class apart from
// the message.
TEST(ValueTextTest, AnErrorValueHasNoText) {
  try {
    ValueText({CellKind::kError, 0, "#DIV/0!"});
    FAIL() << "no error raised";
  } catch (const EVariantTypeCastError& e) {
    EXPECT_STREQ(e.what(), "Could not convert variant of type (Error) into type (String)");
    EXPECT_STREQ(e.Kind(), "EVariantTypeCastError");
  }
}

// Row comes first, and both are zero-based: (2, 26) is the third row of the 27th column, "AA3".
// The last case is the bottom-right cell of a full worksheet.
TEST(CellNameTest, NamesColumnsByLetters) {
  EXPECT_EQ(CellName(0, 0), "A1");
  EXPECT_EQ(CellName(2, 25), "Z3");
  EXPECT_EQ(CellName(2, 26), "AA3");
  EXPECT_EQ(CellName(201, 20001), "ACOH202");
  EXPECT_EQ(CellName(1048575, 16383), "XFD1048576");
}

}  // namespace
}  // namespace hydro
