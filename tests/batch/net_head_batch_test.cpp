// hydroload-batch at the head the water gives, on the example station with
// its tailwater curve and two penstocks: the distribution it prints is the
// least flow at net head, each unit's net head shown; a level outside the
// family is refused; the chart over upstream levels goes to its workbook.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "compute/net_head/net_head_levels.h"
#include "workbook/read/station_file.h"
#include "workbook/read/workbook_reader.h"

namespace hydro {
namespace {

namespace fs = std::filesystem;
// Built from HYDRO_SOURCE_DIR. The test reads this workbook itself and also passes it to the tool,
// so both compute from the same station.
const std::string kNetHeadStation =
    std::string(HYDRO_SOURCE_DIR) + "/examples/net_head_station.xlsx";

// code stays -1 unless the tool exits normally, so a tool killed by a signal fails any check for 0
// or 2.
struct BatchRun {
  int code = -1;
  std::string out, err;
};

// Quotes each argument for the shell and redirects stdout and stderr to files in dir. It reads
// both files after the child ends. Each call overwrites those files, so earlier output survives
// only in the returned BatchRun.
BatchRun Batch(const std::vector<std::string>& args, const std::string& dir) {
  std::string command = HYDRO_BATCH_TOOL;
  for (const std::string& a : args) command += " '" + a + "'";
  command += " >" + dir + "/out 2>" + dir + "/err";
  const int status = std::system(command.c_str());
  auto read = [](const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
  };
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(dir + "/out"), read(dir + "/err")};
}

TEST(NetHeadBatch, DistributesAtNetHeadAndDrawsTheChartOverUpstreamLevels) {
  char pattern[] = "/tmp/hydro-nethead-XXXXXX";
  // mkdtemp fills in the XXXXXX of pattern in place. The directory holds the out and err files and
  // the chart workbook.
  const std::string dir = mkdtemp(pattern);
  const StationFileContents file = ReadStationFileContents(kNetHeadStation);
  ASSERT_TRUE(file.netHead && file.family);
  // Built at upstream level 107, the same level passed to the tool, so LeastFlowAtNetHead gives
  // the reference distribution.
  const NetHeadModel model(file.station, *file.family, *file.netHead, 107);
  for (const char* power : {"300000", "400000"}) {
    SCOPED_TRACE(power);
    const BatchRun run = Batch(
        {"--station", kNetHeadStation, "--upstream-level", "107", "--distribute", power, "--json"},
        dir);
    ASSERT_EQ(run.code, 0) << run.err;
    const nlohmann::json d = nlohmann::json::parse(run.out)["distributions"][0];
    const NetHeadLevel least = LeastFlowAtNetHead(model, power);
    // Exact equality is required: the JSON must carry the same doubles the library computes, not
    // close ones.
    EXPECT_EQ(d["sum"].get<double>(), least.split.totalFlow);
    EXPECT_EQ(d["tailwaterLevel"].get<double>(), least.split.tailwaterLevel);
    // Checks four units of the example station, each with its load and its own net head.
    for (int u = 0; u < 4; ++u) {
      EXPECT_EQ(d["units"][u]["load"].get<double>(), least.split.load[u]);
      EXPECT_EQ(d["units"][u]["netHead"].get<double>(), least.split.head[u]);
    }
  }
  const BatchRun refused = Batch(
      {"--station", kNetHeadStation, "--upstream-level", "130", "--distribute", "300000"}, dir);
  // Exit code 2 marks the refused level 130, and the message on stderr names the level.
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("Отметка верхнего бьефа 130 м"), std::string::npos) << refused.err;

  const std::string book = dir + "/chart.xlsx";
  const BatchRun chart = Batch(
      {"--station", kNetHeadStation, "--upstream-levels", "107:109:1", "--operating-chart", book},
      dir);
  ASSERT_EQ(chart.code, 0) << chart.err;
  std::vector<std::string> names;
  for (const NamedSheet& sheet : ReadAllSheets(book)) names.push_back(sheet.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Расход", "Агрегатов в работе", "КПД", "Нижний бьеф",
                                             "Сошлось"}));
  // Reached only when every ASSERT above passed, since a failed ASSERT returns from the test body.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hydro
