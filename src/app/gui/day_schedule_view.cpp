/*
 * Shows and edits the day-schedule page. The inputs are two spin boxes, a check box and two
 * editable tables; the results are two plots, the plan's table and a scrolling summary. The
 * widgets never change the page themselves: each user edit becomes a closure handed to
 * commands_.edit, which applies it to a DaySchedulePage, and Refresh then copies the page back
 * into the widgets. The showing_ flag is raised while ShowInputs writes to the widgets, so the
 * change signals those writes fire are not sent back as edits. ShowPlan redraws only when the
 * page's revision differs from the one it last drew.
 */
#include "app/gui/day_schedule_view.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "app/gui/window_parts.h"
#include "charts/gui/day_plan_picture.h"
#include "charts/gui/picture_parts.h"
#include "tables/number_text.h"
#include "workbook/station_layout.h"
#include "workbook/write/day_plan_workbook.h"

namespace hydro {
namespace {

QString Text(const std::string& s) {
  return QString::fromStdString(s);
}

// Makes a table with one column per heading and no rows; the callers set the rows. Columns fit
// their contents and rows are 22 pixels high.
QTableWidget* Table(const QStringList& headings, QWidget* parent, const char* name) {
  auto* table = new QTableWidget(0, static_cast<int>(headings.size()), parent);
  table->setObjectName(QString::fromLatin1(name));
  table->setHorizontalHeaderLabels(headings);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->verticalHeader()->setDefaultSectionSize(22);
  return table;
}

// Creates the item only when it is missing and sets text only when it differs, so rewriting an
// unchanged page fires no cellChanged for the cells that stayed the same.
void SetCell(QTableWidget& table, int row, int col, const QString& text) {
  QTableWidgetItem* item = table.item(row, col);
  if (!item) {
    item = new QTableWidgetItem;
    table.setItem(row, col, item);
  }
  if (item->text() != text) item->setText(text);
}

// The units' table: start cost, minimum running, minimum stopped, running
// before (a check box), repair windows.
enum UnitColumn { kStartCost, kMinRunning, kMinStopped, kRunningBefore, kRepairWindows };

}  // namespace

DayScheduleView::DayScheduleView(const DaySchedulePage& page, Commands commands, QWidget* parent)
    : QWidget(parent), page_(page), commands_(std::move(commands)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);

  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("Длина интервала, мин:"), this));
  minutes_ = new QSpinBox(this);
  minutes_->setObjectName(QStringLiteral("DayMinutes"));
  // These ranges bound the values the boxes can emit; the interval count may be 0.
  minutes_->setRange(1, kMaxIntervalMinutes);
  bar->addWidget(minutes_);
  bar->addWidget(new QLabel(QStringLiteral("Интервалов:"), this));
  intervals_ = new QSpinBox(this);
  intervals_->setObjectName(QStringLiteral("DayIntervals"));
  intervals_->setRange(0, kMaxDayIntervals);
  bar->addWidget(intervals_);
  load_ = new QPushButton(QStringLiteral("Загрузить график…"), this);
  load_->setObjectName(QStringLiteral("DayLoad"));
  round_ = new QCheckBox(QStringLiteral("Округлять до уровней"), this);
  round_->setObjectName(QStringLiteral("DayRound"));
  plan_ = new QPushButton(QStringLiteral("Составить график"), this);
  plan_->setObjectName(QStringLiteral("DayPlan"));
  saveWorkbook_ = new QPushButton(QStringLiteral("Сохранить книгу…"), this);
  saveWorkbook_->setObjectName(QStringLiteral("DaySave"));
  savePicture_ = new QPushButton(QStringLiteral("Сохранить рисунок…"), this);
  savePicture_->setObjectName(QStringLiteral("DayPicture"));
  bar->addWidget(load_);
  bar->addWidget(round_);
  bar->addStretch();
  for (QPushButton* b : {plan_, saveWorkbook_, savePicture_}) bar->addWidget(b);
  // Each caption whole, however narrow the page is laid out.
  for (QAbstractButton* b :
       std::initializer_list<QAbstractButton*>{load_, round_, plan_, saveWorkbook_, savePicture_})
    b->setMinimumWidth(b->sizeHint().width());
  layout->addLayout(bar);
  staleMark_ = NewStaleMark(this, "DayPlanStale");
  layout->addWidget(staleMark_);

  auto* split = new QSplitter(Qt::Horizontal, this);
  auto* inputs = new QSplitter(Qt::Vertical, split);
  intervalTable_ =
      Table({QStringLiteral("Время"), QStringLiteral("Мощность"), QStringLiteral("Резерв")}, inputs,
            "DayIntervalsTable");
  unitTable_ = Table(
      {QStringLiteral("Пуск, м3"), QStringLiteral("Мин.\nработа"), QStringLiteral("Мин.\nпростой"),
       QStringLiteral("Работал\nдо начала"), QStringLiteral("Ремонтные\nокна")},
      inputs, "DayUnitsTable");
  auto* results = new QSplitter(Qt::Vertical, split);
  PlotPair(results, loadsPlot_, spellsPlot_);
  auto* below = new QWidget(results);
  auto* belowLayout = new QHBoxLayout(below);
  belowLayout->setContentsMargins(0, 0, 0, 0);
  planTable_ = Table({}, below, "DayPlanTable");
  planTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // With the row header hidden, the plan table's own first column carries the interval's number.
  planTable_->verticalHeader()->hide();  // the interval's number is the first column
  // The summary runs longer than the room below the plots: it scrolls.
  summaryBox_ = new QScrollArea(below);
  summaryBox_->setObjectName(QStringLiteral("DaySummaryBox"));
  summaryBox_->setWidgetResizable(true);
  summaryBox_->setFrameShape(QFrame::NoFrame);
  summary_ = new QLabel;
  summary_->setObjectName(QStringLiteral("DaySummary"));
  summary_->setWordWrap(true);
  summary_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  summaryBox_->setWidget(summary_);
  belowLayout->addWidget(planTable_, 3);
  belowLayout->addWidget(summaryBox_, 2);
  split->setStretchFactor(0, 2);
  split->setStretchFactor(1, 5);
  // The units' table whole beside the plan at the starting size.
  split->setSizes({390, 880});
  results->setStretchFactor(0, 3);
  results->setStretchFactor(1, 2);
  layout->addWidget(split, 1);

  // ShowInputs calls setValue and setChecked, which emit the same signals as the user. While
  // showing_ is set, those signals are dropped here rather than turned into edits.
  auto edit = [this](const std::function<void(DaySchedulePage&)>& change) {
    if (!showing_) commands_.edit(change);
  };
  connect(minutes_, &QSpinBox::valueChanged, this, [edit](int value) {
    edit([value](DaySchedulePage& p) {
      p.minutes = value;
      p.InputsChanged();
    });
  });
  connect(intervals_, &QSpinBox::valueChanged, this,
          [edit](int value) { edit([value](DaySchedulePage& p) { p.SetIntervalCount(value); }); });
  connect(round_, &QCheckBox::toggled, this, [edit](bool on) {
    edit([on](DaySchedulePage& p) {
      p.roundToLevels = on;
      p.InputsChanged();
    });
  });
  // cellChanged also fires for ShowInputs's own writes; both handlers return early while showing_
  // is set.
  connect(intervalTable_, &QTableWidget::cellChanged, this, &DayScheduleView::IntervalEdited);
  connect(unitTable_, &QTableWidget::cellChanged, this, &DayScheduleView::UnitEdited);
  connect(load_, &QPushButton::clicked, this, [this] { commands_.load(); });
  connect(plan_, &QPushButton::clicked, this, [this] { commands_.plan(); });
  connect(saveWorkbook_, &QPushButton::clicked, this, [this] { commands_.saveWorkbook(); });
  connect(savePicture_, &QPushButton::clicked, this, [this] { commands_.savePicture(); });
  // Fills the widgets from the page at once; showing_ keeps this first fill from echoing back as
  // edits.
  Refresh();
}

