#pragma once

#include <QAbstractTableModel>
#include <QChartView>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "app/operating_chart_page.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace hydro {

class HeadsChartView;

// The operating chart as a table: one row a level, the columns of the
// workbook. The texts of a cell are made only when the view asks for it, so
// that 100 000 levels of 100 units scroll as fast as four.
class OperatingChartTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit OperatingChartTableModel(const OperatingChartPage& page, QObject* parent = nullptr);
  // Follows the page's chart; cheap when nothing changed.
  void Refresh();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const OperatingChartPage& page_;
  std::uint64_t revision_ = ~std::uint64_t{0};
  int rows_ = 0;
  int cols_ = 0;
  QStringList headings_;
};

// The operating chart's plot (MakeOperatingChartPlot); the pointer over it
// shows the distribution of the nearest level.
class OperatingChartPlotView : public QChartView {
  Q_OBJECT
 public:
  explicit OperatingChartPlotView(const OperatingChartPage& page, QWidget* parent = nullptr);
  ~OperatingChartPlotView() override;
  void Refresh();
  // The tip the pointer at `pos` (in the view) shows; empty off the plot.
  QString TipAt(const QPoint& pos) const;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  const OperatingChartPage& page_;
  std::uint64_t revision_ = ~std::uint64_t{0};
};

// The page "Режимная карта": its three commands above the chart and the table.
class OperatingChartView : public QWidget {
  Q_OBJECT
 public:
  struct Commands {
    std::function<void()> build;
    std::function<void()> saveWorkbook;
    std::function<void()> savePicture;
    // The chart over heads: a field of the range edited (0 from, 1 to, 2
    // step), "По напорам…", "Сохранить по напорам…".
    std::function<void(int field, const std::string& text)> headsField;
    std::function<void()> headsBuild;
    std::function<void()> headsSave;
  };
  OperatingChartView(const OperatingChartPage& page, Commands commands, QWidget* parent = nullptr);
  void Refresh();
  // The row of the chart over heads: the fields' texts, its buttons available
  // while a family is in use (the save once a chart is built), what was built.
  struct HeadsRow {
    std::string from, to, step;
    bool familyInUse = false;
    bool built = false;
    std::string text;
    // The chart to show (none: null) and the count of charts built.
    const HeadsChart* chart = nullptr;
    std::uint64_t builds = 0;
  };
  void RefreshHeads(const HeadsRow& row);
  // The chart's mark while it is out of date (empty: none).
  void ShowMark(const std::string& mark);
  QLabel* StaleMark() const { return staleMark_; }
  QLineEdit* HeadsField(int field) const { return headsFields_[field]; }
  QPushButton* HeadsBuildButton() const { return headsBuild_; }
  QPushButton* HeadsSaveButton() const { return headsSave_; }
  HeadsChartView* HeadsView() const { return heads_; }
  // The tabs of the chart at one head and of the chart over heads.
  QTabWidget* Views() const { return views_; }

  QTableView* Table() const { return table_; }
  OperatingChartPlotView* Plot() const { return plot_; }
  QPushButton* BuildButton() const { return build_; }
  QPushButton* SaveWorkbookButton() const { return saveWorkbook_; }
  QPushButton* SavePictureButton() const { return savePicture_; }

 private:
  const OperatingChartPage& page_;
  OperatingChartTableModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  OperatingChartPlotView* plot_ = nullptr;
  QPushButton* build_ = nullptr;
  QPushButton* saveWorkbook_ = nullptr;
  QPushButton* savePicture_ = nullptr;
  QLineEdit* headsFields_[3] = {};
  QPushButton* headsBuild_ = nullptr;
  QPushButton* headsSave_ = nullptr;
  QLabel* headsText_ = nullptr;
  QTabWidget* views_ = nullptr;
  HeadsChartView* heads_ = nullptr;
  std::uint64_t shownRevision_ = ~std::uint64_t{0};
  std::uint64_t headsBuilds_ = 0;
  QLabel* staleMark_ = nullptr;
};

}  // namespace hydro
