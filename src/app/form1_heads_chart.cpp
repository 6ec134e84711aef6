// The operating chart over heads on the page "Режимная карта": built from the
// family in use at every head of the range typed, saved as a workbook and a
// picture.
#include "app/box_text.h"
#include "app/form1.h"
#include "app/heads_chart_command.h"
#include "app/results_save_command.h"
#include "app/save_progress.h"
#include "app/station_tables.h"
#include "tables/number_text.h"
#include "workbook/write/heads_chart_workbook.h"

namespace hydro {

std::string HeadsDoneText(long long done, long long heads) {
  return "Напоров рассчитано: " + std::to_string(done) + " из " + std::to_string(heads);
}

// The fraction is headsDone over heads, 3 of 12 giving 0.25, and 0 when heads is 0; the two int
// arguments go unused. Report's answer is returned to the builder unchanged.
bool HeadsProgress::Continue(int, int, long long headsDone, long long heads) {
  return progress_.Report(HeadsDoneText(headsDone, heads),
                          heads > 0 ? static_cast<double>(headsDone) / heads : 0.0);
}

// The chart is built into a local and moved into headsChart only when BuildHeadsChart returns, so
// a build that throws keeps the earlier chart; the progress window closes before the save dialogs
// open, and the input print taken after the build is what RequireCurrentHeadsChart compares.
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
  headsChartPrint_ = InputPrintNow();
  const HeadsChart& c = *headsChart;
  HeadsChartText = std::string(kHeadsChartTitle) + ": напоры " + HeadText(c.heads.front()) + " … " +
                   HeadText(c.heads.back()) + " м (" + std::to_string(c.heads.size()) +
                   "), уровней мощности " + std::to_string(c.power.size()) + ".";
  SaveHeadsChart();
}

void TForm1::HeadsChartSaveClick() {
  SaveHeadsChart();
}

// A chart counts as out of date once the family is dropped or the inputs' print differs from the
// one taken when it was built; with no chart nothing is checked.
void TForm1::RequireCurrentHeadsChart() {
  if (headsChart && (!family || InputPrintNow() != headsChartPrint_))
    throw EResultsOutOfDate(kHeadsChartOutOfDate);
}

// Asks for the workbook and then the picture separately, so declining or failing the workbook
// still offers the picture; a failed store is told with its reason.
void TForm1::SaveHeadsChart() {
  if (!headsChart) return;
  RequireCurrentHeadsChart();
  // The workbook, then the picture; either may be declined.
  if (const std::optional<FileChoice> book = dialogs.ChooseFile(FileDialog::SDlg);
      book && !book->fileName.empty()) {
    SaveProgress control(progress);
    const StoreResult result = hydro::SaveHeadsChart(*headsChart, book->fileName, &control);
    if (result.ok) {
      dialogs.Information(kSaved);
    } else {
      dialogs.Information(kNotSaved, BoxText(result.reason));
    }
  }
  if (const std::optional<FileChoice> picture = dialogs.ChooseFile(FileDialog::SPDlg);
      picture && !picture->fileName.empty())
    pictures.SaveHeadsChartPicture(*headsChart,
                                   ChartImageName(picture->fileName, "", picture->filterIndex));
}

}  // namespace hydro
