#include "app/gui/form1_view.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>

#include "app/gui/grid_view.h"
#include "app/gui/key_filter_object.h"
#include "app/gui/spin_edit_widget.h"
#include "app/key_filter.h"
#include "app/run_handler.h"
#include "charts/gui/chart_bitmap.h"
#include "charts/gui/chart_widget.h"

namespace hydro {
namespace {

QFont CourierNew(int pixels) {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(pixels);
  font.setBold(true);
  return font;
}

QString Text(const std::string& s) {
  return QString::fromStdString(s);
}

// A panel with a lowered inner bevel that fills its parent.
QFrame* LoweredPanel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return panel;
}

QGroupBox* Group(QWidget* parent, const char* name, const char* caption, QRect place) {
  auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(place);
  return box;
}

// Keeps a child the size of its parent's client area.
class FillFilter : public QObject {
 public:
  FillFilter(QWidget* child, QWidget* parent, QMargins margins = {})
      : QObject(child), child_(child), margins_(margins) {
    parent->installEventFilter(this);
    child->setGeometry(parent->rect().marginsRemoved(margins_));
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize)
      child_->setGeometry(static_cast<QWidget*>(watched)->rect().marginsRemoved(margins_));
    return false;
  }

 private:
  QWidget* child_;
  QMargins margins_;
};

SpinKeyResult TableKey(char32_t c) {
  return {NumericKeyFilter(c), false};
}
SpinKeyResult SpinKey(char32_t c) {
  return SpinEditKeyPress(c);
}

// The width left for a check box's caption beside its box.
int CheckBoxTextWidth(const QCheckBox& box) {
  const QStyle* style = box.style();
  return box.width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &box) -
         style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &box);
}

