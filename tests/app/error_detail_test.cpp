// The errors whose message is fixed in English keep it, and say below it in
// Russian where the pass met them and what to do.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/station.h"
#include "support/test_window.h"
#include "support/window_station.h"

namespace hydro {
namespace {

using testing::TestWindow;

// One case of the parameterized suite: the fault put into the three-unit station the test enters,
// the button whose handler meets it, and the error expected back.
struct ErrorCase {
  const char* what;
  std::function<void(TForm1&)> spoil;  // after three units were typed in
  Button button;
  // The exception class name as the handler reports it; message below it is the fixed English text
  // and is compared whole.
  const char* kind;
  std::string message;
  // Fragments of the Russian detail, each searched for on its own and in any order, so the wording
  // around them may change without breaking the case.
  std::vector<std::string> detailParts;
};

const ErrorCase kCases[] = {
    {"a flow that is no number",
     [](TForm1& f) { f.EditCell(InputTable::SG_1, 2, 3, "1x"); },
     Button::Button1,
     "EConvertError",
     "'1x' is not a valid floating point value",
     {"«Расходные характеристики агрегатов»", "строка агрегата 3", "столбец 2", "«1x» — не число",
      "нажмите «Вычислить»"}},
    {"an empty power point",
     [](TForm1& f) { f.EditCell(InputTable::SG_1, 4, 0, ""); },
     Button::Button1,
     "EConvertError",
     "'' is not a valid floating point value",
     {"верхняя строка", "столбец 4", "ячейка пуста"}},
    {"a Pmax that is no number",
     [](TForm1& f) { f.EditCell(InputTable::SG_O, 2, 2, "abc"); },
     Button::Button1,
     "EConvertError",
     "'abc' is not a valid floating point value",
     {"«Ограничения по мощности»", "строка агрегата 2", "«Pmax»"}},
    {"a head of 0",
     [](TForm1& f) {
       // Head 0 with power 5 at the first point makes that division a nonzero value over 0,
       // reported as EZeroDivide; the next case keeps power 0 there, so it is 0 / 0 and reported
       // as EInvalidOp.
       f.EditCell(InputTable::SG_Nap, 1, 1, "0");
       f.EditCell(InputTable::SG_1, 1, 0, "5");  // no 0 / 0 at the first point
     },
     Button::Button1,
     "EZeroDivide",
     "Floating point division by zero",
     {"«Максимальный напор»", "строка агрегата 1", "напор равен 0", "деление на 0", "больше 0"}},
    {"a head of 0 at power 0",
     [](TForm1& f) { f.EditCell(InputTable::SG_Nap, 1, 1, "0"); },
     Button::Button1,
     "EInvalidOp",
     "Invalid floating point operation",
     {"«Максимальный напор»", "напор равен 0", "0 делится на 0"}},
    {"no limits mode",
     [](TForm1& f) { f.ChooseLimitsMode(-1); },
     Button::Button1,
     "EInvalidOp",
     "Invalid floating point operation",
     {"Не выбран вид ограничений", "«одинаковые»"}},
    {"a power to distribute that is no number",
     [](TForm1& f) { f.SetPowerText("1,2,3"); },
     Button::Button5,
     "EConvertError",
     "'1,2,3' is not a valid floating point value",
     {"«Распределяемая мощность»", "1,2,3"}},
};

class FixedEnglishMessage : public ::testing::TestWithParam<ErrorCase> {};

// Each case enters the same smooth station, spoils it, then presses its button; the kind and
// message must match exactly and the detail only needs to contain every fragment.
TEST_P(FixedEnglishMessage, GetsARussianDetailNamingTheCell) {
  const ErrorCase& c = GetParam();
  TestWindow w;
  testing::EnterStation(w.form, testing::SmoothStation(3, 30, 10, 10));
  c.spoil(w.form);
  const std::optional<HandlerError> error = w.Click(c.button);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->kind, c.kind);
  EXPECT_EQ(error->message, c.message);
  for (const std::string& part : c.detailParts)
    EXPECT_NE(error->detail.find(part), std::string::npos) << part << "\n" << error->detail;
  // The detail is shown exactly once, in one detail dialog, and that dialog holds the same text as
  // the returned error.
  ASSERT_EQ(w.dialogs.errorDetails.size(), 1u);
  EXPECT_EQ(w.dialogs.errorDetails[0], error->detail);
}

// Test names come from the case's position ("case0", "case1", ...), because gtest allows no spaces
// in names; reordering kCases renames the tests.
INSTANTIATE_TEST_SUITE_P(Errors, FixedEnglishMessage, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A stopped unit passes no water: a flow of 0 at power 0 has no efficiency
// (its cell stays empty), while a flow of 0 at a power above 0 is refused
// naming that very cell.
TEST(StoppedUnit, NoEfficiencyAtPowerAndFlowBoth0) {
  TestWindow w;
  testing::EnterStation(w.form, testing::SmoothStation(3, 30, 10, 10));
  // EditCell takes column then row: this zeroes column 1, the first point, for units 1 ... 3, so
  // flow and power there are both 0.
  for (int u = 1; u <= 3; ++u) w.form.EditCell(InputTable::SG_1, 1, u, "0");
  ASSERT_FALSE(w.Click(Button::Button1));
  // Row 4, below the three unit rows, is the efficiency row, with its heading in column 0.
  const TextTable& SG_1 = w.form.SG_1;
  ASSERT_EQ(SG_1.Cell(0, 4), "КПД");
  EXPECT_EQ(SG_1.Cell(1, 4), "");
  EXPECT_NE(SG_1.Cell(2, 4), "");

  // Unit 1's flow at column 3, a point above power 0, becomes 0, which the pass must refuse.
  w.form.EditCell(InputTable::SG_1, 3, 1, "0");
  w.form.LeaveTable(InputTable::SG_1);
  const std::optional<HandlerError> error = w.Click(Button::Button1);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->kind, "EInvalidInput");
  // The message names the cell by the same row and column just edited, in that order.
  EXPECT_NE(error->message.find("(строка 1, столбец 3)"), std::string::npos) << error->message;
}

}  // namespace
}  // namespace hydro
