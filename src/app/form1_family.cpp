// The family of characteristics at several heads in the window: loaded from a
// workbook, SG_1 derived from it at the heads of SG_Nap.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "app/form1.h"
#include "tables/errors.h"
#include "tables/number_text.h"
#include "workbook/read/head_family_file.h"

namespace hydro {
namespace {

std::string FileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// "78; 85; 92,5"
std::string Heads(const HeadFamily& family) {
  std::string text;
  for (const HeadSheet& sheet : family.Sheets())
    text += (text.empty() ? "" : "; ") + HeadText(sheet.head);
  return text;
}

// "между листами «78» и «85»", or "лист «85»" at a sheet's own head.
std::string Sheets(const HeadFamily& family, const HeadBracket& b) {
  const auto& sheets = family.Sheets();
  if (b.lower == b.upper) return "лист «" + sheets[b.lower].name + "»";
  return "между листами «" + sheets[b.lower].name + "» и «" + sheets[b.upper].name + "»";
}

// The most decimals a flow of the family's sheets has (up to 6): the
// precision its derived flows are shown with.
int SheetDecimals(const HeadFamily& family) {
  constexpr int kMost = 6;
  int most = 0;
  for (const HeadSheet& sheet : family.Sheets())
    for (const auto& unit : sheet.flows)
      for (const std::optional<double>& flow : unit) {
        if (!flow) continue;
        const std::string text = NumberText(static_cast<long double>(*flow));
        const std::size_t comma = text.find(',');
        if (text.find('E') != std::string::npos) return kMost;
        if (comma != std::string::npos)
          most = std::max(most, static_cast<int>(text.size() - comma - 1));
      }
  return std::min(most, kMost);
}

}  // namespace

void TForm1::btFamilyClick() {
  // Loading over an open station's changed inputs: save them first?
  if (!stationFile.empty() && !SaveStationFirst()) return;
  const std::optional<FileChoice> choice = dialogs.ChooseFile(FileDialog::ODlg);
  if (!choice || choice->fileName.empty()) return;
  std::optional<HeadFamily> loaded;
  {
    BusyCursor busy(dialogs);
    loaded.emplace(ReadHeadFamilyFile(choice->fileName));
  }
  // The counts of the family, entered as a user types them; a count that
  // stays keeps the limits and heads typed so far.
  const int N = loaded->UnitCount();
  const int M = static_cast<int>(loaded->PowerPoints().size());
  if (N > seNA.MaxValue() || M > seKRV.MaxValue())
    throw ERangeError("В семействе «" + FileName(choice->fileName) + "» " + std::to_string(N) +
                      " агрегатов и " + std::to_string(M) +
                      " точек, а программа принимает не больше " + std::to_string(seNA.MaxValue()) +
                      " агрегатов и " + std::to_string(seKRV.MaxValue()) + " точек");
  family.reset();
  if (seNA.Value() != N || seNA.Text() != std::to_string(N)) {
    SetSpinText(Spin::seNA, std::to_string(N));
    LeaveSpin(Spin::seNA);
  }
  if (seKRV.Value() != M || seKRV.Text() != std::to_string(M)) {
    SetSpinText(Spin::seKRV, std::to_string(M));
    LeaveSpin(Spin::seKRV);
  }
  family = std::move(loaded);
  familyFile = choice->fileName;
  for (int j = 1; j <= M; ++j)
    SG_1.SetCell(j, 0, NumberText(static_cast<long double>(family->PowerPoints()[j - 1])));
  DeriveFromFamily();
}

void TForm1::DeriveFromFamily() {
  const HeadFamily& f = *family;
  const int N = f.UnitCount();
  const int M = static_cast<int>(f.PowerPoints().size());
  if (seNA.Value() != N)
    throw EConvertError("В семействе «" + FileName(familyFile) + "» " + std::to_string(N) +
                        " агрегатов, а в окне " + std::to_string(seNA.Value()) +
                        ": загрузите семейство заново");
  std::string text = "Семейство «" + FileName(familyFile) + "», напоры " + Heads(f) + " м. ";
  std::optional<ERangeError> refused;
  for (int u = 1; u <= N; ++u) {
    std::vector<std::optional<double>> flows(M);
    std::string said;
    const int row = rbKO == 0 ? 1 : u;
    const std::string cell(rbKO < 0 ? std::string_view() : SG_Nap.Cell(1, row));
    long double head = 0;
    if (cell.empty()) {
      said = "напор не указан";
    } else if (!TryParseNumber(cell, head)) {
      said = "напор «" + cell + "» — не число";
    } else {
      try {
        flows = f.FlowsAt(u, static_cast<double>(head));
        said = NumberText(head) + " м — " + Sheets(f, f.Bracket(u, static_cast<double>(head)));
      } catch (const ERangeError& e) {
        // The other units are still derived; the first refusal is reported.
        if (!refused) refused = e;
        said = NumberText(head) + " м вне семейства, расходов нет";
      }
    }
    for (int j = 1; j <= M; ++j)
      SG_1.SetCell(j, u, flows[j - 1] ? NumberText(static_cast<long double>(*flows[j - 1])) : "");
    if (rbKO == 0 && u > 1) continue;
    text += (rbKO == 0 ? "Все агрегаты: "
             : u == 1  ? "Агрегат 1: "
                       : "; агрегат " + std::to_string(u) + ": ") +
            said;
  }
  FamilyText = text + ".";
  familyDecimals = SheetDecimals(f);  // shown as precise as the sheets
  inputsChanged = true;
  buttons.InputChanged();
  if (refused) throw *refused;
}

void TForm1::DropFamily(const std::string& why) {
  familyDecimals = -1;
  FamilyText = "Семейство «" + FileName(familyFile) + "» не используется: " + why + ".";
  family.reset();
}

std::string TForm1::ShownFlowText(int col, int row) const {
  const std::string_view text = SG_1.Cell(col, row);
  long double value = 0;
  if (familyDecimals < 0 || col < 1 || row < 1 || row > seNA.Value() ||
      !TryParseNumber(text, value) || !(std::fabs(value) < 1e15L))
    return std::string(text);
  const long double scale = std::pow(10.0L, familyDecimals);
  return NumberText(std::round(value * scale) / scale);
}

}  // namespace hydro