void DayScheduleView::IntervalEdited(int row, int col) {
  if (showing_) return;
  // The text is copied into the closure, so the closure does not read the table when it runs.
  const std::string text = intervalTable_->item(row, col)->text().toStdString();
  commands_.edit([row, col, text](DaySchedulePage& p) {
    // The page may hold fewer intervals than the table has rows when the closure runs; such an
    // edit is dropped.
    if (row >= static_cast<int>(p.power.size())) return;
    // Column 0 is the labels and column 1 the power; any other column is the reserve.
    std::vector<std::string>& column = col == 0 ? p.labels : col == 1 ? p.power : p.reserve;
    column[row] = text;
    p.InputsChanged();
  });
}

void DayScheduleView::UnitEdited(int row, int col) {
  if (showing_) return;
  const QTableWidgetItem* item = unitTable_->item(row, col);
  const std::string text = item->text().toStdString();
  const bool checked = item->checkState() == Qt::Checked;
  commands_.edit([row, col, text, checked](DaySchedulePage& p) {
    if (row >= static_cast<int>(p.units.size())) return;
    DayUnitInputs& unit = p.units[row];
    long double value = 0;
    std::string number = text;
    // Dots become commas before parsing, so either decimal mark reaches TryParseNumber as a comma.
    std::replace(number.begin(), number.end(), '.', ',');
    const bool isNumber = TryParseNumber(number, value);
    switch (col) {
      case kStartCost:
        // A non-number or a negative value throws EDayPlanError naming the unit (numbered from 1)
        // and the typed text. The unit keeps its old value, and InputsChanged is skipped.
        if (!isNumber || value < 0)
          throw EDayPlanError("Стоимость пуска агрегата " + std::to_string(row + 1) + " — «" +
                              text + "»: нужно число не меньше 0, м3");
        unit.startCost = static_cast<double>(value);
        break;
      case kMinRunning:
      case kMinStopped:
        // This accepts only whole numbers from 1 to kMaxDayIntervals: "2,5" fails the integer test
        // and "0" fails the lower bound.
        if (!isNumber || value < 1 || value > kMaxDayIntervals || value != static_cast<int>(value))
          throw EDayPlanError(std::string(col == kMinRunning ? "Наименьшее время работы"
                                                             : "Наименьшее время простоя") +
                              " агрегата " + std::to_string(row + 1) + " — «" + text +
                              "»: нужно целое число интервалов от 1 до " +
                              std::to_string(kMaxDayIntervals));
        (col == kMinRunning ? unit.minRunning : unit.minStopped) = static_cast<int>(value);
        break;
      case kRunningBefore:
        // Only the check state counts in this column; the cell's text is ignored.
        unit.runningBefore = checked;
        break;
      default:
        unit.repairWindows = text;
        break;
    }
    // Reached only when the value was accepted; a throw above skips it.
    p.InputsChanged();
  });
}

