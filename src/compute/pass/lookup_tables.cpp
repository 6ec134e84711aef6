#include "compute/pass/lookup_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "compute/pass/forward_level.h"
#include "tables/float_ops.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

// What NumberText(x) reads as in a power cell and in a flow cell; whole
// numbers below 10^15, whose text is their integer, without making the text.
constexpr double kWholeText = 1e15;
bool Whole(double x) {
  return IsWholeBelow(x, kWholeText);
}
PowerCell PowerText(double x) {
  if (Whole(x)) return {true, x + 0.0};
  long double value = 0;
  const bool parsed = NumberTextValue(x, value);
  return ReadPower(parsed, value);
}
FlowCell FlowText(double x) {
  if (Whole(x)) return {true, x + 0.0};
  long double value = 0;
  const bool parsed = NumberTextValue(x, value);
  return ReadFlow(parsed, static_cast<double>(value));
}
FlowCell FlowText(std::string_view text) {
  long double value = 0;
  const bool parsed = TryParseNumber(text, value);
  return ReadFlow(parsed, static_cast<double>(value));
}

}  // namespace

void LookupTables::BeginPass(const ForwardArrays& arrays, const ForwardPassSettings& settings,
                             const UnitLimits& limits, TextTable& STG_P, TextTable& STG_Q,
                             const WorkSharing& sharing) {
  const int M = settings.M;
  arrays_ = &arrays;
  settings_ = &settings;
  limits_ = &limits;
  M_ = M;
  STG_P_ = &STG_P;
  STG_Q_ = &STG_Q;
  sharing_ = &sharing;
  n_ = 0;
  levels_ = 0;
  columns_ = 0;
  previousTable_ = nullptr;
  long double filler = 0;
  const bool parsed = TryParseNumber(kNoPointPower, filler);
  fillerPower_ = ReadPower(parsed, filler);
  fillerFlow_ = FlowText(kNoPointFlow);
  pointPowers_.resize(static_cast<std::size_t>(M));
  for (int c = 0; c < M; ++c) pointPowers_[c] = PowerText(arrays.PowerPoint[c]);
  pointTexts_.clear();
}

std::size_t LookupTables::Bytes() const {
  return pointPowers_.capacity() * sizeof(PowerCell) + pointTexts_.capacity() * sizeof(CellText) +
         (power_.capacity() + flow_.capacity()) * sizeof(double) + flowInTable_.capacity();
}

void LookupTables::BeginStage(const StagePlan& plan, const std::vector<LevelOutcome>& previous,
                              const TextTable* previousTable, StageLookup& lookup) {
  const int columns = LookupColumns(plan, M_);
  // A stage with fewer columns leaves the last one's texts beyond them.
  if (n_ != 0 && columns_ > columns) Write();
  STG_P_->SetColCount(columns);
  STG_Q_->SetColCount(columns);

  const int n = plan.n;
  const int r = plan.levels;
  previousLevels_ = n >= 3 ? levels_ : 0;
  n_ = n;
  levels_ = r;
  columns_ = columns;
  previousTable_ = previousTable;
  if (n >= 3) {
    power_.assign(arrays_->StagePower.Values().begin(), arrays_->StagePower.Values().begin() + r);
    flow_.assign(arrays_->StageFlow.Values().begin(), arrays_->StageFlow.Values().begin() + r);
    flowInTable_.assign(static_cast<std::size_t>(r), 0);
  }
  lookup.Reset(columns);
  ParallelFor(columns, sharing_->Grain(8192), *sharing_, [&](std::int64_t begin, std::int64_t end) {
    for (auto c = static_cast<int>(begin); c < end; ++c) FillColumn(c, lookup, previous);
  });
  lookup.Index(*sharing_);
}

void LookupTables::FillColumn(int c, StageLookup& lookup,
                              const std::vector<LevelOutcome>& previous) {
  const bool point = c < M_;
  const PowerCell pointPower = point ? pointPowers_[c] : fillerPower_;
  if (point && Allowed(n_, c)) {
    lookup.SetColumn(1, c, pointPower, FlowText(arrays_->UnitFlow[n_ - 1][c]));
  } else {
    lookup.SetColumn(1, c, fillerPower_, fillerFlow_);
  }
  if (n_ == 2) {
    if (point && Allowed(1, c)) {
      lookup.SetColumn(0, c, pointPower, FlowText(arrays_->UnitFlow[0][c]));
    } else {
      lookup.SetColumn(0, c, fillerPower_, fillerFlow_);
    }
    return;
  }
  if (c >= levels_ || !Reached(flow_[c])) {
    lookup.SetColumn(0, c, fillerPower_, fillerFlow_);
    return;
  }
  // A level the last stage settled without the step-by-step search holds its
  // best flow, whose text that stage made with its value.
  const LevelOutcome* settled = c < previousLevels_ ? &previous[c] : nullptr;
  if (settled &&
      (settled->needsStepwiseSearch || !settled->acceptedBest || settled->best != flow_[c]))
    settled = nullptr;
  flowInTable_[c] = settled != nullptr;
  lookup.SetColumn(0, c, PowerText(power_[c]),
                   settled ? ReadFlow(settled->flowParsed, settled->flowRead) : FlowText(flow_[c]));
}

void LookupTables::Write() {
  if (n_ == 0) return;
  if (pointTexts_.empty() && M_ > 0) {
    pointTexts_.resize(static_cast<std::size_t>(M_));
    for (int c = 0; c < M_; ++c) pointTexts_[c] = NumberCell(arrays_->PowerPoint[c]);
  }
  STG_P_->ReserveRows(2);  // both rows at once, not row 0 first and then row 1
  STG_Q_->ReserveRows(2);
  const CellText fillerPower(kNoPointPower);
  const CellText fillerFlow(kNoPointFlow);
  // The stage clears each column before it writes rows 0 and 1; with no row
  // below those the writes leave the same cells.
  const bool clear = STG_P_->RowCount() > 2 || STG_Q_->RowCount() > 2;
  for (int c = 0; c < columns_; ++c) {
    if (clear) {
      STG_P_->ClearColumn(c);
      STG_Q_->ClearColumn(c);
    }
    const bool point = c < M_;
    const CellText& pointText = point ? pointTexts_[c] : fillerPower;
    if (n_ == 2) {
      const bool shown = point && Allowed(1, c);
      STG_P_->SetCell(c, 0, shown ? NumberCell(arrays_->UnitFlow[0][c]) : fillerFlow);
      STG_Q_->SetCell(c, 0, shown ? pointText : fillerPower);
    } else if (c < levels_ && Reached(flow_[c])) {
      // The stage table of the stage before shows every level power, and the
      // flow of every level it settled.
      CellText shown[2];  // the power and the flow of the table's row
      if (c < previousLevels_) previousTable_->StoredTexts(c + 2, 2, shown);
      STG_Q_->SetCell(c, 0, c < previousLevels_ ? shown[0] : NumberCell(power_[c]));
      STG_P_->SetCell(c, 0, flowInTable_[c] ? shown[1] : NumberCell(flow_[c]));
    } else {
      STG_P_->SetCell(c, 0, fillerFlow);
      STG_Q_->SetCell(c, 0, fillerPower);
    }
    const bool shown = point && Allowed(n_, c);
    STG_P_->SetCell(c, 1, shown ? NumberCell(arrays_->UnitFlow[n_ - 1][c]) : fillerFlow);
    STG_Q_->SetCell(c, 1, shown ? pointText : fillerPower);
  }
  n_ = 0;
}

}  // namespace hydro
