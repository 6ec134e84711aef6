#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace hydro {

// An error that stops the running command. Kind() names the error as the user
// and the scenario scripts see it; Message() is its message, shown as it
// stands; Detail(), when given, is shown below it (where the message's text is
// fixed, the detail says where and why).
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message, std::string detail = {})
      : std::runtime_error(message), message_(message), detail_(std::move(detail)) {}
  explicit Exception(const char* message) : Exception(std::string(message)) {}
  virtual const char* Kind() const noexcept { return "Exception"; }
  // The whole message: what() ends at a NUL that outside text may carry.
  const std::string& Message() const noexcept { return message_; }
  const std::string& Detail() const noexcept { return detail_; }

 private:
  std::string message_;
  std::string detail_;
};

#define HYDRO_ERROR_KIND(Name)                                   \
  class Name : public Exception {                                \
   public:                                                       \
    using Exception::Exception;                                  \
    const char* Kind() const noexcept override { return #Name; } \
  }

HYDRO_ERROR_KIND(EConvertError);
HYDRO_ERROR_KIND(EZeroDivide);
HYDRO_ERROR_KIND(EInvalidOp);
HYDRO_ERROR_KIND(EOverflow);
HYDRO_ERROR_KIND(ERangeError);
HYDRO_ERROR_KIND(EInvalidGridOperation);
HYDRO_ERROR_KIND(EComponentError);
HYDRO_ERROR_KIND(EOutOfMemory);
// A forward pass whose level count would not fit in memory.
HYDRO_ERROR_KIND(ETooManyLevels);
// A command needs a stage table that does not exist.
HYDRO_ERROR_KIND(EStageTableMissing);
// A file that cannot be created or written.
HYDRO_ERROR_KIND(EFCreateError);
// A chart axis end set past the other.
HYDRO_ERROR_KIND(EChartException);
// A workbook value that has no text (an error value).
HYDRO_ERROR_KIND(EVariantTypeCastError);
// A workbook that cannot be read or written.
HYDRO_ERROR_KIND(EWorkbookError);
// A long command stopped by the user.
HYDRO_ERROR_KIND(ECancelled);
// A power to distribute that is no level of the equivalent characteristic.
HYDRO_ERROR_KIND(EPowerNotALevel);
// A forbidden zone that cannot be honoured: the message names its row and why.
HYDRO_ERROR_KIND(EZoneError);
// An input the passes refuse before they change anything (a flow, a limit),
// or stage tables that no longer fit the inputs.
HYDRO_ERROR_KIND(EInvalidInput);
// A day's schedule that cannot be planned: a power that is no level, or an
// interval no allowed plan meets (the message names the first and why).
HYDRO_ERROR_KIND(EDayPlanError);

#undef HYDRO_ERROR_KIND

namespace messages {
inline constexpr std::string_view kZeroDivide = "Floating point division by zero";
inline constexpr std::string_view kInvalidOp = "Invalid floating point operation";
inline constexpr std::string_view kOverflow = "Floating point overflow";
inline constexpr std::string_view kRangeCheck = "Range check error";
inline constexpr std::string_view kGridIndex = "Grid index out of range";
inline constexpr std::string_view kFixedRows = "Fixed row count must be less than row count";
inline constexpr std::string_view kFixedCols = "Fixed column count must be less than column count";
inline constexpr std::string_view kOutOfMemory = "Out of memory";
inline constexpr std::string_view kAxisMinMax = "Axis Minimum Value must be <= Maximum";
inline constexpr std::string_view kErrorValueToText =
    "Could not convert variant of type (Error) into type (String)";
}  // namespace messages

// "'<text>' is not a valid floating point value"
EConvertError NotAFloat(std::string_view text);
// "A component named <name> already exists"
EComponentError DuplicateComponent(std::string_view name);
// "Нет таблицы этапа <name>: выполните прямой ход для текущего числа агрегатов"
EStageTableMissing MissingStageTable(std::string_view name);
// One unit has no stage table at all.
EStageTableMissing SingleUnitDistribution();
// "Расчёт прерван пользователем"
ECancelled PassCancelled();
// The levels of the equivalent characteristic that a search read: how many,
// the least and the greatest, and the spacing when every two neighbours are
// that far apart (0 when they are not evenly spaced).
struct LevelsRead {
  long long count = 0;
  long double least = 0;
  long double greatest = 0;
  long double step = 0;
};
// "Мощность <P> не найдена среди уровней эквивалентной характеристики: введите
// значение от <least> до <greatest> с шагом <step>", numbers as number text.
EPowerNotALevel PowerNotALevel(double power, const LevelsRead& levels);
// "Мощность <P> недостижима: ни одно сочетание допустимых нагрузок агрегатов её
// не дает; ближайшие достижимые уровни: <below> и <above>" (those there are).
EPowerNotALevel PowerUnreachable(double power, const double* below, const double* above);
// "Cannot create file "<full name>". <reason>"
EFCreateError CannotCreateFile(std::string_view fullName, std::string_view reason);

// The text of the error report: the message, with a period added when its last
// character sorts above "." in the Windows-1251 code page (letters and digits do,
// ")" and "." do not).
std::string ErrorReportText(std::string_view message);

}  // namespace hydro