void DayScheduleView::ShowInputs() {
  // Stays set through every setValue, setChecked, setRowCount and SetCell below. This includes the
  // intervals box, whose signal would otherwise call SetIntervalCount.
  showing_ = true;
  if (minutes_->value() != page_.minutes) minutes_->setValue(page_.minutes);
  // The count comes from power's size; labels and reserve are indexed with the same t, so they
  // must hold at least as many entries.
  const int T = static_cast<int>(page_.power.size());
  if (intervals_->value() != T) intervals_->setValue(T);
  if (round_->isChecked() != page_.roundToLevels) round_->setChecked(page_.roundToLevels);
  intervalTable_->setRowCount(T);
  for (int t = 0; t < T; ++t) {
    SetCell(*intervalTable_, t, 0, Text(page_.labels[t]));
    SetCell(*intervalTable_, t, 1, Text(page_.power[t]));
    SetCell(*intervalTable_, t, 2, Text(page_.reserve[t]));
  }
  const int N = static_cast<int>(page_.units.size());
  unitTable_->setRowCount(N);
  for (int u = 0; u < N; ++u) {
    const DayUnitInputs& unit = page_.units[u];
    SetCell(*unitTable_, u, kStartCost, Text(NumberText(static_cast<long double>(unit.startCost))));
    SetCell(*unitTable_, u, kMinRunning, QString::number(unit.minRunning));
    SetCell(*unitTable_, u, kMinStopped, QString::number(unit.minStopped));
    // SetCell first makes sure the item exists. The flags then make it checkable but neither
    // editable nor selectable, and the text follows the check state.
    SetCell(*unitTable_, u, kRunningBefore, QStringLiteral("да"));
    QTableWidgetItem* before = unitTable_->item(u, kRunningBefore);
    before->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    before->setCheckState(unit.runningBefore ? Qt::Checked : Qt::Unchecked);
    before->setText(unit.runningBefore ? QStringLiteral("да") : QStringLiteral("нет"));
    SetCell(*unitTable_, u, kRepairWindows, Text(unit.repairWindows));
  }
  showing_ = false;
}

