#include "app/gui/grid_view.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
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

void GridView::FreezeFirstRow() {
  if (frozen_ != nullptr) return;
  frozen_ = new QTableView(this);
  frozen_->setObjectName(objectName() + QStringLiteral("_FrozenRow"));
  frozen_->setModel(model_);
  frozen_->setSelectionModel(selectionModel());
  frozen_->setItemDelegate(itemDelegate());
  frozen_->setFrameShape(QFrame::NoFrame);
  frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->horizontalHeader()->hide();
  frozen_->setWordWrap(false);
  frozen_->setTabKeyNavigation(tabKeyNavigation());
  frozen_->setEditTriggers(editTriggers());
  frozen_->setSelectionMode(selectionMode());
  for (QHeaderView* header : {frozen_->horizontalHeader(), frozen_->verticalHeader()}) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(8);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  // Columns as wide as below, scrolled with them; the row never scrolls away.
  connect(horizontalHeader(), &QHeaderView::sectionResized, frozen_,
          [this](int section, int, int size) { frozen_->setColumnWidth(section, size); });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, frozen_->horizontalScrollBar(),
          &QScrollBar::setValue);
  connect(frozen_->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(),
          &QScrollBar::setValue);
  connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, frozen_, [this](int value) {
    if (value != 0) frozen_->verticalScrollBar()->setValue(0);
  });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { PlaceFrozenRow(); });
  frozen_->show();
  PlaceFrozenRow();
}

// The frozen row stands in a margin above the cells, which start at the
// second row; the first row of the cells is hidden below it.
void GridView::PlaceFrozenRow() {
  if (frozen_ == nullptr || placingFrozen_) return;
  placingFrozen_ = true;
  const bool rows = model_->rowCount() > 0;
  setRowHidden(0, rows);
  if (rows) {
    // Hidden rows have no height: take the table's row height.
    frozen_->verticalHeader()->setDefaultSectionSize(Table().display.DefaultRowHeight);
    frozen_->horizontalHeader()->setDefaultSectionSize(Table().display.DefaultColWidth);
    for (int c = 0; c < model_->columnCount(); ++c)
      if (columnWidth(c) != frozen_->columnWidth(c)) frozen_->setColumnWidth(c, columnWidth(c));
  }
  const int rowHeightNow = rows ? Table().display.DefaultRowHeight : 0;
  const QMargins m = viewportMargins();
  const int headerTop = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
  if (m.top() != headerTop + rowHeightNow)
    setViewportMargins(m.left(), headerTop + rowHeightNow, m.right(), m.bottom());
  const int frame = frameWidth();
  if (verticalHeader()->isVisible()) {
    frozen_->verticalHeader()->show();
    frozen_->verticalHeader()->setFixedWidth(verticalHeader()->width());
    // The heading column of the cells starts below the frozen row.
    verticalHeader()->setGeometry(frame, viewport()->y(), verticalHeader()->width(),
                                  viewport()->height());
  } else {
    frozen_->verticalHeader()->hide();
  }
  const int left = frame;
  frozen_->setGeometry(left, frame + headerTop, viewport()->x() + viewport()->width() - left,
                       rowHeightNow);
  frozen_->setVisible(rows);
  frozen_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
  placingFrozen_ = false;
}

void GridView::updateGeometries() {
  QTableView::updateGeometries();
  PlaceFrozenRow();
}

void GridView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  PlaceFrozenRow();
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
  if (frozen_ != nullptr && frozen_->editTriggers() != triggers) frozen_->setEditTriggers(triggers);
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
