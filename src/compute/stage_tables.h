#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tables/owner.h"
#include "tables/text_table.h"

namespace hydro {

struct ForwardArrays;

// Stage tables are shown side by side in the scroll box of "Результаты расчетов".
inline constexpr std::string_view kStageTableParent = "ScrollBox";

// The name of the stage table of stage k + 1: "STG" followed by k.
std::string StageTableName(int k);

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

// The four texts of the data row of level i when the caller holds them
// already (they must be those the row gets from the arrays and SG_2); false
// to have the row made from the arrays and SG_2.
using KnownStageRow = std::function<bool(int i, std::string_view (&texts)[4])>;
TextTable& CreateStageTable(Owner& owner, int n, int levels, const ForwardArrays& arrays,
                            const TextTable& SG_2, const KnownStageRow& known);

// The heading texts of a stage (also those of SG_2 for stage N).
std::string PowerHeading(int n);        // "P3э"
std::string FlowHeading(int n);         // "Q3э"
std::string UnitLoadHeading(int n);     // "P3(P3э)"

}  // namespace hydro
