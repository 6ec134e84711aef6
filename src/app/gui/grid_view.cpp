#include "app/gui/grid_view.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <algorithm>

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

void GridView::FreezeFirstRow() {
  if (frozenRow_) return;
  frozenRow_ = true;
  // The scroll bar counts rows: its value is the row the frozen one stands in for.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  updateGeometries();
}

// At scroll value v the vertical heading's order is rows 1 … v, row 0, rows
// v + 1 …, and the cells start at row 0: rows 1 … v are above, out of view.
bool GridView::PinFirstRow() {
  QHeaderView* rows = verticalHeader();
  if (!frozenRow_ || pinning_ || rows->count() == 0) return false;
  pinning_ = true;
  bool moved = false;
  // Moving the row may change the scroll range and so the value: again then.
  for (int round = 0; round < 3; ++round) {
    const int top = std::clamp(verticalScrollBar()->value(), 0, rows->count() - 1);
    const int at = rows->visualIndex(0);
    const int offset = rows->sectionPosition(0);
    if (at == top && rows->offset() == offset) break;
    if (at != top) rows->moveSection(at, top);
    // Also at the end of the scroll, where the view would show part of the
    // row above.
    rows->setOffset(rows->sectionPosition(0));
    moved = true;
  }
  pinning_ = false;
  return moved;
}

void GridView::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  // The cells were shifted as a whole; the frozen row must be drawn afresh.
  if (dy != 0 && frozenRow_) {
    PinFirstRow();
    viewport()->update();
    updateEditorGeometries();
  }
}

void GridView::updateGeometries() {
  QTableView::updateGeometries();
  if (PinFirstRow()) {
    viewport()->update();
    updateEditorGeometries();
  }
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  if (!frozenRow_) return QTableView::moveCursor(action, modifiers);
  // The keys walk the table's order of rows: from the row below the frozen
  // one up goes to the row above it, scrolled back into view.
  QHeaderView* rows = verticalHeader();
  const QSignalBlocker quiet(rows);
  const int at = rows->visualIndex(0);
  if (at > 0) rows->moveSection(at, 0);
  const QModelIndex next = QTableView::moveCursor(action, modifiers);
  if (at > 0) rows->moveSection(0, at);
  return next;
}

void GridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!frozenRow_ || !index.isValid()) return QTableView::scrollTo(index, hint);
  // The columns as always; the frozen row is in view at any scroll value.
  QTableView::scrollTo(model()->index(0, index.column()), EnsureVisible);
  const int row = index.row();
  if (row == 0) return;
  QScrollBar* bar = verticalScrollBar();
  if (row <= bar->value() || hint == PositionAtTop) {
    bar->setValue(row - 1);  // right below the frozen row
    return;
  }
  // The least value that shows the row at the bottom, below the frozen row.
  int height = rowHeight(0) + rowHeight(row);
  int first = row;
  while (first > 1 && height + rowHeight(first - 1) <= viewport()->height())
    height += rowHeight(--first);
  const int lowest = first - 1;
  if (hint == PositionAtBottom || (hint == EnsureVisible && bar->value() < lowest))
    bar->setValue(lowest);
  else if (hint == PositionAtCenter)
    bar->setValue((lowest + row - 1) / 2);
}

void GridView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  if (!frozenRow_ || selectionModel() == nullptr) return QTableView::setSelection(rect, command);
  // The cells between the two corners in the table's order of rows, not in
  // the order on screen (row 0 above the rows scrolled away).
  const QRect r = rect.normalized();
  const QModelIndex a = indexAt(r.topLeft());
  const QModelIndex b = indexAt(r.bottomRight());
  if (!a.isValid() || !b.isValid()) return;
  const QModelIndex from =
      model()->index(std::min(a.row(), b.row()), std::min(a.column(), b.column()));
  const QModelIndex to =
      model()->index(std::max(a.row(), b.row()), std::max(a.column(), b.column()));
  selectionModel()->select(QItemSelection(from, to), command);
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
