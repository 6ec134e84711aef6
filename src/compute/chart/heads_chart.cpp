/*
 * Turns a range of heads, typed or given as text, into a checked list of heads, runs one
 * StationPass and operating chart at each head, and joins the columns into one chart keyed by
 * power. BuildHeadsChart checks every head against the family first, then ForEachColumn shares the
 * heads out over threads. Each ChartAtHead works on its own copy of the station, so the passes
 * share only a HeadsControl, which holds the stop flag and the done count. JoinColumns turns the
 * falling levels into rising power and merges level sets that differ between heads.
 */
#include "compute/chart/heads_chart.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "compute/chart/operating_chart.h"
#include "compute/pass/station_pass.h"
#include "tables/errors.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

std::string Metres(double value) {
  return NumberText(static_cast<long double>(value));
}

// A field's number, with a decimal point taken as the comma.
std::optional<double> FieldNumber(std::string text) {
  // Every point becomes kDecimalSeparator before parsing, so 78.5 and 78,5 read alike; a parse
  // that is not finite counts as no number.
  std::replace(text.begin(), text.end(), '.', kDecimalSeparator);
  long double value = 0;
  if (!TryParseNumber(text, value) || !std::isfinite(value)) return std::nullopt;
  return static_cast<double>(value);
}

// What the passes of all heads share: whether to stop, and how many heads
// are done; the caller's own control is asked from the calling thread alone.
class HeadsControl {
 public:
  HeadsControl(PassControl* outer, long long heads)
      : outer_(outer), heads_(heads), caller_(std::this_thread::get_id()) {}

  // Any thread may call this. Once stop_ is set, every later call on any thread returns false.
  // Only the constructing thread asks outer_, passing the heads done so far, and a refusal there
  // raises stop_ for all the other threads.
  bool Continue() {
    if (stop_.load(std::memory_order_relaxed)) return false;
    if (outer_ && std::this_thread::get_id() == caller_ &&
        !outer_->Continue(1, 1, done_.load(std::memory_order_relaxed), heads_)) {
      stop_.store(true, std::memory_order_relaxed);
      return false;
    }
    return true;
  }
  void HeadDone() { done_.fetch_add(1, std::memory_order_relaxed); }

 private:
  PassControl* outer_;
  long long heads_;
  std::thread::id caller_;
  std::atomic<bool> stop_{false};
  std::atomic<long long> done_{0};
};

// A pass's control: the shared one, asked between its levels.
class PassOfHead : public PassControl {
 public:
  explicit PassOfHead(HeadsControl& shared) : shared_(shared) {}
  bool Continue(int, int, long long, long long) override { return shared_.Continue(); }

 private:
  HeadsControl& shared_;
};

ChartColumn ChartAtHead(const Station& station, const HeadFamily& family, double head,
                        const WorkSharing& sharing, HeadsControl& shared) {
  // A copy, so each head's pass works on its own station: every unit gets the head, then the
  // family interpolates the units' flows for it.
  Station atHead = station;
  for (StationUnit& unit : atHead.units) unit.head = head;
  atHead = family.AtHeads(std::move(atHead));
  // The pass and the chart both ask the shared control between levels, so a stop raised on any
  // thread ends every head's pass.
  PassOfHead control(shared);
  const StationPass pass(atHead, sharing, &control);
  // Only Running figures are asked for, so the chart keeps running counts and no per-unit loads or
  // flows.
  const OperatingChart chart =
      BuildOperatingChart(pass.DistributionSettings(),
                          {pass.Tables(), pass.Table("SG_O"), pass.Table("SG_1"),
                           pass.Table("SG_2"), pass.Table("SG_Nap")},
                          &control, OperatingChartFigures::Running);
  ChartColumn column;
  column.power = chart.power;
  column.powerText = chart.powerText;
  column.flow = chart.flowSum;
  column.efficiency = chart.efficiency;
  for (std::size_t level = 0; level < chart.Levels(); ++level)
    column.running.push_back(chart.Running(level));
  return column;
}

