#pragma once

#include <QLabel>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <string>

#include "app/dialogs.h"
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
  // Whether the chart still belongs to the inputs and the last pass: `require`
  // refuses its picture (TForm1::RequireCurrentView of the window's view),
  // `mark` tells what the window shows while it does not (empty while it does).
  struct Freshness {
    std::function<void()> require;
    std::function<std::string()> mark;
  };
  ChartWindowWidget(TChartWindow& model, Dialogs& dialogs, Freshness freshness,
                    QWidget* parent = nullptr);
  ~ChartWindowWidget() override;

  TChartWindow& model() { return model_; }
  ChartWidget& chartWidget() { return *chart_; }
  QToolButton& SpeedButton1() { return *speedButton1_; }
  QLabel& StaleMark() { return *staleMark_; }
  // Shows the window's mark as the main window's state now says.
  void RefreshMark();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowOrRaise();

  TChartWindow& model_;
  Dialogs& dialogs_;
  Freshness freshness_;
  QLabel* staleMark_;
  ChartWidget* chart_;
  QToolButton* speedButton1_;
  ChartPictureWriter pictures_;
  bool placed_ = false;
};

}  // namespace hydro
