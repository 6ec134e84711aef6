#include "app/gui/grid_view.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include "app/gui/key_filter_object.h"

namespace hydro {
namespace {

// Cell editors that pass what is typed through the numeric key filter.
class FilteredDelegate : public QStyledItemDelegate {
 public:
  FilteredDelegate(KeyFilterObject::Filter filter, QObject* parent)
      : QStyledItemDelegate(parent), filter_(std::move(filter)) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (filter_ && editor) editor->installEventFilter(new KeyFilterObject(filter_, editor));
    return editor;
  }

 private:
  KeyFilterObject::Filter filter_;
};

}  // namespace

GridView::GridView(const TextTable& table, TextTableModel::CellEditor edit, QWidget* parent,
                   KeyFilterObject::Filter keyFilter, bool userSizing)
    : QTableView(parent), model_(new TextTableModel(table, std::move(edit), this)) {
  // The headings take their sizes and modes before the rows come: set after
  // them, each would walk every row (a stage table has up to 100 000).
  const auto mode = userSizing ? QHeaderView::Interactive : QHeaderView::Fixed;
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setSectionResizeMode(mode);
    header->setMinimumSectionSize(8);
  }
  SetSectionSizes(table.display);
  setModel(model_);
  setItemDelegate(new FilteredDelegate(std::move(keyFilter), this));
  // Tab moves between the cells of the tables the user types into.
  setTabKeyNavigation(static_cast<bool>(model_->Editor()));
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed);
  setWordWrap(false);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  corner_ = findChild<QAbstractButton*>();
  if (corner_ != nullptr) corner_->installEventFilter(this);
  ApplySettings();
}

void GridView::Refresh() {
  model_->Refresh();
  ApplySettings();
}

void GridView::ApplySettings() {
  const TableDisplay& d = Table().display;
  const int fixedRows = model_->FixedRows();
  const int fixedCols = model_->FixedCols();
  const bool sizesChanged =
      d.DefaultColWidth != appliedColWidth_ || d.DefaultRowHeight != appliedRowHeight_;
  if (sizesChanged) SetSectionSizes(d);
  if (sizesChanged || fixedRows != appliedFixedRows_ || fixedCols != appliedFixedCols_) {
    horizontalHeader()->setVisible(fixedRows > 0);
    horizontalHeader()->setFixedHeight(d.DefaultRowHeight * fixedRows);
    verticalHeader()->setVisible(fixedCols > 0);
    verticalHeader()->setFixedWidth(d.DefaultColWidth * fixedCols);
    // The cells make room for the headings now; the view would otherwise
    // keep them under a heading that appeared after its last layout.
    updateGeometries();
  }
  appliedFixedRows_ = fixedRows;
  appliedFixedCols_ = fixedCols;
  const auto triggers = d.Editable
                            ? (QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed)
                            : QAbstractItemView::NoEditTriggers;
  if (editTriggers() != triggers) setEditTriggers(triggers);
}

void GridView::SetSectionSizes(const TableDisplay& display) {
  horizontalHeader()->setDefaultSectionSize(display.DefaultColWidth);
  verticalHeader()->setDefaultSectionSize(display.DefaultRowHeight);
  appliedColWidth_ = display.DefaultColWidth;
  appliedRowHeight_ = display.DefaultRowHeight;
}

// The corner above the heading column shows the heading cells it covers. The
// view also watches its viewport and scroll bars: those paint themselves.
bool GridView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && watched == corner_) {
    auto* corner = static_cast<QWidget*>(watched);
    QPainter painter(corner);
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = model_->CornerText();
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
    return true;
  }
  return QTableView::eventFilter(watched, event);
}

}  // namespace hydro
