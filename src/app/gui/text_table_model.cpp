/*
 * Shows a text table to Qt views without copying its cells. The table's fixed rows and columns
 * become header sections, and the other cells become items, shifted by the fixed counts. Refresh
 * compares the table's revision with the one it last took over. A change of shape resets the
 * model; any other change marks every item and header as changed. setData passes edits to the
 * editor callback, and data can put a shown text in place of the cell's text for display.
 */
#include "app/gui/text_table_model.h"

namespace hydro {

TextTableModel::TextTableModel(const TextTable& table, CellEditor edit, QObject* parent)
    : QAbstractTableModel(parent), table_(table), edit_(std::move(edit)) {
  // revision_ starts at the largest 64-bit value, so this first Refresh takes over the counts
  // unless the table's revision is that very value.
  Refresh();
}

void TextTableModel::Refresh() {
  if (table_.Revision() == revision_) return;
  revision_ = table_.Revision();
  // Items are the cells below the fixed rows: a table of 5 rows with 1 fixed row gives 4 item
  // rows.
  const int rows = table_.RowCount() - table_.FixedRows();
  const int cols = table_.ColCount() - table_.FixedCols();
  // A change in the fixed counts also shifts which cell each index maps to, so it needs a full
  // reset even when the item counts stay the same.
  if (rows != rows_ || cols != cols_ || table_.FixedRows() != fixedRows_ ||
      table_.FixedCols() != fixedCols_) {
    beginResetModel();
    rows_ = rows;
    cols_ = cols;
    fixedRows_ = table_.FixedRows();
    fixedCols_ = table_.FixedCols();
    endResetModel();
    return;
  }
  // Skipped for an empty table, because index(-1, -1) gives no valid range.
  if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
  emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
  emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
}

int TextTableModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: no valid parent has children.
  return parent.isValid() ? 0 : rows_;
}

int TextTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : cols_;
}

QString TextTableModel::CellText(int col, int row) const {
  const std::string_view text = table_.Cell(col, row);
  // A string_view need not end in a null, so the size is passed explicitly.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  const int col = index.column() + fixedCols_;
  const int row = index.row() + fixedRows_;
  // The editor gets the cell's own text; only the view rounds.
  if (role == Qt::DisplayRole && shown_) return QString::fromStdString(shown_(col, row));
  return CellText(col, row);
}

bool TextTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !edit_) return false;
  // The view shows this edit already; counting it as a change from outside
  // would refresh every cell at the next Refresh and so overwrite the cell
  // editor that the user may have opened meanwhile.
  const bool shownUpToDate = table_.Revision() == revision_;
  edit_(index.column() + fixedCols_, index.row() + fixedRows_, value.toString());
  // If the table had changed elsewhere before this edit, the old revision is kept so that the next
  // Refresh still takes that change over.
  if (shownUpToDate) revision_ = table_.Revision();
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags TextTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // An item is editable only when it has a valid index, an editor exists and the table's display
  // settings allow editing.
  if (index.isValid() && edit_ && table_.display.Editable) f |= Qt::ItemIsEditable;
  return f;
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  QStringList lines;
  if (orientation == Qt::Horizontal) {
    // A column header stacks the column's fixed-row cells on separate lines; a row header joins
    // the row's fixed-column cells with blanks.
    for (int r = 0; r < fixedRows_; ++r) lines << CellText(section + fixedCols_, r);
  } else {
    for (int c = 0; c < fixedCols_; ++c) lines << CellText(c, section + fixedRows_);
  }
  return lines.join(orientation == Qt::Horizontal ? QStringLiteral("\n") : QStringLiteral(" "));
}

QString TextTableModel::CornerText() const {
  QStringList lines;
  // Each fixed row gives one line of its fixed-column cells joined by blanks; without fixed rows
  // the corner is empty.
  for (int r = 0; r < fixedRows_; ++r) {
    QStringList parts;
    for (int c = 0; c < fixedCols_; ++c) parts << CellText(c, r);
    lines << parts.join(QStringLiteral(" "));
  }
  return lines.join(QStringLiteral("\n"));
}

}  // namespace hydro
