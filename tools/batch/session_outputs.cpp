/*
 * Drives the window's output steps for a batch session: saving results, distributing a power and
 * writing its table, building the operating chart and its files, the chart by heads, and the PDF
 * report. Where a step saves a workbook, its file answer is queued with dialogs_.SetFile before
 * the event that opens the dialog. Success is then judged by whether a new entry reached
 * dialogs_.informations and whether its text is kSaved. MakeOperatingChart fills operatingChart_,
 * which OperatingChartFiles reads and WriteReport adds to the report when present, along with
 * dayPlan_ when set.
 */
#include "session.h"

namespace hydro::batch {
namespace {

// Text that TryParseNumber rejects reads as 0 instead of failing, so a cell that holds no number
// gives 0 in sums and JSON.
double Stored(std::string_view text) {
  long double value = 0;
  if (!TryParseNumber(text, value)) return 0;
  return static_cast<double>(value);
}

}  // namespace

void Session::SaveResults() {
  // Names accepted by IsXlsName get filter 2, others filter 1; the answer must be queued before
  // Button3 opens the save dialog.
  dialogs_.SetFile(FileDialog::SDlg, {options_.results, IsXlsName(options_.results) ? 2 : 1});
  // The count taken before the click tells whether the click showed any message; no new message is
  // taken as the workbook not saved.
  const std::size_t shown = dialogs_.informations.size();
  Click("сохранение результатов", Button::Button3);
  if (dialogs_.informations.size() == shown) Fail("сохранение результатов", "книга не сохранена");
  const BatchDialogs::Shown& told = dialogs_.informations.back();
  // Any message other than kSaved is a failure, reported by its detail when it has one and by its
  // text otherwise.
  if (told.text != kSaved)
    Fail("сохранение результатов", told.detail.empty() ? told.text : told.detail);
}

// Built from the form's current spins, rbKO and restrictions_, with the fourth member left empty,
// so Distribute and MakeOperatingChart both see the values the form holds at the time of the call.
BackwardPassSettings Session::Settings() const {
  return {form_.seNA.Value(), form_.seKRV.Value(), form_.seSHVC.Value(), form_.rbKO, {},
          restrictions_};
}

void Session::Distribute(const std::string& power) {
  const std::string step = "распределение мощности " + power;
  // The page is shown and the power typed before Button5 is clicked, so the click works on this
  // power.
  Event(step, [&] {
    form_.ShowPage(TabSheet2);
    form_.SetPowerText(power);
  });
  Click(step, Button::Button5);

  const TextTable& SG_3 = form_.SG_3;
  // SG_3 is read as Cell(column, row): row 0 headings, rows 1..N the units, row N+1 the sum;
  // column 1 the load, column 2 the flow.
  const int N = form_.seNA.Value();
  const std::string sumText(SG_3.Cell(2, N + 1));
  std::optional<double> equal;
  std::optional<FewestUnitsLoading> fewest;
  // When ReadEqualLoading gives nothing, equal and fewest stay empty and come out as kNoFigure in
  // text and null in JSON; both are taken at the power in eRM.
  if (const auto loading = ReadEqualLoading(Settings(), form_.SG_O, form_.SG_1)) {
    equal = loading->TotalFlow(Stored(form_.eRM));
    fewest = loading->FewestUnits(Stored(form_.eRM));
  }
  std::vector<double> loads, flows;
  for (int u = 1; u <= N; ++u) {
    loads.push_back(Stored(SG_3.Cell(1, u)));
    flows.push_back(Stored(SG_3.Cell(2, u)));
  }
  const std::optional<double> fewestFlow = fewest ? std::optional(fewest->flow) : std::nullopt;
  // Both comparisons use the same unit loads, flows and sum, and differ only in the reference
  // flow: equal loading of all units or of the fewest units.
  const std::optional<WaterSaved> saved = SavedAgainstEqual(equal, loads, flows, Stored(sumText));
  const std::optional<WaterSaved> savedFewest =
      SavedAgainstEqual(fewestFlow, loads, flows, Stored(sumText));
  auto fixed = [](const std::optional<double>& v) {
    return v ? FixedText(*v) : std::string(kNoFigure);
  };
  auto flowOf = [](const std::optional<WaterSaved>& w) {
    return w ? std::optional(w->flow) : std::nullopt;
  };
  auto percentOf = [](const std::optional<WaterSaved>& w) { return w ? w->percent : std::nullopt; };

  // In JSON mode each call appends one record to distributions_ and writes no text; numbers appear
  // both as parsed values and as the table's own texts.
  if (options_.json) {
    json units = json::array();
    for (int u = 1; u <= N; ++u) {
      const std::string load(SG_3.Cell(1, u));
      const std::string flow(SG_3.Cell(2, u));
      units.push_back({{"unit", u},
                       {"load", Stored(load)},
                       {"flow", Stored(flow)},
                       {"loadText", load},
                       {"flowText", flow}});
    }
    auto number = [](const std::optional<double>& v) { return v ? json(*v) : json(nullptr); };
    distributions_.push_back({{"power", Stored(form_.eRM)},
                              {"powerText", form_.eRM},
                              {"units", units},
                              {"sum", Stored(sumText)},
                              {"sumText", sumText},
                              {"equalLoadingFlow", number(equal)},
                              {"saved", number(saved ? std::optional(saved->flow) : std::nullopt)},
                              {"savedPercent", number(saved ? saved->percent : std::nullopt)},
                              {"fewestUnits", fewest ? json(fewest->units) : json(nullptr)},
                              {"fewestUnitsFlow", number(fewestFlow)},
                              {"savedAgainstFewest", number(flowOf(savedFewest))},
                              {"savedAgainstFewestPercent", number(percentOf(savedFewest))}});
    return;
  }
  // A blank line separates distributions but does not precede the first; distributed_ counts text
  // outputs only, since JSON mode returns earlier.
  if (distributed_++ > 0) out_ << '\n';
  out_ << "Распределяемая мощность:\t" << form_.eRM << '\n';
  // Rows 0 through N+1 print the heading, each unit and the sum, columns 0 to 2 tab-separated.
  for (int r = 0; r <= N + 1; ++r)
    out_ << SG_3.Cell(0, r) << '\t' << SG_3.Cell(1, r) << '\t' << SG_3.Cell(2, r) << '\n';
  out_ << "Расход при равной загрузке, м3/с:\t" << fixed(equal) << '\n'
       << "Экономия воды, м3/с:\t" << fixed(flowOf(saved)) << '\n'
       << "Экономия воды, %:\t" << fixed(percentOf(saved)) << '\n'
       << "Наименьшее число агрегатов:\t"
       << (fewest ? std::to_string(fewest->units) : std::string(kNoFigure)) << '\n'
       << "Расход при равной загрузке наименьшего числа, м3/с:\t" << fixed(fewestFlow) << '\n'
       << "Экономия против наименьшего числа, м3/с:\t" << fixed(flowOf(savedFewest)) << '\n'
       << "Экономия против наименьшего числа, %:\t" << fixed(percentOf(savedFewest)) << '\n';
}

void Session::MakeOperatingChart() {
  // operatingChart_ is emplaced before Event runs, so it holds a default chart in place of any
  // earlier one until the build's result is assigned.
  OperatingChart& chart = operatingChart_.emplace();
  Event("режимная карта", [&] {
    chart = BuildOperatingChart(Settings(),
                                {form_.owner, form_.SG_O, form_.SG_1, form_.SG_2, form_.SG_Nap});
  });
}

void Session::OperatingChartFiles() {
  const std::string step = "режимная карта";
  MakeOperatingChart();
  // Relies on MakeOperatingChart having emplaced operatingChart_ just above.
  const OperatingChart& chart = *operatingChart_;
  // An empty name means the file was not asked for; the same holds for the picture below.
  if (!options_.operatingChart.empty()) {
    const StoreResult stored = SaveOperatingChart(chart, options_.operatingChart);
    if (!stored.ok) Fail(step, stored.reason);
  }
  if (!options_.picture.empty())
    Event("рисунок режимной карты", [&] { SaveOperatingChartPicture(chart, options_.picture); });
}

// "По напорам…" on the page "Режимная карта", the range typed into its
// fields; its workbook and picture dialogs answered with the files asked for.
void Session::HeadsChartFiles() {
  const std::string step = "режимная карта по напорам";
  // The family and every head of the range are checked before any dialog answer is queued or the
  // form is touched.
  if (!form_.family)
    Refuse("--heads: в файле станции «" + options_.station +
           "» нет семейства характеристик; укажите --family");
  const HeadRange range = ParseHeadRange(options_.heads);
  const HeadFamily& family = *form_.family;
  // Example: with a family from 78 to 92 m, a range reaching 95 m is refused, and the message
  // names the family file, or the station file when no family file was given.
  for (double head : HeadsOfRange(range))
    if (head < family.LowestHead() || head > family.HighestHead())
      Refuse("--heads: напор " + HeadText(head) + " м вне семейства характеристик «" +
             (options_.family.empty() ? options_.station : options_.family) + "»: напоры от " +
             HeadText(family.LowestHead()) + " до " + HeadText(family.HighestHead()) + " м");
  const std::size_t shown = dialogs_.informations.size();
  dialogs_.SetFile(FileDialog::SDlg,
                   {options_.operatingChart, IsXlsName(options_.operatingChart) ? 2 : 1});
  dialogs_.SetFile(FileDialog::SPDlg, {options_.picture, 1});
  Event(step, [&] {
    // The text is split at its first two colons as from:to:step; "80:90:5" gives colon 2 and
    // second 5, so from "80", to "90" (length 5 − 2 − 1 = 2) and step "5".
    const std::size_t colon = options_.heads.find(':');
    const std::size_t second = options_.heads.find(':', colon + 1);
    form_.HeadsFrom = options_.heads.substr(0, colon);
    form_.HeadsTo = options_.heads.substr(colon + 1, second - colon - 1);
    form_.HeadsStep = options_.heads.substr(second + 1);
    form_.HeadsChartBuildClick();
  });
  // The saved message is checked only when a workbook was asked for; the picture save is not
  // checked here.
  if (!options_.operatingChart.empty()) {
    if (dialogs_.informations.size() == shown) Fail(step, "книга не сохранена");
    const BatchDialogs::Shown& told = dialogs_.informations.back();
    if (told.text != kSaved) Fail(step, told.detail.empty() ? told.text : told.detail);
  }
}

void Session::WriteReport() {
  Event("отчёт", [&] {
    // The station file name from the options replaces the one ReportSourcesOf gives, and the chart
    // and day pointers are set only when those results exist.
    ReportSources sources = ReportSourcesOf(form_, kProgramVersion);
    if (!options_.station.empty()) sources.stationFile = options_.station;
    if (operatingChart_) sources.operatingChart = &*operatingChart_;
    if (dayPlan_) {
      sources.dayResult = &*dayPlan_;
      sources.dayProfile = &day_;
    }
    WriteReportPdf(MakeReport(sources), options_.report, progress_);
  });
}

}  // namespace hydro::batch
