// The recovery copy: a JSON file of the window's input texts.
//   {"format": 1, "when": "17.12.2026 21:40", "stationFile": "...",
//    "seNA": "4", "seKRV": "5", "seSHVC": "10", "rbKO": 1,
//    "SG_1": [[row 0 texts], ...], "SG_O": ..., "SG_Nap": ..., "SG_Z": ...,
//    "repair": [false, true, ...],
//    "day": {"minutes": 60, "labels": [...], "power": [...], "reserve": [...],
//            "roundToLevels": false, "units": [[cost, run, stop, before, windows], ...]}}
#include "app/station_recovery.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <system_error>

#include "app/form1.h"
#include "app/zone_table.h"
#include "tables/errors.h"
#include "workbook/write/replacing_file.h"
#include "workbook/write/store_failure.h"

namespace hydro {
namespace {

using Json = nlohmann::json;

// Written into every copy and compared on reading; a copy with any other value is told and removed
// as damaged.
constexpr int kFormat = 1;
// A copy larger than the largest window could make is no copy of ours.
constexpr std::uintmax_t kMostBytes = 512ull << 20;

// "21:40:05" to "21:40".
std::string HoursMinutes(const std::string& time) {
  const std::size_t last = time.rfind(':');
  // "21:40:05" has its last colon at 5 and its first at 2, so it becomes "21:40"; a text with one
  // colon or none comes back unchanged.
  return last != std::string::npos && last != time.find(':') ? time.substr(0, last) : time;
}

// Every row and column goes in, headings and column 0 included; TypeTable skips those when the
// copy is read back.
Json TableTexts(const TextTable& table) {
  Json rows = Json::array();
  for (int r = 0; r < table.RowCount(); ++r) {
    Json row = Json::array();
    // Cells are addressed column first, so `row` collects row r across all its columns.
    for (int c = 0; c < table.ColCount(); ++c) row.push_back(std::string(table.Cell(c, r)));
    rows.push_back(std::move(row));
  }
  return rows;
}

Json DayTexts(const DaySchedulePage& day) {
  Json units = Json::array();
  for (const DayUnitInputs& u : day.units)
    units.push_back({u.startCost, u.minRunning, u.minStopped, u.runningBefore, u.repairWindows});
  return {{"minutes", day.minutes},    {"labels", day.labels},
          {"power", day.power},        {"reserve", day.reserve},
          {"units", std::move(units)}, {"roundToLevels", day.roundToLevels}};
}

// The texts of a table's rows and columns from (firstCol, firstRow), typed
// into the window as the user types them.
void TypeTable(TForm1& form, InputTable which, const Json& rows, int firstCol, int firstRow) {
  // Typing stops at the smaller of the copy's and the table's sizes: copied rows or columns the
  // table lacks are dropped, and cells the copy lacks keep what the table holds.
  const TextTable& table = form.TableOf(which);
  for (int r = firstRow; r < static_cast<int>(rows.size()) && r < table.RowCount(); ++r) {
    const Json& row = rows.at(r);
    for (int c = firstCol; c < static_cast<int>(row.size()) && c < table.ColCount(); ++c)
      form.EditCell(which, c, r, row.at(c).get<std::string>());
  }
  // The table is left once, after all its cells, as a user leaves it after typing.
  form.LeaveTable(which);
}

void TypeSpin(TForm1& form, Spin spin, const std::string& text) {
  // Setting and then leaving the spin lets the leave handling bring an out-of-range text to the
  // nearer bound, as it would for a user.
  form.SetSpinText(spin, text);
  form.LeaveSpin(spin);
}

void TakeInto(TForm1& form, const Json& copy) {
  // The counts from 0, as StationToWindow enters a station: nothing of the
  // window before stays in the tables.
  TypeSpin(form, Spin::seNA, "0");
  // The unit count goes to 0 and is left before the copy's count is typed, so the unit tables are
  // reshaped from empty.
  TypeSpin(form, Spin::seNA, copy.at("seNA").get<std::string>());
  // Forgetting the unit rows comes between the unit count and the point count, the same order
  // StationToWindow uses.
  form.ForgetUnitRows();
  TypeSpin(form, Spin::seKRV, "0");
  TypeSpin(form, Spin::seKRV, copy.at("seKRV").get<std::string>());
  TypeSpin(form, Spin::seSHVC, copy.at("seSHVC").get<std::string>());
  // When the copy's mode is already chosen, the click handler runs so the tables take the mode's
  // rows again. Any other value is clamped to -1 … 1 before it is chosen: 3 becomes 1, and -5
  // becomes -1. A copied -1 while -1 is chosen also goes through ChooseLimitsMode.
  const int mode = copy.at("rbKO").get<int>();
  if (mode == form.rbKO && mode >= 0)
    form.rbKOClick();
  else
    form.ChooseLimitsMode(mode < 0 ? -1 : mode > 1 ? 1 : mode);
  // SG_1 is typed from row 0 so that its power points come back. SG_O and SG_Nap start at row 1,
  // past their headings. All three start at column 1.
  TypeTable(form, InputTable::SG_1, copy.at("SG_1"), 1, 0);
  TypeTable(form, InputTable::SG_O, copy.at("SG_O"), 1, 1);
  TypeTable(form, InputTable::SG_Nap, copy.at("SG_Nap"), 1, 1);

  const Json& zones = copy.at("SG_Z");
  while (form.SG_Z.RowCount() > 2) form.DeleteZoneRow(form.SG_Z.RowCount() - 1);
  form.DeleteZoneRow(1);
  for (int r = 2; r < static_cast<int>(zones.size()); ++r) form.AddZoneRow();
  // Zones are typed from column 0, the unit column, and from row 1, below the headings.
  TypeTable(form, InputTable::SG_Z, zones, 0, 1);

  const Json& marks = copy.at("repair");
  // Mark u of the window takes entry u - 1 of the copy, for as many units as the copy has marks.
  for (int u = 1; u <= static_cast<int>(marks.size()); ++u)
    form.SetRepairMark(u, marks.at(u - 1).get<bool>());

  const Json& d = copy.at("day");
  DaySchedulePage& day = form.daySchedule;
  day.minutes = d.at("minutes").get<int>();
  day.labels = d.at("labels").get<std::vector<std::string>>();
  day.power = d.at("power").get<std::vector<std::string>>();
  day.reserve = d.at("reserve").get<std::vector<std::string>>();
  // The interval count is taken from the power list only; the labels and reserve lists are
  // expected to have the same length.
  day.SetIntervalCount(static_cast<int>(day.power.size()));  // the three alike
  day.roundToLevels = d.at("roundToLevels").get<bool>();
  day.units.clear();
  for (const Json& u : d.at("units"))
    day.units.push_back({u.at(0).get<double>(), u.at(1).get<int>(), u.at(2).get<int>(),
                         u.at(3).get<bool>(), u.at(4).get<std::string>()});
  // The units are matched to the station only after the counts, tables and day units are all
  // restored, and the day page is then told that its inputs changed.
  form.DayUnitsFollowStation();
  day.InputsChanged();

  form.stationFile = copy.at("stationFile").get<std::string>();
  // Because the restored inputs count as unsaved, the next Keep writes a fresh copy.
  form.inputsChanged = true;  // restored, still not saved
}

void RemoveFile(const std::string& path) {
  // A missing file, or a file that cannot be removed, is not reported.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

std::string RestoreQuestion(const std::string& when) {
  return "Восстановить несохранённые данные станции от " + when + "?";
}

StationRecovery::StationRecovery(TForm1& form, std::string folder)
    : form_(form), path_((std::filesystem::path(folder) / kRecoveryFileName).string()) {}

// Gives a print of the inputs that changes when they change, so Keep can skip a rewrite. The
// tables enter by their revision counters, the spins and the file name by text hashes, and the day
// page by its revision. Each value is mixed in by xor followed by a multiply.
std::uint64_t StationRecovery::InputsPrint() const {
  const TForm1& f = form_;
  std::uint64_t print = 1469598103934665603ull;
  const auto mix = [&print](std::uint64_t v) { print = (print ^ v) * 1099511628211ull; };
  const std::hash<std::string> text;
  for (const TextTable* t : {&f.SG_1, &f.SG_O, &f.SG_Nap, &f.SG_Z}) mix(t->Revision());
  for (const SpinEdit* s : {&f.seNA, &f.seKRV, &f.seSHVC}) mix(text(s->Text()));
  // Shifted by 2 so that each mode enters as a distinct value: -1 gives 1, 0 gives 2 and 1 gives
  // 3.
  mix(static_cast<std::uint64_t>(f.rbKO + 2));
  // Distinct values for true and false, and one mix per mark, so the number of marks also counts.
  for (const bool mark : f.RepairMarks) mix(mark ? 3 : 5);
  mix(f.daySchedule.InputsRevision());
  mix(text(f.stationFile));
  // Setting the low bit makes every print odd, at the cost of prints that differ only in that bit
  // being equal.
  return print | 1;  // never 0, which means no copy
}

void StationRecovery::Keep() {
  // Once nothing is unsaved, a copy this run wrote is removed. A copy is not removed when written_
  // is 0.
  if (!form_.inputsChanged) {
    if (written_ != 0) Remove();
    return;
  }
  const std::uint64_t print = InputsPrint();
  // The inputs are unchanged since the last copy, so nothing is written.
  if (print == written_) return;
  const TForm1& f = form_;
  Json copy = {{"format", kFormat},
               {"when", f.clock.ShortDate() + " " + HoursMinutes(f.clock.LongTime())},
               {"stationFile", f.stationFile},
               {"seNA", f.seNA.Text()},
               {"seKRV", f.seKRV.Text()},
               {"seSHVC", f.seSHVC.Text()},
               {"rbKO", f.rbKO},
               {"SG_1", TableTexts(f.SG_1)},
               {"SG_O", TableTexts(f.SG_O)},
               {"SG_Nap", TableTexts(f.SG_Nap)},
               {"SG_Z", TableTexts(f.SG_Z)},
               {"repair", f.RepairMarks},
               {"day", DayTexts(f.daySchedule)}};
  std::error_code made;
  // A folder that cannot be made is not reported here; the write below then fails and throws.
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), made);
  // The copy is written to the temporary path, and only Commit puts it in place of the previous
  // copy.
  ReplacingFile file(path_);  // a copy half-written never replaces the last whole one
  {
    std::ofstream out(file.TempPath(), std::ios::binary | std::ios::trunc);
    out << copy.dump();
    // A failed write throws before Commit and before written_ changes, so the last whole copy
    // stays and the next Keep tries again.
    if (!out.flush()) throw StoreFailure("копия несохранённых данных не записана");
  }
  file.Commit();
  // The print is recorded only after the copy is in place.
  written_ = print;
}

void StationRecovery::OfferAtStart() {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path_, error);
  // Any failure to get the size counts as "no copy", and nothing is said.
  if (error) return;  // no copy: the last run closed cleanly
  Json copy;
  try {
    // The size is checked before parsing so that an oversized file is never read.
    if (size > kMostBytes) throw std::runtime_error("слишком большой файл");
    std::ifstream in(path_, std::ios::binary);
    copy = Json::parse(in);
    // Bad JSON, an oversized file, a missing "format" and a wrong format all reach the handler
    // below, which removes the copy and says so.
    if (copy.at("format").get<int>() != kFormat) throw std::runtime_error("неизвестный формат");
  } catch (const std::exception& e) {
    Remove();
    form_.dialogs.Information("Копия несохранённых данных станции повреждена и не восстановлена.",
                              path_ + ": " + e.what());
    return;
  }
  // A copy without "when" is asked about with "?" in place of the moment.
  if (!form_.dialogs.Confirm(RestoreQuestion(copy.value("when", std::string("?"))))) {
    Remove();
    return;
  }
  try {
    // Only JSON errors become EConvertError; other exceptions pass through as they are. The copy
    // stays on disk, and written_ stays 0.
    TakeInto(form_, copy);
  } catch (const nlohmann::json::exception& e) {
    // What was taken stays in the window; the copy is kept for another try.
    throw EConvertError("Копия несохранённых данных станции повреждена: " + path_ + ": " +
                        e.what());
  }
}

void StationRecovery::Remove() {
  // Resetting written_ makes the next Keep with unsaved inputs write a copy, even when the print
  // has not changed.
  RemoveFile(path_);
  written_ = 0;
}

}  // namespace hydro
