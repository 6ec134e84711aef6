// Writes a small station for newcomers: four units on one head of 85 m, flow
// characteristics at 0, 10 000, ..., 150 000 kW, as the workbook "Загрузить"
// reads: row 1 the power points, row u + 1 the flows of unit u. Powers are in
// kW so that КПД = P / (9.81 * H * Q) * 100 reads in per cent. With a second
// name it also writes the whole station as a station file ("Открыть
// станцию…"): the same characteristics, Pmin 0, Pmax 150 000, 150 000,
// 120 000 and 120 000 kW, the limits per unit, step 10 000. With a third
// name it writes the family of the same units at three heads, 78, 85 and
// 92 m ("Загрузить семейство…"), on this head dependence: the power a unit
// turns water into is P = 9.81 * Q * H * η, so at a lower head the same
// power takes more water (Q ∝ P / (η · H)); the best-efficiency load grows
// as H^1.5 (the flow through the turbine grows as √H, the power as Q · H);
// the no-load flow grows as √H. Every sheet holds every point (the units are
// taken as able to reach 150 MW at 78 m too), so that the forward pass runs
// at any head of the range. The 85 m sheet is the station's own flows.
// With a fourth name it writes the station's example day as a station file
// with a day ("Суточный график"): 24 hours, a night trough of 120 MW, a
// morning peak of 420 MW and an evening one of 460 MW, a spinning reserve of
// 20 MW, a start costing 30 000 m3 (units 1 and 2) or 25 000 m3 (3 and 4),
// each unit running at least 2 hours once started and stopped at least 2
// once stopped, and units 1 and 2 running before midnight. The day's powers
// alone, with their time labels, go to the same name with .csv in place of
// .xlsx. With a fifth name it writes the station with its family in use and
// what gives its units their net head: the upstream level 107 m, a tailwater
// curve rising from 20 m at no discharge to 23,4 m at 1000 m3/s (faster at
// first, as a river's does), and two penstocks of two units each, «Левый»
// (units 1 and 2, k = 0,000015) and «Правый» (3 and 4, k = 0,00002): at
// full load about 3 m of tailwater and 3 m of penstock are lost.
//
//   hydroload-sample-station examples/station4.xlsx examples/sample_station.xlsx
//       examples/sample_family.xlsx examples/sample_day.xlsx
//       examples/net_head_station.xlsx   (one command line)
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "compute/day/day_schedule.h"
#include "compute/net_head/net_head_inputs.h"
#include "compute/station/station.h"
#include "tables/number_text.h"
#include "workbook/write/head_family_book.h"
#include "workbook/write/station_book.h"
#include "workbook/write/workbook_writer.h"

