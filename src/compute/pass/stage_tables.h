#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tables/cell_text.h"
#include "tables/number_rows.h"
#include "tables/owner.h"
#include "tables/text_table.h"

namespace hydro {

struct ForwardArrays;

// A stage table has four columns (power, flow, load of the unit, efficiency)
// and two heading rows; its data row of level i is row i + 1. Stage tables
// carry the results of the stages and their counts; where they are shown is
// the window's business.
inline constexpr int kStageColumns = 4;
inline constexpr int kStageHeadingRows = 2;
inline constexpr int kStageHeadingCells = kStageColumns * kStageHeadingRows;

// The name of the stage table of stage k + 1: "STG" followed by k.
std::string StageTableName(int k);
// The k of a name that StageTableName gives, nothing for any other name.
std::optional<int> StageTableNumber(std::string_view name);

// The stage table STGk, or null when no table bears that name.
TextTable* FindStageTable(const Owner& owner, int k);

// The stage table STGk; throws EStageTableMissing when no table bears that
// name (the unit count was raised after the last forward pass).
const TextTable& RequireStageTable(const Owner& owner, int k);

// Frees STG1 ... STG(unitCount - 1); names that no table bears are skipped.
void RemoveStageTables(Owner& owner, int unitCount);

// Creates and fills the stage table of stage n from the stage arrays and
// column 1 of SG_2, as the forward pass does at the end of the stage.
TextTable& CreateStageTable(Owner& owner, int n, int levels, const ForwardArrays& arrays,
                            const TextTable& SG_2);

// The steps of CreateStageTable, for a caller that holds the texts of some
// rows already: the named table with its settings and no cell yet; its two
// heading rows; the data row of level i made from the arrays and SG_2.
TextTable& NewStageTable(Owner& owner, int n, int levels);
void WriteStageTableHeadings(TextTable& table, int n);
void WriteStageRow(TextTable& table, int i, const ForwardArrays& arrays, const TextTable& SG_2);
// The four texts of that row, in column order; throws as the row would.
void MakeStageRow(int i, const ForwardArrays& arrays, const TextTable& SG_2, CellText* texts);

// The data rows of a stage table as the fast pass fills them, level i at row
// i - 1: a level settled by the search keeps its best flow and the load of
// the unit (SetNumbers with kStageKeptNumbers), from which the texts that
// WriteStageRow writes are made when read: NumberText of the level's power
// (SumPmax - (i - 1) * h), the flow and the load, FixedText of the efficiency
// at head H of the unit.
inline constexpr int kStageKeptNumbers = 2;
std::unique_ptr<NumberRows> NewStageRows(int levels, double sumPmax, int h, double head);

// The heading texts of a stage (also those of SG_2 for stage N).
std::string PowerHeading(int n);     // "P3э"
std::string FlowHeading(int n);      // "Q3э"
std::string UnitLoadHeading(int n);  // "P3(P3э)"
// Rows 0 and 1 of the stage table of stage n, column by column.
std::array<std::string, kStageHeadingCells> StageHeadings(int n);

}  // namespace hydro
