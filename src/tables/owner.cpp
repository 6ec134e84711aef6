/*
 * Owns tables in creation order, each through a unique pointer, and counts every creation, rename
 * and free in the revision, so a holder of Revision can tell the list or a name changed. Names
 * match through SameName.
 */
#include "tables/owner.h"

#include <algorithm>

#include "tables/errors.h"

namespace hydro {

// Only ASCII a to z fold to upper case and every other byte must match exactly, so "Ab1" matches
// "aB1".
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

TextTable& Owner::CreateTable() {
  components_.push_back(std::make_unique<TextTable>());
  ++revision_;
  return *components_.back();
}

void Owner::SetName(TextTable& table, std::string_view name) {
  TextTable* holder = FindComponent(name);
  // The table may take its own name again, for example in another letter case.
  if (holder != nullptr && holder != &table) throw DuplicateComponent(name);
  table.name_ = std::string(name);
  ++revision_;
}

TextTable* Owner::FindComponent(std::string_view name) const {
  // An empty name never matches, so any number of unnamed tables may exist.
  if (name.empty()) return nullptr;
  for (const auto& component : components_)
    if (SameName(component->Name(), name)) return component.get();
  return nullptr;
}

void Owner::Free(TextTable* table) {
  if (table == nullptr) return;
  auto it = std::find_if(components_.begin(), components_.end(),
                         [table](const auto& c) { return c.get() == table; });
  if (it == components_.end()) return;
  // The observer runs while the table still exists; erasing it destroys it.
  if (observer_ != nullptr) observer_->TableFreeing(*table);
  components_.erase(it);
  ++revision_;
}

std::vector<TextTable*> Owner::Components() const {
  std::vector<TextTable*> tables;
  tables.reserve(components_.size());
  for (const auto& component : components_) tables.push_back(component.get());
  return tables;
}

TextTable& CreateNamedTable(Owner& owner, std::string_view name, int cols, int rows, int fixedCols,
                            int fixedRows) {
  TextTable& t = owner.CreateTable();
  owner.SetName(t, name);
  t.SetColCount(cols);
  t.SetRowCount(rows);
  t.SetFixedCols(fixedCols);
  t.SetFixedRows(fixedRows);
  return t;
}

}  // namespace hydro
