/*
 * Builds the main window from the model's state and routes each user action back into TForm1
 * through Dispatch, which runs the handler under RunHandler and then calls Refresh to redraw every
 * control from the model. The constructor creates eight tab pages through the Build…Page methods,
 * registers the view as the owner's observer so that stage table views can be added and dropped,
 * and starts a one-second clock. Refresh sets refreshing_ while it writes to controls, so signals
 * such as currentChanged do not come back as user events. While longCommand_ is set, Dispatch
 * drops events and only the timer reaches the model.
 */
#include "app/gui/form1_view.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <optional>

#include "app/gui/actual_view.h"
#include "app/gui/day_schedule_view.h"
#include "app/gui/grid_view.h"
#include "app/gui/key_filter_object.h"
#include "app/gui/operating_chart_view.h"
#include "app/gui/spin_edit_widget.h"
#include "app/gui/window_parts.h"
#include "app/run_handler.h"
#include "charts/gui/chart_bitmap.h"
#include "compute/pass/stage_tables.h"

namespace hydro {
namespace {

// QString::fromStdString reads the bytes as UTF-8, which the model's Russian captions rely on.
QString Text(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

Form1View::Form1View(TForm1& model, ChartPictureWriter& pictures, QWidget* parent)
    : QWidget(parent), model_(model), pictures_(pictures) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(Text(model_.Caption()));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // Opens at the designed size; a larger window gives the tables and charts
  // the room (a station of many units, a day of many intervals).
  resize(kDesignedWindow);
  // The window can grow but never shrink below the designed size, since the controls on the pages
  // are placed at fixed pixel positions.
  setMinimumSize(kDesignedWindow);
  setFont(CourierNew(19));
  setBackgroundRole(QPalette::Button);

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl1"));
  KeepGrowing(pages_, {0, 0, 1288, 624}, {0, 0, 1, 1});
  pages_->setDocumentMode(true);
  // Eight captions across the window's width.
  pages_->tabBar()->setFont(CourierNew(16));
  const char* pageNames[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4",
                             "TabSheet5", "TabSheet6", "TabSheet7", "TabSheet8"};
  const char* captions[] = {"Прямой ход",      "Обратный ход",  "Результаты расчетов",
                            "Графики",         "Зоны и ремонт", kOperatingChartTitle,
                            kDayScheduleTitle, kActualTitle};
  QWidget* page[8];
  // Tab order here fixes the page indexes that the model keeps in ActivePage and receives in
  // ShowPage, so the two arrays and the Build calls below must stay in the same order.
  for (int i = 0; i < 8; ++i) {
    page[i] = new QWidget;
    page[i]->setObjectName(QString::fromLatin1(pageNames[i]));
    pages_->addTab(page[i], QString::fromUtf8(captions[i]));
  }
  BuildForwardPage(page[0]);
  BuildBackwardPage(page[1]);
  BuildResultsPage(page[2]);
  BuildChartsPage(page[3]);
  BuildZonesPage(page[4]);
  BuildOperatingChartPage(page[5]);
  BuildDaySchedulePage(page[6]);
  BuildActualPage(page[7]);
  BuildStatusBar();

  // Only tab changes made by the user reach the model: setCurrentIndex inside Refresh fires this
  // signal too, and refreshing_ stops it. A change to the page that is already active is also
  // ignored.
  connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
    if (!refreshing_ && index != model_.ActivePage)
      Dispatch([this, index] { model_.ShowPage(index); });
  });
  // Focus is watched across the whole application so that leaving an input table runs the model's
  // exit handler (see WatchFocus).
  connect(qApp, &QApplication::focusChanged, this, &Form1View::WatchFocus);

