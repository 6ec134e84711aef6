/*
 * Builds the operating chart page: a table model that makes each cell's text on demand from the
 * page's chart, a chart view that rebuilds its plot for each page revision and shows a level's
 * summary under the pointer, and the page widget with its buttons, heads-range fields and two
 * tabs. The model and plot each compare the page's Revision with the last one they saw, so
 * OperatingChartView::Refresh can call both often; RefreshHeads feeds the heads row and tab
 * separately.
 */
#include "app/gui/operating_chart_view.h"

#include <QAbstractAxis>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include "app/gui/heads_chart_view.h"
#include "app/gui/window_parts.h"
#include "app/heads_chart_command.h"
#include "charts/gui/operating_chart_picture.h"
#include "workbook/write/operating_chart_workbook.h"

namespace hydro {
namespace {

QString Text(const std::string& s) {
  return QString::fromStdString(s);
}

// Characters of a heading line: what a column of the table shows.
constexpr qsizetype kHeadingLine = 13;

// A long heading broken into lines at its blanks.
QString HeadingLines(const QString& heading) {
  // Greedy wrap: a word joins the current line unless that would pass 13 characters. With words of
  // 9, 9 and 4 characters, 9+1+9=19 breaks after the first and 9+1+4=14 breaks again, giving three
  // lines; a single word longer than 13 still takes a line to itself.
  QStringList lines;
  QString line;
  for (const QString& word : heading.split(QLatin1Char(' '))) {
    // The empty-line test keeps an over-long first word from pushing an empty line ahead of it.
    if (!line.isEmpty() && line.size() + 1 + word.size() > kHeadingLine) {
      lines << line;
      line.clear();
    }
    line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
  }
  lines << line;
  return lines.join(QLatin1Char('\n'));
}

// The levels' table: the corner above the rows' headings names them (the
// total power), as the first column of the workbook does.
class LevelsTable : public QTableView {
 public:
  // The label lies over the view's corner button; being transparent to the mouse, it lets clicks
  // fall through to that button.
  explicit LevelsTable(QWidget* parent) : QTableView(parent), corner_(new QLabel(this)) {
    corner_->setObjectName(QStringLiteral("OperatingChartCorner"));
    corner_->setAlignment(Qt::AlignCenter);
    corner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    corner_->setText(HeadingLines(Text(OperatingChartHeadings(0).front())));
  }

 protected:
  void updateGeometries() override {
    QTableView::updateGeometries();
    // Placed again after each layout pass of the base class, since the header sizes are only
    // settled there; raise keeps it above the corner button.
    corner_->setGeometry(verticalHeader()->x(), horizontalHeader()->y(), verticalHeader()->width(),
                         horizontalHeader()->height());
    corner_->raise();
  }

 private:
  QLabel* corner_;
};

}  // namespace

OperatingChartTableModel::OperatingChartTableModel(const OperatingChartPage& page, QObject* parent)
    : QAbstractTableModel(parent), page_(page) {
  Refresh();
}

void OperatingChartTableModel::Refresh() {
  // revision_ starts at the largest value, so the first call, from the constructor, resets the
  // model.
  if (page_.Revision() == revision_) return;
  revision_ = page_.Revision();
  // The counts and headings change only between beginResetModel and endResetModel, so attached
  // views drop every cached index and size and ask again.
  beginResetModel();
  const std::optional<OperatingChart>& chart = page_.Chart();
  rows_ = chart ? static_cast<int>(chart->Levels()) : 0;
  // The workbook's first column, the total power, heads the rows instead.
  cols_ = chart ? OperatingChartColumns(chart->units) - 1 : 0;
  headings_.clear();
  if (chart)
    for (const std::string& h : OperatingChartHeadings(chart->units)) headings_ << Text(h);
  // Dropping the first heading keeps headings_[c] in step with workbook column c+1, the same shift
  // data() applies.
  if (!headings_.isEmpty()) headings_.removeFirst();
  endResetModel();
}

int OperatingChartTableModel::rowCount(const QModelIndex& parent) const {
  // A flat table: an index below any cell has no rows or columns.
  return parent.isValid() ? 0 : rows_;
}

int OperatingChartTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : cols_;
}

QVariant OperatingChartTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !page_.Chart()) return {};
  // Alignment is answered for every cell before the role filter, so all values sit right.
  if (role == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  // The text is made anew on each call and nothing is cached, which keeps memory flat however many
  // levels there are.
  return Text(OperatingChartCell(*page_.Chart(), static_cast<std::size_t>(index.row()),
                                 index.column() + 1));
}

