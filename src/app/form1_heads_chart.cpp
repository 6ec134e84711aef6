// The operating chart over heads on the page "Режимная карта": built from the
// family in use at every head of the range typed, saved as a workbook and a
// picture.
#include "app/form1.h"
#include "app/heads_chart_command.h"
#include "app/save_names.h"
#include "app/save_progress.h"
#include "app/station_tables.h"
#include "tables/number_text.h"
#include "workbook/write/heads_chart_workbook.h"

namespace hydro {

std::string HeadsDoneText(long long done, long long heads) {
  return "Напоров рассчитано: " + std::to_string(done) + " из " + std::to_string(heads);
}

bool HeadsProgress::Continue(int, int, long long headsDone, long long heads) {
  return progress_.Report(HeadsDoneText(headsDone, heads),
                          heads > 0 ? static_cast<double>(headsDone) / heads : 0.0);
}

void TForm1::HeadsChartBuildClick() {
  if (!family) throw EConvertError(kHeadsChartNeedsFamily);
  const std::vector<double> heads = HeadsOfRange(ReadHeadRange(HeadsFrom, HeadsTo, HeadsStep));
  const Station station = StationFromWindow(*this);
  std::optional<HeadsChart> built;
  {
    const ProgressScope scope(progress, kHeadsChartTitle);
    HeadsProgress control(progress);
    built.emplace(BuildHeadsChart(station, *family, heads, {}, &control));
  }
  headsChart = std::move(built);
  ++headsChartBuilds;
  ViewMade(View::HeadsChart);
  const HeadsChart& c = *headsChart;
  HeadsChartText = std::string(kHeadsChartTitle) + ": напоры " + HeadText(c.heads.front()) + " … " +
                   HeadText(c.heads.back()) + " м (" + std::to_string(c.heads.size()) +
                   "), уровней мощности " + std::to_string(c.power.size()) + ".";
  SaveHeadsChart();
}

void TForm1::HeadsChartSaveClick() {
  SaveHeadsChart();
}

void TForm1::SaveHeadsChart() {
  if (!headsChart) return;
  if (!family) throw EResultsOutOfDate(kHeadsChartOutOfDate);
  RequireCurrentView(View::HeadsChart);
  // The workbook, then the picture; either may be declined.
  if (const auto book = ChooseSaveName(dialogs, FileDialog::SDlg)) {
    SaveProgress control(progress);
    TellStore(dialogs, hydro::SaveHeadsChart(*headsChart, *book, &control));
  }
  if (const auto picture = ChooseSaveName(dialogs, FileDialog::SPDlg))
    pictures.SaveHeadsChartPicture(*headsChart, *picture);
}

}  // namespace hydro
