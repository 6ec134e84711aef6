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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplySettings();
  void SetSectionSizes(const TableDisplay& display);

  TextTableModel* model_;
  QWidget* corner_ = nullptr;  // the button above the heading column
  int appliedColWidth_ = -1;
  int appliedRowHeight_ = -1;
  int appliedFixedRows_ = -1;
  int appliedFixedCols_ = -1;
};

}  // namespace hydro