QVariant OperatingChartTableModel::headerData(int section, Qt::Orientation orientation,
                                              int role) const {
  if (role != Qt::DisplayRole) return {};
  // The level's power stays in sight beside the rows when they scroll sideways.
  if (orientation == Qt::Vertical) {
    // Out-of-range sections and a missing chart give no heading rather than indexing powerText.
    if (!page_.Chart() || section >= rows_) return {};
    return Text(page_.Chart()->powerText[static_cast<std::size_t>(section)]);
  }
  if (section >= headings_.size()) return {};
  // Headings are wrapped on each request; the view's fixed section size and default alignment
  // decide how the lines sit.
  return HeadingLines(headings_[section]);
}

OperatingChartPlotView::OperatingChartPlotView(const OperatingChartPage& page, QWidget* parent)
    : QChartView(parent), page_(page) {
  setRenderHint(QPainter::Antialiasing);
  setMouseTracking(true);
  Refresh();
}

OperatingChartPlotView::~OperatingChartPlotView() = default;

// A whole new chart is made per revision rather than updating series in place.
void OperatingChartPlotView::Refresh() {
  if (page_.Revision() == revision_) return;
  revision_ = page_.Revision();
  QChart* old = chart();
  QChart* plot = MakeOperatingChartPlot(page_.Drawing(), PlotPlace::Screen);
  // Without a chart the drawing still gets made, then its axes and legend are hidden so only the
  // title shows.
  if (!page_.Chart()) {
    // Nothing to measure: the title alone, no axes of made-up numbers.
    plot->setTitle(QStringLiteral("Режимная карта не построена"));
    for (QAbstractAxis* axis : plot->axes()) axis->setVisible(false);
    plot->legend()->setVisible(false);
  }
  plot->setMargins(QMargins(4, 4, 4, 4));
  setChart(plot);  // the view owns the new one and gives the old one back
  // The old chart is deleted only after setChart has taken it out of the view's scene.
  delete old;
}

// Maps the pointer from view to scene to chart coordinates, rejects points outside the plot area,
// then turns the point into values along the first series' axes; its x picks the nearest level.
QString OperatingChartPlotView::TipAt(const QPoint& pos) const {
  if (!page_.Chart() || chart()->series().isEmpty()) return {};
  const QPointF scene = mapToScene(pos);
  const QPointF inChart = chart()->mapFromScene(scene);
  if (!chart()->plotArea().contains(inChart)) return {};
  const QPointF value = chart()->mapToValue(inChart, chart()->series().front());
  const std::optional<std::size_t> level = page_.LevelNear(value.x());
  if (!level) return {};
  return Text(page_.LevelSummary(*level));
}

void OperatingChartPlotView::mouseMoveEvent(QMouseEvent* event) {
  // The base handler runs first so the chart view's own mouse handling stays intact.
  QChartView::mouseMoveEvent(event);
  const QString tip = TipAt(event->position().toPoint());
  // Off the plot the tip is hidden at once instead of lingering over empty space.
  if (tip.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(event->globalPosition().toPoint(), tip, this);
  }
}

