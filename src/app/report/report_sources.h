#pragma once

#include "app/report/report_sections.h"

namespace hydro {

class TForm1;

// Refuses a report while a result on the window no longer belongs to the
// inputs (EResultsOutOfDate, with the message its own save gives): the forward
// results and the distribution, the operating chart, the chart over heads and
// the day's plan. The one place the report asks whether its results are current.
void RequireCurrentReport(TForm1& form);

// What the window's report shows, checked as above: the inputs, and each
// result there is. `version` is the program's.
ReportSources ReportSourcesOf(TForm1& form, const std::string& version);

}  // namespace hydro
