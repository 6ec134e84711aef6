// The page "Зоны и ремонт": the repair mark of every unit, the table of
// forbidden zones with its two buttons, and what both mean.
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <set>

#include "app/gui/form1_view.h"
#include "app/gui/grid_view.h"
#include "app/gui/window_parts.h"

namespace hydro {
namespace {

// Leaves 52 pixels at the top for the two buttons, which sit at y 22 with height 25 (ending at
// 47), plus a gap.
constexpr QMargins kBelowButtons{2, 52, 2, 2};
// Margins for a control that fills a group box, with room at the top for the group's title.
constexpr QMargins kInsideGroup{2, 18, 2, 2};

constexpr const char* kExplanation =
    "Запретная зона — диапазон мощности, в котором агрегат работать не может: "
    "нагрузка строго между «От» и «До» не допускается, сами границы допустимы. "
    "У агрегата может быть сколько угодно зон; зоны одного агрегата не должны "
    "пересекаться. Границы — в тех же единицах, что и точки замера (кВт); "
    "пустая строка таблицы не учитывается.\n\n"
    "Агрегат в ремонте не несёт нагрузки (0) ни в одном расчёте; его строки в "
    "таблицах остаются на своих местах.\n\n"
    "Зоны и отметки читаются командами «Вычислить» на вкладках «Прямой ход» и "
    "«Обратный ход»; ошибка в таблице зон называет её строку, и расчёт тогда не "
    "начинается. На графиках зоны агрегата 1 закрашены цветом его линии, а "
    "агрегат 1 в ремонте заштрихован.";

}  // namespace

void Form1View::BuildZonesPage(QWidget* page) {
  page->setFont(CourierNew(13));
  QFrame* panel = LoweredPanel(page, "Panel7");
  KeepFilling(panel);

  QGroupBox* repair = Group(panel, "GroupBox13", "Агрегаты в ремонте", {8, 8, 290, 569});
  // With growth {0, 0, 0, 1} the repair list keeps its width and grows only in height, while the
  // zones and explanation groups below split the extra width half and half.
  KeepGrowing(repair, repair->geometry(), {0, 0, 0, 1});
  repairMarks_ = new QTableWidget(0, 2, repair);
  repairMarks_->setObjectName(QStringLiteral("RepairMarks"));
  repairMarks_->setHorizontalHeaderLabels({QStringLiteral("Агрегат"), QStringLiteral("Ремонт")});
  repairMarks_->verticalHeader()->setVisible(false);
  repairMarks_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  repairMarks_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  repairMarks_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  repairMarks_->verticalHeader()->setDefaultSectionSize(24);
  repairMarks_->setColumnWidth(0, 110);
  repairMarks_->setColumnWidth(1, 140);
  repairMarks_->setSelectionMode(QAbstractItemView::NoSelection);
  repairMarks_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  KeepFilling(repairMarks_, kInsideGroup);

  QGroupBox* zones = Group(panel, "GroupBox14", "Запретные зоны", {306, 8, 400, 569});
  KeepGrowing(zones, zones->geometry(), {0, 0, 0.5, 1});
  auto* add = new QPushButton(QStringLiteral("Добавить зону"), zones);
  add->setObjectName(QStringLiteral("ZoneAdd"));
  add->setGeometry(8, 22, 150, 25);
  auto* remove = new QPushButton(QStringLiteral("Удалить зону"), zones);
  remove->setObjectName(QStringLiteral("ZoneDelete"));
  remove->setGeometry(166, 22, 150, 25);
  // Registered as an input table, so Refresh redraws it and WatchFocus calls LeaveTable when the
  // focus leaves it.
  GridView* sgz = AddInputTable(InputTable::SG_Z, zones);
  KeepFilling(sgz, kBelowButtons);

  connect(add, &QPushButton::clicked, this, [this, sgz] {
    Dispatch([this] { model_.AddZoneRow(); });
    // The new row's unit cell, ready to be typed into.
    const QModelIndex first = sgz->model()->index(sgz->model()->rowCount() - 1, 0);
    sgz->setCurrentIndex(first);
    sgz->setFocus();
  });
  // A set keeps one entry per row when several cells of a row are selected, and keeps the rows
  // sorted.
  connect(remove, &QPushButton::clicked, this, [this, sgz] {
    // The rows of the selection, else the row of the current cell.
    std::set<int> rows;
    for (const QModelIndex& index : sgz->selectionModel()->selectedIndexes())
      rows.insert(index.row());
    if (rows.empty() && sgz->currentIndex().isValid()) rows.insert(sgz->currentIndex().row());
    if (rows.empty()) return;
    // View rows exclude the table's fixed heading rows, which the model's row numbers include. The
    // value is read once, so every deletion uses the same offset. Example: with one fixed row,
    // view rows {0, 2} delete model rows 3 and then 1.
    const int fixed = model_.SG_Z.FixedRows();
    Dispatch([this, rows, fixed] {
      // Deleting from the highest row down keeps the numbers of the lower rows valid while the
      // higher ones are removed.
      for (auto row = rows.rbegin(); row != rows.rend(); ++row) model_.DeleteZoneRow(*row + fixed);
    });
  });

  QGroupBox* about = Group(panel, "GroupBox15", "Пояснения", {714, 8, 559, 569});
  KeepGrowing(about, about->geometry(), {0.5, 0, 0.5, 1});
  auto* text = new QLabel(QString::fromUtf8(kExplanation), about);
  text->setObjectName(QStringLiteral("ZonesExplanation"));
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  KeepFilling(text, QMargins{12, 26, 12, 12});
}

// One row a unit of seNA, its box checked when it is in repair.
void Form1View::RefreshRepairMarks() {
  // Rows are added or dropped to match the model's count, and the rows that stay keep their check
  // boxes.
  const int N = static_cast<int>(model_.RepairMarks.size());
  if (repairMarks_->rowCount() != N) repairMarks_->setRowCount(N);
  for (int r = 0; r < N; ++r) {
    // A row without a check box is new: it gets its unit number and its box once, and later
    // refreshes only set the check state.
    auto* box = qobject_cast<QCheckBox*>(repairMarks_->cellWidget(r, 1));
    if (box == nullptr) {
      auto* unit = new QTableWidgetItem(QString::number(r + 1));
      unit->setFlags(Qt::ItemIsEnabled);
      repairMarks_->setItem(r, 0, unit);
      // The box and its caption both take the click.
      box = new QCheckBox(QStringLiteral("в ремонте"));
      box->setObjectName(QStringLiteral("RepairMark%1").arg(r + 1));
      repairMarks_->setCellWidget(r, 1, box);
      // Units are numbered from 1, so row 0 is unit 1.
      const int u = r + 1;
      connect(box, &QCheckBox::clicked, this, [this, u](bool checked) {
        Dispatch([this, u, checked] { model_.SetRepairMark(u, checked); });
      });
    }
    // setChecked does not emit clicked, so showing the model's mark sends no change back to the
    // model.
    box->setChecked(model_.RepairMarks[static_cast<std::size_t>(r)]);
  }
}

}  // namespace hydro