// Whether every head's column has the same levels, each below the one before.
bool SameFallingLevels(const std::vector<ChartColumn>& columns) {
  if (columns.empty()) return false;
  const std::vector<double>& power = columns.front().power;
  // The first column must fall strictly: for example, 300, 250, 250 fails at the repeated level.
  for (std::size_t l = 1; l < power.size(); ++l)
    if (!(power[l] < power[l - 1])) return false;
  // Exact double equality, so a single level that differs between heads sends JoinColumns to the
  // merging path.
  return std::all_of(columns.begin(), columns.end(),
                     [&](const ChartColumn& column) { return column.power == power; });
}

}  // namespace

std::vector<double> HeadsOfRange(const HeadRange& range) {
  const std::string said = "Диапазон напоров " + Metres(range.from) + ":" + Metres(range.to) + ":" +
                           Metres(range.step) + ": ";
  if (!std::isfinite(range.from) || !std::isfinite(range.to) || !std::isfinite(range.step))
    throw ERangeError(said + "нужны числа");
  if (range.from <= 0) throw ERangeError(said + "начальный напор должен быть больше 0 м");
  if (range.from > range.to) throw ERangeError(said + "начальный напор больше конечного");
  if (range.step <= 0) throw ERangeError(said + "шаг напора должен быть больше 0 м");
  // The 1e-9 keeps a quotient that falls just short of a whole number from losing its last head:
  // 78 to 79 by 0.1 gives floor(10 + 1e-9) = 10 spans, so 11 heads.
  const double spans = std::floor((range.to - range.from) / range.step + 1e-9);
  // The count is checked as a double before the int cast below, so a huge range is refused before
  // it can become the loop bound.
  if (spans + 1 > kMaxHeads)
    throw ERangeError(said + "напоров " + Metres(spans + 1) + ", а можно не больше " +
                      std::to_string(kMaxHeads) + ": увеличьте шаг");
  std::vector<double> heads;
  for (int i = 0; i <= static_cast<int>(spans); ++i)
    heads.push_back(std::round((range.from + i * range.step) * 1000) / 1000);
  return heads;
}

HeadRange ReadHeadRange(const std::string& from, const std::string& to, const std::string& step) {
  // Pairs each field with the name its error message uses, so one loop reads all three fields.
  const struct {
    const std::string& text;
    const char* what;
  } fields[] = {{from, "начальный напор"}, {to, "конечный напор"}, {step, "шаг напора"}};
  double values[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::optional<double> value = FieldNumber(fields[i].text);
    if (!value)
      throw ERangeError(std::string("Диапазон напоров: ") + fields[i].what + " — " +
                        (fields[i].text.empty() ? std::string("не указан")
                                                : "«" + fields[i].text + "», а нужно число"));
    values[i] = *value;
  }
  const HeadRange range{values[0], values[1], values[2]};
  // Called only for its checks: the heads are dropped, and a range that is not valid throws here.
  HeadsOfRange(range);
  return range;
}

HeadRange ParseHeadRange(const std::string& text) {
  const std::size_t first = text.find(':');
  // Exactly two colons are needed; a missing second colon or a third one is refused. For example,
  // 78:92:1 splits into 78, 92 and 1.
  const std::size_t second = first == std::string::npos ? first : text.find(':', first + 1);
  if (second == std::string::npos || text.find(':', second + 1) != std::string::npos)
    throw ERangeError("Диапазон напоров «" + text +
                      "»: нужно «от:до:шаг» в метрах, например «78:92:1»");
  return ReadHeadRange(text.substr(0, first), text.substr(first + 1, second - first - 1),
                       text.substr(second + 1));
}

HeadsChart BuildHeadsChart(const Station& station, const HeadFamily& family,
                           const std::vector<double>& heads, const WorkSharing& sharing,
                           PassControl* control) {
  // Every head is checked before any pass starts, so a head outside the family costs no pass work.
  for (double head : heads)
    if (head < family.LowestHead() || head > family.HighestHead())
      throw ERangeError("Напор " + Metres(head) + " м вне семейства характеристик: от " +
                        Metres(family.LowestHead()) + " до " + Metres(family.HighestHead()) + " м");
  const long long count = static_cast<long long>(heads.size());
  HeadsControl shared(control, count);
  std::vector<ChartColumn> columns(heads.size());
  ForEachColumn(count, sharing, [&](std::int64_t i, const WorkSharing& passSharing) {
    // Checked before each head, so no new pass starts once a stop has been seen.
    if (!shared.Continue()) throw PassCancelled();
    columns[static_cast<std::size_t>(i)] =
        ChartAtHead(station, family, heads[static_cast<std::size_t>(i)], passSharing, shared);
    shared.HeadDone();
  });
  // Asked again after every head is done, on the calling thread, so the caller's control sees the
  // final count, and a stop raised during the last head still cancels.
  if (!shared.Continue()) throw PassCancelled();
  return JoinColumns(heads, columns);
}