void DayScheduleView::ShowPlan() {
  // planRevision_ starts at all ones, so the first call always draws.
  if (page_.Revision() == planRevision_) return;
  planRevision_ = page_.Revision();
  const std::optional<DayResult>& result = page_.Result();
  for (auto [view, make] :
       {std::pair{loadsPlot_, &MakeDayLoadsPlot}, std::pair{spellsPlot_, &MakeDaySpellsPlot}}) {
    QChart* old = view->chart();
    QChart* plot = make(page_.Drawing());
    // With no result, the loads plot is still drawn, but titled to say no schedule was made.
    if (!result && view == loadsPlot_)
      plot->setTitle(QStringLiteral("Суточный график не составлен"));
    plot->setMargins(QMargins(2, 2, 2, 2));
    ScreenFonts(*plot, view != spellsPlot_);
    // The low plot has no height for the power axis's long title.
    for (QAbstractAxis* axis : plot->axes(Qt::Vertical))
      if (axis->alignment() == Qt::AlignLeft && view == loadsPlot_)
        axis->setTitleText(QStringLiteral("P, кВт"));
    view->setChart(plot);
    delete old;
  }
  // With no result, the plots above are still replaced, but the table is emptied and the summary
  // cleared.
  if (!result) {
    planTable_->setRowCount(0);
    summary_->clear();
    return;
  }
  const int N = result->plan.units;
  QStringList headings;
  // The headings depend on the unit count N, and the column count is taken from the headings. The
  // cells are filled up to DayPlanColumns(N).
  for (const std::string& h : DayPlanHeadings(N)) headings << Text(h);
  planTable_->setColumnCount(static_cast<int>(headings.size()));
  planTable_->setHorizontalHeaderLabels(headings);
  planTable_->setRowCount(result->plan.Intervals());
  for (int t = 0; t < result->plan.Intervals(); ++t)
    for (int c = 0; c < DayPlanColumns(N); ++c)
      SetCell(*planTable_, t, c, Text(DayPlanCell(*result, page_.PlannedProfile(), t, c)));
  summary_->setText(Text(page_.SummaryText()));
}

void DayScheduleView::Refresh() {
  ShowInputs();
  ShowPlan();
  // Both save commands are enabled only when the page says it can save.
  saveWorkbook_->setEnabled(page_.CanSave());
  savePicture_->setEnabled(page_.CanSave());
}

void DayScheduleView::ShowMark(const std::string& mark) {
  ShowStaleMark(*staleMark_, mark);
}

}  // namespace hydro
