#include "app/report/report_sources.h"

#include "app/form1.h"
#include "app/station_tables.h"

namespace hydro {
namespace {

constexpr const char* kOperatingChartOutOfDate =
    "Режимная карта построена по прежнему расчёту: нажмите «Построить» на странице «Режимная "
    "карта»";

}  // namespace

void RequireCurrentReport(TForm1& form) {
  form.RequireCurrentResults();
  const int pass = form.freshness.Pass();
  if (form.distributed && form.distributed->pass != pass)
    throw EResultsOutOfDate(kInputsChangedText);
  if (form.operatingChart.Chart() && form.operatingChartPass != pass)
    throw EResultsOutOfDate(kOperatingChartOutOfDate);
  if (form.headsChart) form.RequireCurrentHeadsChart();
  form.RequireCurrentDayPlan();
}

ReportSources ReportSourcesOf(TForm1& form, const std::string& version) {
  RequireCurrentReport(form);
  ReportSources s;
  s.stationFile = form.stationFile;
  if (form.ResultsNow() == ResultsState::Current) s.calculatedAt = form.calculatedAt;
  s.version = version;
  if (form.seNA.Value() > 0) s.station = StationFromWindow(form);
  if (form.family) {
    s.family = &*form.family;
    s.familyFile = form.familyFile;
  }
  if (form.distributed) {
    s.distributedPower = form.distributed->power;
    s.split = &form.SG_3;
  }
  if (form.operatingChart.Chart()) s.operatingChart = &*form.operatingChart.Chart();
  if (form.headsChart) s.headsChart = &*form.headsChart;
  if (form.daySchedule.Result()) {
    s.dayResult = &*form.daySchedule.Result();
    s.dayProfile = &form.daySchedule.PlannedProfile();
  }
  return s;
}

}  // namespace hydro
