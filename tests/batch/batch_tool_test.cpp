// hydroload-batch run as a user runs it, against the scenario runner playing
// the same events on the window, and against the workbooks it writes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tables/number_text.h"
#include "workbook/read/workbook_reader.h"

namespace hydro {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Absolute path to the sample station workbook, so the tool finds it whatever directory the test
// runs in.
const std::string kStation = std::string(HYDRO_SOURCE_DIR) + "/examples/station4.xlsx";
// Command line for the sample station: step 10000, one Pmax per unit for its four units, and head
// 85. The workbook path must stay at index 1, because the CSV test replaces args[1] with its own
// file.
const std::vector<std::string> kStationArgs = {
    "--characteristics",           kStation, "--step", "10000", "--pmax",
    "150000,150000,120000,120000", "--head", "85"};

// Reads the whole file in binary, so PNG bytes and CRLF line ends come back unchanged. A file that
// cannot be opened gives an empty string rather than an error.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Makes one word for /bin/sh. Each embedded single quote closes the quoted run, adds an escaped
// quote and reopens the run. For example, it's becomes 'it'\''s'. Paths with spaces or quotes then
// reach the tool as a single argument.
std::string ShellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Each test gets its own fresh temporary directory. It holds the redirected streams and every file
// the tools write, and it is deleted when the test ends.
class BatchTool : public ::testing::Test {
 protected:
  BatchTool() {
    // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/hydro-batch-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  // remove_all also deletes every workbook, picture and CSV that the test left behind.
  ~BatchTool() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Result of one process run. code stays -1 when the process did not exit normally, for example
  // when a signal ended it.
  struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
  };

  // Runs a program through the shell with stdin, stdout and stderr redirected to fixed files in
  // the test directory, then reads those files back. Every call overwrites the three files, so an
  // Outcome reflects only the last run. Tests that need two results keep two Outcome values.
  Outcome Execute(const std::string& program, const std::vector<std::string>& args,
                  const std::string& input = "") {
    // The temporary ofstream is destroyed at the end of this statement, which flushes the input to
    // disk before the shell opens it.
    std::ofstream(Path("stdin")) << input;
    std::string command = ShellQuoted(program);
    for (const std::string& a : args) command += " " + ShellQuoted(a);
    command += " <" + Path("stdin") + " >" + Path("stdout") + " 2>" + Path("stderr");
    // On POSIX, std::system returns a wait status, not an exit code. WIFEXITED and WEXITSTATUS
    // decode it, and any abnormal end maps to -1.
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(Path("stdout")),
            ReadText(Path("stderr"))};
  }

  // Runs the tool under test with empty standard input.
  Outcome Batch(std::vector<std::string> args) { return Execute(HYDRO_BATCH_TOOL, args); }

  // Extra options go after the station's own, so options such as --distribute and --json are
  // appended to the fixed command line.
  Outcome BatchOnStation(const std::vector<std::string>& more) {
    std::vector<std::string> args = kStationArgs;
    args.insert(args.end(), more.begin(), more.end());
    return Batch(args);
  }

  // The walkthrough of the sample station played on the window by the
  // scenario runner: limits per unit, the load, "Вычислить", the save, then
  // the power distributed on the second page.
  json Scenario(const std::string& power, const std::string& resultsFile) {
    // Each event is a JSON array: kind, control name, then the kind's arguments. Every typed field
    // is followed by a leave of the same control. The 10000 typed into seSHVC is the same value as
    // --step in kStationArgs.
    json events = {{"text", "seNA", "4"}, {"leave", "seNA"},           {"text", "seKRV", "16"},
                   {"leave", "seKRV"},    {"text", "seSHVC", "10000"}, {"leave", "seSHVC"},
                   {"choose", "rbKO", 1}};
    // These are the same limits as the --pmax of kStationArgs, so the window and the tool work
    // under equal Pmax.
    const char* pmax[] = {"150000", "150000", "120000", "120000"};
    for (int u = 1; u <= 4; ++u) {
      // For each unit u, the SG_O cell at (1,u) gets 0 and the cell at (2,u) gets that unit's
      // Pmax.
      events.push_back({"cell", "SG_O", 1, u, "0"});
      events.push_back({"cell", "SG_O", 2, u, pmax[u - 1]});
    }
    events.push_back({"leave", "SG_O"});
    // Each unit gets head 85, matching --head 85 on the tool's command line.
    for (int u = 1; u <= 4; ++u) events.push_back({"cell", "SG_Nap", 1, u, "85"});
    events.push_back({"leave", "SG_Nap"});
    for (json e : {json{"check", "CheckBox", true}, json{"click", "Button8"},
                   json{"click", "Button1"}, json{"click", "Button3"}, json{"show", "TabSheet2"},
                   json{"text", "eRM", power}, json{"click", "Button5"}})
      events.push_back(e);
    // The runner consumes these answers in turn as the events raise dialogs: two confirmations,
    // then two file choices. The first choice is the sample station to read and the second is
    // resultsFile to save into.
    const json dialogs = {"yes", {{"file", kStation}}, "yes", {{"file", resultsFile}}};
    // The runner reads the events and dialogs as one JSON document on stdin and prints the
    // window's state as JSON, including its tables.
    const Outcome run =
        Execute(HYDRO_SCENARIO_TOOL, {}, json{{"events", events}, {"dialogs", dialogs}}.dump());
    // ASSERT_* cannot be used in a function that returns a value, so a failed run is only reported
    // here. json::parse then throws on empty or broken output, which fails the test.
    EXPECT_EQ(run.code, 0) << run.err;
    return json::parse(run.out);
  }

  std::string dir_;
};

// Every cell of the first sheet as "kind:text".
std::vector<std::string> Cells(const std::string& file) {
  // The first entry is the sheet's size as rows x columns, so two sheets of different shape differ
  // even when one is a prefix of the other. Each cell's kind enum is written as an integer, so a
  // number and a text with the same wording do not compare equal.
  const SheetValues sheet = ReadFirstSheet(file);
  std::vector<std::string> cells = {std::to_string(sheet.RowCount()) + "x" +
                                    std::to_string(sheet.ColCount())};
  for (int r = 0; r < sheet.RowCount(); ++r)
    for (int c = 0; c < sheet.ColCount(); ++c) {
      const CellValue v = sheet.At(r, c);
      cells.push_back(std::to_string(static_cast<int>(v.kind)) + ":" + ValueText(v));
    }
  return cells;
}

