// Where every control of the main window stands: the four pages and the
// status bar, as designed.
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>

#include "app/gui/actual_view.h"
#include "app/gui/day_schedule_view.h"
#include "app/gui/form1_view.h"
#include "app/gui/grid_view.h"
#include "app/gui/key_filter_object.h"
#include "app/gui/operating_chart_view.h"
#include "app/gui/qt_report_output.h"
#include "app/gui/window_parts.h"
#include "charts/gui/chart_bitmap.h"
#include "charts/gui/chart_widget.h"

namespace hydro {
namespace {

// Tables fill their groups below the group's caption.
constexpr QMargins kInsideGroup{2, 18, 2, 2};
// Controls fill a lowered panel inside its bevel.
constexpr QMargins kInsidePanel{2, 2, 2, 2};

}  // namespace

// Builds the forward-calculation page. A lowered panel fills the page, and the groups, spin edits,
// buttons and tables sit at fixed positions inside it. Only the flows group, the results group and
// the station bar are given growth through KeepGrowing.
void Form1View::BuildForwardPage(QWidget* page) {
  page->setFont(CourierNew(13));
  QFrame* panel = LoweredPanel(page, "Panel1");
  KeepFilling(panel);

  QGroupBox* units = Group(panel, "GroupBox1", "Число аг.(CT)", {8, 8, 121, 49});
  AddSpinEdit(Spin::seNA, units, {16, 16, 89, 26});
  QGroupBox* points = Group(panel, "GroupBox6", "Точки замера", {8, 64, 121, 49});
  AddSpinEdit(Spin::seKRV, points, {16, 16, 89, 26});

  QGroupBox* operations = Group(panel, "GroupBox3", "Операции", {8, 120, 121, 121});
  AddButton(Button::Button1, "Вычислить", operations, {13, 18, 90, 20});
  AddButton(Button::Button4, "График", operations, {13, 42, 90, 20});
  AddButton(Button::Button2, "Очистить", operations, {13, 66, 90, 20});
  AddButton(Button::Button3, "Сохранить", operations, {13, 90, 90, 20});

  QGroupBox* flows =
      Group(panel, "GroupBox2", "Расходные характеристики агрегатов", {8, 248, 913, 329});
  // The group's own starting geometry is passed in as the base that later sizes start from.
  KeepGrowing(flows, flows->geometry(), {0, 0, 1, 1});
  auto* caption = new QLabel(QString::fromStdString(model_.StaticText1), flows);
  caption->setObjectName(QStringLiteral("StaticText1"));
  caption->setAlignment(Qt::AlignCenter);
  caption->setFrameStyle(QFrame::Box | QFrame::Plain);
  // 18 is the same top inset as kInsideGroup. The caption takes the next 20 pixels, and the table
  // fills the rest less 2: in a 329-high group, the table starts at y 38 and is 289 high.
  constexpr int top = 18;
  KeepPlaced(caption, [](const QRect& group) { return QRect(2, top, group.width() - 4, 20); });
  GridView* sg1 = AddInputTable(InputTable::SG_1, flows);
  KeepPlaced(sg1, [](const QRect& group) {
    return QRect(2, top + 20, group.width() - 4, group.height() - top - 20 - 2);
  });
  // The family of characteristics, when one was loaded, on the group's
  // caption line to the right of the caption.
  familyText_ = new QLabel(flows);
  familyText_->setObjectName(QStringLiteral("FamilyText"));
  // Sits on the group's caption line at x 330 and leaves 6 pixels at the right: a 913-wide group
  // gives 577. The label starts hidden.
  KeepPlaced(familyText_,
             [](const QRect& group) { return QRect(330, 0, group.width() - 336, 17); });
  familyText_->setFont(CourierNew(11));
  familyText_->setStyleSheet(QStringLiteral("color: #004080; background: palette(window);"));
  familyText_->hide();

  QGroupBox* input = Group(panel, "GroupBox5", "Входные данные", {136, 8, 785, 233});
  auto* label = new QLabel(QStringLiteral("Дискретность шага"), input);
  label->setObjectName(QStringLiteral("Label1"));
  label->move(8, 16);
  label->adjustSize();
  AddSpinEdit(Spin::seSHVC, input, {8, 31, 145, 26});

  QGroupBox* limits = Group(input, "rbKO", "Ограничения", {8, 59, 145, 54});
  limitsSame_ = new QRadioButton(QStringLiteral("одинаковые"), limits);
  limitsEach_ = new QRadioButton(QStringLiteral("разные"), limits);
  limitsSame_->setGeometry(8, 16, 130, 17);
  limitsEach_->setGeometry(8, 33, 130, 17);
  // The ids 0 and 1 go straight to ChooseLimitsMode. idClicked fires on clicks only, so setting
  // the buttons from code dispatches nothing.
  auto* group = new QButtonGroup(limits);
  group->addButton(limitsSame_, 0);
  group->addButton(limitsEach_, 1);
  // This call and every other model call on the page run inside Dispatch.
  connect(group, &QButtonGroup::idClicked, this,
          [this](int id) { Dispatch([this, id] { model_.ChooseLimitsMode(id); }); });

  QGroupBox* inputKind = Group(input, "GroupBox11", "Тип ввода данных", {8, 120, 145, 105});
  checkBox_ = new QCheckBox(inputKind);
  checkBox_->setObjectName(QStringLiteral("CheckBox"));
  checkBox_->setGeometry(19, 24, 104, 41);
  // clicked is used rather than toggled, so setChecked from code sends nothing to the model.
  connect(checkBox_, &QCheckBox::clicked, this,
          [this](bool checked) { Dispatch([this, checked] { model_.SetCheckBox(checked); }); });
  AddButton(Button::Button8, "Загрузить", inputKind, {25, 68, 83, 25});

  QGroupBox* heads = Group(input, "GroupBox12", "Максимальный напор", {160, 16, 218, 209});
  GridView* nap = AddInputTable(InputTable::SG_Nap, heads);
  // The tables fill their groups inside kInsideGroup, below the 18-pixel caption.
  KeepFilling(nap, kInsideGroup);
  QGroupBox* power = Group(input, "GroupBox10", "Ограничения по мощности", {384, 16, 393, 209});
  GridView* sgo = AddInputTable(InputTable::SG_O, power);
  KeepFilling(sgo, kInsideGroup);

  QGroupBox* results = Group(panel, "GroupBox4", "Результаты", {928, 8, 345, 507});
  KeepGrowing(results, results->geometry(), {1, 0, 0, 1});
  // The results group and its grid are kept in members, unlike the input tables.
  sg2Group_ = results;
  sg2_ = new GridView(model_.SG_2, {}, results);
  sg2_->setObjectName(QStringLiteral("SG_2"));
  KeepFilling(sg2_, kInsideGroup);
  BuildStationBar(panel);
}

// The station file's commands stand on the first page under the results,
// where they leave every page tab in view.
void Form1View::BuildStationBar(QWidget* panel) {
  // The bar sits 6 pixels under the results group, which ends at 8 + 507 = 515, and has the same
  // width of 345. Its two 25-pixel rows, at y 0 and y 31, give a height of 56.
  auto* stationBar = new QWidget(panel);
  stationBar->setObjectName(QStringLiteral("StationBar"));
  stationBar->setFont(CourierNew(13));
  AddButton(Button::Button14, "Открыть станцию…", stationBar, {0, 0, 170, 25});
  AddButton(Button::Button13, "Сохранить станцию…", stationBar, {175, 0, 170, 25});
  auto* family = new QPushButton(QStringLiteral("Загрузить семейство…"), stationBar);
  family->setObjectName(QStringLiteral("btFamily"));
  family->setGeometry(0, 31, 170, 25);
  connect(family, &QPushButton::clicked, this,
          [this] { Dispatch([this] { model_.btFamilyClick(); }); });
  // The report buttons take the fourth slot, right of the family button.
  AddReportButtons(*this, model_, stationBar, {175, 31, 170, 25});
  KeepGrowing(stationBar, {928, 521, 345, 56}, {1, 1, 0, 0});
}

void Form1View::BuildBackwardPage(QWidget* page) {
  page->setFont(CourierNew(13));
  QFrame* panel = LoweredPanel(page, "Panel2");
  KeepFilling(panel);

  QGroupBox* power = Group(panel, "GroupBox7", "Распределяемая мощность", {312, 24, 209, 65});
  eRM_ = new QLineEdit(power);
  eRM_->setObjectName(QStringLiteral("eRM"));
  eRM_->setGeometry(16, 24, 177, 24);
  // The filter is parented to the edit, so it is deleted with the edit.
  eRM_->installEventFilter(new KeyFilterObject(NumericKeyPress, eRM_));
  // textEdited fires only for typing, not for setText, so filling the edit from code does not
  // write back into the model.
  connect(eRM_, &QLineEdit::textEdited, this, [this](const QString& text) {
    Dispatch([this, text] { model_.SetPowerText(text.toStdString()); });
  });

  QGroupBox* operations = Group(panel, "GroupBox8", "Операции", {544, 24, 433, 65});
  AddButton(Button::Button5, "Вычислить", operations, {16, 24, 130, 25});
  AddButton(Button::Button6, "Очистить", operations, {152, 24, 130, 25});
  AddButton(Button::Button7, "Сохранить", operations, {288, 24, 130, 25});

  QGroupBox* results = Group(panel, "GroupBox9", "Результаты", {312, 104, 665, 457});
  KeepGrowing(results, results->geometry(), {0, 0, 1, 1});
  sg3Group_ = results;
  sg3_ = new GridView(model_.SG_3, {}, results);
  sg3_->setObjectName(QStringLiteral("SG_3"));
  KeepFilling(sg3_, {16, 24, 16, 24});
}

void Form1View::BuildResultsPage(QWidget* page) {
  QFrame* panel = LoweredPanel(page, "Panel3");
  panel->setFont(CourierNew(13));
  KeepFilling(panel);
  // Above the tables: the way to the table of any stage.
  constexpr int kBarHeight = 30;
  auto* label = new QLabel(QStringLiteral("Перейти к этапу n ="), panel);
  label->setObjectName(QStringLiteral("StageChoiceLabel"));
  label->setGeometry(8, 4, 200, 22);
  stageChoice_ = new QSpinBox(panel);
  stageChoice_->setObjectName(QStringLiteral("StageChoice"));
  stageChoice_->setGeometry(208, 3, 80, 24);
  stageChoice_->setRange(2, 2);
  auto* go = new QPushButton(QStringLiteral("Показать"), panel);
  go->setObjectName(QStringLiteral("StageGo"));
  go->setGeometry(296, 3, 110, 24);
  connect(go, &QPushButton::clicked, this, [this] { ShowStage(stageChoice_->value()); });
  // A click on the button and the end of editing in the box both show the chosen stage.
  connect(stageChoice_, &QSpinBox::editingFinished, this,
          [this] { ShowStage(stageChoice_->value()); });

  scrollBox_ = new QScrollArea(panel);
  scrollBox_->setObjectName(QStringLiteral("ScrollBox"));
  scrollBox_->setFrameShape(QFrame::NoFrame);
  // The scroll area covers the panel less its 2-pixel margins, with its top moved down by the
  // chooser strip.
  KeepPlaced(scrollBox_, [](const QRect& page) {
    QRect inside = page.marginsRemoved(kInsidePanel);
    inside.setTop(inside.top() + kBarHeight);
    return inside;
  });
  // widgetResizable is off, so the holder keeps whatever size it is given, and the area scrolls
  // when that size is larger than the view.
  stageHolder_ = new QWidget;
  stageHolder_->resize(0, 0);
  scrollBox_->setWidget(stageHolder_);
  scrollBox_->setWidgetResizable(false);
}

void Form1View::BuildChartsPage(QWidget* page) {
  QFrame* panel = LoweredPanel(page, "Panel4");
  KeepFilling(panel);
  // The two charts sit side by side, each 638 x 539; the second starts at x 640.
  auto* chart1 = new ChartWidget(model_.Chart1, ChartLook{13, true, CourierNew(13)}, panel);
  chart1->setObjectName(QStringLiteral("Chart1"));
  KeepGrowing(chart1, {2, 2, 638, 539}, {0, 0, 0.5, 1});
  auto* chart2 = new ChartWidget(model_.Chart2, ChartLook{13, false, CourierNew(13)}, panel);
  chart2->setObjectName(QStringLiteral("Chart2"));
  KeepGrowing(chart2, {2 + 638, 2, 638, 539}, {0.5, 0, 0.5, 1});
  // Both charts go to the picture writer, which saves them together.
  pictures_.Add(*chart1);
  pictures_.Add(*chart2);

  QFrame* panel6 = LoweredPanel(panel, "Panel6");
  panel6->setFont(CourierNew(13));
  // This is a 41-high strip along the panel's inner bottom. The + 1 makes its last row the inner
  // bottom row: an inner bottom of 597 gives rows 557 to 597.
  KeepPlaced(panel6, [](const QRect& page) {
    const QRect inside = page.marginsRemoved(kInsidePanel);
    return QRect(inside.left(), inside.bottom() - 41 + 1, inside.width(), 41);
  });
  AddButton(Button::Button9, "Сохранить график", panel6, {13, 8, 180, 25});
  AddButton(Button::Button10, "Настроить оси X и Y", panel6, {208, 8, 180, 25});
  AddButton(Button::Button11, "Расходные характеристики", panel6, {408, 8, 205, 25});
  AddButton(Button::Button12, "Рабочие характеристики", panel6, {632, 8, 205, 25});
  chartsMark_ = NewStaleMark(panel6, "ChartsStale");
  // The fourth button ends at 632 + 205 = 837, so the mark starts at 848 and leaves 8 pixels at
  // the right.
  KeepPlaced(chartsMark_, [](const QRect& bar) { return QRect(848, 8, bar.width() - 856, 25); });
}

void Form1View::BuildOperatingChartPage(QWidget* page) {
  QFrame* panel = LoweredPanel(page, "Panel5");
  panel->setFont(CourierNew(13));
  KeepFilling(panel);
  OperatingChartView::Commands commands;
  commands.build = [this] { Dispatch([this] { model_.OperatingChartBuildClick(); }); };
  commands.saveWorkbook = [this] { Dispatch([this] { model_.OperatingChartSaveClick(); }); };
  commands.savePicture = [this] { Dispatch([this] { model_.OperatingChartPictureClick(); }); };
  commands.headsField = [this](int field, const std::string& text) {
    // Index 0 is the lowest head, 1 the highest and 2 the step. These fields are written directly,
    // without Dispatch.
    std::string* fields[3] = {&model_.HeadsFrom, &model_.HeadsTo, &model_.HeadsStep};
    *fields[field] = text;
  };
  commands.headsBuild = [this] { Dispatch([this] { model_.HeadsChartBuildClick(); }); };
  commands.headsSave = [this] { Dispatch([this] { model_.HeadsChartSaveClick(); }); };
  operatingChart_ = new OperatingChartView(model_.operatingChart, std::move(commands), panel);
  operatingChart_->setObjectName(QStringLiteral("OperatingChartPage"));
  KeepFilling(operatingChart_, kInsidePanel);
  // The plot spans the page less its axes: the drawing keeps as many columns.
  model_.operatingChart.plotColumns = 1280;
}

void Form1View::BuildDaySchedulePage(QWidget* page) {
  QFrame* panel = LoweredPanel(page, "Panel7");
  panel->setFont(CourierNew(13));
  KeepFilling(panel);
  DayScheduleView::Commands commands;
  // Every page edit runs inside Dispatch and then marks the inputs as changed, since the day is
  // saved with the station.
  commands.edit = [this](const std::function<void(DaySchedulePage&)>& change) {
    Dispatch([this, change] {
      change(model_.daySchedule);
      model_.inputsChanged = true;  // the day is kept in the station file
    });
  };
  commands.load = [this] { Dispatch([this] { model_.DayLoadProfileClick(); }); };
  commands.plan = [this] { Dispatch([this] { model_.DayPlanClick(); }); };
  commands.saveWorkbook = [this] { Dispatch([this] { model_.DaySaveClick(); }); };
  commands.savePicture = [this] { Dispatch([this] { model_.DayPictureClick(); }); };
  daySchedule_ = new DayScheduleView(model_.daySchedule, std::move(commands), panel);
  daySchedule_->setObjectName(QStringLiteral("DaySchedulePage"));
  KeepFilling(daySchedule_, kInsidePanel);
}

void Form1View::BuildActualPage(QWidget* page) {
  QFrame* panel = LoweredPanel(page, "Panel8");
  panel->setFont(CourierNew(13));
  KeepFilling(panel);
  ActualView::Commands commands;
  commands.open = [this] { Dispatch([this] { model_.ActualOpenClick(); }); };
  commands.repeat = [this] { Dispatch([this] { model_.ActualRepeatClick(); }); };
  commands.saveWorkbook = [this] { Dispatch([this] { model_.ActualSaveClick(); }); };
  commands.savePicture = [this] { Dispatch([this] { model_.ActualPictureClick(); }); };
  actual_ = new ActualView(model_.actual, std::move(commands), panel);
  actual_->setObjectName(QStringLiteral("ActualPage"));
  KeepFilling(actual_, kInsidePanel);
}

void Form1View::BuildStatusBar() {
  auto* bar = new QFrame(this);
  bar->setObjectName(QStringLiteral("StatusBar"));
  // The status bar is 23 pixels high along the window's bottom edge, starting at y 624 and 1288
  // wide.
  KeepGrowing(bar, {0, 624, 1288, 23}, {0, 1, 1, 0});
  bar->setFont(CourierNew(16));
  // Each panel starts where the previous one ended: at x 0, 200, 400 and 900, for 950 pixels in
  // all.
  const int widths[4] = {200, 200, 500, 50};
  const Qt::Alignment alignments[4] = {Qt::AlignCenter, Qt::AlignCenter,
                                       Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter};
  int left = 0;
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(alignments[i]);
    label->setGeometry(left, 0, widths[i], 23);
    left += widths[i];
    statusPanels_[i] = label;
  }
  // Only the last, narrow panel gets text here; the other three start empty.
  statusPanels_[3]->setText(QString::fromUtf8(kMakersMark));
}

}  // namespace hydro
