/*
 * Gathers what a report shows from the window. RequireCurrentReport throws first if the forward
 * results or any view already made is out of date. ReportSourcesOf then takes the window's names
 * and texts and points at its results, so the pointers hold only while the window keeps those
 * results.
 */
#include "app/report/report_sources.h"

#include "app/form1.h"
#include "app/station_tables.h"

namespace hydro {
void RequireCurrentReport(TForm1& form) {
  form.RequireCurrentResults();
  for (View view : {View::Distribution, View::OperatingChart, View::HeadsChart, View::DayPlan})
    if (form.ViewIsMade(view)) form.RequireCurrentView(view);
}

ReportSources ReportSourcesOf(TForm1& form, const std::string& version) {
  RequireCurrentReport(form);
  ReportSources s;
  s.stationFile = form.stationFile;
  // Only a current pass gives a time; with no pass yet it stays empty.
  if (form.ResultsNow() == ResultsState::Current) s.calculatedAt = form.calculatedAt;
  s.version = version;
  if (form.seNA.Value() > 0) s.station = StationFromWindow(form);
  if (form.family) {
    s.family = &*form.family;
    s.familyFile = form.familyFile;
  }
  if (form.distributed) {
    s.distributedPower = *form.distributed;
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
