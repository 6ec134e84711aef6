// hydroload-batch run as a user runs it, against the scenario runner playing
// the same events on the window, and against the workbooks it writes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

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

const std::string kStation = std::string(HYDRO_SOURCE_DIR) + "/examples/station4.xlsx";
const std::vector<std::string> kStationArgs = {
    "--characteristics",           kStation, "--step", "10000", "--pmax",
    "150000,150000,120000,120000", "--head", "85"};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ShellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class BatchTool : public ::testing::Test {
 protected:
  BatchTool() {
    char pattern[] = "/tmp/hydro-batch-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  ~BatchTool() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
  };

  Outcome Execute(const std::string& program, const std::vector<std::string>& args,
                  const std::string& input = "") {
    std::ofstream(Path("stdin")) << input;
    std::string command = ShellQuoted(program);
    for (const std::string& a : args) command += " " + ShellQuoted(a);
    command += " <" + Path("stdin") + " >" + Path("stdout") + " 2>" + Path("stderr");
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(Path("stdout")),
            ReadText(Path("stderr"))};
  }

  Outcome Batch(std::vector<std::string> args) { return Execute(HYDRO_BATCH_TOOL, args); }

  Outcome BatchOnStation(const std::vector<std::string>& more) {
    std::vector<std::string> args = kStationArgs;
    args.insert(args.end(), more.begin(), more.end());
    return Batch(args);
  }

  // The walkthrough of the sample station played on the window by the
  // scenario runner: limits per unit, the load, "Вычислить", the save, then
  // the power distributed on the second page.
  json Scenario(const std::string& power, const std::string& resultsFile) {
    json events = {{"text", "seNA", "4"}, {"leave", "seNA"},           {"text", "seKRV", "16"},
                   {"leave", "seKRV"},    {"text", "seSHVC", "10000"}, {"leave", "seSHVC"},
                   {"choose", "rbKO", 1}};
    const char* pmax[] = {"150000", "150000", "120000", "120000"};
    for (int u = 1; u <= 4; ++u) {
      events.push_back({"cell", "SG_O", 1, u, "0"});
      events.push_back({"cell", "SG_O", 2, u, pmax[u - 1]});
    }
    events.push_back({"leave", "SG_O"});
    for (int u = 1; u <= 4; ++u) events.push_back({"cell", "SG_Nap", 1, u, "85"});
    events.push_back({"leave", "SG_Nap"});
    for (json e : {json{"check", "CheckBox", true}, json{"click", "Button8"},
                   json{"click", "Button1"}, json{"click", "Button3"}, json{"show", "TabSheet2"},
                   json{"text", "eRM", power}, json{"click", "Button5"}})
      events.push_back(e);
    const json dialogs = {"yes", {{"file", kStation}}, "yes", {{"file", resultsFile}}};
    const Outcome run =
        Execute(HYDRO_SCENARIO_TOOL, {}, json{{"events", events}, {"dialogs", dialogs}}.dump());
    EXPECT_EQ(run.code, 0) << run.err;
    return json::parse(run.out);
  }

  std::string dir_;
};

