/*
 * Explains in Russian an error thrown by the forward or backward pass. It walks the inputs in the
 * order the pass reads them and names the first cell that accounts for the error, followed by
 * advice. The two public functions choose the check by the exception's Kind text.
 * RethrowWithDetail then throws the same kind and message with that text attached. Columns and
 * unit rows count from 1; row 0 of SG_1 holds the power points.
 */
#include "app/error_detail.h"

#include <optional>

#include "tables/number_text.h"

namespace hydro {
namespace {

constexpr const char* kFlowTable = "«Расходные характеристики агрегатов»";
constexpr const char* kLimitsTable = "«Ограничения по мощности»";
constexpr const char* kHeadsTable = "«Максимальный напор»";
constexpr const char* kTypeANumber =
    "Введите число (дробную часть — после запятой, например 12,5) и снова нажмите «Вычислить».";

std::string Quoted(std::string_view text) {
  return "«" + std::string(text) + "»";
}

// "ячейка пуста" or "«x» — не число"
std::string WhatIsWrong(std::string_view text) {
  if (text.empty()) return "ячейка пуста";
  return Quoted(text) + " — не число";
}

bool IsNumber(std::string_view text) {
  long double value = 0;
  return TryParseNumber(text, value);
}

// Any text that TryParseNumber rejects, an empty cell among it, counts as 0 here, as it does in
// the pass's arithmetic checks below.
long double ValueOr0(std::string_view text) {
  long double value = 0;
  return TryParseNumber(text, value) ? value : 0;
}

// Row 0 is the row of power points; any other row is a unit. For example, FlowCell(3, 2) names
// unit row 2, column 3, point 3.
std::string FlowCell(int col, int row) {
  if (row == 0)
    return "Таблица " + std::string(kFlowTable) + ", верхняя строка (мощности точек замера), " +
           "столбец " + std::to_string(col);
  return "Таблица " + std::string(kFlowTable) + ", строка агрегата " + std::to_string(row) +
         ", столбец " + std::to_string(col) + " (точка замера " + std::to_string(col) + ")";
}

// Column 1 is named Pmin and any other column Pmax, because only columns 1 and 2 are passed in.
std::string LimitCell(int col, int row) {
  return "Таблица " + std::string(kLimitsTable) + ", строка агрегата " + std::to_string(row) +
         ", столбец «" + (col == 1 ? "Pmin" : "Pmax") + "»";
}

std::string HeadCell(int row) {
  return "Таблица " + std::string(kHeadsTable) + ", строка агрегата " + std::to_string(row) +
         ", столбец «H (м)»";
}

// The rows of SG_O and SG_Nap the passes read: row 1 for every unit in mode
// 0, row u for unit u in mode 1, none without a mode.
int LimitRows(const PassInputs& in) {
  // For example, N = 4 gives 1 row in mode 0 and 4 rows in mode 1. No mode (-1), or N < 1, gives
  // 0, so nothing is checked.
  if (in.N < 1) return 0;
  return in.mode == 0 ? 1 : in.mode == 1 ? in.N : 0;
}

// The first limit or head cell, in the order the forward pass reads them,
// that is not a number.
std::optional<std::string> BadLimitOrHead(const PassInputs& in, bool withHeads) {
  // Within a row, Pmin is checked, then Pmax, then the head, so a bad limit is named before a bad
  // head in the same row.
  for (int u = 1; u <= LimitRows(in); ++u) {
    for (int col = 1; col <= 2; ++col)
      if (!IsNumber(in.SG_O.Cell(col, u)))
        return LimitCell(col, u) + ": " + WhatIsWrong(in.SG_O.Cell(col, u)) + ". " + kTypeANumber;
    // The backward detail passes withHeads = false, so heads are checked only for the forward
    // pass.
    if (withHeads && !IsNumber(in.SG_Nap.Cell(1, u)))
      return HeadCell(u) + ": " + WhatIsWrong(in.SG_Nap.Cell(1, u)) + ". " + kTypeANumber;
  }
  return std::nullopt;
}

std::optional<std::string> BadPowerPoint(const PassInputs& in) {
  // Only row 0, columns 1 … M, is checked: the powers of the measuring points.
  for (int j = 1; j <= in.M; ++j)
    if (!IsNumber(in.SG_1.Cell(j, 0)))
      return FlowCell(j, 0) + ": " + WhatIsWrong(in.SG_1.Cell(j, 0)) + ". " + kTypeANumber;
  return std::nullopt;
}

std::string ForwardConversion(const PassInputs& in) {
  // The flows first (an empty flow is read as 0), then the power points, then
  // the limits and heads.
  for (int u = 1; u <= in.N; ++u)
    for (int j = 1; j <= in.M; ++j) {
      const std::string_view text = in.SG_1.Cell(j, u);
      if (!text.empty() && !IsNumber(text))
        return FlowCell(j, u) + ": " + WhatIsWrong(text) + ". " + kTypeANumber;
    }
  // Flows come before power points, and those before limits and heads. This matches the forward
  // pass, so the cell named is the one it failed on.
  if (auto bad = BadPowerPoint(in)) return *bad;
  if (auto bad = BadLimitOrHead(in, true)) return *bad;
  return {};
}

// The efficiency of unit 1 divides by 9.81 × H × Q at each point.
std::string ForwardDivision(const PassInputs& in, bool zeroByZero) {
  // EInvalidOp (0 / 0) takes the first wording and EZeroDivide the second; the checks below are
  // the same for both.
  const std::string what = zeroByZero ? "0 делится на 0" : "деление на 0";
  if (in.mode != 0 && in.mode != 1)
    return "Не выбран вид ограничений («одинаковые» или «разные» в группе «Ограничения»): "
           "напоры не прочитаны, и при расчёте КПД = P / (9,81 × H × Q) × 100 получается " +
           what + ". Выберите вид ограничений, заполните таблицы " + kLimitsTable + " и " +
           kHeadsTable + " и нажмите «Вычислить».";
  // Only unit 1's head is checked. Row 1 belongs to unit 1 in both modes, and a blank or
  // non-numeric head counts as 0.
  if (in.N >= 1 && ValueOr0(in.SG_Nap.Cell(1, 1)) == 0)
    return HeadCell(1) + ": напор равен 0, и при расчёте КПД агрегата 1 получается " + what +
           ". Введите напор больше 0 и нажмите «Вычислить».";
  // A point with power 0 and flow 0 is skipped; only a zero flow at a nonzero power gives the
  // division by 0.
  if (in.N >= 1)
    for (int j = 1; j <= in.M; ++j)  // a stopped unit's point (power 0) has no efficiency
      if (ValueOr0(in.SG_1.Cell(j, 1)) == 0 && ValueOr0(in.SG_1.Cell(j, 0)) != 0)
        return FlowCell(j, 1) + ": расход равен 0 (пустая ячейка считается нулём), и при " +
               "расчёте КПД агрегата 1 получается " + what +
               ". Введите расход больше 0 и нажмите «Вычислить».";
  // No single cell explains the error, so the text lists the conditions the point powers and heads
  // must meet.
  return "При расчёте КПД одного из этапов получается " + what +
         ": для суммарной мощности не найден ни один расход. Проверьте, что мощности точек "
         "замера (верхняя строка таблицы " +
         kFlowTable +
         ") начинаются с 0, идут с шагом, кратным «Дискретности шага», и доходят до Pmax "
         "каждого агрегата, а напоры больше 0; затем нажмите «Вычислить».";
}

// Stage 1 is not checked; from unit 2 on, the running sum of Pmax is tested. In mode 0 each unit
// adds row 1's Pmax. For example, with h = 10 and Pmax values 3 and 1, the sum at u = 2 is 4. That
// is at most 5, so EInvalidGridOperation is placed at stage 2. ERangeError is placed only when the
// sum falls below -h/2.
std::string ForwardRange(const PassInputs& in, bool rangeCheck) {
  // The levels of stage n are the sum of Pmax of units 1 … n over the step.
  long double sum = 0;
  // The loop does not run when LimitRows is 0 (no mode, or no units), so the detail is then empty.
  for (int u = 1; u <= in.N && LimitRows(in) > 0; ++u) {
    sum += ValueOr0(in.SG_O.Cell(2, in.mode == 0 ? 1 : u));
    if (u >= 2 && (rangeCheck ? sum < -in.h / 2.0L : sum <= in.h / 2.0L))
      return "Сумма Pmax агрегатов 1–" + std::to_string(u) + " равна " + NumberText(sum) +
             (rangeCheck ? ", она отрицательна" : ", это меньше половины шага") + ": у этапа " +
             std::to_string(u) +
             " нет ни одного уровня мощности. Проверьте столбец «Pmax» таблицы " + kLimitsTable +
             " (и «Дискретность шага») и нажмите «Вычислить».";
  }
  return {};
}

}  // namespace

// Other kinds of error give an empty detail, which RethrowWithDetail turns into a plain rethrow.
std::string ForwardPassErrorDetail(const Exception& error, const PassInputs& in) {
  const std::string_view kind = error.Kind();
  if (kind == "EConvertError") return ForwardConversion(in);
  if (kind == "EZeroDivide") return ForwardDivision(in, false);
  if (kind == "EInvalidOp") return ForwardDivision(in, true);
  if (kind == "ERangeError") return ForwardRange(in, true);
  if (kind == "EInvalidGridOperation") return ForwardRange(in, false);
  return {};
}

std::string BackwardPassErrorDetail(const Exception& error, const PassInputs& in,
                                    const std::string& eRM, ResultsState state) {
  // The backward pass is explained only for conversion errors. The power text is checked first,
  // then the limits without heads, then whether forward results exist.
  if (std::string_view(error.Kind()) != "EConvertError") return {};
  if (!IsNumber(eRM))
    return "Поле «Распределяемая мощность»: " + WhatIsWrong(eRM) +
           ". Введите мощность числом (например 400000) и снова нажмите «Вычислить».";
  if (auto bad = BadLimitOrHead(in, false)) return *bad;
  if (state == ResultsState::None)
    return "Прямой ход не выполнен или его результаты очищены: таблица «Результаты» пуста. "
           "Нажмите «Вычислить» на вкладке «Прямой ход», затем снова распределите мощность.";
  if (auto bad = BadPowerPoint(in)) return *bad;
  // Unlike the forward check, an empty flow is not skipped here; it is reported like any other
  // non-number.
  for (int u = 1; u <= in.N; ++u)
    for (int j = 1; j <= in.M; ++j)
      if (!IsNumber(in.SG_1.Cell(j, u)))
        return FlowCell(j, u) + ": " + WhatIsWrong(in.SG_1.Cell(j, u)) + ". " + kTypeANumber;
  return {};
}

void RethrowWithDetail(const Exception& error, const std::string& detail) {
  // The bare throw rethrows the exception now being handled, so this must run inside a catch. An
  // error that already carries a detail is never given a second one.
  if (detail.empty() || !error.Detail().empty()) throw;
  const std::string_view kind = error.Kind();
  const std::string& message = error.Message();
  if (kind == "EConvertError") throw EConvertError(message, detail);
  if (kind == "EZeroDivide") throw EZeroDivide(message, detail);
  if (kind == "EInvalidOp") throw EInvalidOp(message, detail);
  if (kind == "ERangeError") throw ERangeError(message, detail);
  if (kind == "EInvalidGridOperation") throw EInvalidGridOperation(message, detail);
  // Kinds not listed above are rethrown unchanged, without the detail.
  throw;
}

}  // namespace hydro
