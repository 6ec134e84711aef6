#pragma once

#include <string>
#include <vector>

#include "tables/owner.h"
#include "tables/text_table.h"

namespace hydro::testing {

// A stage table STGk written by hand, as the forward pass would leave it for
// the readers: two heading rows, then one row per level with the total power
// in column 0 and the load of the stage's last unit in column 2.
TextTable& HandStageTable(Owner& owner, int k, const std::vector<std::string>& powers,
                          const std::vector<std::string>& loads);

// Writes texts into consecutive cells of one row, from column col0.
void WriteRow(TextTable& table, int row, int col0, const std::vector<std::string>& texts);
// Writes texts into consecutive cells of one column, from row row0.
void WriteColumn(TextTable& table, int col, int row0, const std::vector<std::string>& texts);

// "from", "from - step", ... down to "to", as number texts of whole numbers.
std::vector<std::string> Descending(int from, int to, int step);

}  // namespace hydro::testing