namespace {

struct Unit {
  double noLoadFlow;  // м3/с spent at zero power
  double bestLoad;    // MW of the best efficiency
  double bestEfficiency;
  double drop;  // how fast the efficiency falls away from the best load
};

// Flow of a unit at power P (MW) on head H: P = 9.81 * Q * H * η / 1000, with
// the efficiency falling off on both sides of its best load, plus the no-load
// flow.
double Flow(const Unit& u, double P, double H) {
  const double x = (P - u.bestLoad) / 150.0;
  const double efficiency = u.bestEfficiency - u.drop * x * x;
  return u.noLoadFlow + P * 1000.0 / (9.81 * H * efficiency);
}

// The same unit at head H, its characteristic measured at the design head.
constexpr double kDesignHead = 85;
double FlowAtHead(const Unit& u, double P, double H) {
  const double r = H / kDesignHead;
  const Unit at{u.noLoadFlow * std::sqrt(r), u.bestLoad * std::pow(r, 1.5), u.bestEfficiency,
                u.drop};
  return Flow(at, P, H);
}

// The example day (see the top of the file) as a station file and as a .csv
// profile beside it.
bool WriteExampleDay(hydro::Station station, const std::string& fileName) {
  const double megawatts[24] = {150, 130, 120, 120, 130, 160, 230, 320, 400, 420, 400, 360,
                                330, 320, 330, 350, 380, 430, 460, 450, 400, 320, 240, 180};
  hydro::DayProfile day;
  day.minutes = 60;
  std::string csv = "Время;Мощность, кВт;Резерв, кВт\n";
  for (int t = 0; t < 24; ++t) {
    char label[8];
    std::snprintf(label, sizeof label, "%02d:00", t);
    day.labels.emplace_back(label);
    day.power.push_back(megawatts[t] * 1000);
    day.reserve.push_back(20000);
    csv += std::string(label) + ";" + std::to_string(static_cast<int>(megawatts[t] * 1000)) +
           ";20000\n";
  }
  day.runningBefore = {true, true, false, false};
  const double startCost[] = {30000, 30000, 25000, 25000};
  for (int u = 0; u < 4; ++u) {
    station.units[u].startCost = startCost[u];
    station.units[u].minRunning = 2;
    station.units[u].minStopped = 2;
  }
  const hydro::StoreResult stored = hydro::StationBook(station, nullptr, &day).Store(fileName);
  if (!stored.ok) {
    std::fprintf(stderr, "%s\n", stored.reason.c_str());
    return false;
  }
  const std::string csvName = fileName.substr(0, fileName.rfind('.')) + ".csv";
  std::FILE* file = std::fopen(csvName.c_str(), "wb");
  if (!file || std::fwrite(csv.data(), 1, csv.size(), file) != csv.size() ||
      std::fclose(file) != 0) {
    std::fprintf(stderr, "cannot write %s\n", csvName.c_str());
    return false;
  }
  return true;
}

// The station with its family in use and its water (see the top of the file).
bool WriteNetHeadStation(const hydro::Station& station, const hydro::HeadFamily& family,
                         const std::string& fileName) {
  hydro::NetHeadInputs water;
  water.upstreamLevel = 107;
  water.tailwater.points = {{0, 20},      {100, 20.6},  {250, 21.25}, {400, 21.8},
                            {600, 22.45}, {800, 22.95}, {1000, 23.4}};
  water.penstocks = {{"Левый", {1, 2}, 0.000015, {}}, {"Правый", {3, 4}, 0.00002, {}}};
  const hydro::StationFamily inUse{family, "sample_family.xlsx"};
  const hydro::StoreResult stored =
      hydro::StationBook(station, &inUse, nullptr, &water).Store(fileName);
  if (!stored.ok) std::fprintf(stderr, "%s\n", stored.reason.c_str());
  return stored.ok;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2 || argc > 6) {
    std::fprintf(stderr,
                 "usage: %s FILE.xlsx [STATION.xlsx [FAMILY.xlsx [DAY.xlsx [NETHEAD.xlsx]]]]\n",
                 argv[0]);
    return 2;
  }
  const double head = 85;
  const Unit units[] = {{9.0, 120, 0.930, 0.55},
                        {9.5, 115, 0.925, 0.60},
                        {8.0, 100, 0.915, 0.70},
                        {8.5, 105, 0.920, 0.65}};
  hydro::WorkbookWriter book;
  hydro::Station station;
  station.units.resize(4);
  station.step = 10000;
  station.limitsMode = 1;
  const double pmax[] = {150000, 150000, 120000, 120000};
  for (int u = 0; u < 4; ++u) {
    station.units[u].pmax = pmax[u];
    station.units[u].head = head;
  }
  int col = 0;
  for (int P = 0; P <= 150; P += 10, ++col) {
    book.Put(0, col, std::to_string(P * 1000));
    station.powerPoints.push_back(P * 1000.0);
    for (int u = 0; u < 4; ++u) {
      const double q = std::round(Flow(units[u], P, head) * 100) / 100;
      book.Put(u + 1, col, hydro::NumberText(q));
      // The number the load makes of the text, as the window holds it.
      station.units[u].flow.push_back(
          static_cast<double>(hydro::ParseNumber(hydro::NumberText(q))));
    }
  }
  const hydro::StoreResult stored = book.Store(argv[1]);
  if (!stored.ok) {
    std::fprintf(stderr, "%s\n", stored.reason.c_str());
    return 1;
  }
  if (argc >= 4) {
    std::vector<hydro::HeadSheet> sheets;
    for (const double H : {78.0, 85.0, 92.0}) {
      hydro::HeadSheet& sheet = sheets.emplace_back();
      sheet.name = hydro::HeadText(H);
      sheet.head = H;
      sheet.powerPoints = station.powerPoints;
      for (int u = 0; u < 4; ++u) {
        std::vector<std::optional<double>>& flows = sheet.flows.emplace_back();
        for (const double kW : station.powerPoints) {
          // At the design head the sheet is the station's own characteristic.
          const double q = std::round(FlowAtHead(units[u], kW / 1000, H) * 100) / 100;
          flows.push_back(static_cast<double>(hydro::ParseNumber(hydro::NumberText(q))));
        }
      }
    }
    const hydro::HeadFamily family(std::move(sheets));
    const hydro::StoreResult stored = hydro::HeadFamilyBook(family).Store(argv[3]);
    if (!stored.ok) {
      std::fprintf(stderr, "%s\n", stored.reason.c_str());
      return 1;
    }
    if (argc == 6 && !WriteNetHeadStation(station, family, argv[5])) return 1;
  }
  if (argc >= 3) {
    const hydro::StoreResult file = hydro::StationBook(station).Store(argv[2]);
    if (!file.ok) {
      std::fprintf(stderr, "%s\n", file.reason.c_str());
      return 1;
    }
  }
  if (argc >= 5 && !WriteExampleDay(station, argv[4])) return 1;
  return 0;
}
