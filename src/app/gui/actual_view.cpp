/*
 * Shows the actual-operation page: a bar of four buttons whose clicks only call the matching
 * Commands callbacks, two chart views for the flow and running plots, and a records table with a
 * summary text beside them, under a stale mark. All content comes from the ActualPage through
 * Refresh, which sets the buttons every time but rebuilds charts, table and summary only when the
 * page's revision differs from the one last shown. The table's model holds just a pointer to the
 * page's analysis and formats each cell when the table asks for it.
 */
#include "app/gui/actual_view.h"

#include <QAbstractAxis>
#include <QAbstractTableModel>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "app/gui/window_parts.h"
#include "charts/gui/actual_picture.h"
#include "charts/gui/picture_parts.h"
#include "workbook/write/actual_workbook.h"

namespace hydro {

// The records of the analysis as the table shows them, read as they scroll
// into view: a year of records is too many cells to fill at once.
class ActualRecordsModel : public QAbstractTableModel {
 public:
  // The headings are read once here, so the column count stays fixed for the model's life.
  explicit ActualRecordsModel(QObject* parent) : QAbstractTableModel(parent) {
    for (const std::string& h : ActualRecordHeadings()) headings_ << QString::fromStdString(h);
  }
  // The reset around the pointer swap makes the table drop every row it knows before asking again;
  // only the pointer is kept, so the analysis must outlive its showing.
  void Show(const ActualAnalysis* analysis) {
    beginResetModel();
    analysis_ = analysis;
    endResetModel();
  }
  // A flat table: any valid parent has no children, and with no analysis there are no rows.
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() || !analysis_ ? 0 : static_cast<int>(analysis_->records.size());
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
  }
  // Only the display role gets a value; each cell is formatted through ActualRecordCell when asked
  // for, so only rows scrolled into view cost anything.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !analysis_) return {};
    return QString::fromStdString(ActualRecordCell(*analysis_, index.row(), index.column()));
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    // QStringList::value gives an empty string for a section past the headings.
    return headings_.value(section);
  }

 private:
  const ActualAnalysis* analysis_ = nullptr;
  QStringList headings_;
};

ActualView::ActualView(const ActualPage& page, Commands commands, QWidget* parent)
    : QWidget(parent), page_(page), commands_(std::move(commands)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  auto* bar = new QHBoxLayout;
  open_ = new QPushButton(QStringLiteral("Открыть журнал…"), this);
  open_->setObjectName(QStringLiteral("ActualOpen"));
  repeat_ = new QPushButton(QStringLiteral("Пересчитать"), this);
  repeat_->setObjectName(QStringLiteral("ActualRepeat"));
  saveWorkbook_ = new QPushButton(QStringLiteral("Сохранить книгу…"), this);
  saveWorkbook_->setObjectName(QStringLiteral("ActualSave"));
  savePicture_ = new QPushButton(QStringLiteral("Сохранить рисунок…"), this);
  savePicture_->setObjectName(QStringLiteral("ActualPicture"));
  bar->addWidget(open_);
  bar->addWidget(repeat_);
  bar->addStretch();
  bar->addWidget(saveWorkbook_);
  bar->addWidget(savePicture_);
  // Each button keeps at least its hinted width, so the stretch between them cannot squeeze the
  // text.
  for (QPushButton* b : {open_, repeat_, saveWorkbook_, savePicture_})
    b->setMinimumWidth(b->sizeHint().width());
  layout->addLayout(bar);

  auto* split = new QSplitter(Qt::Horizontal, this);
  PlotPair(split, flowPlot_, runningPlot_);
  auto* right = new QSplitter(Qt::Vertical, split);
  records_ = new QTableView(right);
  records_->setObjectName(QStringLiteral("ActualRecords"));
  // Parented to the table view, the model is deleted with it.
  model_ = new ActualRecordsModel(records_);
  records_->setModel(model_);
  records_->verticalHeader()->hide();  // the log's row is the first column
  records_->verticalHeader()->setDefaultSectionSize(22);
  records_->horizontalHeader()->setDefaultSectionSize(110);
  auto* scroll = new QScrollArea(right);
  scroll->setWidgetResizable(true);
  summary_ = new QLabel(scroll);
  summary_->setObjectName(QStringLiteral("ActualSummary"));
  summary_->setWordWrap(true);
  summary_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  scroll->setWidget(summary_);
  // The charts take three parts of the width to the right side's two; the table and summary share
  // the right side equally.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  right->setStretchFactor(0, 1);
  right->setStretchFactor(1, 1);
  staleMark_ = NewStaleMark(this, "ActualStale");
  layout->addWidget(staleMark_);
  layout->addWidget(split, 1);

  connect(open_, &QPushButton::clicked, this, [this] { commands_.open(); });
  connect(repeat_, &QPushButton::clicked, this, [this] { commands_.repeat(); });
  connect(saveWorkbook_, &QPushButton::clicked, this, [this] { commands_.saveWorkbook(); });
  connect(savePicture_, &QPushButton::clicked, this, [this] { commands_.savePicture(); });
  // Run once here, so the buttons and charts match the page before any command.
  Refresh();
}

void ActualView::Refresh() {
  repeat_->setEnabled(!page_.LogName().empty());
  saveWorkbook_->setEnabled(page_.CanSave());
  savePicture_->setEnabled(page_.CanSave());
  // The buttons above are set on every call; everything below only for a revision not yet shown.
  if (page_.Revision() == shown_) return;
  shown_ = page_.Revision();
  const std::optional<ActualAnalysis>& result = page_.Result();
  // Each view is given a freshly made chart; the old one is fetched first and deleted after
  // setChart, since Qt's QChartView::setChart does not delete the chart it replaces.
  for (auto [view, make] : {std::pair{flowPlot_, &MakeActualFlowPlot},
                            std::pair{runningPlot_, &MakeActualRunningPlot}}) {
    QChart* old = view->chart();
    QChart* plot = make(page_.Drawing());
    // With no result only the flow plot carries the title that no log is open.
    if (!result && view == flowPlot_) plot->setTitle(QStringLiteral("Журнал работы не открыт"));
    ScreenFonts(*plot);
    plot->setMargins(QMargins(2, 2, 2, 2));
    view->setChart(plot);
    delete old;
  }
  // Pass a null pointer when there is no result, so the table shows no rows.
  model_->Show(result ? &*result : nullptr);
  summary_->setText(QString::fromStdString(page_.SummaryText()));
}

void ActualView::ShowMark(const std::string& mark) {
  ShowStaleMark(*staleMark_, mark);
}

}  // namespace hydro