// A caption broken into lines at blanks so that each line fits the width
// where it can.
QString Wrapped(const QString& caption, const QFontMetrics& metrics, int width) {
  QStringList lines;
  for (const QString& word : caption.split(QLatin1Char(' '))) {
    if (!lines.isEmpty() &&
        metrics.horizontalAdvance(lines.back() + QLatin1Char(' ') + word) <= width) {
      lines.back() += QLatin1Char(' ') + word;
    } else {
      lines << word;
    }
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

Form1View::Form1View(TForm1& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Распределение нагрузки между агрегатами ГЭС"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(1288, 647);
  setFont(CourierNew(19));
  setBackgroundRole(QPalette::Button);

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl1"));
  pages_->setGeometry(0, 0, 1288, 624);
  pages_->setDocumentMode(true);
  const char* pageNames[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4"};
  const char* captions[] = {"Прямой ход", "Обратный ход", "Результаты расчетов", "Графики"};
  QWidget* page[4];
  for (int i = 0; i < 4; ++i) {
    page[i] = new QWidget;
    page[i]->setObjectName(QString::fromLatin1(pageNames[i]));
    pages_->addTab(page[i], QString::fromUtf8(captions[i]));
  }
  page[0]->setFont(CourierNew(13));
  page[1]->setFont(CourierNew(13));
  BuildForwardPage(page[0]);
  BuildBackwardPage(page[1]);
  BuildResultsPage(page[2]);
  BuildChartsPage(page[3]);
  BuildStatusBar();

  connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
    if (!refreshing_ && index != model_.ActivePage)
      Dispatch([this, index] { model_.ShowPage(index); });
  });
  connect(qApp, &QApplication::focusChanged, this, &Form1View::WatchFocus);

  model_.owner.SetObserver(this);
  timer_ = new QTimer(this);
  timer_->setInterval(1000);
  connect(timer_, &QTimer::timeout, this, [this] { Dispatch([this] { model_.TimerTimer(); }); });
  timer_->start();
  Refresh();
}

Form1View::~Form1View() {
  model_.owner.SetObserver(nullptr);
  model_.pictures = nullptr;
}

void Form1View::BuildForwardPage(QWidget* page) {
  QFrame* panel = LoweredPanel(page, "Panel1");
  new FillFilter(panel, page);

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
  auto* caption = new QLabel(Text(model_.StaticText1), flows);
  caption->setObjectName(QStringLiteral("StaticText1"));
  caption->setAlignment(Qt::AlignCenter);
  caption->setFrameStyle(QFrame::Box | QFrame::Plain);
  const int top = 18;
  caption->setGeometry(2, top, 913 - 4, 20);
  GridView* sg1 = AddInputTable(InputTable::SG_1, flows);
  sg1->setGeometry(2, top + 20, 913 - 4, 329 - top - 20 - 2);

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
  auto* group = new QButtonGroup(limits);
  group->addButton(limitsSame_, 0);
  group->addButton(limitsEach_, 1);
  connect(group, &QButtonGroup::idClicked, this,
          [this](int id) { Dispatch([this, id] { model_.ChooseLimitsMode(id); }); });

  QGroupBox* inputKind = Group(input, "GroupBox11", "Тип ввода данных", {8, 120, 145, 105});
  checkBox_ = new QCheckBox(inputKind);
  checkBox_->setObjectName(QStringLiteral("CheckBox"));
  checkBox_->setGeometry(19, 24, 104, 41);
  connect(checkBox_, &QCheckBox::clicked, this,
          [this](bool checked) { Dispatch([this, checked] { model_.SetCheckBox(checked); }); });
  AddButton(Button::Button8, "Загрузить", inputKind, {25, 68, 83, 25});

  QGroupBox* heads = Group(input, "GroupBox12", "Максимальный напор", {160, 16, 218, 209});
  GridView* nap = AddInputTable(InputTable::SG_Nap, heads);
  new FillFilter(nap, heads, {2, 18, 2, 2});
  QGroupBox* power = Group(input, "GroupBox10", "Ограничения по мощности", {384, 16, 393, 209});
  GridView* sgo = AddInputTable(InputTable::SG_O, power);
  new FillFilter(sgo, power, {2, 18, 2, 2});

  QGroupBox* results = Group(panel, "GroupBox4", "Результаты", {928, 8, 345, 569});
  sg2_ = new GridView(model_.SG_2, {}, results);
  sg2_->setObjectName(QStringLiteral("SG_2"));
  new FillFilter(sg2_, results, {2, 18, 2, 2});
}

void Form1View::BuildBackwardPage(QWidget* page) {
  QFrame* panel = LoweredPanel(page, "Panel2");
  new FillFilter(panel, page);

  QGroupBox* power = Group(panel, "GroupBox7", "Распределяемая мощность", {312, 24, 209, 65});
  eRM_ = new QLineEdit(power);
  eRM_->setObjectName(QStringLiteral("eRM"));
  eRM_->setGeometry(16, 24, 177, 24);
  eRM_->installEventFilter(new KeyFilterObject(TableKey, eRM_));
  connect(eRM_, &QLineEdit::textEdited, this, [this](const QString& text) {
    Dispatch([this, text] { model_.SetPowerText(text.toStdString()); });
  });

  QGroupBox* operations = Group(panel, "GroupBox8", "Операции", {544, 24, 433, 65});
  AddButton(Button::Button5, "Вычислить", operations, {16, 24, 130, 25});
  AddButton(Button::Button6, "Очистить", operations, {152, 24, 130, 25});
  AddButton(Button::Button7, "Сохранить", operations, {288, 24, 130, 25});

  QGroupBox* results = Group(panel, "GroupBox9", "Результаты", {312, 104, 665, 457});
  sg3_ = new GridView(model_.SG_3, {}, results);
  sg3_->setObjectName(QStringLiteral("SG_3"));
  sg3_->setGeometry(16, 24, 633, 409);
}

void Form1View::BuildResultsPage(QWidget* page) {
  QFrame* panel = LoweredPanel(page, "Panel3");
  panel->setFont(CourierNew(13));
  new FillFilter(panel, page);
  scrollBox_ = new QScrollArea(panel);
  scrollBox_->setObjectName(QStringLiteral("ScrollBox"));
  scrollBox_->setFrameShape(QFrame::NoFrame);
  new FillFilter(scrollBox_, panel, {2, 2, 2, 2});
  stageHolder_ = new QWidget;
  stageHolder_->resize(0, 0);
  scrollBox_->setWidget(stageHolder_);
  scrollBox_->setWidgetResizable(false);
}

void Form1View::BuildChartsPage(QWidget* page) {
  QFrame* panel = LoweredPanel(page, "Panel4");
  new FillFilter(panel, page);
  chart1_ = new ChartWidget(model_.Chart1, ChartLook{13, true}, panel);
  chart1_->setObjectName(QStringLiteral("Chart1"));
  chart1_->setGeometry(2, 2, 638, 539);
  chart2_ = new ChartWidget(model_.Chart2, ChartLook{13, false}, panel);
  chart2_->setObjectName(QStringLiteral("Chart2"));
  chart2_->setGeometry(2 + 638, 2, 638, 539);
  pictures_ = std::make_unique<ChartPictureWriter>();
  pictures_->Add(*chart1_);
  pictures_->Add(*chart2_);
  model_.pictures = pictures_.get();

  QFrame* panel6 = LoweredPanel(panel, "Panel6");
  panel6->setFont(CourierNew(13));
  // Along the bottom of the page, 41 pixels high.
  struct BottomFilter : QObject {
    BottomFilter(QWidget* bar, QWidget* parent) : QObject(bar), bar_(bar) {
      parent->installEventFilter(this);
      Place(parent);
    }
    void Place(QWidget* parent) {
      const QRect r = parent->rect().marginsRemoved({2, 2, 2, 2});
      bar_->setGeometry(r.left(), r.bottom() - 41 + 1, r.width(), 41);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Resize) Place(static_cast<QWidget*>(watched));
      return false;
    }
    QWidget* bar_;
  };
  new BottomFilter(panel6, panel);
  AddButton(Button::Button9, "Сохранить график", panel6, {13, 8, 180, 25});
  AddButton(Button::Button10, "Настроить оси X и Y", panel6, {208, 8, 180, 25});
  AddButton(Button::Button11, "Расходные характеристики", panel6, {408, 8, 205, 25});
  AddButton(Button::Button12, "Рабочие характеристики", panel6, {632, 8, 205, 25});
}