  // From here the owner reports the tables it frees through TableFreeing. The destructor removes
  // this observer again, so no call reaches a destroyed view.
  model_.owner.SetObserver(this);
  timer_ = new QTimer(this);
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, [this] {
    // Normally a tick is an ordinary event followed by a full Refresh. During a long command
    // Dispatch would drop it, so the tick runs directly and only the first three status panels are
    // redrawn, leaving every other control as it is.
    if (!longCommand_) return Dispatch([this] { model_.TimerTimer(); });
    RunHandler(model_.dialogs, [this] { model_.TimerTimer(); });
    for (int i = 0; i < 3; ++i) statusPanels_[i]->setText(Text(model_.StatusBar[i]));
  });
  timer_->start();
  Refresh();
}

Form1View::~Form1View() {
  model_.owner.SetObserver(nullptr);
}

// Names the button Button<n> after its enum value and records it in buttons_, so Refresh can
// enable it from the model. Its click becomes model_.Click(b) through Dispatch.
QPushButton* Form1View::AddButton(Button b, const char* caption, QWidget* parent, QRect place) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QStringLiteral("Button%1").arg(static_cast<int>(b)));
  button->setGeometry(place);
  buttons_[b] = button;
  connect(button, &QPushButton::clicked, this,
          [this, b] { Dispatch([this, b] { model_.Click(b); }); });
  return button;
}

// Cell edits call model_.EditCell directly rather than through Dispatch, so no Refresh follows
// each edited cell.
GridView* Form1View::AddInputTable(InputTable which, QWidget* parent) {
  auto edit = [this, which](int col, int row, const QString& text) {
    model_.EditCell(which, col, row, text.toStdString());
  };
  // Only the flow table lets the user size its rows and columns.
  const bool userSizing = which == InputTable::SG_1;
  auto* view = new GridView(model_.TableOf(which), edit, parent, NumericKeyPress, userSizing);
  view->setObjectName(QString::fromStdString(model_.TableOf(which).Name()));
  // The power points stay in view above the flows, as the unit numbers do
  // beside them.
  if (which == InputTable::SG_1) view->FreezeFirstRow();
  // Flows derived from a family show as precise as its sheets.
  if (which == InputTable::SG_1)
    view->TableModel()->SetShownText(
        [this](int col, int row) { return model_.ShownFlowText(col, row); });
  // Registering the table here lets Refresh redraw it and lets WatchFocus report when the focus
  // leaves it.
  inputTables_[which] = view;
  return view;
}

// Three kinds of event reach the model: typed text is set as it stands, arrow steps ask the
// model's spin for the stepped text and set that, and leaving the field calls LeaveSpin.
SpinEditWidget* Form1View::AddSpinEdit(Spin which, QWidget* parent, QRect place) {
  SpinEditWidget::Events events;
  events.textChanged = [this, which](const QString& text) {
    Dispatch([this, which, text] { model_.SetSpinText(which, text.toStdString()); });
  };
  events.stepped = [this, which](int steps) {
    Dispatch([this, which, steps] {
      model_.SetSpinText(which, model_.SpinOf(which).SteppedText(steps));
    });
  };
  events.left = [this, which] { Dispatch([this, which] { model_.LeaveSpin(which); }); };
  auto* spin = new SpinEditWidget(std::move(events), SpinEditKeyPress, parent);
  // Indexed by the Spin value, so the enum's three values must be 0, 1 and 2 in this order.
  const char* names[] = {"seNA", "seKRV", "seSHVC"};
  spin->setObjectName(QString::fromLatin1(names[static_cast<int>(which)]));
  spin->setGeometry(place);
  spins_[which] = spin;
  return spin;
}

// A table counts as left when the old focus widget was the table or inside it and the new one is
// neither. Moving between a table's own cell editors counts as staying, while focus going to null
// counts as leaving.
void Form1View::WatchFocus(QWidget* old, QWidget* now) {
  for (const auto& [which, view] : inputTables_) {
    const bool wasInside = old && (old == view || view->isAncestorOf(old));
    const bool isInside = now && (now == view || view->isAncestorOf(now));
    if (wasInside && !isInside) {
      // The binding is copied into a plain variable because a structured binding cannot be
      // captured by a lambda before C++20.
      const InputTable table = which;
      Dispatch([this, table] { model_.LeaveTable(table); });
    }
  }
}