OperatingChartView::OperatingChartView(const OperatingChartPage& page, Commands commands,
                                       QWidget* parent)
    : QWidget(parent), page_(page) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  auto* buttons = new QHBoxLayout;
  build_ = new QPushButton(QStringLiteral("Построить"), this);
  build_->setObjectName(QStringLiteral("OperatingChartBuild"));
  saveWorkbook_ = new QPushButton(QStringLiteral("Сохранить книгу"), this);
  saveWorkbook_->setObjectName(QStringLiteral("OperatingChartSave"));
  savePicture_ = new QPushButton(QStringLiteral("Сохранить рисунок"), this);
  savePicture_->setObjectName(QStringLiteral("OperatingChartPicture"));
  // The three main buttons share one minimum width, so they line up whatever their captions.
  for (QPushButton* b : {build_, saveWorkbook_, savePicture_}) {
    b->setMinimumWidth(170);
    buttons->addWidget(b);
  }
  buttons->addSpacing(12);
  // The chart over heads: the range, metres, and its two commands.
  const char* captions[3] = {"Напоры, м: от", "до", "шаг"};
  const char* names[3] = {"HeadsFrom", "HeadsTo", "HeadsStep"};
  for (int f = 0; f < 3; ++f) {
    buttons->addWidget(new QLabel(QString::fromUtf8(captions[f]), this));
    headsFields_[f] = new QLineEdit(this);
    headsFields_[f]->setObjectName(QString::fromUtf8(names[f]));
    headsFields_[f]->setFixedWidth(60);
    buttons->addWidget(headsFields_[f]);
    // textEdited fires only on the user's edits, not on setText, so RefreshHeads writing the texts
    // back never calls headsField again.
    connect(headsFields_[f], &QLineEdit::textEdited, this,
            [field = commands.headsField, f](const QString& text) {
              // The command may be empty, so it is checked before each call.
              if (field) field(f, text.toStdString());
            });
  }
  headsBuild_ = new QPushButton(QString::fromUtf8(kHeadsChartButton), this);
  headsBuild_->setObjectName(QStringLiteral("HeadsChartBuild"));
  headsSave_ = new QPushButton(QString::fromUtf8(kHeadsChartSaveButton), this);
  headsSave_->setObjectName(QStringLiteral("HeadsChartSave"));
  for (QPushButton* b : {headsBuild_, headsSave_}) {
    // Each heads button is at least as wide as its caption needs, so the stretch after them never
    // clips the text.
    b->setMinimumWidth(b->sizeHint().width());
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  headsText_ = new QLabel(this);
  headsText_->setObjectName(QStringLiteral("HeadsChartText"));
  layout->addWidget(headsText_);
  staleMark_ = NewStaleMark(this, "OperatingChartStale");
  layout->addWidget(staleMark_);
  connect(headsBuild_, &QPushButton::clicked, this, commands.headsBuild);
  connect(headsSave_, &QPushButton::clicked, this, commands.headsSave);
  connect(build_, &QPushButton::clicked, this, commands.build);
  connect(saveWorkbook_, &QPushButton::clicked, this, commands.saveWorkbook);
  connect(savePicture_, &QPushButton::clicked, this, commands.savePicture);

  // The chart at one head (plot and table) and the chart over heads, one
  // tab each; a chart just built comes to the front.
  views_ = new QTabWidget(this);
  views_->setObjectName(QStringLiteral("OperatingChartViews"));
  // The splitter and heads_ get their parent from addTab, which puts them in the tab widget.
  auto* split = new QSplitter(Qt::Vertical);
  plot_ = new OperatingChartPlotView(page, split);
  plot_->setObjectName(QStringLiteral("OperatingChartPlot"));
  table_ = new LevelsTable(split);
  table_->setObjectName(QStringLiteral("OperatingChartTable"));
  // The model is a child of the table and goes away with it.
  model_ = new OperatingChartTableModel(page, table_);
  table_->setModel(model_);
  // Every row is as high as the next: the view never measures 100 000 rows.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(20);
  table_->verticalHeader()->setMinimumWidth(110);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->horizontalHeader()->setDefaultSectionSize(130);
  table_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  table_->setWordWrap(false);
  split->addWidget(plot_);
  split->addWidget(table_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  // The plot needs the height for its power axis's whole title; the table's
  // tall headings would take it by their own measure.
  split->setSizes({300, 200});
  views_->addTab(split, QStringLiteral("При одном напоре"));
  heads_ = new HeadsChartView;
  heads_->setObjectName(QStringLiteral("HeadsChartView"));
  views_->addTab(heads_, QStringLiteral("По напорам"));
  layout->addWidget(views_, 1);
  // Sets the buttons' states and fills the model and plot once the widgets exist.
  Refresh();
}

void OperatingChartView::Refresh() {
  build_->setEnabled(page_.CanBuild());
  saveWorkbook_->setEnabled(page_.CanSave());
  savePicture_->setEnabled(page_.CanSave());
  model_->Refresh();
  plot_->Refresh();
  // The tab switches only once per new revision, so a tab the user picks stays until another chart
  // arrives.
  if (page_.Revision() != shownRevision_) {
    shownRevision_ = page_.Revision();
    if (page_.Chart()) views_->setCurrentIndex(0);
  }
}

void OperatingChartView::ShowMark(const std::string& mark) {
  ShowStaleMark(*staleMark_, mark);
}

void OperatingChartView::RefreshHeads(const HeadsRow& row) {
  // setText would move the cursor and reset undo while the user types, so only a field whose text
  // differs is written.
  const std::string* texts[3] = {&row.from, &row.to, &row.step};
  for (int f = 0; f < 3; ++f)
    if (headsFields_[f]->text().toStdString() != *texts[f])
      headsFields_[f]->setText(Text(*texts[f]));
  headsBuild_->setEnabled(row.familyInUse);
  // Saving needs both a family in use and a chart already built.
  headsSave_->setEnabled(row.familyInUse && row.built);
  headsText_->setText(Text(row.text));
  headsText_->setVisible(!row.text.empty());
  heads_->Show(row.chart, row.builds);
  // headsBuilds_ starts at 0, so the first tab switch comes with the first change of the build
  // count, and only when a chart came with it.
  if (row.builds != headsBuilds_) {
    headsBuilds_ = row.builds;
    if (row.chart) views_->setCurrentWidget(heads_);
  }
}

}  // namespace hydro