void ForEachColumn(long long count, const WorkSharing& sharing,
                   const std::function<void(std::int64_t, const WorkSharing&)>& column) {
  // A column a thread: a pass in one thread makes the most of a core. The
  // columns left over when the threads have each taken as many (the 15th of
  // 15 on two cores) run one after another, each pass on every thread, so
  // that no core waits for the last column.
  const long long threads = ThreadsOf(sharing);
  // For example, 10 heads on 4 threads gives together = 8, one head a thread; heads 8 and 9 then
  // run one after another, each using all 4 threads.
  const long long together = count - count % threads;
  WorkSharing oneThread = sharing;
  oneThread.threads = 1;
  // One index per block, and each pass inside gets oneThread, so a pass does not split its own
  // work again.
  ParallelFor(together, 1, sharing, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t i = begin; i < end; ++i) column(i, oneThread);
  });
  for (long long i = together; i < count; ++i) column(i, sharing);
}

HeadsChart JoinColumns(const std::vector<double>& heads, const std::vector<ChartColumn>& columns) {
  HeadsChart chart;
  chart.heads = heads;
  if (SameFallingLevels(columns)) {
    // Every head reached the same levels (the usual case): its column, turned over.
    const ChartColumn& first = columns.front();
    // SG_2 lists power falling. Reversing it gives rising power, so the column's level l lands at
    // row L - 1 - l.
    chart.power.assign(first.power.rbegin(), first.power.rend());
    chart.powerText.assign(first.powerText.rbegin(), first.powerText.rend());
    const std::size_t L = chart.power.size();
    chart.flow.assign(heads.size(), std::vector<std::optional<double>>(L));
    chart.running.assign(heads.size(), std::vector<std::optional<int>>(L));
    chart.efficiency.assign(heads.size(), std::vector<std::optional<double>>(L));
    for (std::size_t h = 0; h < heads.size(); ++h)
      for (std::size_t l = 0; l < L; ++l) {
        chart.flow[h][L - 1 - l] = columns[h].flow[l];
        chart.running[h][L - 1 - l] = columns[h].running[l];
        chart.efficiency[h][L - 1 - l] = columns[h].efficiency[l];
      }
    return chart;
  }
  // One power column: every level any head reached, by rising power.
  std::map<double, std::string> levels;
  for (const ChartColumn& column : columns)
    for (std::size_t l = 0; l < column.power.size(); ++l)
      levels.emplace(column.power[l], column.powerText[l]);
  // Maps each power to its row, so each head's levels are placed by value; the rows a head never
  // reached stay empty.
  std::map<double, std::size_t> row;
  for (const auto& [power, text] : levels) {
    row.emplace(power, chart.power.size());
    chart.power.push_back(power);
    chart.powerText.push_back(text);
  }
  const std::size_t L = chart.power.size();
  chart.flow.assign(heads.size(), std::vector<std::optional<double>>(L));
  chart.running.assign(heads.size(), std::vector<std::optional<int>>(L));
  chart.efficiency.assign(heads.size(), std::vector<std::optional<double>>(L));
  for (std::size_t h = 0; h < heads.size(); ++h) {
    const ChartColumn& column = columns[h];
    for (std::size_t l = 0; l < column.power.size(); ++l) {
      const std::size_t r = row.at(column.power[l]);
      chart.flow[h][r] = column.flow[l];
      chart.running[h][r] = column.running[l];
      chart.efficiency[h][r] = column.efficiency[l];
    }
  }
  return chart;
}

}  // namespace hydro
