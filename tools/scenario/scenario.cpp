/*
 * Runs a JSON scenario against a headless TForm1. RunScenario first turns every event into an
 * Action and checks every dialog answer, then builds the form with ScenarioDialogs, StillClock and
 * NoChartPictures, starts it, and runs each action through RunHandler. ScenarioDialogs hands out
 * the queued answers in the order dialogs appear, logs every dialog, and keeps the first answer
 * that did not fit its dialog; RunScenario checks for it after each event and stops the run. The
 * output joins a Snapshot of tables, buttons and controls with the charts, the per-event results
 * and the dialog log.
 */
#include "scenario/scenario.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "app/form1.h"
#include "app/run_handler.h"
#include "scenario_charts.h"

namespace hydro {
namespace {

using nlohmann::json;

// Every input error ends as a ScenarioError, which main reports on stderr with exit code 2.
[[noreturn]] void Fail(const std::string& what) {
  throw ScenarioError(what);
}

// ---- dialogs answered from the scenario --------------------------------------

const char* DialogName(FileDialog dialog) {
  // Names used in the log and in misfit messages; SD_3 leaves the switch and takes the final
  // return.
  switch (dialog) {
    case FileDialog::SDlg:
      return "SDlg";
    case FileDialog::ODlg:
      return "ODlg";
    case FileDialog::SPDlg:
      return "SPDlg";
    case FileDialog::SD_2:
      return "SD_2";
    case FileDialog::SSDlg:
      return "SSDlg";
    case FileDialog::OSDlg:
      return "OSDlg";
    case FileDialog::ODDlg:
      return "ODDlg";
    case FileDialog::SRDlg:
      return "SRDlg";
    case FileDialog::OLDlg:
      return "OLDlg";
    case FileDialog::SD_3:
      break;
  }
  return "SD_3";
}

class ScenarioDialogs : public Dialogs {
 public:
  explicit ScenarioDialogs(std::deque<json> answers) : answers_(std::move(answers)) {}

  // Every dialog in the order shown, returned as "dialogs".
  json log = json::array();
  // Set when an answer did not fit its dialog; the run stops after the event.
  std::string misfit;

  // With no answers left the question reads as "no"; a misfit answer is still consumed and logged
  // as "no".
  bool Confirm(const std::string& text) override {
    bool yes = false;
    if (!answers_.empty()) {
      const json answer = Next();
      if (answer == "yes" || answer == "no")
        yes = answer == "yes";
      else
        Misfit("the question \"" + text + "\" got the answer " + answer.dump());
    }
    log.push_back({{"kind", "Confirm"}, {"text", text}, {"answer", yes ? "yes" : "no"}});
    return yes;
  }

  // Answered "yes", "no" or "cancel".
  Answer AskYesNoCancel(const std::string& text) override {
    Answer answer = Answer::No;  // as every question without an answer
    if (!answers_.empty()) {
      const json given = Next();
      if (given == "yes") {
        answer = Answer::Yes;
      } else if (given == "cancel") {
        answer = Answer::Cancel;
      } else if (given != "no") {
        Misfit("the question \"" + text + "\" got the answer " + given.dump());
      }
    }
    // Indexed by the Answer's integer value, in the order yes, no, cancel.
    const char* names[] = {"yes", "no", "cancel"};
    log.push_back(
        {{"kind", "AskYesNoCancel"}, {"text", text}, {"answer", names[static_cast<int>(answer)]}});
    return answer;
  }

  void Information(const std::string& text, const std::string& detail) override {
    log.push_back({{"kind", "Information"}, {"text", text}, {"detail", detail}});
  }

  void ErrorReport(const std::string& text, const std::string& detail) override {
    json entry = {{"kind", "ErrorReport"}, {"text", text}};
    if (!detail.empty()) entry["detail"] = detail;
    log.push_back(std::move(entry));
  }

  // An object with a string "file" chooses that file, with filter 1 when none is given; "cancel"
  // or no answer left gives no file.
  std::optional<FileChoice> ChooseFile(FileDialog dialog) override {
    std::optional<FileChoice> choice;
    if (!answers_.empty()) {
      const json answer = Next();
      if (answer.is_object() && answer.contains("file") && answer["file"].is_string()) {
        choice = FileChoice{answer["file"].get<std::string>(), answer.value("filter", 1)};
      } else if (answer != "cancel") {
        Misfit(std::string("the file dialog ") + DialogName(dialog) + " got the answer " +
               answer.dump());
      }
    }
    json entry = {{"kind", "ChooseFile"}, {"dialog", DialogName(dialog)}};
    if (choice)
      entry["answer"] = {{"file", choice->fileName}, {"filter", choice->filterIndex}};
    else
      entry["answer"] = "cancel";
    log.push_back(entry);
    return choice;
  }

