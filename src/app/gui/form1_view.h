#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "app/form1.h"
#include "tables/owner.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace hydro {

class ChartPictureWriter;
class GridView;
class ActualView;
class DayScheduleView;
class OperatingChartView;
class SpinEditWidget;

// The main window on screen. It shows the model (TForm1) and hands every
// event of the user to it; after each event it shows the model again. The
// controls carry the model's names as object names.
class Form1View : public QWidget, private OwnerObserver {
  Q_OBJECT
 public:
  // The charts of the page "Графики" are added to `pictures`, the writer that
  // the model was given.
  Form1View(TForm1& model, ChartPictureWriter& pictures, QWidget* parent = nullptr);
  ~Form1View() override;

  // Runs one event of the user against the model (errors go to the error
  // report) and shows the result.
  void Dispatch(const std::function<void()>& event);
  // Shows the model as it stands.
  void Refresh();
  // While a long command runs (its progress window open), only the clock
  // runs: no other event reaches the model until the command ends.
  void SetLongCommandRunning(bool running) { longCommand_ = running; }

  QTabWidget* Pages() const { return pages_; }
  // The page "Результаты расчетов" scrolled to the stage table of stage n
  // (2 … N); false when there is none.
  bool ShowStage(int n);
  QTimer* ClockTimer() const { return timer_; }
  QPushButton* ButtonWidget(Button b) const;
  OperatingChartView* OperatingChartPageView() const { return operatingChart_; }
  DayScheduleView* DaySchedulePageView() const { return daySchedule_; }
  QLabel* ChartsMark() const { return chartsMark_; }
  ActualView* ActualPageView() const { return actual_; }

 signals:
  // The user closed the main window: the program ends.
  void Closed();
  // The window showed the model again (the chart windows follow its marks).
  void Refreshed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void TableFreeing(TextTable& table) override;
  void BuildForwardPage(QWidget* page);
  void BuildBackwardPage(QWidget* page);
  void BuildResultsPage(QWidget* page);
  void BuildChartsPage(QWidget* page);
  void BuildZonesPage(QWidget* page);
  void RefreshRepairMarks();
  void BuildOperatingChartPage(QWidget* page);
  void BuildDaySchedulePage(QWidget* page);
  void BuildActualPage(QWidget* page);
  void BuildStatusBar();
  void BuildStationBar(QWidget* panel);
  QPushButton* AddButton(Button b, const char* caption, QWidget* parent, QRect place);
  GridView* AddInputTable(InputTable which, QWidget* parent);
  SpinEditWidget* AddSpinEdit(Spin which, QWidget* parent, QRect place);
  void SyncStageTables();
  void WatchFocus(QWidget* old, QWidget* now);

  TForm1& model_;
  QTabWidget* pages_ = nullptr;
  std::map<Button, QPushButton*> buttons_;
  std::map<Spin, SpinEditWidget*> spins_;
  std::map<InputTable, GridView*> inputTables_;
  GridView* sg2_ = nullptr;
  GridView* sg3_ = nullptr;
  OperatingChartView* operatingChart_ = nullptr;
  DayScheduleView* daySchedule_ = nullptr;
  ActualView* actual_ = nullptr;
  QRadioButton* limitsSame_ = nullptr;
  QRadioButton* limitsEach_ = nullptr;
  QCheckBox* checkBox_ = nullptr;
  QLineEdit* eRM_ = nullptr;
  QGroupBox* sg2Group_ = nullptr;
  QGroupBox* sg3Group_ = nullptr;
  QLabel* chartsMark_ = nullptr;  // the charts of "Графики" out of date
  QScrollArea* scrollBox_ = nullptr;
  QTableWidget* repairMarks_ = nullptr;
  QSpinBox* stageChoice_ = nullptr;
  QLabel* familyText_ = nullptr;  // what the family of characteristics is doing
  QWidget* stageHolder_ = nullptr;
  std::map<const TextTable*, GridView*> stageViews_;
  std::uint64_t ownerRevision_ = ~std::uint64_t{0};
  ChartPictureWriter& pictures_;
  QLabel* statusPanels_[4] = {};
  QTimer* timer_ = nullptr;
  bool centred_ = false;
  bool refreshing_ = false;
  bool longCommand_ = false;
};

// The application's title: the caption of its error report.
inline constexpr const char* kApplicationTitle = "Распределение нагрузки ГЭС";
// The maker's mark in the last panel of the status bar.
inline constexpr const char* kMakersMark = "ГЭС";

}  // namespace hydro