// Two --distribute options give two entries, in the order they were given. Both are checked
// against the window driven to the same power, and the results workbook is checked against the
// window's save.
TEST_F(BatchTool, GivesTheWindowsDistributionAndResultsWorkbookOnTheSampleStation) {
  const Outcome batch = BatchOnStation({"--distribute", "400000", "--distribute", "230000",
                                        "--results", Path("batch.xlsx"), "--json"});
  ASSERT_EQ(batch.code, 0) << batch.err;
  EXPECT_EQ(batch.err, "");
  const json out = json::parse(batch.out);
  // Each --distribute gives one distribution, in command-line order.
  ASSERT_EQ(out["distributions"].size(), 2u);

  const char* powers[] = {"400000", "230000"};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(powers[k]);
    // The scenario is replayed for each power and overwrites window.xlsx each time. batch.xlsx was
    // written once, so it has to match the window's save for either power.
    const json window = Scenario(powers[k], Path("window.xlsx"));
    // SG_3 layout as used here: row 0 is the heading, rows 1 to 4 are the units with load in
    // column 1 and flow in column 2, and row 5 holds the total flow in column 2.
    const json& cells = window["tables"]["SG_3"]["cells"];
    const json& d = out["distributions"][k];
    EXPECT_EQ(d["powerText"], powers[k]);
    for (int u = 1; u <= 4; ++u) {
      EXPECT_EQ(d["units"][u - 1]["loadText"], cells[u][1]) << "unit " << u;
      EXPECT_EQ(d["units"][u - 1]["flowText"], cells[u][2]) << "unit " << u;
    }
    EXPECT_EQ(d["sumText"], cells[5][2]);
    // The results workbook holds the same cells.
    EXPECT_EQ(Cells(Path("batch.xlsx")), Cells(Path("window.xlsx")));
  }
  // The walkthrough's figures: unit 3 stopped, at no water.
  const json& d = out["distributions"][0];
  // 140000 + 140000 + 0 + 120000 makes the 400000 asked for. Unit 3 carries nothing.
  for (int u = 0; u < 4; ++u)
    EXPECT_EQ(d["units"][u]["loadText"],
              (std::vector<std::string>{"140000", "140000", "0", "120000"})[u]);
  // The tool's text keeps the window's decimal comma.
  EXPECT_EQ(d["sumText"], "551,83");
}

// Only the first --distribute is compared with the window. The second distribution's figures are
// recomputed below from the sample sheet itself.
TEST_F(BatchTool, PrintsTheDistributionAsTheWindowShowsItWithTheWaterSaved) {
  const Outcome run = BatchOnStation({"--distribute", "400000", "--distribute", "250000"});
  ASSERT_EQ(run.code, 0) << run.err;
  const json window = Scenario("400000", Path("window.xlsx"));
  const json& cells = window["tables"]["SG_3"]["cells"];
  std::string table = "Распределяемая мощность:\t400000\n";
  // The heading row is included, so the printed table is the power line followed by every SG_3
  // row, with three tab-separated columns per row.
  for (const json& row : cells)
    table += row[0].get<std::string>() + "\t" + row[1].get<std::string>() + "\t" +
             row[2].get<std::string>() + "\n";
  // Only a prefix is compared, because the saving block and the second distribution follow in the
  // same output.
  EXPECT_EQ(run.out.substr(0, table.size()), table);

  // Shared equally, each unit takes 100 000 kW, a power point of the sample
  // (column K), and 62 500 kW, a quarter of the way from the point 60 000 to
  // the point 70 000 (columns G and H).
  const SheetValues sheet = ReadFirstSheet(kStation);
  // Equal loading: 400000 / 4 = 100000 is a point of the sheet in column 10, so it is read
  // directly. 250000 / 4 = 62500 = 60000 + 0.25 × 10000, so that flow is interpolated a quarter of
  // the way from column 6 to column 7. Rows 1 to 4 are the four units.
  double at100 = 0, at62 = 0;
  for (int r = 1; r <= 4; ++r) {
    at100 += sheet.At(r, 10).number;
    at62 += sheet.At(r, 6).number + (sheet.At(r, 7).number - sheet.At(r, 6).number) / 4;
  }
  // The optimum is parsed back from the window's printed total, so the saving is computed from the
  // same rounded figure the tool prints.
  const double optimal400 = static_cast<double>(ParseNumber(cells[5][2].get<std::string>()));
  // The saving block has three lines: equal-loading flow, saving in m3/s, and saving as a
  // percentage of the equal-loading flow. Each value is formatted with FixedText, so the text must
  // match exactly.
  const std::string saved400 = "Расход при равной загрузке, м3/с:\t" + FixedText(at100) +
                               "\nЭкономия воды, м3/с:\t" + FixedText(at100 - optimal400) +
                               "\nЭкономия воды, %:\t" +
                               FixedText((at100 - optimal400) / at100 * 100) + "\n";
  EXPECT_EQ(run.out.substr(table.size(), saved400.size()), saved400);
  const std::string label = "Расход при равной загрузке, м3/с:\t";
  // rfind finds the last equal-loading line, which belongs to the 250000 distribution printed
  // second.
  const std::size_t second = run.out.rfind(label);
  ASSERT_NE(second, std::string::npos);
  const std::size_t end = run.out.find('\n', second);
  const std::string shown = run.out.substr(second + label.size(), end - second - label.size());
  // The printed figure may differ from the exact interpolation by rounding of up to 0.0005. The
  // extra 1e-9 covers floating-point error at an exact half.
  EXPECT_NEAR(static_cast<double>(ParseNumber(shown)), at62, 0.0005 + 1e-9);

  // The fewest units: all four at 400 000 kW (fewer pass a Pmax); at 250 000
  // kW units 1 and 2 at 125 000, half way from the point 120 000 to 130 000
  // (columns M and N).
  const std::string fewest400 =
      "Наименьшее число агрегатов:\t4\n"
      "Расход при равной загрузке наименьшего числа, м3/с:\t" +
      FixedText(at100) + "\n";
  // For 400000 the fewest-units block follows the saving block directly. With all four units
  // running, its equal-loading flow is at100 again.
  EXPECT_NE(run.out.find(saved400 + fewest400), std::string::npos) << run.out;
  // Two units share 250000, each taking 125000. That is the midpoint of columns 12 and 13, taken
  // for unit rows 1 and 2 and summed.
  const double at125 = (sheet.At(1, 12).number + sheet.At(1, 13).number) / 2 +
                       (sheet.At(2, 12).number + sheet.At(2, 13).number) / 2;
  const std::string fewestLabel = "Расход при равной загрузке наименьшего числа, м3/с:\t";
  // The two-unit heading can only belong to the 250000 distribution. The label search below starts
  // from it, so it cannot pick up the 400000 block.
  const std::size_t last = run.out.rfind("Наименьшее число агрегатов:\t2\n" + fewestLabel);
  ASSERT_NE(last, std::string::npos) << run.out;
  const std::size_t from = run.out.find(fewestLabel, last) + fewestLabel.size();
  const std::string fewestShown = run.out.substr(from, run.out.find('\n', from) - from);
  EXPECT_NEAR(static_cast<double>(ParseNumber(fewestShown)), at125, 0.0005 + 1e-9);
}

