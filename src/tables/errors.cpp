/*
 * Each function builds one exception from fixed text and the given names or numbers, with numbers
 * written by NumberText, and returns it for the caller to throw. ErrorReportText prepares a
 * message for the error report by adding a closing period where its last byte calls for one.
 */
#include "tables/errors.h"

#include "tables/number_text.h"

namespace hydro {

EConvertError NotAFloat(std::string_view text) {
  std::string message;
  // The fixed text around the quoted value is 38 characters, so 40 extra bytes let the message
  // grow without another allocation.
  message.reserve(text.size() + 40);
  message += '\'';
  message += text;
  message += "' is not a valid floating point value";
  return EConvertError(message);
}

EComponentError DuplicateComponent(std::string_view name) {
  std::string message = "A component named ";
  message += name;
  message += " already exists";
  return EComponentError(message);
}

EStageTableMissing MissingStageTable(std::string_view name) {
  std::string message = "Нет таблицы этапа ";
  message += name;
  message += ": выполните прямой ход для текущего числа агрегатов";
  return EStageTableMissing(message);
}

ECancelled PassCancelled() {
  return ECancelled("Расчёт прерван пользователем");
}

EStageTableMissing SingleUnitDistribution() {
  return EStageTableMissing(
      "Для одного агрегата таблиц этапов нет: нагрузка распределяется между двумя и более "
      "агрегатами");
}

EPowerNotALevel PowerNotALevel(double power, const LevelsRead& levels) {
  std::string message =
      "Мощность " + NumberText(power) + " не найдена среди уровней эквивалентной характеристики: ";
  // A count of 0 means no level met the power limits and the step, and 1 means there is exactly
  // one level to name. The step is added only when positive, since 0 marks levels that are not
  // evenly spaced.
  if (levels.count == 0) {
    message += "при заданных ограничениях по мощности и шаге уровней нет";
  } else if (levels.count == 1) {
    message += "введите значение " + NumberText(levels.least);
  } else {
    message +=
        "введите значение от " + NumberText(levels.least) + " до " + NumberText(levels.greatest);
    if (levels.step > 0) message += " с шагом " + NumberText(levels.step);
  }
  return EPowerNotALevel(message);
}

EPowerNotALevel PowerUnreachable(double power, const double* below, const double* above) {
  std::string message = "Мощность " + NumberText(power) +
                        " недостижима: ни одно сочетание допустимых нагрузок агрегатов её не дает";
  // Either pointer may be null, meaning there is no reachable level on that side.
  if (below && above) {
    message += "; ближайшие достижимые уровни: " + NumberText(*below) + " и " + NumberText(*above);
  } else if (below || above) {
    message += "; ближайший достижимый уровень: " + NumberText(below ? *below : *above);
  } else {
    message += "; достижимых уровней нет";
  }
  return EPowerNotALevel(message);
}

EFCreateError CannotCreateFile(std::string_view fullName, std::string_view reason) {
  std::string message = "Cannot create file \"";
  message += fullName;
  message += "\". ";
  message += reason;
  return EFCreateError(message);
}

std::string ErrorReportText(std::string_view message) {
  std::string text(message);
  // An empty message stays empty and gets no period.
  if (text.empty()) return text;
  // Texts are UTF-8; every character outside ASCII has a Windows-1251 code of
  // 0x80 or more, which is above that of ".".
  const auto last = static_cast<unsigned char>(text.back());
  // For example, "5" (0x35) and a UTF-8 letter's last byte (0x80 or more) get a period, but ")"
  // (0x29) and "." (0x2E) do not.
  if (last >= 0x80 || last > static_cast<unsigned char>('.')) text += '.';
  return text;
}

}  // namespace hydro
