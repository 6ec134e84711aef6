#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/report/report.h"
#include "compute/station/head_family.h"
#include "compute/station/station.h"
#include "tables/text_table.h"

namespace hydro {

// What a report is made of: the title block's facts and every result there
// is, each belonging to the inputs as they stand (report_sources.h checks
// that). Nothing here is copied: it lives as long as the report.
struct ReportSources {
  std::string stationFile;   // empty: the station was never saved or opened
  std::string calculatedAt;  // of the last forward pass; empty: none
  std::string version;
  std::optional<Station> station;      // the inputs, zones and repair marks among them
  const HeadFamily* family = nullptr;  // in use
  std::string familyFile;
  std::string distributedPower;      // the power SG_3 holds the split of
  const TextTable* split = nullptr;  // SG_3; nothing: no distribution
  const OperatingChart* operatingChart = nullptr;
  const HeadsChart* headsChart = nullptr;
  const DayResult* dayResult = nullptr;
  const DayProfile* dayProfile = nullptr;
};

// The report's caption.
inline constexpr const char* kReportTitle = "Отчёт о распределении нагрузки между агрегатами ГЭС";

// The heading as the report shows it: "м3" written "м³", and a power without
// its unit given ", кВт".
std::string ReportHeading(const std::string& heading);

// The title block and a section for each result there is, in the order of
// the window's pages.
Report MakeReport(const ReportSources& sources);

}  // namespace hydro
