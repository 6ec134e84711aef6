#pragma once

#include <array>
#include <string>
#include <vector>

#include "tables/owner.h"
#include "tables/text_table.h"

namespace hydro::testing {

// SG_1 and stage tables laid out as the forward pass leaves them, built by hand.
struct CharacteristicTables {
  Owner owner;
  TextTable& SG_1 = owner.CreateTable();

  // SG_1 rows: powers (row 0), then one row per unit, then the efficiency row;
  // column 0 is the heading column.
  void SetUnitOne(const std::vector<std::vector<std::string>>& rows) {
    SG_1.SetRowCount(static_cast<int>(rows.size()));
    SG_1.SetColCount(static_cast<int>(rows.front().size()) + 1);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      SG_1.SetCell(0, static_cast<int>(r), "h");
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        SG_1.SetCell(static_cast<int>(c) + 1, static_cast<int>(r), rows[r][c]);
    }
  }

  // STGk with two heading rows and the given data rows (P, Q, load, КПД).
  TextTable& AddStage(int k, const std::vector<std::array<std::string, 4>>& rows) {
    TextTable& t = owner.CreateTable();
    owner.SetName(t, "STG" + std::to_string(k));
    t.SetColCount(4);
    t.SetRowCount(static_cast<int>(rows.size()) + 2);
    t.SetFixedCols(0);
    if (!rows.empty()) t.SetFixedRows(2);  // only the headings: one fixed row fewer
    const int n = k + 1;
    const std::array<std::string, 4> heads{"P" + std::to_string(n) + "э",
                                           "Q" + std::to_string(n) + "э", "P", "КПД"};
    for (int c = 0; c < 4; ++c) {
      t.SetCell(c, 0, heads[c]);
      t.SetCell(c, 1, "кВт");
    }
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (int c = 0; c < 4; ++c) t.SetCell(c, static_cast<int>(r) + 2, rows[r][c]);
    return t;
  }

  // Three units: SG_1 with three power points and its efficiency row, STG1 and
  // STG2 listed from the highest total power down.
  void FillThreeUnits() {
    SetUnitOne({{"10", "20", "30"},
                {"5", "9", "14"},
                {"6", "7", "8"},
                {"4", "8", "12"},
                {"80,5", "85", "83,25"}});
    AddStage(
        1,
        {{"60", "28", "30", "84,000"}, {"40", "18", "20", "86,500"}, {"20", "10", "10", "81,000"}});
    AddStage(2, {{"90", "42", "30", "85,000"},
                 {"60", "27", "20", "88,125"},
                 {"30", "15,5", "10", "79,750"}});
  }

  // Two larger units whose every value lies above those of FillThreeUnits.
  void FillTwoLargerUnits() {
    SetUnitOne({{"100", "200", "300"}, {"50", "60", "70"}, {"1", "1", "1"}, {"90", "94", "95"}});
    AddStage(1, {{"600", "130", "300", "96,000"}, {"400", "120", "200", "97,000"}});
  }
};

}  // namespace hydro::testing
