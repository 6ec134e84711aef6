#pragma once

#include <QToolButton>
#include <QWidget>
#include <functional>

#include "app/dialogs.h"
#include "app/results_freshness.h"
#include "charts/chart_window.h"
#include "charts/gui/chart_bitmap.h"
#include "charts/gui/chart_widget.h"

namespace hydro {

// The window of one family of characteristics: a fixed 987 x 654 client area
// filled by the chart, with the picture button lying on the chart. Opening
// shows it (centred the first time) or brings it to the front; closing runs
// FormClose and hides it.
class ChartWindowWidget : public QWidget {
  Q_OBJECT
 public:
  // `results` tells the state of the forward results the chart is drawn from
  // (TForm1::ResultsNow), asked at each click of the picture button.
  using ResultsCheck = std::function<ResultsState()>;
  ChartWindowWidget(TChartWindow& model, Dialogs& dialogs, ResultsCheck results,
                    QWidget* parent = nullptr);
  ~ChartWindowWidget() override;

  TChartWindow& model() { return model_; }
  ChartWidget& chartWidget() { return *chart_; }
  QToolButton& SpeedButton1() { return *speedButton1_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowOrRaise();

  TChartWindow& model_;
  Dialogs& dialogs_;
  ResultsCheck results_;
  ChartWidget* chart_;
  QToolButton* speedButton1_;
  ChartPictureWriter pictures_;
  bool placed_ = false;
};

}  // namespace hydro
