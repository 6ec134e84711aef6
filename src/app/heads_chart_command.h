#pragma once

#include <string>

#include "app/progress.h"
#include "compute/common/pass_control.h"

namespace hydro {

// The operating chart over heads on the page "Режимная карта": its button, its
// progress window and its refusal.
inline constexpr const char* kHeadsChartButton = "По напорам…";
inline constexpr const char* kHeadsChartSaveButton = "Сохранить по напорам…";
inline constexpr const char* kHeadsChartTitle = "Режимная карта по напорам";
inline constexpr const char* kHeadsChartOutOfDate =
    "Исходные данные изменены после расчёта режимной карты по напорам: нажмите «По напорам…»";
inline constexpr const char* kHeadsChartNeedsFamily =
    "Режимная карта по напорам строится по семейству характеристик: загрузите семейство "
    "(«Загрузить семейство…»)";

// "Напоров рассчитано: 3 из 15"
std::string HeadsDoneText(long long done, long long heads);

// Shows the heads done in the progress window; "Отмена" stops every pass.
class HeadsProgress : public PassControl {
 public:
  explicit HeadsProgress(Progress& progress) : progress_(progress) {}
  bool Continue(int, int, long long headsDone, long long heads) override;

 private:
  Progress& progress_;
};

}  // namespace hydro
