#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "app/day_schedule_page.h"

class QCheckBox;
class QChartView;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTableWidget;

namespace hydro {

// The page "Суточный график": the interval length and count, the intervals'
// table (time, power, reserve) and the units' table (start cost, minimum
// times, running before, repair windows) on the left; the commands above;
// the plan's chart, its table and its summary on the right. Every edit goes
// to the page's model through `edit`, which the window runs as its events.
class DayScheduleView : public QWidget {
  Q_OBJECT
 public:
  struct Commands {
    std::function<void(const std::function<void(DaySchedulePage&)>&)> edit;
    std::function<void()> load;
    std::function<void()> plan;
    std::function<void()> saveWorkbook;
    std::function<void()> savePicture;
  };
  DayScheduleView(const DaySchedulePage& page, Commands commands, QWidget* parent = nullptr);
  // Shows the model's inputs (when they changed) and its plan.
  void Refresh();
  // The plan's mark while it is out of date (empty: none).
  void ShowMark(const std::string& mark);
  QLabel* StaleMark() const { return staleMark_; }

  QSpinBox* MinutesBox() const { return minutes_; }
  QSpinBox* IntervalsBox() const { return intervals_; }
  QTableWidget* IntervalsTable() const { return intervalTable_; }
  QTableWidget* UnitsTable() const { return unitTable_; }
  QTableWidget* PlanTable() const { return planTable_; }
  QCheckBox* RoundBox() const { return round_; }
  QLabel* Summary() const { return summary_; }
  // The summary's box: it scrolls when the summary is longer than the room.
  QScrollArea* SummaryBox() const { return summaryBox_; }
  QPushButton* LoadButton() const { return load_; }
  QPushButton* PlanButton() const { return plan_; }
  QPushButton* SaveWorkbookButton() const { return saveWorkbook_; }
  QPushButton* SavePictureButton() const { return savePicture_; }

 private:
  void ShowInputs();
  void ShowPlan();
  void IntervalEdited(int row, int col);
  void UnitEdited(int row, int col);

  const DaySchedulePage& page_;
  Commands commands_;
  bool showing_ = false;  // the tables are being filled, not edited
  std::uint64_t planRevision_ = ~std::uint64_t{0};
  QSpinBox* minutes_ = nullptr;
  QSpinBox* intervals_ = nullptr;
  QCheckBox* round_ = nullptr;
  QTableWidget* intervalTable_ = nullptr;
  QTableWidget* unitTable_ = nullptr;
  QTableWidget* planTable_ = nullptr;
  QLabel* summary_ = nullptr;
  QScrollArea* summaryBox_ = nullptr;
  QLabel* staleMark_ = nullptr;
  QChartView* loadsPlot_ = nullptr;
  QChartView* spellsPlot_ = nullptr;
  QPushButton* load_ = nullptr;
  QPushButton* plan_ = nullptr;
  QPushButton* saveWorkbook_ = nullptr;
  QPushButton* savePicture_ = nullptr;
};

}  // namespace hydro
