#pragma once

#include <QTableView>

#include "app/gui/key_filter_object.h"
#include "app/gui/text_table_model.h"

namespace hydro {

// A text table on screen: heading rows and columns stay in place as the
// table's headers, the other cells scroll. Views only; the cells stay in the
// table.
class GridView : public QTableView {
  Q_OBJECT
 public:
  // With an editor the user may type into the cells (when the table allows);
  // `keyFilter`, when given, filters the characters typed into a cell.
  GridView(const TextTable& table, TextTableModel::CellEditor edit, QWidget* parent,
           KeyFilterObject::Filter keyFilter = {}, bool userSizing = false);

  const TextTable& Table() const { return model_->Table(); }
  TextTableModel* TableModel() const { return model_; }
  // Follows the table's counts, cells and settings.
  void Refresh();

  // Keeps the first row of the cells (a data row, such as the power points of
  // SG_1) at the top while the rows below it scroll, as the heading column
  // stays beside them. It stays a row of this view: it is edited, selected
  // and walked with the keys as before, in the table's order of rows.
  void FreezeFirstRow();
  bool FirstRowFrozen() const { return frozenRow_; }
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The frozen row is the vertical heading's section 0 moved to the place of
  // the row the scroll bar puts at the top; the rows it passed scroll away
  // above it.
  void scrollContentsBy(int dx, int dy) override;
  void updateGeometries() override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;

 private:
  void ApplySettings();
  void SetSectionSizes(const TableDisplay& display);
  // Puts the frozen row at the top of the cells; true when it moved.
  bool PinFirstRow();

  TextTableModel* model_;
  QWidget* corner_ = nullptr;  // the button above the heading column
  int appliedColWidth_ = -1;
  int appliedRowHeight_ = -1;
  int appliedFixedRows_ = -1;
  int appliedFixedCols_ = -1;
  bool frozenRow_ = false;
  bool pinning_ = false;
};

}  // namespace hydro
