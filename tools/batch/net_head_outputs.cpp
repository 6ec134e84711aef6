/*
 * Does the batch work at the head the water gives, for a station file with a tailwater curve and a
 * characteristics family. NetHead checks that both are there before either step uses them.
 * NetHeadDistribute splits one power at the --upstream-level upstream level by least flow,
 * printing it or adding it to the JSON distributions. UpstreamChartFiles builds the operating
 * chart over the --upstream-levels range and writes its workbook, with the tailwater level and
 * convergence of each cell on sheets of their own, and its picture.
 */
#include "charts/gui/heads_chart_picture.h"
#include "compute/net_head/net_head_levels.h"
#include "session.h"
#include "workbook/write/heads_chart_workbook.h"

namespace hydro::batch {
namespace {

// The level as typed, its comma already the decimal separator, read back as a number.
double Level(const std::string& text) {
  return static_cast<double>(ParseNumber(text));
}

}  // namespace

const NetHeadInputs& Session::NetHead() {
  // Errors name whichever of the two options is in use.
  const std::string option =
      options_.upstreamLevels.empty() ? "--upstream-level" : "--upstream-levels";
  // Both the tailwater curve and the family are needed: the units' heads come from the family.
  // Without either the run is refused, not failed.
  if (!netHead_ || netHead_->tailwater.points.empty())
    Refuse(option + ": в файле станции «" + options_.station + "» нет листа «" + kTailwaterSheet +
           "» с кривой нижнего бьефа");
  if (!form_.family)
    Refuse(option + ": в файле станции «" + options_.station +
           "» нет семейства характеристик: напоры агрегатов берутся из него");
  return *netHead_;
}

void Session::NetHeadDistribute(const std::string& power) {
  const std::string step = "распределение мощности " + power + " по напору нетто";
  const double upstream = Level(options_.upstreamLevel);
  NetHeadLevel level;
  try {
    // NetHead() is called inside the try, but its Refuse is not one of the two exceptions caught
    // here.
    const NetHeadModel model(*stationFile_, *form_.family, NetHead(), upstream);
    level = LeastFlowAtNetHead(model, power);
  } catch (const ERangeError& e) {
    // A range error means the upstream level itself is out of reach, so it is refused as a bad
    // option.
    Refuse("--upstream-level: " + ErrorReportText(e.Message()));
  } catch (const Exception& e) {
    Fail(step, ErrorReportText(e.Message()));
  }
  const NetHeadSplit& split = level.split;
  const int N = static_cast<int>(split.load.size());
  // In JSON the split only joins distributions_ and distributed_ is not counted, so a later text
  // output adds no blank line for it.
  if (options_.json) {
    json units = json::array();
    for (int u = 0; u < N; ++u)
      units.push_back({{"unit", u + 1},
                       {"load", split.load[u]},
                       {"flow", split.flow[u]},
                       {"netHead", split.head[u]}});
    distributions_.push_back({{"power", level.power},
                              {"powerText", level.powerText},
                              {"upstreamLevel", upstream},
                              {"tailwaterLevel", split.tailwaterLevel},
                              {"units", units},
                              {"sum", split.totalFlow},
                              {"settled", level.settled}});
    return;
  }
  // The post-increment puts a blank line before the second and each later distribution, never
  // before the first.
  if (distributed_++ > 0) out_ << '\n';
  out_ << "Распределяемая мощность:\t" << level.powerText << '\n'
       << "Отметка верхнего бьефа, м:\t" << NumberText(upstream) << '\n'
       << "Отметка нижнего бьефа, м:\t" << FixedText(split.tailwaterLevel) << '\n'
       << "Агрегат\tНагрузка\tРасход\tНапор нетто, м\n";
  for (int u = 0; u < N; ++u)
    out_ << u + 1 << '\t' << NumberText(split.load[u]) << '\t' << NumberText(split.flow[u]) << '\t'
         << FixedText(split.head[u]) << '\n';
  out_ << "Сумма\t\t" << NumberText(split.totalFlow) << '\n';
}

void Session::UpstreamChartFiles() {
  const std::string step = "режимная карта по отметкам верхнего бьефа";
  UpstreamChart chart;
  try {
    const std::vector<double> levels =
        UpstreamLevelsOfRange(ParseHeadRange(options_.upstreamLevels));
    chart = BuildUpstreamChart(*stationFile_, *form_.family, NetHead(), levels);
  } catch (const ERangeError& e) {
    // A range error is refused as a bad --upstream-levels; any other error fails the step.
    Refuse("--upstream-levels: " + ErrorReportText(e.Message()));
  } catch (const Exception& e) {
    Fail(step, ErrorReportText(e.Message()));
  }
  if (!options_.operatingChart.empty()) {
    // The main sheet comes from the heads chart book, with upstream levels across the top and
    // powers down the side.
    WorkbookWriter book = HeadsChartBook(chart.cells, "P \\ ВБ, м");
    // The tailwater level of each cell's split, on a sheet of its own.
    const int sheet = book.AddSheet(kTailwaterSheet);
    book.Put(sheet, 0, 0, "P \\ ВБ, м");
    for (std::size_t i = 0; i < chart.cells.heads.size(); ++i)
      book.Put(sheet, 0, static_cast<int>(i) + 1, NumberText(chart.cells.heads[i]));
    for (std::size_t r = 0; r < chart.cells.power.size(); ++r) {
      book.Put(sheet, static_cast<int>(r) + 1, 0, chart.cells.powerText[r]);
      for (std::size_t i = 0; i < chart.cells.heads.size(); ++i) {
        // tailwater and settled are indexed by level first and then by power, the reverse of the
        // sheet's row and column.
        const auto& tail = chart.tailwater[i][r];
        book.Put(sheet, static_cast<int>(r) + 1, static_cast<int>(i) + 1,
                 tail ? FixedText(*tail) : std::string(kNoFigure));
      }
    }
    // Which cells are least to the tolerance («да») and which the least
    // consistent split the passes found («нет», an upper bound).
    const int settled = book.AddSheet("Сошлось");
    book.Put(settled, 0, 0, "P \\ ВБ, м");
    for (std::size_t i = 0; i < chart.cells.heads.size(); ++i)
      book.Put(settled, 0, static_cast<int>(i) + 1, NumberText(chart.cells.heads[i]));
    for (std::size_t r = 0; r < chart.cells.power.size(); ++r) {
      book.Put(settled, static_cast<int>(r) + 1, 0, chart.cells.powerText[r]);
      for (std::size_t i = 0; i < chart.cells.heads.size(); ++i)
        book.Put(settled, static_cast<int>(r) + 1, static_cast<int>(i) + 1,
                 !chart.tailwater[i][r] ? kNoFigure
                 : chart.settled[i][r]  ? "да"
                                        : "нет");
    }
    const StoreResult stored = book.Store(options_.operatingChart);
    // A failed store ends the session, and the picture is not drawn.
    if (!stored.ok) Fail(step, stored.reason);
  }
  if (!options_.picture.empty())
    Event("рисунок " + step, [&] {
      SaveHeadsChartPicture(
          chart.cells, options_.picture, "Отметка верхнего бьефа, м",
          "Режимная карта по отметкам верхнего бьефа: агрегаты в работе и КПД ГЭС");
    });
}

}  // namespace hydro::batch
