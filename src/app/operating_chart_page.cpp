/*
 * Holds the operating chart page's data and commands. ResultsChanged records whether forward-pass
 * results exist and drops the chart when they are cleared. Build runs the level distribution and
 * the drawing under one progress window, splitting the bar between the two steps. revision_ grows
 * with each build or clearing so that views can tell when to redraw. LevelNear searches the levels
 * ordered by power, and LevelSummary turns one level into the pointer's tip text.
 */
#include "app/operating_chart_page.h"

#include <algorithm>

#include "app/save_names.h"
#include "app/save_progress.h"
#include "tables/number_text.h"
#include "workbook/write/operating_chart_workbook.h"

namespace hydro {
namespace {

// The building's two steps in one progress window: the levels take the most.
constexpr double kLevelsPart = 0.8;
// The tip lists this many running units with their flows, more in rows.
constexpr int kUnitsListedWithFlows = 12;
constexpr int kUnitsInTipRow = 8;

// Maps one step's own fraction onto its slice of the bar: with from 0 and width 0.8, 50 of 100
// levels reports 0.4, and drawing starts at 0.8.
class StepProgress : public PassControl {
 public:
  StepProgress(Progress& progress, const char* step, double from, double width)
      : progress_(progress), step_(step), from_(from), width_(width) {}
  bool Continue(int stage, int stages, long long levelsDone, long long levels) override {
    // The level count is preferred; without it the finished stages count, and with neither the
    // step reports its start.
    const double part = levels > 0   ? static_cast<double>(levelsDone) / levels
                        : stages > 0 ? static_cast<double>(stage - 1) / stages
                                     : 0.0;
    // Report's answer is passed on, so a cancel in the window stops the pass.
    return progress_.Report(step_, from_ + width_ * part);
  }

 private:
  Progress& progress_;
  std::string step_;
  double from_;
  double width_;
};

// A missing figure prints as kNoFigure.
std::string Fixed(const std::optional<double>& value) {
  return value ? FixedText(*value) : std::string(kNoFigure);
}

}  // namespace

void OperatingChartPage::ResultsChanged(bool ready) {
  resultsReady_ = ready;
  // The revision changes only when a chart was actually dropped, so repeated clearings leave it
  // alone.
  if (!ready && chart_) {
    chart_.reset();
    drawing_ = {};
    byPower_.clear();
    ++revision_;
  }
}

void OperatingChartPage::Build(const BackwardPassSettings& settings,
                               const OperatingChartTables& tables, Progress& progress) {
  const ProgressScope scope(progress, kOperatingChartTitle);
  StepProgress levels(progress, kOperatingChartLevels, 0, kLevelsPart);
  OperatingChart chart = BuildOperatingChart(settings, tables, &levels);
  StepProgress drawing(progress, kOperatingChartDrawing, kLevelsPart, 1 - kLevelsPart);
  OperatingChartDrawing drawn = DrawOperatingChart(chart, plotColumns, &drawing);
  // Nothing is assigned until both steps have returned, so a throw from either leaves the members
  // as they were; the power index is taken before the chart is moved.
  byPower_ = LevelsByPower(chart);
  chart_ = std::move(chart);
  drawing_ = std::move(drawn);
  ++revision_;
}

void OperatingChartPage::SaveWorkbook(Dialogs& dialogs, Progress& progress) const {
  if (!chart_) return;
  const std::optional<std::string> name = ChooseSaveName(dialogs, FileDialog::SDlg);
  if (!name) return;
  SaveProgress control(progress);
  TellStore(dialogs, SaveOperatingChart(*chart_, *name, &control));
}

void OperatingChartPage::SavePicture(Dialogs& dialogs, ChartPictures& pictures) const {
  if (!chart_) return;
  if (const auto name = ChooseSaveName(dialogs, FileDialog::SPDlg))
    pictures.SaveOperatingChartPicture(*chart_, *name);
}

std::optional<std::size_t> OperatingChartPage::LevelNear(double power) const {
  if (!chart_ || byPower_.empty()) return std::nullopt;
  // byPower_ must hold level indexes in ascending power for this binary search to hold.
  const auto at = std::lower_bound(byPower_.begin(), byPower_.end(), power,
                                   [&](std::size_t i, double p) { return chart_->power[i] < p; });
  // A power above every level gives the highest and one below every level the lowest. For powers
  // 10, 20 and 30, asking for 15 finds 20; the tie of 5 against 5 picks 10.
  if (at == byPower_.end()) return byPower_.back();
  if (at == byPower_.begin()) return *at;
  const std::size_t above = *at;
  const std::size_t below = *(at - 1);
  return power - chart_->power[below] <= chart_->power[above] - power ? below : above;
}

std::string OperatingChartPage::LevelSummary(std::size_t level) const {
  // A level out of range, or no chart, gives an empty text.
  if (!chart_ || level >= chart_->Levels()) return {};
  const OperatingChart& c = *chart_;
  std::string text = "Суммарная мощность: " + c.powerText[level] + "\n";
  text += "Агрегатов в работе: " + std::to_string(c.Running(level)) + "\n";
  // A few running units a line each with their flows; many, their loads in
  // rows, so that the tip stays on the screen.
  const bool few = c.Running(level) <= kUnitsListedWithFlows;
  int inRow = 0;
  int listed = 0;
  for (int u = 1; u <= c.units; ++u) {
    if (c.Load(level, u) == 0) continue;
    if (few) {
      text += "Агрегат " + std::to_string(u) + ": " + NumberText(c.Load(level, u)) + ", " +
              NumberText(c.Flow(level, u)) + " м3/с\n";
      continue;
    }
    // The first row starts with its heading, and later rows are indented; 20 running units give
    // rows of 8, 8 and 4.
    if (inRow == 0) text += listed == 0 ? "Нагрузка агрегатов:" : "   ";
    ++listed;
    text += (inRow > 0 ? "; " : " ") + std::to_string(u) + ": " + NumberText(c.Load(level, u));
    if (++inRow == kUnitsInTipRow) {
      text += "\n";
      inRow = 0;
    }
  }
  // Ends a row left partly filled.
  if (inRow > 0) text += "\n";
  text += "Суммарный расход: " + NumberText(c.flowSum[level]) + " м3/с\n";
  text += "КПД ГЭС: " + Fixed(c.efficiency[level]) + " %\n";
  const std::optional<WaterSaved> all = c.Saved(level);
  text +=
      "Экономия против всех агрегатов: " + Fixed(all ? std::optional(all->flow) : std::nullopt) +
      " м3/с (" + Fixed(all ? all->percent : std::nullopt) + " %)\n";
  const std::optional<WaterSaved> fewest = c.SavedAgainstFewest(level);
  text += "Экономия против наименьшего числа (" +
          (c.fewest[level] ? std::to_string(c.fewest[level]->units) : std::string(kNoFigure)) +
          "): " + Fixed(fewest ? std::optional(fewest->flow) : std::nullopt) + " м3/с (" +
          Fixed(fewest ? fewest->percent : std::nullopt) + " %)";
  return text;
}

}  // namespace hydro
