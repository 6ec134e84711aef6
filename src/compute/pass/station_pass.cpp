/*
 * Writes a station into a private set of named tables shaped like the window's and runs the
 * forward pass over them in the constructor. The tables and arrays then hold the results, which
 * Distribute, Table, Arrays and Tables read later. The constructor also copies the unit count,
 * point count, step, mode and restrictions into settings_, and DistributionSettings reuses them
 * for the backward pass.
 */
#include "compute/pass/station_pass.h"

#include <string>

#include "tables/errors.h"
#include "tables/number_text.h"
#include "tables/owner.h"

namespace hydro {

// Members are initialised in declaration order: owner comes first because each table reference is
// created inside it.
struct StationPass::Parts {
  Owner owner;
  TextTable& SG_1 = CreateNamedTable(owner, "SG_1", 1, 1, 0, 0);
  TextTable& SG_O = CreateNamedTable(owner, "SG_O", 3, 1, 1, 0);
  TextTable& SG_Nap = CreateNamedTable(owner, "SG_Nap", 2, 1, 1, 0);
  TextTable& SG_2 = CreateNamedTable(owner, "SG_2", 4, 2, 0, 1);
  TextTable& STG_P = CreateNamedTable(owner, "STG_P", 16, 2, 0, 0);
  TextTable& STG_Q = CreateNamedTable(owner, "STG_Q", 16, 2, 0, 0);
  ForwardArrays arrays;
};

namespace {

// Writes the station as the window's tables hold it.
void WriteStation(const Station& station, StationPass::Parts& parts) {
  const int N = station.UnitCount();
  const int M = station.PointCount();
  TextTable& SG_1 = parts.SG_1;
  SG_1.SetRowCount(N + 1);
  SG_1.SetColCount(M + 1);
  // The first column is fixed only when point columns follow it.
  if (M > 0) SG_1.SetFixedCols(1);
  SG_1.SetCell(0, 0, "Номер агрегата");
  for (int j = 0; j < M; ++j) SG_1.SetCell(j + 1, 0, NumberText(station.powerPoints[j]));
  for (int u = 1; u <= N; ++u) {
    const StationUnit& unit = station.units[u - 1];
    SG_1.SetCell(0, u, std::to_string(u));
    // A unit's flow list may be shorter than the point list, and an empty entry leaves its cell
    // blank.
    for (int j = 0; j < M && j < static_cast<int>(unit.flow.size()); ++j) {
      if (unit.flow[j]) SG_1.SetCell(j + 1, u, NumberText(*unit.flow[j]));
    }
  }
  // One row of limits for every unit ("одинаковые"), a row per unit
  // ("разные"), none without a mode.
  const int limitRows = station.limitsMode == 0 ? (N > 0 ? 1 : 0) : station.limitsMode == 1 ? N : 0;
  // Each table gets one heading row plus limitRows rows. Row r takes unit r's limits, so in mode 0
  // only the first unit's limits are written.
  parts.SG_O.SetRowCount(limitRows + 1);
  parts.SG_Nap.SetRowCount(limitRows + 1);
  for (int r = 1; r <= limitRows; ++r) {
    const StationUnit& unit = station.units[r - 1];
    parts.SG_O.SetCell(1, r, NumberText(unit.pmin));
    parts.SG_O.SetCell(2, r, NumberText(unit.pmax));
    parts.SG_Nap.SetCell(1, r, NumberText(unit.head));
  }
}

}  // namespace

StationPass::StationPass(const Station& station, const WorkSharing& sharing, PassControl* control)
    : parts_(std::make_unique<Parts>()) {
  // The tables and settings are filled before ForwardPass runs, because the pass reads them.
  WriteStation(station, *parts_);
  settings_.N = station.UnitCount();
  settings_.M = station.PointCount();
  settings_.h = station.step;
  settings_.mode = station.limitsMode;
  for (const StationUnit& unit : station.units) settings_.restrictions.push_back(unit.restriction);
  ForwardPassTables tables{parts_->owner, parts_->SG_1,  parts_->SG_O, parts_->SG_Nap,
                           parts_->SG_2,  parts_->STG_P, parts_->STG_Q};
  // If the pass throws, parts_ is freed and no object is left behind.
  result_ = ForwardPass(settings_, tables, parts_->arrays, sharing, control);
}

StationPass::~StationPass() = default;

BackwardPassSettings StationPass::DistributionSettings() const {
  BackwardPassSettings settings;
  settings.N = settings_.N;
  settings.M = settings_.M;
  settings.h = settings_.h;
  settings.mode = settings_.mode;
  settings.restrictions = settings_.restrictions;
  return settings;
}

BackwardPassTables StationPass::DistributionTables() const {
  return {parts_->owner, parts_->SG_O, parts_->SG_1, parts_->SG_2};
}

Distribution StationPass::Distribute(std::string_view powerText) const {
  // The settings are a fresh copy, so powerText is set only for this call.
  BackwardPassSettings settings = DistributionSettings();
  settings.powerText = powerText;
  return DistributeLoad(settings, DistributionTables());
}

const TextTable& StationPass::Table(std::string_view name) const {
  // Any name the owner does not hold throws EConvertError carrying that name.
  if (const TextTable* table = parts_->owner.FindComponent(name)) return *table;
  throw EConvertError("Нет таблицы " + std::string(name));
}

const ForwardArrays& StationPass::Arrays() const {
  return parts_->arrays;
}

const Owner& StationPass::Tables() const {
  return parts_->owner;
}

}  // namespace hydro