void Form1View::Dispatch(const std::function<void()>& event) {
  // Events that arrive while a long command runs are dropped, not queued.
  if (longCommand_) return;
  RunHandler(model_.dialogs, event);
  Refresh();
}

QPushButton* Form1View::ButtonWidget(Button b) const {
  const auto it = buttons_.find(b);
  // Returns nullptr for a button that no page created.
  return it == buttons_.end() ? nullptr : it->second;
}

void Form1View::Refresh() {
  refreshing_ = true;
  for (const auto& [b, button] : buttons_) {
    const bool available = model_.buttons.IsEnabled(b);
    // Qt passes the focus of a control that goes unavailable on to the next
    // one; entering and later leaving an input table that way would run its
    // exit handler. The focus goes nowhere instead.
    if (!available && button->hasFocus()) button->clearFocus();
    button->setEnabled(available);
  }
  for (const auto& [which, spin] : spins_) spin->ShowText(model_.SpinOf(which).Text());
  for (const auto& [which, view] : inputTables_) view->Refresh();
  sg2_->Refresh();
  sg3_->Refresh();
  RefreshRepairMarks();
  operatingChart_->Refresh();
  // The heads chart caption gets " — " and the model's mark appended only when that mark is not
  // empty.
  std::string headsText = model_.HeadsChartText;
  if (const std::string mark = model_.ViewMarkNow(View::HeadsChart); !mark.empty())
    headsText += " — " + mark;
  operatingChart_->RefreshHeads({model_.HeadsFrom, model_.HeadsTo, model_.HeadsStep,
                                 model_.family.has_value(), model_.headsChart.has_value(),
                                 headsText, model_.headsChart ? &*model_.headsChart : nullptr,
                                 model_.headsChartBuilds});
  operatingChart_->ShowMark(model_.ViewMarkNow(View::OperatingChart));
  model_.DayUnitsFollowStation();
  daySchedule_->Refresh();
  daySchedule_->ShowMark(model_.ViewMarkNow(View::DayPlan));
  ShowStaleMark(*chartsMark_, model_.ViewMarkNow(View::Charts));
  actual_->Refresh();
  actual_->ShowMark(model_.ViewMarkNow(View::Actual));

  // The text is replaced only when it differs, so the cursor in the field is not moved to the end
  // while the user is typing.
  if (eRM_->text().toStdString() != model_.eRM) eRM_->setText(Text(model_.eRM));
  // The group is made non-exclusive for the moment so both buttons can follow rbKO, including a
  // value other than 0 or 1 where neither is checked. An exclusive group will not uncheck its
  // checked button.
  limitsSame_->group()->setExclusive(false);
  limitsSame_->setChecked(model_.rbKO == 0);
  limitsEach_->setChecked(model_.rbKO == 1);
  limitsSame_->group()->setExclusive(true);
  checkBox_->setChecked(model_.CheckBox);
  SetWrappedCaption(*checkBox_, Text(model_.CheckBoxCaption));
  if (pages_->currentIndex() != model_.ActivePage) pages_->setCurrentIndex(model_.ActivePage);
  // The full text is kept in the tooltip and doubles as the test for a change. The label shows it
  // elided to the label's width, and it is hidden when empty.
  if (const QString family = Text(model_.FamilyText); familyText_->toolTip() != family) {
    familyText_->setToolTip(family);
    familyText_->setText(
        familyText_->fontMetrics().elidedText(family, Qt::ElideRight, familyText_->width()));
    familyText_->setVisible(!family.isEmpty());
  }
  if (const QString title = Text(model_.Caption()); windowTitle() != title) setWindowTitle(title);
  model_.ShowResultsState();
  sg2Group_->setTitle(Text(model_.ResultsCaption));
  sg3Group_->setTitle(Text(model_.DistributionCaption));
  sg3Group_->setToolTip(Text(model_.ViewMarkNow(View::Distribution)));
  for (int i = 0; i < 3; ++i) statusPanels_[i]->setText(Text(model_.StatusBar[i]));
  SyncStageTables();
  refreshing_ = false;
  emit Refreshed();
}

