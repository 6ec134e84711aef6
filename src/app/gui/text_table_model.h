#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <functional>

#include "tables/text_table.h"

namespace hydro {

// A Qt item model over a text table: no copy of the cells. Heading rows and
// columns of the table are the model's header sections; the other cells are
// its items. The counts are taken over in Refresh(), so that a view never sees
// them change behind its back while a handler runs.
class TextTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // `edit` writes one cell when the user edits it; without one the table is
  // read-only whatever its settings.
  using CellEditor = std::function<void(int col, int row, const QString& text)>;
  TextTableModel(const TextTable& table, CellEditor edit, QObject* parent = nullptr);

  const TextTable& Table() const { return table_; }
  // What the view shows of a cell when it is not the cell's own text (a
  // number rounded for the eye); the editor still gets the cell's text.
  using ShownText = std::function<std::string(int col, int row)>;
  void SetShownText(ShownText shown) { shown_ = std::move(shown); }
  const CellEditor& Editor() const { return edit_; }
  // Brings the view up to date with the table; cheap when nothing changed.
  void Refresh();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The text of the heading corner (fixed rows by fixed columns).
  QString CornerText() const;
  int FixedRows() const { return fixedRows_; }
  int FixedCols() const { return fixedCols_; }

 private:
  QString CellText(int col, int row) const;

  const TextTable& table_;
  CellEditor edit_;
  ShownText shown_;
  int rows_ = 0;
  int cols_ = 0;
  int fixedRows_ = 0;
  int fixedCols_ = 0;
  std::uint64_t revision_ = ~std::uint64_t{0};
};

}  // namespace hydro