// The reproducers of the least flow, and a step finer than the power points:
// its unreachable levels are told on standard error, the run goes on.
TEST_F(BatchTool, DistributesTheLeastFlowAndTellsOfUnreachableLevels) {
  // Each case is a CSV station (first line the power points, then one line of flows per unit), its
  // options, and the expected total flow.
  struct Case {
    const char* csv;
    std::vector<std::string> options;
    const char* sum;
  };
  // Traced by hand: in case 1, loads 20 + 0 give 8, loads 10 + 10 give 15, and loads 0 + 20 give
  // 30. In case 2, unit 1's Pmax of 10 leaves 10 + 10 = 11 or 0 + 20 = 9. In case 3, Pmin 20
  // allows only 20 + 20, which gives 18. In case 4, two units at 10 give 6 + 6 = 12. These sums
  // hold only if a unit at load 0 adds no flow, even though its row lists a flow at power 0.
  const Case cases[] = {
      {"0;10;20\n1;5;8\n0;10;30\n", {"--step", "10", "--pmax", "20", "--distribute", "20"}, "8"},
      {"0;10;20\n1;5;7\n0;6;9\n", {"--step", "10", "--pmax", "10,20", "--distribute", "20"}, "9"},
      {"0;10;20;30\n1;5;9;14\n1;2;9;14\n",
       {"--step", "10", "--pmin", "20", "--pmax", "30", "--distribute", "40"},
       "18"},
      {"0;10\n3;6\n3;6\n3;9\n3;8\n", {"--step", "10", "--pmax", "10", "--distribute", "20"}, "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csv);
    // Each case overwrites the same station.csv before its run.
    std::ofstream(Path("station.csv")) << c.csv;
    std::vector<std::string> args = {"--characteristics", Path("station.csv"), "--head", "50"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Outcome run = Batch(args);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find(std::string("Сумма:\t\t") + c.sum + "\n"), std::string::npos) << run.out;
  }
  // Points every 10000 with step 5000 and two units of Pmax 20000 give 8 levels from 5000 to
  // 40000. Only the sums 10000, 20000, 30000 and 40000 can be built, so 4 of the 8 are
  // unreachable. The run still succeeds, and the warning goes to stderr.
  std::ofstream(Path("coarse.csv")) << "0;10000;20000\n5;20;41\n6;22;40\n";
  const Outcome coarse = Batch({"--characteristics", Path("coarse.csv"), "--step", "5000", "--pmax",
                                "20000", "--head", "85", "--distribute", "30000"});
  ASSERT_EQ(coarse.code, 0) << coarse.err;
  EXPECT_EQ(coarse.err,
            "hydroload-batch: прямой ход: Недостижимых уровней: 4 из 8 — их мощность не дает ни "
            "одно сочетание допустимых нагрузок агрегатов (точки мощности, шаг, ограничения, "
            "запретные зоны)\n");
  // 30000 is either 41 + 22 = 63 or 20 + 40 = 60, so the least flow is 60.
  EXPECT_NE(coarse.out.find("Сумма:\t\t60\n"), std::string::npos) << coarse.out;
}

TEST_F(BatchTool, ReadsTheCharacteristicsFromCsvAsFromTheWorkbook) {
  // The sample station written as a spreadsheet program exports it for a
  // Russian locale: semicolons and decimal commas.
  const SheetValues sheet = ReadFirstSheet(kStation);
  // The sample is rewritten cell by cell through ValueText with semicolon separators and CRLF line
  // ends. Identical output then shows that the CSV reader accepts that form and loses nothing.
  std::ofstream csv(Path("station4.csv"));
  for (int r = 0; r < sheet.RowCount(); ++r) {
    for (int c = 0; c < sheet.ColCount(); ++c)
      csv << (c > 0 ? ";" : "") << ValueText(sheet.At(r, c));
    csv << "\r\n";
  }
  csv.close();
  std::vector<std::string> args = kStationArgs;
  // Only the characteristics path changes; every other option stays the same as for the workbook
  // run.
  args[1] = Path("station4.csv");
  for (const char* more : {"--distribute", "400000", "--distribute", "130000"})
    args.push_back(more);
  const Outcome fromCsv = Batch(args);
  const Outcome fromWorkbook = BatchOnStation({"--distribute", "400000", "--distribute", "130000"});
  ASSERT_EQ(fromCsv.code, 0) << fromCsv.err;
  EXPECT_EQ(fromCsv.out, fromWorkbook.out);
}

// The operating chart is written whole, while --distribute picks single levels. Each distribution
// printed in JSON must reappear in the chart row for its power.
TEST_F(BatchTool, WritesTheOperatingChartLevelByLevelAsTheBackwardPassGivesIt) {
  const Outcome run =
      BatchOnStation({"--operating-chart", Path("chart.xlsx"), "--picture", Path("chart.png"),
                      "--distribute", "400000", "--distribute", "90000", "--json"});
  ASSERT_EQ(run.code, 0) << run.err;
  const SheetValues sheet = ReadFirstSheet(Path("chart.xlsx"));
  // The headings and one row for each of the 54 levels, 540 000 down to 10 000.
  ASSERT_EQ(sheet.RowCount(), 55);
  // The 19 columns are the total power, a load and flow pair for each of the 4 units, and 10 more
  // columns.
  ASSERT_EQ(sheet.ColCount(), 1 + 2 * 4 + 10);
  EXPECT_EQ(sheet.At(0, 0).text, "Суммарная мощность, кВт");
  EXPECT_EQ(sheet.At(0, 1).text, "Мощность агрегата 1, кВт");
  EXPECT_EQ(sheet.At(0, 2).text, "Расход агрегата 1, м3/с");
  EXPECT_EQ(sheet.At(0, 13).text, "Экономия воды, %");
  EXPECT_EQ(sheet.At(1, 0).number, 540000);
  EXPECT_EQ(sheet.At(54, 0).number, 10000);
  const json out = json::parse(run.out);
  for (const json& d : out["distributions"]) {
    // Levels fall by 10000 per row from row 1. For example, 400000 is in row 1 + 14 = 15 and 90000
    // is in row 1 + 45 = 46.
    const int row = 1 + static_cast<int>((540000 - d["power"].get<double>()) / 10000);
    SCOPED_TRACE(d["powerText"].get<std::string>());
    EXPECT_EQ(sheet.At(row, 0).number, d["power"].get<double>());
    for (int u = 1; u <= 4; ++u) {
      // Unit u's load is in column 2u−1 and its flow in column 2u. Column 9 follows with the total
      // flow.
      EXPECT_EQ(sheet.At(row, 2 * u - 1).number, d["units"][u - 1]["load"].get<double>());
      EXPECT_EQ(sheet.At(row, 2 * u).number, d["units"][u - 1]["flow"].get<double>());
    }
    EXPECT_EQ(sheet.At(row, 9).number, d["sum"].get<double>());
    // The equal-loading flow and the saving, as --distribute prints them.
    EXPECT_EQ(sheet.At(row, 11).number,
              static_cast<double>(ParseNumber(FixedText(d["equalLoadingFlow"].get<double>()))));
    EXPECT_EQ(sheet.At(row, 12).number,
              static_cast<double>(ParseNumber(FixedText(d["saved"].get<double>()))));
  }
  // Shares above the 120 000 of units 3 and 4 have no equal-loading flow.
  EXPECT_EQ(sheet.At(1, 11).text, "—");
  const std::string png = ReadText(Path("chart.png"));
  // These are the eight bytes of the standard PNG signature. ReadText reads in binary, so they
  // arrive unaltered.
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// The table below shows two exit codes. File and save failures exit with 1, and command-line
// mistakes exit with 2. Every message starts with the tool name and its context, and nothing goes
// to stdout.
TEST_F(BatchTool, ErrorsAreRussianOnStandardErrorWithANonZeroExit) {
  std::ofstream(Path("bad.csv")) << "0;10\n5;abc\n";
  std::ofstream(Path("empty.xlsx")) << "not a workbook";
  const struct {
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {{"--characteristics", Path("none.xlsx"), "--step", "10", "--pmax", "20", "--head", "85"},
       1,
       "hydroload-batch: характеристики: Файл «" + Path("none.xlsx") + "» не найден.\n"},
      {{"--characteristics", Path("empty.xlsx"), "--step", "10", "--pmax", "20", "--head", "85"},
       1,
       "hydroload-batch: характеристики: Файл «" + Path("empty.xlsx") +
           "» не является книгой Excel (.xlsx, .xls) или OpenDocument (.ods)\n"},
      {{"--characteristics", Path("bad.csv"), "--step", "10", "--pmax", "20", "--head", "85"},
       1,
       "hydroload-batch: характеристики: В файле «" + Path("bad.csv") +
           "», строка 2, поле 2: «abc» — не число.\n"},
      {{"--characteristics", kStation, "--step", "10000", "--pmax", "150x", "--head", "85"},
       2,
       "hydroload-batch: --pmax: «150x» — не число\n"},
      {{"--characteristics", kStation, "--step", "0", "--pmax", "15", "--head", "85"},
       2,
       "hydroload-batch: --step: 0 вне допустимых пределов 1 … 10000\n"},
      {{"--characteristics", kStation, "--pmax", "15", "--head", "85"},
       2,
       "hydroload-batch: не указан шаг (--step)\n"},
      {{"--characteristics", kStation, "--step", "10", "--pmax", "15", "--head", "85", "--fast"},
       2,
       "hydroload-batch: неизвестный параметр --fast (список параметров: --help)\n"},
      {{"--characteristics", kStation, "--step", "10000", "--pmax", "1,2,3", "--head", "85"},
       2,
       "hydroload-batch: --pmax: указано значений: 3, а агрегатов: 4 (укажите одно значение или "
       "по одному на агрегат)\n"},
      // A head of 0 would leave unit 1's efficiency undefined.
      {{"--characteristics", kStation, "--step", "10000", "--pmax", "150000", "--head", "0"},
       2,
       "hydroload-batch: --head: «0» — напор должен быть больше 0 м\n"},
      {{"--characteristics", kStation, "--step", "10000", "--pmax", "150000", "--head", "85",
        "--results", Path("no/such/folder/r.xlsx")},
       1,
       "hydroload-batch: сохранение результатов: Не удалось сохранить файл «" +
           Path("no/such/folder/r.xlsx") + "»: "},
      {{"--characteristics", kStation, "--step", "10000", "--pmax", "150000", "--head", "85",
        "--picture", Path("chart.svg")},
       2,
       "hydroload-batch: --picture: «" + Path("chart.svg") +
           "» — имя файла должно оканчиваться на .png, .jpg, .jpeg или .bmp\n"},
  };
  // Only a prefix of stderr is compared, because the save failure ends with a reason from the
  // system after its colon.
  for (const auto& c : cases) {
    const Outcome run = Batch(c.args);
    EXPECT_EQ(run.code, c.code) << c.message;
    EXPECT_EQ(run.err.substr(0, c.message.size()), c.message);
    EXPECT_EQ(run.out, "") << c.message;
  }
  // A failed save leaves no partial workbook behind.
  EXPECT_FALSE(fs::exists(Path("no/such/folder/r.xlsx")));
}

// Mistakes a careful user makes: each is refused before any pass with the
// option, or the file's line and field, named, and exit code 2; nothing is
// written and nothing printed.
TEST_F(BatchTool, InputMistakesAreRefusedBeforeAnyPass) {
  // Two units, power points 0, 10, 20.
  auto csv = [&](const std::string& name, const std::string& text) {
    // Each helper file is written and closed within one statement, then its path is returned for
    // the command line.
    std::ofstream(Path(name)) << text;
    return Path(name);
  };
  // good.csv has three power points and two units, all flows positive. Each other file breaks
  // exactly one thing in that shape.
  const std::string good = csv("good.csv", "0;10;20\n5;10;20\n5;12;16\n");
  const std::string gap = csv("gap.csv", "0;10;20\n5;;20\n5;12;16\n");
  const std::string blank = csv("blank.csv", "0;10;20\n5;10;20\n\n5;12;16\n");
  const std::string shortRow = csv("short.csv", "0;10;20\n5;10;20\n5;12\n");
  // Flow 0 at power 0 passes. Only the 0 at power 10 in field 2 is refused, so a zero flow is
  // allowed only at the zero-power point.
  const std::string zeroFlow = csv("zero.csv", "0;10;20\n0;0;20\n5;12;16\n");
  const std::string noPower = csv("nopower.csv", "0;;20\n5;10;20\n5;12;16\n");
  // The base command uses Pmax 20, the last power point. Appending --pmax 30 after it is what
  // produces the duplicate-option case.
  auto args = [](const std::string& file, std::vector<std::string> more) {
    std::vector<std::string> a = {
        "--characteristics", file, "--step", "10", "--pmax", "20", "--head", "100"};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  // Builds the common start of messages that point into a file. Lines are counted from 1 including
  // the power-point line, and fields from 1.
  const auto place = [&](const std::string& file, int line, int field) {
    return "hydroload-batch: файл «" + file + "», строка " + std::to_string(line) + ", поле " +
           std::to_string(field) + ": ";
  };
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {args(gap, {}), place(gap, 2, 2) + "нет расхода агрегата 1"},
      {args(shortRow, {}), place(shortRow, 3, 3) + "нет расхода агрегата 2"},
      {args(blank, {}), "hydroload-batch: файл «" + blank + "», строка 3 пуста"},
      {args(zeroFlow, {}),
       place(zeroFlow, 2, 2) + "расход агрегата 1 0 при мощности 10 — расход должен быть больше 0"},
      {args(noPower, {}), place(noPower, 1, 2) + "нет мощности"},
      {args(good, {"--pmax", "30"}), "hydroload-batch: --pmax: параметр указан дважды"},
      {args(good, {"--picture", Path("chart.gif")}),
       "hydroload-batch: --picture: «" + Path("chart.gif") + "» — имя файла должно оканчиваться"},
      {args(good, {"--results", Path("out.csv")}), "hydroload-batch: --results: «" +
                                                       Path("out.csv") +
                                                       "» — имя файла должно оканчиваться "
                                                       "на .xlsx или .xls"},
      {args(good, {"--operating-chart", Path("chart.ods")}),
       "hydroload-batch: --operating-chart: «" + Path("chart.ods") + "»"},
      {{"--characteristics", good, "--step", "10", "--pmax", "30", "--head", "100"},
       "hydroload-batch: --pmax: 30 больше последней точки мощности 20 в файле «" + good + "»"},
      {{"--characteristics", good, "--step", "10", "--pmax", "-5", "--head", "100"},
       "hydroload-batch: --pmax: «-5» — мощность не может быть отрицательной"},
      {args(good, {"--pmin", "15,25"}), "hydroload-batch: --pmin: 25 (агрегат 2) больше --pmax 20"},
      {args(good, {"--units", "3"}),
       "hydroload-batch: --units: 3, а в файле «" + good + "» расходы только 2 агрегатов"},
      {args(good, {"--points", "4"}),
       "hydroload-batch: --points: 4, а в файле «" + good + "» только 3 точек мощности"},
      {{"--characteristics", good, "--step", "10", "--pmax", "20,20,20", "--head", "100"},
       "hydroload-batch: --pmax: указано значений: 3, а агрегатов: 2"},
      {{"--station", good, "--step", "10"},
       "hydroload-batch: --station и --step не указываются вместе"},
  };
  // Each case must exit with 2, print nothing, and produce the expected start of stderr.
  for (const auto& c : cases) {
    const Outcome run = Batch(c.args);
    EXPECT_EQ(run.code, 2) << c.message << "\n" << run.err;
    EXPECT_EQ(run.err.substr(0, c.message.size()), c.message) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // Refused output names create no files, whatever their extension.
  EXPECT_FALSE(fs::exists(Path("chart.gif")));
  EXPECT_FALSE(fs::exists(Path("out.csv")));
  // The good file runs.
  const Outcome run = Batch(args(good, {"--distribute", "30"}));
  EXPECT_EQ(run.code, 0) << run.err;
}

// A station workbook replaces the typed characteristics, step, Pmax and head. With --json the two
// outputs must be byte for byte the same.
TEST_F(BatchTool, AStationFileGivesWhatTheTypedOptionsGive) {
  const std::vector<std::string> more = {"--distribute", "400000", "--distribute", "130000",
                                         "--json"};
  std::vector<std::string> args = {"--station",
                                   std::string(HYDRO_SOURCE_DIR) + "/examples/sample_station.xlsx"};
  args.insert(args.end(), more.begin(), more.end());
  const Outcome fromStation = Batch(args);
  const Outcome typed = BatchOnStation(more);
  ASSERT_EQ(fromStation.code, 0) << fromStation.err;
  EXPECT_EQ(fromStation.out, typed.out);
  EXPECT_NE(fromStation.out.find("\"distributions\""), std::string::npos);
}

// Zones are unit:from-to, separated by commas, and are numbered from 1 in messages. Each check
// runs against the station's four units before any pass, so the --results file is never created.
TEST_F(BatchTool, ZonesAndUnitsInRepairAreCheckedAgainstTheStationBeforeAnythingRuns) {
  const struct {
    std::vector<std::string> more;
    std::string message;
  } cases[] = {
      {{"--zones", "1:20000-40000,2:0-10,1:30000-50000"},
       "hydroload-batch: --zones: зона 3 «1:30000-50000»: зона 30000 … 50000 агрегата 1 "
       "пересекается с зоной 20000 … 40000 (зона 1 «1:20000-40000»)\n"},
      {{"--zones", "1:40000-20000"},
       "hydroload-batch: --zones: зона 1 «1:40000-20000»: начало зоны «40000» больше конца "
       "«20000»\n"},
      {{"--zones", "5:0-10"},
       "hydroload-batch: --zones: зона 1 «5:0-10»: агрегата 5 нет: агрегатов 4\n"},
      {{"--out-of-service", "2,5"},
       "hydroload-batch: --out-of-service: агрегата 5 нет: агрегатов 4\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> more = c.more;
    // Adding --results to every case shows that a refused run writes no workbook.
    more.insert(more.end(), {"--results", Path("r.xlsx")});
    const Outcome run = BatchOnStation(more);
    EXPECT_EQ(run.code, 2) << c.message;
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(fs::exists(Path("r.xlsx")));

  // Zones 20000-40000 and 40000-60000 on unit 1 share only their end point and are accepted. So
  // touching zones do not count as overlapping, while the 30000-50000 case above does.
  const Outcome good = BatchOnStation({"--zones", "1:20000-40000,1:40000-60000,3:0-5000",
                                       "--out-of-service", "4", "--distribute", "200000"});
  EXPECT_EQ(good.code, 0) << good.err;
  // Unit 4 in repair: the 12 levels above what units 1 ... 3 carry are unreachable.
  EXPECT_TRUE(good.err.starts_with("hydroload-batch: прямой ход: Недостижимых уровней: 12 из 54"))
      << good.err;
  EXPECT_TRUE(good.out.starts_with("Распределяемая мощность:\t200000\n")) << good.out;
}

}  // namespace
}  // namespace hydro

namespace hydro {
namespace {

// The sample family workbook of characteristics by head. The tests show its heads running from 78
// to 92 m.
const std::string kFamily = std::string(HYDRO_SOURCE_DIR) + "/examples/sample_family.xlsx";

// The total of "Сумма:" in the printed distribution.
double TotalFlow(const std::string& out) {
  const std::string label = "Сумма:";
  const std::size_t at = out.find(label);
  if (at == std::string::npos) return -1;
  const std::size_t from = at + label.size();
  std::string number = out.substr(from, out.find('\n', from) - from);
  number.erase(0, number.find_first_not_of('\t'));
  return static_cast<double>(ParseNumber(number));
}

// The sample family at its design head is the sample station; at a lower head
// every flow is more, so the least total flow is more, and it stays between
// the totals of the two sheets around it.
TEST_F(BatchTool, AFamilyAtItsSheetsHeadIsThatSheetAndBetweenHeadsLiesBetween) {
  // The same step, limits and power as the station tests. Only the source of the characteristics
  // changes.
  const std::vector<std::string> station = {
      "--step", "10000", "--pmax", "150000,150000,120000,120000", "--distribute", "400000"};
  auto atHead = [&](const std::string& head) {
    std::vector<std::string> args = {"--family", kFamily, "--head", head};
    args.insert(args.end(), station.begin(), station.end());
    return Batch(args);
  };
  const Outcome at85 = atHead("85");
  ASSERT_EQ(at85.code, 0) << at85.err;
  // At 85 m the family must reproduce the station workbook's output exactly.
  EXPECT_EQ(at85.out, BatchOnStation({"--distribute", "400000"}).out);

  const Outcome at78 = atHead("78");
  const Outcome at80 = atHead("80");
  const Outcome at92 = atHead("92");
  ASSERT_EQ(at80.code, 0) << at80.err;
  // Flow rises as the head falls: 92 < 85 < 80 < 78.
  EXPECT_LT(TotalFlow(at85.out), TotalFlow(at80.out));
  EXPECT_LT(TotalFlow(at80.out), TotalFlow(at78.out));
  EXPECT_LT(TotalFlow(at92.out), TotalFlow(at85.out));

  const struct {
    std::vector<std::string> args;
    std::string error;
  } refused[] = {
      {{"--family", kFamily, "--head", "95", "--step", "10000", "--pmax", "150000"},
       "hydroload-batch: напоры семейства: Напор агрегата 1 — 95 м, вне семейства "
       "характеристик: от 78 до 92 м.\n"},
      {{"--family", kFamily, "--head", "85", "--step", "10000", "--pmax", "160000"},
       "hydroload-batch: --pmax: 160000 больше последней точки мощности 150000 в семействе «" +
           kFamily + "»\n"},
      {{"--family", kFamily, "--points", "3", "--head", "85", "--step", "1", "--pmax", "1"},
       "hydroload-batch: --family и --points не указываются вместе: семейство уже содержит "
       "характеристики и их размеры\n"},
  };
  // Each refused command must fail with exactly this stderr, with nothing else after the message.
  for (const auto& c : refused) {
    const Outcome run = Batch(c.args);
    EXPECT_NE(run.code, 0);
    EXPECT_EQ(run.err, c.error);
  }
}

// The chart over heads: at a sheet's own head its columns are the operating
// chart of the station at that head; a bad range or a head outside the family
// is a command line that cannot be run.
TEST_F(BatchTool, TheChartOverHeadsAtASheetsHeadIsThatHeadsOperatingChart) {
  // A --heads range of from:to:step makes one column per head. 84:86:1 gives the three heads 84,
  // 85 and 86.
  const std::vector<std::string> family = {"--family", kFamily,  "--step",
                                           "10000",    "--pmax", "150000,150000,120000,120000"};
  std::vector<std::string> args = family;
  for (const std::string& more : {std::string("--head"), std::string("85"), std::string("--heads"),
                                  std::string("84:86:1"), std::string("--operating-chart"),
                                  Path("heads.xlsx"), std::string("--picture"), Path("heads.png")})
    args.push_back(more);
  const Outcome heads = Batch(args);
  ASSERT_EQ(heads.code, 0) << heads.err;
  // substr(1, 3) reads bytes 2 to 4 of the PNG signature, the letters after the leading 0x89 byte.
  EXPECT_EQ(ReadText(Path("heads.png")).substr(1, 3), "PNG");
  args = family;
  // A plain operating chart at 85 m. It serves as the reference for the middle column of the
  // over-heads workbook.
  for (const std::string& more : {std::string("--head"), std::string("85"),
                                  std::string("--operating-chart"), Path("one.xlsx")})
    args.push_back(more);
  ASSERT_EQ(Batch(args).code, 0);

  const std::vector<NamedSheet> sheets = ReadAllSheets(Path("heads.xlsx"));
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_EQ(sheets[0].name, "Расход");
  EXPECT_EQ(sheets[1].name, "Агрегатов в работе");
  EXPECT_EQ(sheets[2].name, "КПД");
  const SheetValues one = ReadFirstSheet(Path("one.xlsx"));
  const int N = 4;
  // Columns of the operating chart holding each quantity, in the order of the three sheets. The
  // flow column 9 is the total flow column checked in the chart test.
  const int columnOf[] = {1 + 2 * N, 1 + 2 * N + 5, 1 + 2 * N + 1};  // flow, running, efficiency
  for (int q = 0; q < 3; ++q) {
    const SheetValues& sheet = sheets[static_cast<std::size_t>(q)].values;
    SCOPED_TRACE(sheets[static_cast<std::size_t>(q)].name);
    EXPECT_EQ(sheet.At(0, 1).number, 84);
    EXPECT_EQ(sheet.At(0, 2).number, 85);
    EXPECT_EQ(sheet.At(0, 3).number, 86);
    ASSERT_EQ(sheet.RowCount(), one.RowCount());
    // Powers rise down the sheet; the operating chart lists its levels as
    // the last stage holds them, from the greatest.
    for (int r = 1; r < one.RowCount(); ++r) {
      // The two workbooks list rows in opposite orders. With 55 rows, heads row 1 is chart row 54,
      // the lowest power of 10000.
      const int level = one.RowCount() - r;
      EXPECT_EQ(sheet.At(r, 0).number, one.At(level, 0).number) << r;
      EXPECT_EQ(sheet.At(r, 2).number, one.At(level, columnOf[q]).number) << r;
    }
  }
  // Less water at the higher head, for the same power.
  const int last = sheets[0].values.RowCount() - 1;
  // The last row holds the greatest power. Its flow at 84 m is compared with its flow at 86 m.
  EXPECT_GT(sheets[0].values.At(last, 1).number, sheets[0].values.At(last, 3).number);

  const struct {
    const char* range;
    std::string error;
  } refused[] = {
      {"78:92",
       "--heads: Диапазон напоров «78:92»: нужно «от:до:шаг» в метрах, например «78:92:1»"},
      {"92:78:1", "--heads: Диапазон напоров 92:78:1: начальный напор больше конечного"},
      {"78:92:0", "--heads: Диапазон напоров 78:92:0: шаг напора должен быть больше 0 м"},
      {"78:x:1", "--heads: Диапазон напоров: конечный напор — «x», а нужно число"},
      {"77:92:1",
       "--heads: напор 77 м вне семейства характеристик «" + kFamily + "»: напоры от 78 до 92 м"},
      {"90:93:0.5",
       "--heads: напор 92,5 м вне семейства характеристик «" + kFamily + "»: напоры от 78 до 92 м"},
  };
  // Each refused range is tried with a picture name. Since the range is refused first, p.png is
  // never written.
  for (const auto& c : refused) {
    args = family;
    for (const char* more : {"--head", "85", "--heads", c.range, "--picture", "p.png"})
      args.push_back(more);
    const Outcome run = Batch(args);
    EXPECT_EQ(run.code, 2) << c.range;
    EXPECT_EQ(run.err, "hydroload-batch: " + c.error + "\n") << c.range;
  }
  // A valid range with neither --operating-chart nor --picture has nowhere to go and is refused
  // with exit code 2.
  const Outcome nowhere = Batch({"--family", kFamily, "--head", "85", "--step", "10000", "--pmax",
                                 "150000", "--heads", "78:92:1"});
  EXPECT_EQ(nowhere.code, 2);
  EXPECT_NE(nowhere.err.find("укажите, куда записать режимную карту по напорам"), std::string::npos)
      << nowhere.err;
}

// --- the day's schedule ---------------------------------------------------------

namespace day {

// The example day workbook serves both as the station and as the schedule.
const std::string kDay = std::string(HYDRO_SOURCE_DIR) + "/examples/sample_day.xlsx";
const std::string kDayCsv = std::string(HYDRO_SOURCE_DIR) + "/examples/sample_day.csv";
const std::string kSampleStation = std::string(HYDRO_SOURCE_DIR) + "/examples/sample_station.xlsx";

// Reads a JSON number as a double. nlohmann::json throws if the value is not a number, which fails
// the test.
double Stored(const json& v) {
  return v.get<double>();
}

}  // namespace day

// The example day of the sample station: the plan carries every interval's
// power with its units, keeps the reserve and the minimum times, and takes less water and fewer
// starts than the hour-by-hour optimum; the text, the JSON and the workbook tell the same figures.
TEST_F(BatchTool, PlansTheExampleDayAndComparesItWithTheHourByHourOptimum) {
  // The same file is passed as --station and --schedule, so the day is planned with the station
  // the workbook itself describes.
  const Outcome run =
      Batch({"--station", day::kDay, "--schedule", day::kDay, "--json", "--schedule-workbook",
             Path("plan.xlsx"), "--schedule-picture", Path("plan.png")});
  ASSERT_EQ(run.code, 0) << run.err;
  const json s = json::parse(run.out)["schedule"];
  ASSERT_EQ(s["intervals"].size(), 24u);
  EXPECT_TRUE(s["exact"].get<bool>());
  // The test's own per-unit start costs and Pmax. They are used to recompute the plan's starts,
  // start water and reserve from the interval list alone.
  const double startCost[] = {30000, 30000, 25000, 25000};
  const double pmax[] = {150000, 150000, 120000, 120000};
  std::vector<std::vector<bool>> runs(4);
  double startWater = 0;
  int starts = 0;
  for (const json& interval : s["intervals"]) {
    // Intervals are numbered from 1 in the JSON. t is zero-based so it can index runs.
    const int t = interval["interval"].get<int>() - 1;
    double load = 0, flow = 0, reserve = 0;
    for (const json& unit : interval["units"]) {
      const int u = unit["unit"].get<int>() - 1;
      const bool on = day::Stored(unit["load"]) > 0;
      runs[u].push_back(on);
      load += day::Stored(unit["load"]);
      flow += day::Stored(unit["flow"]);
      if (on) reserve += pmax[u] - day::Stored(unit["load"]);
      // Before the day, units 1 and 2 are taken as running. Starting them in interval 1 is
      // therefore not a start, while units 3 and 4 pay their cost if they run then.
      const bool before = t == 0 ? u < 2 : runs[u][t - 1];
      if (on && !before) {
        startWater += startCost[u];
        ++starts;
      }
    }
    EXPECT_DOUBLE_EQ(load, day::Stored(interval["power"])) << t + 1;
    EXPECT_NEAR(flow, day::Stored(interval["flow"]), 1e-9) << t + 1;
    // Spare capacity counts only running units: Pmax minus load. It must be at least 20000 in
    // every interval.
    EXPECT_GE(reserve, 20000) << t + 1;
  }
  // The plan's reported starts and start water must match the recount exactly.
  EXPECT_EQ(s["plan"]["starts"].get<int>(), starts);
  EXPECT_DOUBLE_EQ(day::Stored(s["plan"]["startWater"]), startWater);
  // Minimum times of 2: no spell of one interval inside the day (the first
  // interval continues the state before it, the last may be cut short).
  for (int u = 0; u < 4; ++u)
    for (int t = 1; t + 1 < 24; ++t) {
      // A change at t must still hold at t+1, so no running or stopped spell inside the day lasts
      // a single interval. t = 0 and the last interval are skipped, because their spells may
      // continue from before the day or be cut off at its end.
      if (runs[u][t] != runs[u][t - 1]) {
        EXPECT_EQ(runs[u][t], runs[u][t + 1]) << "unit " << u + 1 << " at " << t + 1;
      }
    }
  // Against the hour-by-hour optimum: less water and fewer starts; against
  // both equal loadings less water.
  EXPECT_LT(day::Stored(s["plan"]["water"]), day::Stored(s["hourByHour"]["water"]));
  EXPECT_LT(s["plan"]["starts"].get<int>(), s["hourByHour"]["starts"].get<int>());
  EXPECT_LT(day::Stored(s["plan"]["water"]), day::Stored(s["equalLoading"]["water"]));
  EXPECT_LT(day::Stored(s["plan"]["water"]), day::Stored(s["fewestUnits"]["water"]));

  // The workbook: the plan a row an interval, the summary with the comparisons.
  const std::vector<NamedSheet> book = ReadAllSheets(Path("plan.xlsx"));
  ASSERT_EQ(book.size(), 2u);
  EXPECT_EQ(book[0].name, "План");
  // 24 intervals plus a heading row.
  EXPECT_EQ(book[0].values.RowCount(), 25);
  EXPECT_EQ(book[0].values.At(1, 1).text, "00:00");
  EXPECT_EQ(book[0].values.At(24, 2).number, 180000);
  EXPECT_EQ(book[1].name, "Итоги");
  // The summary stores the plan's water rounded to a whole number.
  EXPECT_EQ(book[1].values.At(1, 1).number, std::round(day::Stored(s["plan"]["water"])));
  EXPECT_EQ(book[1].values.At(2, 0).text, "Почасовой оптимум");
  EXPECT_EQ(book[1].values.At(2, 4).number, s["hourByHour"]["starts"].get<int>());
  EXPECT_GT(fs::file_size(Path("plan.png")), 10000u);

  // The text says the same.
  const Outcome text = Batch({"--station", day::kDay, "--schedule", day::kDay});
  ASSERT_EQ(text.code, 0) << text.err;
  EXPECT_NE(text.out.find("Пусков: " + std::to_string(starts) + "\n"), std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("\nПочасовой оптимум\t" +
                          std::to_string(std::llround(day::Stored(s["hourByHour"]["water"])))),
            std::string::npos)
      << text.out;
}

// The same powers from the .csv profile over the station without start costs:
// start costs 0 and no minimum times leave the plan the hour-by-hour optimum
// where that keeps the reserve; without the reserve column it is that optimum.
TEST_F(BatchTool, APlanWithoutStartCostsIsTheHourByHourOptimum) {
  // A four-hour profile with a header row. The labels in the Время column become the interval
  // labels.
  std::ofstream(Path("day.csv")) << "Время;Мощность\n00:00;150000\n01:00;420000\n02:00;120000\n"
                                    "03:00;460000\n";
  const Outcome run =
      Batch({"--station", day::kSampleStation, "--schedule", Path("day.csv"), "--json"});
  ASSERT_EQ(run.code, 0) << run.err;
  const json s = json::parse(run.out)["schedule"];
  EXPECT_DOUBLE_EQ(day::Stored(s["plan"]["water"]), day::Stored(s["hourByHour"]["water"]));
  EXPECT_EQ(s["plan"]["starts"], s["hourByHour"]["starts"]);
  // With no --interval-minutes given, intervals are 60 minutes.
  EXPECT_EQ(s["minutes"], 60);
  EXPECT_EQ(s["intervals"][1]["label"], "01:00");

  // The same powers over 30-minute intervals give the same flows for half the time, so the flow
  // water halves. The tolerance 1e-3 allows for rounding.
  const Outcome half = Batch({"--station", day::kSampleStation, "--schedule", Path("day.csv"),
                              "--interval-minutes", "30", "--json"});
  ASSERT_EQ(half.code, 0) << half.err;
  const json h = json::parse(half.out)["schedule"];
  EXPECT_NEAR(day::Stored(h["plan"]["flowWater"]) * 2, day::Stored(s["plan"]["flowWater"]), 1e-3);
}

TEST_F(BatchTool, RoundingToLevelsListsWhatItChanged) {
  // A headerless one-column profile. 155000 and 124000 are not multiples of the 10000 step; 160000
  // is.
  std::ofstream(Path("day.csv")) << "155000\n160000\n124000\n";
  const Outcome refused = Batch({"--station", day::kSampleStation, "--schedule", Path("day.csv")});
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("Интервал 1"), std::string::npos) << refused.err;
  // Without --round-to-levels the first bad interval is refused with exit code 2, and the message
  // names the levels on either side of 155000.
  EXPECT_NE(refused.err.find("150000 и 160000"), std::string::npos) << refused.err;
  EXPECT_EQ(refused.out, "");

  const Outcome rounded =
      Batch({"--station", day::kSampleStation, "--schedule", Path("day.csv"), "--round-to-levels"});
  ASSERT_EQ(rounded.code, 0) << rounded.err;
  // Only the two changed intervals are listed, each as old → new. 155000, which lies exactly
  // between 150000 and 160000, becomes 150000, and 124000 becomes 120000.
  EXPECT_NE(rounded.out.find("Округлено до уровней: 2\n  интервал 1: 155000 → 150000\n"
                             "  интервал 3: 124000 → 120000\n"),
            std::string::npos)
      << rounded.out;
}

// Days of stations of other shapes, as station files: the plan is never
// worse than the hour-by-hour optimum, a day some plan meets is planned, the
// station file's repair windows hold for a .csv profile, and limits off the
// step's grid get their least loads.
TEST_F(BatchTool, PlansDaysOfStationsOfOtherShapes) {
  const std::string dir = std::string(HYDRO_SOURCE_DIR) + "/tests/batch/fixtures/day/";
  // A failed run is reported and gives null JSON. The ASSERT_TRUE(is_object()) calls below then
  // stop that part of the test before any indexing.
  const auto plan = [&](const std::string& station, const std::string& schedule) {
    const Outcome run = Batch({"--station", dir + station, "--schedule", dir + schedule, "--json"});
    EXPECT_EQ(run.code, 0) << station << "\n" << run.err;
    return run.code == 0 ? json::parse(run.out)["schedule"] : json();
  };
  // Lists the 1-based numbers of the units with positive load in one interval.
  const auto running = [](const json& interval) {
    std::vector<int> units;
    for (const json& unit : interval["units"])
      if (day::Stored(unit["load"]) > 0) units.push_back(unit["unit"].get<int>());
    return units;
  };
  // Nine units, one interval, starts free: the hour-by-hour optimum.
  const json one = plan("nine_units_one_interval.xlsx", "nine_units_one_interval.xlsx");
  ASSERT_TRUE(one.is_object());
  EXPECT_NEAR(day::Stored(one["plan"]["water"]), day::Stored(one["hourByHour"]["water"]), 1e-6);
  EXPECT_NEAR(day::Stored(one["plan"]["water"]), 121428, 1);
  EXPECT_EQ(running(one["intervals"][0]), (std::vector<int>{2, 5, 6}));
  // gapPercent must be exactly 0, not just small.
  EXPECT_EQ(one["gapPercent"], 0.0);

  // Nine units, 100 and 180 kW: a plan of 319 536 m3 keeps every rule.
  const json met =
      plan("nine_units_feasible_day_refused.xlsx", "nine_units_feasible_day_refused.xlsx");
  ASSERT_TRUE(met.is_object());
  EXPECT_LE(day::Stored(met["plan"]["water"]), 319536 + 1);

  // Unit 1 is in repair in intervals 1-3 by the station file's windows.
  const json windows = plan("repair_windows_station.xlsx", "repair_windows_profile.csv");
  const json own = plan("repair_windows_station.xlsx", "repair_windows_station.xlsx");
  ASSERT_TRUE(windows.is_object() && own.is_object());
  // units[0] is unit 1. The CSV profile carries no repair windows, so zero load there comes from
  // the station file.
  for (int t = 0; t < 3; ++t)
    EXPECT_EQ(day::Stored(windows["intervals"][t]["units"][0]["load"]), 0) << t + 1;
  EXPECT_NEAR(day::Stored(windows["plan"]["water"]), 162000, 1);
  // The CSV profile and the station's own schedule must give exactly the same water.
  EXPECT_EQ(day::Stored(windows["plan"]["water"]), day::Stored(own["plan"]["water"]));

  // Step 2, Pmax 3, 3, 2, 3: the least over every combination of loads.
  const json odd = plan("step2_limits_off_grid.xlsx", "step2_limits_off_grid.xlsx");
  ASSERT_TRUE(odd.is_object());
  // exact must be true for this station, whose limits do not fall on the step's grid.
  EXPECT_TRUE(odd["exact"].get<bool>());
  EXPECT_NEAR(day::Stored(odd["plan"]["water"]), 1357958, 1);
}

TEST_F(BatchTool, ScheduleMistakesExitTwoNamingTheCell) {
  // words.csv has a header in A1, 150000 in A2 and a word in A3, which is interval 2. two.csv has
  // no header but two columns, so B1 is refused. reserve.csv asks a reserve of 500000 beside
  // 150000 in interval 1.
  std::ofstream(Path("words.csv")) << "Мощность\n150000\nмного\n";
  std::ofstream(Path("two.csv")) << "150000;5\n";
  std::ofstream(Path("reserve.csv")) << "Мощность;Резерв\n150000;500000\n";
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--schedule", Path("words.csv")},
       "hydroload-batch: --schedule: Суточный график «" + Path("words.csv") +
           "» не подходит: лист «words», ячейка A3: мощность интервала 2 — не число («много»)"},
      {{"--schedule", Path("two.csv")},
       "hydroload-batch: --schedule: Суточный график «" + Path("two.csv") +
           "» не подходит: лист «two», ячейка B1: без заголовков график — один столбец"},
      {{"--schedule", Path("none.csv")}, "hydroload-batch: --schedule: Файл «" + Path("none.csv")},
      {{"--schedule", Path("reserve.csv")}, "hydroload-batch: --schedule: Интервал 1"},
      {{"--schedule-workbook", Path("p.xlsx")},
       "hydroload-batch: --schedule-workbook без --schedule: нет суточного графика"},
      {{"--schedule", Path("two.csv"), "--interval-minutes", "0"},
       "hydroload-batch: --interval-minutes: 0 вне допустимых пределов 1 … 1440"},
  };
  // Every case runs against the sample station. Each must exit with 2, print nothing on stdout,
  // and start stderr with its message.
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--station", day::kSampleStation};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = Batch(args);
    EXPECT_EQ(run.code, 2) << c.message << "\n" << run.err;
    EXPECT_EQ(run.err.substr(0, c.message.size()), c.message);
    EXPECT_EQ(run.out, "") << c.message;
  }
}

}  // namespace
}  // namespace hydro