// Rescans only when the owner's revision has changed. ownerRevision_ starts at the largest 64-bit
// value, so the first call normally scans. Each component whose name yields a stage number gets
// one read-only view (no cell editor); existing views are kept, and views of freed tables are
// removed in TableFreeing.
void Form1View::SyncStageTables() {
  if (model_.owner.Revision() != ownerRevision_) {
    ownerRevision_ = model_.owner.Revision();
    for (TextTable* table : model_.owner.Components()) {
      const std::optional<int> k = StageTableNumber(table->Name());
      if (!k || stageViews_.count(table)) continue;
      auto* view = new GridView(*table, {}, stageHolder_);
      view->setObjectName(QString::fromStdString(table->Name()));
      stageViews_[table] = view;
      view->show();
    }
  }
  // The holder is sized to reach past every table. Example: tables at Left 8 Width 200 and Left
  // 216 Width 300 give right = 516, so the holder is 524 wide.
  int right = 0;
  int bottom = 0;
  for (const auto& [table, view] : stageViews_) {
    const TableDisplay& d = table->display;
    const QRect place(d.Left, d.Top, d.Width, d.Height);
    if (view->geometry() != place) view->setGeometry(place);
    view->Refresh();
    right = std::max(right, place.right() + 1);
    bottom = std::max(bottom, place.bottom() + 1);
  }
  // The last table keeps its margin, as the first has one.
  if (right > 0)
    stageHolder_->resize(right + 8, bottom + 8);
  else
    stageHolder_->resize(0, 0);
  // A stage table numbered k belongs to stage k + 1. Example: tables numbered 1 to 4 give stages =
  // 5, so the choice ranges from 2 to 5; with no tables the range is 2 to 2.
  int stages = 1;
  for (const auto& [table, view] : stageViews_)
    stages = std::max(stages, StageTableNumber(table->Name()).value_or(0) + 1);
  stageChoice_->setRange(2, std::max(2, stages));
}

bool Form1View::ShowStage(int n) {
  for (const auto& [table, view] : stageViews_) {
    if (StageTableNumber(table->Name()) != n - 1) continue;
    // This fires currentChanged outside Refresh, so the model is told of the page change as if the
    // user had picked the tab.
    pages_->setCurrentIndex(TabSheet3);
    // The table's left edge at the left of the box, so that it shows whole.
    scrollBox_->horizontalScrollBar()->setValue(view->x() - 8);
    scrollBox_->ensureWidgetVisible(view, 8, 8);
    return true;
  }
  return false;
}

// Only stage tables have views here; any other freed table is ignored, and stageViews_ keeps no
// pointer to a freed one.
void Form1View::TableFreeing(TextTable& table) {
  const auto it = stageViews_.find(&table);
  if (it == stageViews_.end()) return;
  delete it->second;
  stageViews_.erase(it);
}

void Form1View::closeEvent(QCloseEvent* event) {
  // Inputs changed since the station was saved or opened: save them first?
  bool mayClose = false;
  // If a long command is running, Dispatch drops the query, mayClose stays false and the window
  // stays open.
  Dispatch([this, &mayClose] { mayClose = model_.FormCloseQuery(); });
  if (!mayClose) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
  emit Closed();
}

void Form1View::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The window is centred only on its first show; later shows keep the place the user moved it to.
  // frameGeometry includes the title bar, so the whole frame is centred in the screen's free area.
  if (centred_) return;
  centred_ = true;
  if (const QScreen* screen = QApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

}  // namespace hydro