  void SetBusyCursor(bool busy) override {
    log.push_back({{"kind", "BusyCursor"}, {"busy", busy}});
  }

 private:
  json Next() {
    json answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
  }
  // Only the first misfit is kept, so the message names the earliest mismatch of the event.
  void Misfit(const std::string& what) {
    if (misfit.empty()) misfit = what;
  }

  std::deque<json> answers_;
};

// The runner has no tick event; the status bar stays as the clock leaves it.
class StillClock : public Clock {
 public:
  std::string ShortDate() override { return {}; }
  std::string LongTime() override { return {}; }
};

// Chart pictures are drawn from the charts on screen, and the runner has none.
class NoChartPictures : public ChartPictures {
 public:
  void SaveChartBitmap(const Chart&, const std::string&) override {
    throw std::runtime_error("Рисунки графиков сохраняются только в окне программы");
  }
};

// ---- events ------------------------------------------------------------------

// What an event did: ran (its handler ended or stopped on an error) or was
// refused by the control, as the screen refuses it.
enum class Outcome { Done, Ignored };
using Action = std::function<Outcome(TForm1&)>;

// An index past the end or a non-string value fails; the result refers into the event itself.
const std::string& StringAt(const json& event, std::size_t i, const char* what) {
  if (event.size() <= i || !event[i].is_string())
    Fail(std::string("event ") + event.dump() + ": " + what + " expected as a string");
  return event[i].get_ref<const std::string&>();
}

// Negative values and values above INT32_MAX fail before get<int>, so the conversion cannot
// overflow.
int IndexAt(const json& event, std::size_t i, const char* what) {
  if (event.size() <= i || !event[i].is_number_integer() || event[i].get<long long>() < 0 ||
      event[i].get<long long>() > INT32_MAX)
    Fail(std::string("event ") + event.dump() + ": " + what + " expected as a whole number");
  return event[i].get<int>();
}

void ExpectSize(const json& event, std::size_t size) {
  if (event.size() != size)
    Fail("event " + event.dump() + ": " + std::to_string(size) + " elements expected");
}

std::optional<Spin> SpinNamed(const std::string& name) {
  if (name == "seNA") return Spin::seNA;
  if (name == "seKRV") return Spin::seKRV;
  if (name == "seSHVC") return Spin::seSHVC;
  return std::nullopt;
}

std::optional<InputTable> InputTableNamed(const std::string& name) {
  if (name == "SG_1") return InputTable::SG_1;
  if (name == "SG_O") return InputTable::SG_O;
  if (name == "SG_Nap") return InputTable::SG_Nap;
  if (name == "SG_Z") return InputTable::SG_Z;
  return std::nullopt;
}

// The user can type only into a visible cell outside the headings of a table
// that takes editing.
bool UserCanEdit(const TextTable& table, int col, int row) {
  // Heading rows and columns and cells beyond the counts are never editable, whatever Editable
  // says.
  return table.display.Editable && col >= table.FixedCols() && col < table.ColCount() &&
         row >= table.FixedRows() && row < table.RowCount();
}

// All checking happens here, before the form exists, so one malformed event fails the whole
// scenario without running any event; the returned actions capture their arguments by value.
Action ReadEvent(const json& event) {
  if (!event.is_array() || event.empty() || !event[0].is_string())
    Fail("event " + event.dump() + ": an array starting with the event's name expected");
  const std::string& kind = event[0].get_ref<const std::string&>();
  if (kind == "text") {
    ExpectSize(event, 3);
    const std::string& control = StringAt(event, 1, "a control");
    std::string text = StringAt(event, 2, "the text");
    if (control == "eRM")
      return [text](TForm1& f) {
        f.SetPowerText(text);
        return Outcome::Done;
      };
    const auto spin = SpinNamed(control);
    if (!spin) Fail("event " + event.dump() + ": seNA, seKRV, seSHVC or eRM expected");
    return [spin = *spin, text](TForm1& f) {
      // A text the spin refuses makes the event "ignored" rather than an error.
      return f.SetSpinText(spin, text) ? Outcome::Done : Outcome::Ignored;
    };
  }
  if (kind == "leave") {
    ExpectSize(event, 2);
    const std::string& control = StringAt(event, 1, "a control");
    if (const auto spin = SpinNamed(control))
      return [spin = *spin](TForm1& f) {
        f.LeaveSpin(spin);
        return Outcome::Done;
      };
    if (const auto table = InputTableNamed(control))
      return [table = *table](TForm1& f) {
        f.LeaveTable(table);
        return Outcome::Done;
      };
    Fail("event " + event.dump() + ": a spin edit or an input table expected");
  }
  if (kind == "choose") {
    ExpectSize(event, 3);
    if (StringAt(event, 1, "a control") != "rbKO")
      Fail("event " + event.dump() + ": rbKO expected");
    const int item = IndexAt(event, 2, "the item");
    // IndexAt has already rejected negatives, so only 0 and 1 pass.
    if (item > 1) Fail("event " + event.dump() + ": item 0 or 1 expected");
    return [item](TForm1& f) {
      f.ChooseLimitsMode(item);
      return Outcome::Done;
    };
  }
  if (kind == "check") {
    ExpectSize(event, 3);
    if (StringAt(event, 1, "a control") != "CheckBox" || !event[2].is_boolean())
      Fail("event " + event.dump() + ": [\"check\", \"CheckBox\", true|false] expected");
    const bool checked = event[2].get<bool>();
    return [checked](TForm1& f) {
      f.SetCheckBox(checked);
      return Outcome::Done;
    };
  }
  if (kind == "cell") {
    ExpectSize(event, 5);
    const auto table = InputTableNamed(StringAt(event, 1, "a table"));
    if (!table) Fail("event " + event.dump() + ": SG_1, SG_O or SG_Nap expected");
    const int col = IndexAt(event, 2, "the column");
    const int row = IndexAt(event, 3, "the row");
    std::string text = StringAt(event, 4, "the text");
    return [table = *table, col, row, text](TForm1& f) {
      // Edits outside the editable cells are ignored, as on screen, instead of reaching EditCell.
      if (!UserCanEdit(f.TableOf(table), col, row)) return Outcome::Ignored;
      f.EditCell(table, col, row, text);
      return Outcome::Done;
    };
  }
  if (kind == "show") {
    ExpectSize(event, 2);
    static const std::vector<std::string> pages = {"TabSheet1", "TabSheet2", "TabSheet3",
                                                   "TabSheet4"};
    const std::string& name = StringAt(event, 1, "a page");
    // Pages are indexed from 0: "TabSheet3" gives 2, and Snapshot adds 1 back to ActivePage.
    for (int page = 0; page < static_cast<int>(pages.size()); ++page)
      if (name == pages[page])
        return [page](TForm1& f) {
          f.ShowPage(page);
          return Outcome::Done;
        };
    Fail("event " + event.dump() + ": TabSheet1 ... TabSheet4 expected");
  }
  if (kind == "click") {
    ExpectSize(event, 2);
    const std::string& name = StringAt(event, 1, "a button");
    // Names Button1 through kAllButtonCount are accepted, while Snapshot reports only Button1
    // through kButtonCount.
    for (int b = 1; b <= kAllButtonCount; ++b)
      if (name == "Button" + std::to_string(b))
        return [button = static_cast<Button>(b)](TForm1& f) {
          return f.Click(button) ? Outcome::Done : Outcome::Ignored;
        };
    Fail("event " + event.dump() + ": Button1 ... Button14 expected");
  }
  Fail("unknown event " + event.dump());
}

// ---- output ------------------------------------------------------------------

json TableJson(const TextTable& table) {
  // Cells go row by row, each read as Cell(column, row) within the table's counts.
  json cells = json::array();
  for (int r = 0; r < table.RowCount(); ++r) {
    json row = json::array();
    for (int c = 0; c < table.ColCount(); ++c) row.push_back(std::string(table.Cell(c, r)));
    cells.push_back(std::move(row));
  }
  return {{"ColCount", table.ColCount()},
          {"RowCount", table.RowCount()},
          {"FixedCols", table.FixedCols()},
          {"FixedRows", table.FixedRows()},
          {"cells", std::move(cells)}};
}

json Snapshot(const TForm1& form) {
  json tables = json::object();
  // Tables without a name are left out of the output.
  for (const TextTable* table : form.owner.Components())
    if (!table->Name().empty()) tables[table->Name()] = TableJson(*table);
  json enabled = json::object();
  for (int b = 1; b <= kButtonCount; ++b)
    enabled["Button" + std::to_string(b)] = form.buttons.IsEnabled(static_cast<Button>(b));
  json controls = {{"seNA", form.seNA.Text()},
                   {"seKRV", form.seKRV.Text()},
                   {"seSHVC", form.seSHVC.Text()},
                   {"eRM", form.eRM},
                   {"rbKO", form.rbKO},
                   {"CheckBox", form.CheckBox},
                   {"ActivePage", "TabSheet" + std::to_string(form.ActivePage + 1)}};
  return {{"tables", std::move(tables)},
          {"enabled", std::move(enabled)},
          {"controls", std::move(controls)}};
}

}  // namespace

// Out:
//   "results": one per event: "ok" (the event ran to its end), "ignored" (the
//     control refused it: a click on an unavailable button, a spin text with
//     more digits than the control takes, a cell the user cannot edit), or
//     {"error": KIND, "message": MESSAGE} (its handler stopped on that error,
//     which the error report showed);
//   "tables": each named table of the window, by name, as {"ColCount",
//     "RowCount", "FixedCols", "FixedRows", "cells": [[texts of row 0], ...]}
//     within its counts;
//   "enabled": {"Button1": true, ...};
//   "controls": texts of seNA, seKRV, seSHVC, eRM; rbKO's item; CheckBox;
//     ActivePage;
//   "dialogs": what was shown, in order: {"kind": "ErrorReport", "text"},
//     {"kind": "Information", "text", "detail"}, {"kind": "Confirm", "text",
//     "answer"}, {"kind": "AskYesNoCancel", "text", "answer"}, {"kind":
//     "ChooseFile", "dialog", "answer"}, {"kind":
//     "BusyCursor", "busy"}.
//   "charts": the charts of the page "Графики" and of the chart windows
//     (ChartsJson).
json RunScenario(const json& scenario) {
  // The whole scenario is checked before the form is built.
  if (!scenario.is_object() || !scenario.contains("events") || !scenario["events"].is_array())
    Fail("a scenario is an object with an array \"events\"");
  std::vector<Action> actions;
  for (const json& event : scenario["events"]) actions.push_back(ReadEvent(event));

  std::deque<json> answers;
  if (scenario.contains("dialogs")) {
    if (!scenario["dialogs"].is_array()) Fail("\"dialogs\" must be an array of answers");
    for (const json& answer : scenario["dialogs"]) {
      // "filter" may be absent; when present it must be an integer, which ChooseFile relies on
      // when reading it.
      const bool fits =
          answer == "yes" || answer == "no" || answer == "cancel" ||
          (answer.is_object() && answer.contains("file") && answer["file"].is_string() &&
           (!answer.contains("filter") || answer["filter"].is_number_integer()));
      if (!fits)
        Fail("dialog answer " + answer.dump() +
             ": \"yes\", \"no\", \"cancel\" or "
             "{\"file\": NAME, \"filter\": K} expected");
      answers.push_back(answer);
    }
  }

  ScenarioDialogs dialogs(std::move(answers));
  StillClock clock;
  NoChartPictures pictures;
  TForm1 form(dialogs, clock, pictures);
  // Start runs through RunHandler too, so dialogs it shows take the first answers, and any error
  // it raises gets no entry in results.
  RunHandler(dialogs, [&] { form.Start(); });

  json results = json::array();
  for (std::size_t i = 0; i < actions.size(); ++i) {
    Outcome outcome = Outcome::Done;
    // The misfit is checked after each event so that the failure names the event whose dialog got
    // the wrong answer.
    const auto error = RunHandler(dialogs, [&] { outcome = actions[i](form); });
    if (!dialogs.misfit.empty())
      Fail("event " + scenario["events"][i].dump() + ": " + dialogs.misfit);
    if (error)
      results.push_back({{"error", error->kind}, {"message", error->message}});
    else
      results.push_back(outcome == Outcome::Ignored ? "ignored" : "ok");
  }

  // The snapshot is taken once, after every event has run.
  json out = Snapshot(form);
  out["charts"] = ChartsJson(form);
  out["results"] = std::move(results);
  out["dialogs"] = std::move(dialogs.log);
  return out;
}

}  // namespace hydro
