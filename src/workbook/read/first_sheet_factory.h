#pragma once

#include <cstdint>
#include <memory>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <unordered_set>

#include "workbook/read/value_collector.h"

namespace hydro {

// Cells whose values our own walk through the sheet found (CellKey).
using KnownCells = std::unordered_set<std::uint64_t>;
std::uint64_t CellKey(int row, int col);

// orcus's document import factory (shared strings, styles, names), with the
// cells of the first sheet sent to a collector and those of later sheets read
// past: no formula model is built, and a value beyond the load's bounds stops
// the read at once. A formula without a saved result throws, unless its cell
// is among the known ones.
class FirstSheetFactory : public orcus::spreadsheet::import_factory {
 public:
  // The cells of the sheet of index `sheet` (0: the first) are collected.
  FirstSheetFactory(orcus::spreadsheet::document& doc, ValueCollector& values,
                    const KnownCells& known, bool xlsx, int sheet = 0);
  ~FirstSheetFactory() override;
  bool HasSheet() const { return sheets_ > 0; }

  orcus::spreadsheet::iface::import_reference_resolver* get_reference_resolver(
      orcus::spreadsheet::formula_ref_context_t context) override;
  orcus::spreadsheet::iface::import_sheet* append_sheet(orcus::spreadsheet::sheet_t index,
                                                        std::string_view name) override;
  orcus::spreadsheet::iface::import_sheet* get_sheet(std::string_view name) override;
  orcus::spreadsheet::iface::import_sheet* get_sheet(orcus::spreadsheet::sheet_t index) override;

 private:
  struct Sinks;
  orcus::spreadsheet::iface::import_sheet* Ours(orcus::spreadsheet::iface::import_sheet* sheet);

  bool xlsx_;
  std::unique_ptr<Sinks> sinks_;
  orcus::spreadsheet::iface::import_sheet* firstSheet_ = nullptr;
  int sheets_ = 0;
  int wanted_ = 0;
};

}  // namespace hydro
