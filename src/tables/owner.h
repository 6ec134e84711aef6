#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "tables/text_table.h"

namespace hydro {

// Told when a table is about to go, so that a view can let go of it first.
class OwnerObserver {
 public:
  virtual ~OwnerObserver() = default;
  virtual void TableFreeing(TextTable& table) = 0;
};

// The window that owns tables: it creates them, keeps their names unique and
// finds and frees them by name, Latin letter case ignored.
class Owner {
 public:
  // A new unnamed table with the default settings, owned here.
  TextTable& CreateTable();
  // Throws EComponentError when another component already bears the name.
  void SetName(TextTable& table, std::string_view name);
  // The first component, in the order of creation, whose name matches.
  TextTable* FindComponent(std::string_view name) const;
  // Removes the table; a null pointer frees nothing.
  void Free(TextTable* table);

  // The tables in the order of creation.
  std::vector<TextTable*> Components() const;
  // Changes whenever a table is created, renamed or freed.
  std::uint64_t Revision() const { return revision_; }

  void SetObserver(OwnerObserver* observer) { observer_ = observer; }

 private:
  OwnerObserver* observer_ = nullptr;
  std::vector<std::unique_ptr<TextTable>> components_;
  std::uint64_t revision_ = 0;
};

bool SameName(std::string_view a, std::string_view b);

// A new table of the owner under `name`, with these counts of columns, rows
// and heading columns and rows.
TextTable& CreateNamedTable(Owner& owner, std::string_view name, int cols, int rows, int fixedCols,
                            int fixedRows);

}  // namespace hydro