void Form1View::BuildStatusBar() {
  auto* bar = new QFrame(this);
  bar->setObjectName(QStringLiteral("StatusBar"));
  bar->setGeometry(0, 624, 1288, 23);
  bar->setFont(CourierNew(16));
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
  statusPanels_[3]->setText(QString::fromUtf8(kMakersMark));
}

QPushButton* Form1View::AddButton(Button b, const char* caption, QWidget* parent, QRect place) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QStringLiteral("Button%1").arg(static_cast<int>(b)));
  button->setGeometry(place);
  buttons_[b] = button;
  connect(button, &QPushButton::clicked, this,
          [this, b] { Dispatch([this, b] { model_.Click(b); }); });
  return button;
}

GridView* Form1View::AddInputTable(InputTable which, QWidget* parent) {
  auto edit = [this, which](int col, int row, const QString& text) {
    model_.EditCell(which, col, row, text.toStdString());
  };
  // Only the flow table lets the user size its rows and columns.
  const bool userSizing = which == InputTable::SG_1;
  auto* view = new GridView(model_.TableOf(which), edit, parent, TableKey, userSizing);
  view->setObjectName(QString::fromStdString(model_.TableOf(which).Name()));
  inputTables_[which] = view;
  return view;
}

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
  auto* spin = new SpinEditWidget(std::move(events), SpinKey, parent);
  const char* names[] = {"seNA", "seKRV", "seSHVC"};
  spin->setObjectName(QString::fromLatin1(names[static_cast<int>(which)]));
  spin->setGeometry(place);
  spins_[which] = spin;
  return spin;
}

void Form1View::WatchFocus(QWidget* old, QWidget* now) {
  for (const auto& [which, view] : inputTables_) {
    const bool wasInside = old && (old == view || view->isAncestorOf(old));
    const bool isInside = now && (now == view || view->isAncestorOf(now));
    if (wasInside && !isInside) {
      const InputTable table = which;
      Dispatch([this, table] { model_.LeaveTable(table); });
    }
  }
}

void Form1View::Dispatch(const std::function<void()>& event) {
  RunHandler(model_.dialogs, event);
  Refresh();
}

QPushButton* Form1View::ButtonWidget(Button b) const {
  const auto it = buttons_.find(b);
  return it == buttons_.end() ? nullptr : it->second;
}

GridView* Form1View::StageTableView(const TextTable& table) const {
  const auto it = stageViews_.find(&table);
  return it == stageViews_.end() ? nullptr : it->second;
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

  if (eRM_->text().toStdString() != model_.eRM) eRM_->setText(Text(model_.eRM));
  limitsSame_->group()->setExclusive(false);
  limitsSame_->setChecked(model_.rbKO == 0);
  limitsEach_->setChecked(model_.rbKO == 1);
  limitsSame_->group()->setExclusive(true);
  checkBox_->setChecked(model_.CheckBox);
  checkBox_->setText(Wrapped(Text(model_.CheckBoxCaption), checkBox_->fontMetrics(),
                             CheckBoxTextWidth(*checkBox_)));
  if (pages_->currentIndex() != model_.ActivePage) pages_->setCurrentIndex(model_.ActivePage);
  for (int i = 0; i < 3; ++i) statusPanels_[i]->setText(Text(model_.StatusBar[i]));
  SyncStageTables();
  refreshing_ = false;
}

void Form1View::SyncStageTables() {
  if (model_.owner.Revision() != ownerRevision_) {
    ownerRevision_ = model_.owner.Revision();
    for (TextTable* table : model_.owner.Components()) {
      if (table->display.Parent != "ScrollBox" || stageViews_.count(table)) continue;
      auto* view = new GridView(*table, {}, stageHolder_);
      view->setObjectName(QString::fromStdString(table->Name()));
      stageViews_[table] = view;
      view->show();
    }
  }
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
  stageHolder_->resize(right, bottom);
}

void Form1View::TableFreeing(TextTable& table) {
  const auto it = stageViews_.find(&table);
  if (it == stageViews_.end()) return;
  delete it->second;
  stageViews_.erase(it);
}

void Form1View::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit Closed();
}

void Form1View::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (centred_) return;
  centred_ = true;
  if (const QScreen* screen = QApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

}  // namespace hydro
