#pragma once

#include "app/progress.h"
#include "workbook/write/store_control.h"

namespace hydro {

// The caption of a save's progress window and the steps it shows.
inline constexpr const char* kSaveTitle = "Сохранение книги";
inline constexpr const char* kCollectingCells = "Подготовка данных";
inline constexpr const char* kWritingCells = "Запись ячеек";
inline constexpr const char* kPackingFile = "Сжатие и запись файла";

// Runs the store of a workbook aside from the windows and shows it in the
// progress window; "Отмена" stops it before the file replaces any old one.
class SaveProgress : public StoreControl {
 public:
  explicit SaveProgress(Progress& progress) : progress_(progress) {}
  void Run(const std::function<void()>& store) override;
  bool Continue(StoreStep step, std::int64_t done, std::int64_t total) override;

 private:
  Progress& progress_;
};

}  // namespace hydro