// Every cell of the first sheet as "kind:text".
std::vector<std::string> Cells(const std::string& file) {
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

TEST_F(BatchTool, GivesTheWindowsDistributionAndResultsWorkbookOnTheSampleStation) {
  const Outcome batch = BatchOnStation({"--distribute", "400000", "--distribute", "230000",
                                        "--results", Path("batch.xlsx"), "--json"});
  ASSERT_EQ(batch.code, 0) << batch.err;
  EXPECT_EQ(batch.err, "");
  const json out = json::parse(batch.out);
  ASSERT_EQ(out["distributions"].size(), 2u);

  const char* powers[] = {"400000", "230000"};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(powers[k]);
    const json window = Scenario(powers[k], Path("window.xlsx"));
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
  // The walkthrough's figures.
  const json& d = out["distributions"][0];
  for (int u = 0; u < 4; ++u)
    EXPECT_EQ(d["units"][u]["loadText"],
              (std::vector<std::string>{"110000", "110000", "90000", "90000"})[u]);
}

TEST_F(BatchTool, PrintsTheDistributionAsTheWindowShowsItWithTheWaterSaved) {
  const Outcome run = BatchOnStation({"--distribute", "400000", "--distribute", "250000"});
  ASSERT_EQ(run.code, 0) << run.err;
  const json window = Scenario("400000", Path("window.xlsx"));
  const json& cells = window["tables"]["SG_3"]["cells"];
  std::string table = "Распределяемая мощность:\t400000\n";
  for (const json& row : cells)
    table += row[0].get<std::string>() + "\t" + row[1].get<std::string>() + "\t" +
             row[2].get<std::string>() + "\n";
  EXPECT_EQ(run.out.substr(0, table.size()), table);

  // Shared equally, each unit takes 100 000 kW, a power point of the sample
  // (column K), and 62 500 kW, a quarter of the way from the point 60 000 to
  // the point 70 000 (columns G and H).
  const SheetValues sheet = ReadFirstSheet(kStation);
  double at100 = 0, at62 = 0;
  for (int r = 1; r <= 4; ++r) {
    at100 += sheet.At(r, 10).number;
    at62 += sheet.At(r, 6).number + (sheet.At(r, 7).number - sheet.At(r, 6).number) / 4;
  }
  const double optimal400 = static_cast<double>(ParseNumber(cells[5][2].get<std::string>()));
  const std::string saved400 = "Расход при равной загрузке, м3/с:\t" + FixedText(at100) +
                               "\nЭкономия воды, м3/с:\t" + FixedText(at100 - optimal400) +
                               "\nЭкономия воды, %:\t" +
                               FixedText((at100 - optimal400) / at100 * 100) + "\n";
  EXPECT_EQ(run.out.substr(table.size(), saved400.size()), saved400);
  const std::string label = "Расход при равной загрузке, м3/с:\t";
  const std::size_t second = run.out.rfind(label);
  ASSERT_NE(second, std::string::npos);
  const std::size_t end = run.out.find('\n', second);
  const std::string shown = run.out.substr(second + label.size(), end - second - label.size());
  EXPECT_NEAR(static_cast<double>(ParseNumber(shown)), at62, 0.0005 + 1e-9);
}

TEST_F(BatchTool, ReadsTheCharacteristicsFromCsvAsFromTheWorkbook) {
  // The sample station written as a spreadsheet program exports it for a
  // Russian locale: semicolons and decimal commas.
  const SheetValues sheet = ReadFirstSheet(kStation);
  std::ofstream csv(Path("station4.csv"));
  for (int r = 0; r < sheet.RowCount(); ++r) {
    for (int c = 0; c < sheet.ColCount(); ++c)
      csv << (c > 0 ? ";" : "") << ValueText(sheet.At(r, c));
    csv << "\r\n";
  }
  csv.close();
  std::vector<std::string> args = kStationArgs;
  args[1] = Path("station4.csv");
  for (const char* more : {"--distribute", "400000", "--distribute", "130000"})
    args.push_back(more);
  const Outcome fromCsv = Batch(args);
  const Outcome fromWorkbook = BatchOnStation({"--distribute", "400000", "--distribute", "130000"});
  ASSERT_EQ(fromCsv.code, 0) << fromCsv.err;
  EXPECT_EQ(fromCsv.out, fromWorkbook.out);
}

TEST_F(BatchTool, WritesTheOperatingChartLevelByLevelAsTheBackwardPassGivesIt) {
  const Outcome run =
      BatchOnStation({"--operating-chart", Path("chart.xlsx"), "--picture", Path("chart.png"),
                      "--distribute", "400000", "--distribute", "90000", "--json"});
  ASSERT_EQ(run.code, 0) << run.err;
  const SheetValues sheet = ReadFirstSheet(Path("chart.xlsx"));
  // The headings and one row for each of the 54 levels, 540 000 down to 10 000.
  ASSERT_EQ(sheet.RowCount(), 55);
  ASSERT_EQ(sheet.ColCount(), 1 + 2 * 4 + 5);
  EXPECT_EQ(sheet.At(0, 0).text, "Суммарная мощность");
  EXPECT_EQ(sheet.At(0, 1).text, "Мощность агрегата 1");
  EXPECT_EQ(sheet.At(0, 2).text, "Расход агрегата 1, м3/с");
  EXPECT_EQ(sheet.At(0, 13).text, "Экономия воды, %");
  EXPECT_EQ(sheet.At(1, 0).number, 540000);
  EXPECT_EQ(sheet.At(54, 0).number, 10000);
  const json out = json::parse(run.out);
  for (const json& d : out["distributions"]) {
    const int row = 1 + static_cast<int>((540000 - d["power"].get<double>()) / 10000);
    SCOPED_TRACE(d["powerText"].get<std::string>());
    EXPECT_EQ(sheet.At(row, 0).number, d["power"].get<double>());
    for (int u = 1; u <= 4; ++u) {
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
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
}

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
       1,
       "hydroload-batch: --pmax: указано значений: 3, а агрегатов: 4 (укажите одно значение или "
       "по одному на агрегат)\n"},
      // The window's own error: a head of 0 leaves unit 1's efficiency undefined.
      {{"--characteristics", kStation, "--step", "10000", "--pmax", "150000", "--head", "0"},
       1,
       "hydroload-batch: прямой ход («Вычислить»): Invalid floating point operation. "
       "Таблица «Максимальный напор», строка агрегата 1, столбец «H (м)»: напор равен 0"},
      {{"--characteristics", kStation, "--step", "10000", "--pmax", "150000", "--head", "85",
        "--results", Path("no/such/folder/r.xlsx")},
       1,
       "hydroload-batch: сохранение результатов: Не удалось сохранить файл «" +
           Path("no/such/folder/r.xlsx") + "»: "},
      {{"--characteristics", kStation, "--step", "10000", "--pmax", "150000", "--head", "85",
        "--picture", Path("chart.svg")},
       1,
       "hydroload-batch: рисунок режимной карты: Cannot create file \"" + Path("chart.svg") +
           "\". рисунок сохраняется в форматах PNG, JPEG и BMP, не SVG"},
  };
  for (const auto& c : cases) {
    const Outcome run = Batch(c.args);
    EXPECT_EQ(run.code, c.code) << c.message;
    EXPECT_EQ(run.err.substr(0, c.message.size()), c.message);
    EXPECT_EQ(run.out, "") << c.message;
  }
  EXPECT_FALSE(fs::exists(Path("no/such/folder/r.xlsx")));
}

}  // namespace
}  // namespace hydro
