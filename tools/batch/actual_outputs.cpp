/*
 * Runs the analysis of the station's actual operation for a batch session and reports it.
 * ReadActual loads the --actual log before any pass. Actual then takes the station from a station
 * file if one was given, or builds it from the window form, and analyses the log under progress
 * control. It writes the result as JSON into actual_, or as tab-separated text to out_. A workbook
 * and a picture of the analysis are saved afterwards if their options name a file.
 */
#include "session.h"

namespace hydro::batch {

// Read and checked before any pass: a log that cannot be read is a refused
// input, as a day profile is.
ActualLog Session::ReadActual() {
  try {
    return ReadActualLog(options_.actual);
  } catch (const Exception& e) {
    // A load error is reported as a refused --actual input, with the error's report text.
    Refuse("--actual: " + ErrorReportText(e.Message()));
  }
}

void Session::Actual() {
  Station station;
  if (stationFile_) {
    station = *stationFile_;
  } else {
    // Building the station from the form runs as a named step under Event.
    Event("анализ работы", [&] { station = StationFromWindow(form_); });
  }
  ActualAnalysis analysis;
  try {
    // ActualProgress wraps the session's progress and is handed to the analysis so it can report
    // its progress.
    ActualProgress control(progress_);
    analysis = AnalyseActual(station, actualLog_, &control);
  } catch (const EInvalidInput& e) {
    Refuse("--actual: " + ErrorReportText(e.Message()));
  } catch (const Exception& e) {
    Fail("анализ работы", ErrorReportText(e.Message()));
  }
  if (options_.json) {
    json records = json::array();
    for (const ActualRecord& r : analysis.records) {
      // An absent optional value becomes null, so every record has the same keys.
      const auto maybe = [](const std::optional<double>& v) -> json {
        return v ? json(*v) : json(nullptr);
      };
      records.push_back({{"row", r.row},
                         {"time", r.time},
                         {"counted", r.kind == ActualRecord::Kind::kCounted},
                         {"power", r.power},
                         {"flow", r.flow},
                         {"measured", maybe(r.measured)},
                         {"least", maybe(r.least)},
                         {"running", r.running},
                         {"leastRunning", r.leastRunning}});
    }
    // An absent optional total also becomes null through json().
    actual_ = {{"stepSeconds", analysis.stepSeconds},
               {"records", records},
               {"water", analysis.water},
               {"measuredWater", analysis.measuredWater ? json(*analysis.measuredWater) : json()},
               {"leastWater", analysis.leastWater},
               {"saved", analysis.saved},
               {"savedPercent", analysis.savedPercent ? json(*analysis.savedPercent) : json()},
               {"starts", analysis.starts},
               {"notes", ActualNotes(analysis)}};
  } else {
    PrintActual(analysis);
  }
  // The workbook and the picture are saved in both output modes. A failed store fails with the
  // writer's reason.
  if (!options_.actualWorkbook.empty()) {
    const StoreResult stored = SaveActualAnalysis(analysis, options_.actualWorkbook);
    if (!stored.ok) Fail("книга анализа работы", stored.reason);
  }
  if (!options_.actualPicture.empty())
    Event("рисунок анализа работы", [&] { SaveActualPicture(analysis, options_.actualPicture); });
}

void Session::PrintActual(const ActualAnalysis& analysis) {
  out_ << "\nАнализ работы, записей:\t" << analysis.records.size() << '\n';
  const std::vector<std::string> headings = ActualRecordHeadings();
  // Writes the tab-separated heading row; the first column has no leading tab.
  for (std::size_t c = 0; c < headings.size(); ++c) out_ << (c ? "\t" : "") << headings[c];
  out_ << '\n';
  for (std::size_t r = 0; r < analysis.records.size(); ++r) {
    // ActualRecordCell gives each cell text by record and column index, so the columns follow the
    // order of the headings.
    for (std::size_t c = 0; c < headings.size(); ++c)
      out_ << (c ? "\t" : "") << ActualRecordCell(analysis, r, static_cast<int>(c));
    out_ << '\n';
  }
  out_ << '\n';
  // After a blank line come the summary captions with their values, then the notes, one per line.
  for (const auto& [caption, value] : ActualSummary(analysis))
    out_ << caption << ":\t" << value << '\n';
  for (const std::string& note : ActualNotes(analysis)) out_ << note << '\n';
}

}  // namespace hydro::batch
