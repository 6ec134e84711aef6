// --zones and --out-of-service of hydroload-batch: what the command line
// gives, and what it refuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "command_line.h"

namespace hydro::batch {
namespace {

// The options every parse needs. Each case appends only the options it tests, so any refusal comes
// from those.
const std::vector<std::string> kRequired = {
    "--characteristics", "s.csv", "--step", "10", "--pmax", "20", "--head", "85"};

// Required options come first and the tested ones follow. ParseCommandLine throws CommandLineError
// on refusal.
BatchOptions Parse(std::vector<std::string> more) {
  std::vector<std::string> args = kRequired;
  args.insert(args.end(), more.begin(), more.end());
  return ParseCommandLine(args);
}

// Flattens each zone into "unit|from|to|given" so one string compares all four fields. Numbers
// appear as the parser keeps them: "60000.5" on the command line comes back as "60000,5".
std::vector<std::string> Described(const std::vector<ZoneOption>& zones) {
  std::vector<std::string> texts;
  for (const ZoneOption& z : zones)
    texts.push_back(z.unit + "|" + z.from + "|" + z.to + "|" + z.given);
  return texts;
}

// Each test gets a fresh directory from mkdtemp, and the destructor removes it, so written files
// never carry over between tests.
class ZoneOptions : public ::testing::Test {
 protected:
  ZoneOptions() {
    char pattern[] = "/tmp/hydro-zones-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  ~ZoneOptions() override { std::filesystem::remove_all(dir_); }

  // Written in binary so that "\r\n" line ends reach the parser unchanged.
  std::string File(const std::string& name, const std::string& text) const {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::string dir_;
};

TEST_F(ZoneOptions, ZonesFromTheListAndFromAFileInTheirOrder) {
  const std::string withHeadings =
      File("z.csv", "Агрегат;От, кВт;До, кВт\r\n2;10,5;20\r\n\r\n1;0;5\r\n");
  // An upper-case .CSV name separated by commas with a decimal point is still read as a file; 1.5
  // is kept as "1,5".
  const std::string bare = File("bare.CSV", "3,1.5,2\n");
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> zones;
  } cases[] = {
      {{}, {}},
      {{"--zones", "1:20000-40000,1:60000.5-70000,3:10000-15000"},
       {"1|20000|40000|зона 1 «1:20000-40000»", "1|60000,5|70000|зона 2 «1:60000.5-70000»",
        "3|10000|15000|зона 3 «3:10000-15000»"}},
      // A minus before the first end is its sign; the check refuses it later.
      {{"--zones=2:-5-10", "--zones", "1:0-1"},
       {"2|-5|10|зона 1 «2:-5-10»", "1|0|1|зона 2 «1:0-1»"}},
      {{"--zones", withHeadings, "--zones", bare},
       {"2|10,5|20|файл «" + withHeadings + "», строка 2",
        "1|0|5|файл «" + withHeadings + "», строка 4", "3|1,5|2|файл «" + bare + "», строка 1"}},
  };
  // Zones keep command-line order, then the order within each list or file. List zones are
  // numbered across repeated --zones options.
  for (const auto& c : cases) EXPECT_EQ(Described(Parse(c.args).zones), c.zones);
  // A repeated --out-of-service appends in order, whether given as a separate value or after "=".
  EXPECT_EQ(Parse({"--out-of-service", "2,4", "--out-of-service=1"}).outOfService,
            (std::vector<int>{2, 4, 1}));
}

TEST_F(ZoneOptions, AMalformedZoneOrUnitIsRefusedNamingTheOption) {
  const std::string wide = File("wide.csv", "1;2;3;4\n");
  const std::string words = File("words.csv", "1;2;3\n1;два;3\n");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--zones", "1-20000-40000"},
       "--zones: зона 1 «1-20000-40000» — нужно АГРЕГАТ:ОТ-ДО, например 1:20000-40000"},
      {{"--zones", "1:20000-40000,2:20000"},
       "--zones: зона 2 «2:20000» — нужно АГРЕГАТ:ОТ-ДО, например 1:20000-40000"},
      // A decimal comma splits the list.
      {{"--zones", "1:20000,5-40000"},
       "--zones: зона 1 «1:20000» — нужно АГРЕГАТ:ОТ-ДО, например 1:20000-40000"},
      {{"--zones", "x:1-2"}, "--zones: «x» — не целое число"},
      {{"--zones", "0:1-2"}, "--zones: 0 вне допустимых пределов 1 … 100"},
      {{"--zones", "1:a-2"}, "--zones: «a» — не число"},
      {{"--zones", "1:1-"}, "--zones: «» — не число"},
      {{"--zones"}, "--zones: не указано значение"},
      {{"--zones", dir_ + "/none.csv"}, "--zones: не удалось открыть файл «" + dir_ + "/none.csv»"},
      {{"--zones", wide},
       "--zones: файл «" + wide + "», строка 1: нужно три поля — агрегат, от, до"},
      {{"--zones", words}, "--zones: В файле «" + words + "», строка 2, поле 2: «два» — не число."},
      {{"--out-of-service", "2,x"}, "--out-of-service: «x» — не целое число"},
      {{"--out-of-service", "101"}, "--out-of-service: 101 вне допустимых пределов 1 … 100"},
  };
  // Only CommandLineError is caught, so any other exception fails the test. An accepted case
  // records a failure and the loop goes on to the next.
  for (const auto& c : cases) {
    try {
      Parse(c.args);
      ADD_FAILURE() << "accepted, expected: " << c.message;
    } catch (const CommandLineError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace hydro::batch
