#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "app/actual_page.h"

class QChartView;
class QLabel;
class QPushButton;
class QTableView;

namespace hydro {

class ActualRecordsModel;

// The page "Анализ работы": the commands above; the actual and least flow
// over the period and the units running on the left; the records and the
// period's summary on the right.
class ActualView : public QWidget {
  Q_OBJECT
 public:
  struct Commands {
    std::function<void()> open;
    std::function<void()> repeat;
    std::function<void()> saveWorkbook;
    std::function<void()> savePicture;
  };
  ActualView(const ActualPage& page, Commands commands, QWidget* parent = nullptr);
  // Shows the model's analysis when it changed.
  void Refresh();
  // The analysis's mark while it is out of date (empty: none).
  void ShowMark(const std::string& mark);
  QLabel* StaleMark() const { return staleMark_; }

  QTableView* RecordsTable() const { return records_; }
  QLabel* Summary() const { return summary_; }
  QPushButton* OpenButton() const { return open_; }
  QPushButton* RepeatButton() const { return repeat_; }
  QPushButton* SaveWorkbookButton() const { return saveWorkbook_; }
  QPushButton* SavePictureButton() const { return savePicture_; }

 private:
  const ActualPage& page_;
  Commands commands_;
  std::uint64_t shown_ = ~std::uint64_t{0};
  ActualRecordsModel* model_ = nullptr;
  QTableView* records_ = nullptr;
  QLabel* summary_ = nullptr;
  QLabel* staleMark_ = nullptr;
  QChartView* flowPlot_ = nullptr;
  QChartView* runningPlot_ = nullptr;
  QPushButton* open_ = nullptr;
  QPushButton* repeat_ = nullptr;
  QPushButton* saveWorkbook_ = nullptr;
  QPushButton* savePicture_ = nullptr;
};

}  // namespace hydro
