/*
 * Turns the argument list into BatchOptions, checking each value as it is read and then the
 * combinations of options. Numbers are kept as text with the decimal point turned into a comma, as
 * the window would receive them typed, while counts and unit numbers become integers within the
 * spin boxes' ranges. Every refusal throws CommandLineError through Fail with a Russian message
 * naming the option. UsageText gives the help listing the same options and exit codes.
 */
#include "command_line.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

#include "compute/chart/heads_chart.h"
#include "compute/chart/upstream_chart.h"
#include "tables/errors.h"
#include "tables/number_text.h"
#include "workbook/cell_value.h"
#include "workbook/read/csv_sheet.h"
#include "workbook/station_layout.h"

namespace hydro::batch {
namespace {

constexpr int kMaxUnits = 100;     // the range of seNA
constexpr int kMaxPoints = 10000;  // of seKRV
constexpr int kMaxStep = 10000;    // of seSHVC

// Every check below ends through here, so the first bad value stops parsing and no partial options
// are returned.
[[noreturn]] void Fail(const std::string& message) {
  throw CommandLineError(message);
}

// The text as the window's key filter leaves a number typed with a point.
std::string WithDecimalComma(std::string text) {
  // Only points are replaced; a value already written with a comma is left as it is.
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

std::string Number(const std::string& option, const std::string& text) {
  // Example: "12.5" becomes "12,5"; the converted text is parsed and returned, while the message
  // quotes the text as given, and an empty item fails too.
  const std::string typed = WithDecimalComma(text);
  long double value;
  if (typed.empty() || !TryParseNumber(typed, value)) Fail(option + ": «" + text + "» — не число");
  return typed;
}

// Values separated by commas, each with a decimal point if any.
std::vector<std::string> NumberList(const std::string& option, const std::string& text) {
  // Each item runs up to the next comma; when none is left, comma is npos and substr takes the
  // rest. Example: "100,200.5" gives "100" and "200,5", and "100,,200" fails on its empty middle
  // item.
  std::vector<std::string> values;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    values.push_back(Number(option, text.substr(start, comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return values;
}

// A power limit: a number not below 0.
std::vector<std::string> PowerList(const std::string& option, const std::string& text) {
  std::vector<std::string> values = NumberList(option, text);
  // Zero is allowed here, unlike a head.
  for (const std::string& v : values)
    if (ParseNumber(v) < 0) Fail(option + ": «" + v + "» — мощность не может быть отрицательной");
  return values;
}

// A head: a number above 0 (the efficiency divides by it).
std::vector<std::string> HeadList(const std::string& option, const std::string& text) {
  std::vector<std::string> values = NumberList(option, text);
  // Zero fails as well as negatives.
  for (const std::string& v : values)
    if (ParseNumber(v) <= 0) Fail(option + ": «" + v + "» — напор должен быть больше 0 м");
  return values;
}

// Whether the name ends in one of the extensions (".png"), any letter case.
bool EndsInOneOf(const std::string& name, std::initializer_list<const char*> extensions) {
  // Only ASCII capitals are folded, so "CHART.XLSX" matches ".xlsx"; the extensions passed in must
  // be lowercase.
  std::string lower = name;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const char* e : extensions)
    if (lower.ends_with(e)) return true;
  return false;
}

std::string FileWithExtension(const std::string& option, const std::string& name,
                              std::initializer_list<const char*> extensions,
                              const std::string& allowed) {
  // The name is returned unchanged; only its ending is checked, not whether the file exists.
  if (!EndsInOneOf(name, extensions))
    Fail(option + ": «" + name + "» — имя файла должно оканчиваться на " + allowed);
  return name;
}

int WholeNumber(const std::string& option, const std::string& text, int least, int greatest) {
  int value = 0;
  // The whole text must be digits with an optional leading minus: trailing characters, a plus
  // sign, spaces or a value too large for int all count as not a whole number.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    Fail(option + ": «" + text + "» — не целое число");
  // Both bounds are inclusive: with 1 … 100, 100 passes and 101 fails.
  if (value < least || value > greatest)
    Fail(option + ": " + text + " вне допустимых пределов " + std::to_string(least) + " … " +
         std::to_string(greatest));
  return value;
}

// "U:FROM-TO", the ends with a decimal point if any.
ZoneOption ZoneItem(const std::string& option, const std::string& item, int number) {
  // number counts zones across all --zones options and appears in every message about this zone.
  const std::string given = "зона " + std::to_string(number) + " «" + item + "»";
  const std::size_t colon = item.find(':');
  // The dash between the ends, not a minus before the first.
  const std::size_t dash = colon == std::string::npos ? colon : item.find('-', colon + 2);
  if (colon == std::string::npos || dash == std::string::npos)
    Fail(option + ": " + given + " — нужно АГРЕГАТ:ОТ-ДО, например 1:20000-40000");
  ZoneOption zone;
  // The unit becomes plain integer text, so "01" turns into "1"; the ends stay as typed, with the
  // decimal comma.
  zone.unit = std::to_string(WholeNumber(option, item.substr(0, colon), 1, kMaxUnits));
  zone.from = Number(option, item.substr(colon + 1, dash - colon - 1));
  zone.to = Number(option, item.substr(dash + 1));
  zone.given = given;
  return zone;
}

// The value of the first field of a line, if it is a number.
bool StartsWithNumber(const std::string& line) {
  // The field ends at the first semicolon, tab or comma and quotes are dropped, so a line
  // beginning "1;20000" counts as data while one beginning with a heading word does not.
  std::string field = line.substr(0, line.find_first_of(";\t,"));
  std::erase(field, '"');
  long double value;
  return TryParseNumber(WithDecimalComma(field), value);
}

// A table of zones, one a line: unit, from, to, separated as a .csv file of
// the characteristics is; a first line that does not start with a number is
// taken for the headings.
std::vector<ZoneOption> ZoneFile(const std::string& option, const std::string& file) {
  // The file is read whole in binary mode, so its line endings reach the CSV parser unchanged.
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(option + ": не удалось открыть файл «" + file + "»");
  std::ostringstream read;
  read << in.rdbuf();
  std::string text = read.str();
  const std::size_t lineEnd = text.find('\n');
  // Erasing up to but not including the newline keeps the headings line as an empty line, so the
  // data rows keep their positions for the row numbers in messages.
  if (!StartsWithNumber(text.substr(0, lineEnd)))
    text.erase(0, lineEnd == std::string::npos ? text.size() : lineEnd);  // the line stays, empty
  std::vector<ZoneOption> zones;
  try {
    const SheetValues sheet = ParseCsvSheet(text, file);
    for (int r = 0; r < sheet.RowCount(); ++r) {
      std::vector<std::string> cells;
      for (int c = 0; c < sheet.ColCount(); ++c) cells.push_back(ValueText(sheet.At(r, c)));
      while (!cells.empty() && cells.back().empty()) cells.pop_back();
      // Trailing empty cells are dropped first, so a blank row is skipped and the three-field
      // check counts only filled cells.
      if (cells.empty()) continue;
      const std::string given = "файл «" + file + "», строка " + std::to_string(r + 1);
      // More than three filled cells fail; fewer are padded with empty strings up to three.
      if (cells.size() > 3) Fail(option + ": " + given + ": нужно три поля — агрегат, от, до");
      cells.resize(3);
      zones.push_back({cells[0], cells[1], cells[2], given});
    }
  } catch (const Exception& e) {
    // Read and parse errors become a command-line error naming the option.
    Fail(option + ": " + ErrorReportText(e.Message()));
  }
  return zones;
}

std::vector<ZoneOption> Zones(const std::string& option, const std::string& text,
                              std::size_t before) {
  // A .csv name is a zone file; anything else is a comma list of U:FROM-TO items, so the ends in a
  // list cannot use a decimal comma.
  if (IsCsvName(text)) return ZoneFile(option, text);
  std::vector<ZoneOption> zones;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // Example: after a first --zones with two items, a next --zones 3:10000-15000 is numbered zone
    // 3 in messages.
    const int number = static_cast<int>(before + zones.size()) + 1;
    zones.push_back(ZoneItem(option, text.substr(start, comma - start), number));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return zones;
}

std::vector<int> UnitList(const std::string& option, const std::string& text) {
  std::vector<int> units;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // Each unit is 1 … kMaxUnits; a repeated unit is kept as given.
    units.push_back(WholeNumber(option, text.substr(start, comma - start), 1, kMaxUnits));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return units;
}

}  // namespace

BatchOptions ParseCommandLine(const std::vector<std::string>& args) {
  BatchOptions options;
  // Only options that take a value and may not repeat are recorded, so later checks ask given
  // about those and look at the lists for --zones and --out-of-service.
  std::set<std::string> given;  // options with a value, given so far
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Only a "--" argument with '=' is split: "--step=10" gives name "--step" and value "10",
    // while "-h" and plain values stay whole.
    if (const std::size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }
    // Flags take no value, and repeating them is not refused.
    if (name == "--help" || name == "-h") {
      options.help = true;
      continue;
    }
    if (name == "--json") {
      options.json = true;
      continue;
    }
    if (name == "--round-to-levels") {
      options.roundToLevels = true;
      continue;
    }
    // The value is the part after '=' when there is one, otherwise the next argument, which is
    // consumed by advancing i.
    auto value = [&]() -> std::string {
      // --distribute is given once for each power; the zones and the units
      // in repair add up over their repeats.
      const bool repeats =
          name == "--distribute" || name == "--zones" || name == "--out-of-service";
      // Repeating a single-use option is refused even when both values are equal.
      if (!repeats && !given.insert(name).second) Fail(name + ": параметр указан дважды");
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) Fail(name + ": не указано значение");
      return args[++i];
    };
    // File names here are kept as given; their contents are read later by the session.
    if (name == "--station") {
      options.station = value();
    } else if (name == "--characteristics") {
      options.characteristics = value();
    } else if (name == "--family") {
      options.family = value();
    } else if (name == "--step") {
      // The step is stored as plain integer text, so "010" becomes "10".
      options.step = std::to_string(WholeNumber(name, value(), 1, kMaxStep));
    } else if (name == "--pmax") {
      options.pmax = PowerList(name, value());
    } else if (name == "--pmin") {
      options.pmin = PowerList(name, value());
    } else if (name == "--head") {
      options.head = HeadList(name, value());
    } else if (name == "--units") {
      options.units = WholeNumber(name, value(), 1, kMaxUnits);
    } else if (name == "--points") {
      options.points = WholeNumber(name, value(), 1, kMaxPoints);
    } else if (name == "--zones") {
      // Repeated --zones add up; passing the count so far keeps zone numbers running on across
      // options.
      const std::vector<ZoneOption> zones = Zones(name, value(), options.zones.size());
      options.zones.insert(options.zones.end(), zones.begin(), zones.end());
    } else if (name == "--out-of-service") {
      const std::vector<int> units = UnitList(name, value());
      options.outOfService.insert(options.outOfService.end(), units.begin(), units.end());
    } else if (name == "--distribute") {
      // Each --distribute holds one power, kept in the order given.
      options.distribute.push_back(Number(name, value()));
    } else if (name == "--results") {
      options.results = FileWithExtension(name, value(), {".xlsx", ".xls"}, ".xlsx или .xls");
    } else if (name == "--operating-chart") {
      options.operatingChart =
          FileWithExtension(name, value(), {".xlsx", ".xls"}, ".xlsx или .xls");
    } else if (name == "--picture") {
      options.picture = FileWithExtension(name, value(), {".png", ".jpg", ".jpeg", ".bmp"},
                                          ".png, .jpg, .jpeg или .bmp");
    } else if (name == "--heads") {
      // The range text is kept as given; parsing it here only checks it, passing its error message
      // on.
      options.heads = value();
      try {
        ParseHeadRange(options.heads);
      } catch (const ERangeError& e) {
        Fail(name + ": " + e.Message());
      }
    } else if (name == "--upstream-level") {
      options.upstreamLevel = Number(name, value());
    } else if (name == "--upstream-levels") {
      options.upstreamLevels = value();
      try {
        // Converting the parsed range to levels is done only so its range errors surface now
        // rather than during the session.
        UpstreamLevelsOfRange(ParseHeadRange(options.upstreamLevels));
      } catch (const ERangeError& e) {
        Fail(name + ": " + e.Message());
      }
    } else if (name == "--schedule") {
      options.schedule = value();
    } else if (name == "--interval-minutes") {
      options.intervalMinutes = WholeNumber(name, value(), 1, kMaxIntervalMinutes);
    } else if (name == "--schedule-workbook") {
      options.scheduleWorkbook =
          FileWithExtension(name, value(), {".xlsx", ".xls"}, ".xlsx или .xls");
    } else if (name == "--schedule-picture") {
      options.schedulePicture = FileWithExtension(name, value(), {".png", ".jpg", ".jpeg", ".bmp"},
                                                  ".png, .jpg, .jpeg или .bmp");
    } else if (name == "--report") {
      options.report = FileWithExtension(name, value(), {".pdf"}, ".pdf");
    } else if (name == "--actual") {
      options.actual = value();
    } else if (name == "--actual-workbook") {
      options.actualWorkbook =
          FileWithExtension(name, value(), {".xlsx", ".xls"}, ".xlsx или .xls");
    } else if (name == "--actual-picture") {
      options.actualPicture = FileWithExtension(name, value(), {".png", ".jpg", ".jpeg", ".bmp"},
                                                ".png, .jpg, .jpeg или .bmp");
    } else if (name.starts_with("-")) {
      Fail("неизвестный параметр " + name + " (список параметров: --help)");
    } else {
      Fail("лишний аргумент «" + name + "» (список параметров: --help)");
    }
  }
  // --help skips every combination check, so help can be asked for beside any other options.
  if (options.help) return options;
  // The heads chart needs a family, given or inside a station file, and a destination; a report
  // alone counts as one here.
  if (!options.heads.empty()) {
    if (options.family.empty() && options.station.empty())
      Fail(
          "--heads: режимная карта по напорам строится по семейству характеристик: укажите "
          "--family (или --station с семейством)");
    if (options.operatingChart.empty() && options.picture.empty() && options.report.empty())
      Fail(
          "--heads: укажите, куда записать режимную карту по напорам: --operating-chart КНИГА "
          "и (или) --picture РИСУНОК");
  }
  // Both net-head options need the station file's tailwater data.
  for (const char* netHead : {"--upstream-level", "--upstream-levels"})
    if (given.count(netHead) && options.station.empty())
      Fail(std::string(netHead) +
           ": напор по уровням бьефов считается по файлу станции с кривой нижнего бьефа: "
           "укажите --station");
  // Upstream levels need a workbook or a picture; unlike --heads, a report alone is not enough.
  if (!options.upstreamLevels.empty() && options.operatingChart.empty() && options.picture.empty())
    Fail(
        "--upstream-levels: укажите, куда записать режимную карту по отметкам верхнего бьефа: "
        "--operating-chart КНИГА и (или) --picture РИСУНОК");
  if (!options.upstreamLevels.empty() && !options.heads.empty())
    Fail("--upstream-levels и --heads не указываются вместе: режимная карта одна");
  // Options that only shape the day plan are refused without --schedule.
  if (options.schedule.empty()) {
    for (const char* dayOption :
         {"--interval-minutes", "--schedule-workbook", "--schedule-picture"})
      if (given.count(dayOption))
        Fail(std::string(dayOption) + " без --schedule: нет суточного графика");
    if (options.roundToLevels) Fail("--round-to-levels без --schedule: нет суточного графика");
  }
  if (options.actual.empty())
    for (const char* actualOption : {"--actual-workbook", "--actual-picture"})
      if (given.count(actualOption))
        Fail(std::string(actualOption) + " без --actual: нет журнала работы станции");
  // A station file carries the inputs, so none of them may be given beside it, and returning here
  // skips the required-option checks below.
  if (!options.station.empty()) {
    // The station file holds the characteristics, the limits, the heads and the step.
    for (const char* other : {"--characteristics", "--family", "--step", "--pmax", "--pmin",
                              "--head", "--units", "--points"})
      if (given.count(other))
        Fail(std::string("--station и ") + other +
             " не указываются вместе: файл станции уже содержит " +
             (std::string(other) == "--units" || std::string(other) == "--points"
                  ? "число агрегатов и точек"
                  : "характеристики, ограничения, напоры и шаг"));
    // Zones and repair units are checked through their lists, since these options are never
    // recorded in given; zones are named first when both are present.
    if (!options.zones.empty() || !options.outOfService.empty())
      Fail(std::string("--station и ") + (options.zones.empty() ? "--out-of-service" : "--zones") +
           " не указываются вместе: файл станции уже содержит запретные зоны и агрегаты в "
           "ремонте");
    return options;
  }
  // With a family the counts come from its sheets; without family or station, a characteristics
  // file is required.
  if (!options.family.empty()) {
    // The family gives the counts and the flows; the heads choose among them.
    for (const char* other : {"--characteristics", "--units", "--points"})
      if (given.count(other))
        Fail(std::string("--family и ") + other +
             " не указываются вместе: семейство уже содержит характеристики и их размеры");
  } else if (options.characteristics.empty()) {
    Fail(
        "не указан файл характеристик (--characteristics), семейства (--family) или станции "
        "(--station)");
  }
  // Step, Pmax and head are required for the characteristics and family ways; --pmin is not
  // required here.
  if (options.step.empty()) Fail("не указан шаг (--step)");
  if (options.pmax.empty()) Fail("не указана наибольшая мощность агрегатов (--pmax)");
  if (options.head.empty()) Fail("не указан напор (--head)");
  return options;
}

std::string UsageText() {
  // The exit codes listed at the end are kExitDone, kExitFailed and kExitBadArguments of the
  // session header.
  return R"(Использование:
  hydroload-batch --characteristics ФАЙЛ --step ШАГ --pmax P[,P...] --head H[,H...]
                  [--pmin P[,P...]] [--units N] [--points M]
                  [--zones А:ОТ-ДО[,А:ОТ-ДО...] | --zones ЗОНЫ.csv]
                  [--out-of-service А[,А...]]
                  [--distribute P]... [--results КНИГА] [--operating-chart КНИГА]
                  [--picture РИСУНОК.png] [--json]
                  [--schedule ГРАФИК [--interval-minutes МИН] [--round-to-levels]
                   [--schedule-workbook КНИГА] [--schedule-picture РИСУНОК.png]]
                  [--report ОТЧЁТ.pdf]
                  [--actual ЖУРНАЛ [--actual-workbook КНИГА] [--actual-picture РИСУНОК.png]]
  hydroload-batch --family ФАЙЛ --step ШАГ --pmax P[,P...] --head H[,H...] ...
  hydroload-batch --station ФАЙЛ [--distribute P]... [--results КНИГА]
                  [--operating-chart КНИГА] [--picture РИСУНОК.png] [--json]
  hydroload-batch --family ФАЙЛ --step ШАГ --pmax P --head H --heads ОТ:ДО:ШАГ
                  [--operating-chart КНИГА] [--picture РИСУНОК.png]
  hydroload-batch --station ФАЙЛ --upstream-level ОТМЕТКА [--distribute P]...
  hydroload-batch --station ФАЙЛ --upstream-levels ОТ:ДО:ШАГ
                  [--operating-chart КНИГА] [--picture РИСУНОК.png]

Распределяет нагрузку между агрегатами ГЭС так же, как окно программы:
прямой ход по характеристикам, обратный ход для заданных мощностей.

  --station          файл станции (кнопка «Сохранить станцию…» окна): вместо
                     --characteristics, --step, --pmin, --pmax и --head
  --characteristics  книга (.xlsx, .xls, .ods) или файл .csv: в первой строке
                     мощности, в строке u + 1 расходы агрегата u
  --family           семейство характеристик при нескольких напорах: книга, лист
                     на напор (имя листа — напор, м: «85» или «85,5»), каждый
                     лист как у --characteristics; расходы агрегатов берутся при
                     напорах --head (линейно между соседними листами)
  --step             дискретность шага (1 … 10000)
  --pmin, --pmax     ограничения по мощности; одно значение — для всех агрегатов
  --head             максимальный напор, м; одно значение — для всех агрегатов
  --units, --points  число агрегатов и точек замера (иначе по файлу)
  --zones            запретные зоны: агрегат, двоеточие, начало и конец зоны
                     через дефис (1:20000-40000,1:60000-70000,3:10000-15000),
                     или файл .csv: строка — зона (агрегат; от; до), первая
                     строка без числа — заголовок; можно повторять. Нагрузка
                     строго внутри зоны не допускается, границы допустимы
  --out-of-service   агрегаты в ремонте (2,4): их нагрузка всегда 0
  --distribute       распределяемая мощность (можно повторять)
  --results          сохранить результаты прямого хода в книгу (.xlsx, .xls)
  --operating-chart  сохранить режимную карту (все уровни мощности) в книгу
                     (.xlsx, .xls)
  --picture          нарисовать режимную карту (.png, .jpg, .jpeg, .bmp)
  --heads            режимная карта по напорам (78:92:1 — от 78 до 92 м через
                     1 м) по семейству --family или семейству файла станции:
                     при каждом напоре все агрегаты при этом напоре. Тогда
                     --operating-chart — книга с листами «Расход», «Агрегатов в
                     работе», «КПД» (напоры по столбцам, мощности по строкам),
                     --picture — число агрегатов в работе по мощности и напору
                     с линиями равного КПД
  --upstream-level   отметка верхнего бьефа, м: --distribute по напору нетто
                     (верхний бьеф минус нижний, который растёт с расходом
                     станции, минус потери в водоводах) по листам файла
                     станции «Нижний бьеф», «Водоводы», «Потери водоводов» и
                     его семейству; печатает напор каждого агрегата и
                     отметку нижнего бьефа
  --upstream-levels  режимная карта по отметкам верхнего бьефа (ОТ:ДО:ШАГ, м)
                     в --operating-chart (листы как у --heads и «Нижний
                     бьеф») и --picture
  --json             результаты распределения в формате JSON
  --schedule         суточный график: книга (.xlsx, .xls, .ods) или файл .csv —
                     столбец мощностей по интервалам (кВт); со столбцами
                     «Время», «Мощность», «Резерв» — подписи в строке 1; или
                     файл станции с листом «Суточный график». Печатает план на
                     сутки: нагрузку и расход агрегатов в каждом интервале,
                     воду и пуски за сутки, сравнение с почасовым оптимумом и
                     равной загрузкой. Стоимость пуска, наименьшее время
                     работы и простоя агрегатов — из файла станции (--station)
  --interval-minutes длина интервала, мин (иначе из файла станции, иначе 60)
  --round-to-levels  округлить мощности графика до уровней и перечислить, что
                     изменилось (иначе мощность не на уровне — ошибка)
  --schedule-workbook  сохранить план на сутки в книгу (.xlsx, .xls)
  --schedule-picture   нарисовать план на сутки (.png, .jpg, .jpeg, .bmp)
  --report           отчёт в PDF (A4): исходные данные станции, распределение,
                     режимная карта (таблица всех уровней и график), режимная
                     карта по напорам и план на сутки — то, что рассчитано
  --actual           журнал работы станции: книга (.xlsx, .xls, .ods) или файл
                     .csv — столбец «Время» и нагрузка каждого агрегата, кВт
                     («Агрегат 1», «P1», …; «ремонт» — агрегат в ремонте), по
                     желанию измеренный расход («Q1», «Расход ГЭС»). Печатает
                     для каждой записи расход по характеристикам и наименьший
                     расход при той же мощности, а за период — воду, которую
                     можно было сберечь, пуски, худшие часы, пропуски и
                     нагрузки вне ограничений
  --actual-workbook  сохранить анализ работы в книгу (.xlsx, .xls)
  --actual-picture   нарисовать анализ работы (.png, .jpg, .jpeg, .bmp)

Списки значений разделяются запятыми, дробная часть — после точки. Каждый
параметр, кроме --distribute, указывается один раз.
Ошибки выводятся в стандартный поток ошибок; код возврата 0 — успех,
1 — ошибка расчёта или записи, 2 — ошибка в командной строке или во входном
файле графика (в том числе сутки, которые нельзя выполнить).
)";
}

}  // namespace hydro::batch
