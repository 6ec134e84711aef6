/*
 * Checks the scenario runner, which takes a JSON scenario of events and dialog answers and returns
 * a JSON picture of the window. Matches compares only what a test expects: objects may carry extra
 * keys, arrays must match whole. The file test runs every .json file of the scenarios folder
 * against its "expect" part. The other tests pin the output of an empty scenario and require
 * ScenarioError for scenarios that cannot be run.
 */
#include "scenario/scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace hydro {
namespace {

using nlohmann::json;

// Every key of an expected object must be there and match; arrays match
// element by element and must be as long; other values must be equal.
::testing::AssertionResult Matches(const json& actual, const json& expected,
                                   const std::string& path = "") {
  // Only the expected keys are looked at; keys that appear only in `actual` pass. `path` grows one
  // segment per level, e.g. "/tables/SG_1/cells/0", so a failure names the exact place.
  if (expected.is_object()) {
    if (!actual.is_object()) return ::testing::AssertionFailure() << path << ": not an object";
    for (const auto& [key, value] : expected.items()) {
      if (!actual.contains(key))
        return ::testing::AssertionFailure() << path << "/" << key << ": missing";
      if (auto r = Matches(actual[key], value, path + "/" + key); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  // Arrays are not partial: a longer or shorter actual array fails even when its first elements
  // match.
  if (expected.is_array()) {
    if (!actual.is_array() || actual.size() != expected.size())
      return ::testing::AssertionFailure()
             << path << ": expected " << expected.dump() << ", got " << actual.dump();
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (auto r = Matches(actual[i], expected[i], path + "/" + std::to_string(i)); !r) return r;
    return ::testing::AssertionSuccess();
  }
  if (actual != expected)
    return ::testing::AssertionFailure()
           << path << ": expected " << expected.dump() << ", got " << actual.dump();
  return ::testing::AssertionSuccess();
}

std::filesystem::path ScenarioFolder() {
  return std::filesystem::path(HYDRO_SOURCE_DIR) / "tests/app/scenarios";
}

// Each file holds {"scenario": INPUT, "expect": PART OF THE OUTPUT}.
TEST(ScenarioFiles, GiveTheExpectedOutput) {
  // Counting the files makes an empty or wrongly named folder fail instead of passing with nothing
  // checked.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ScenarioFolder())) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path());
    // json::parse and at() throw on malformed JSON or a missing "scenario" or "expect" key; gtest
    // reports that as a test failure.
    const json file = json::parse(in);
    EXPECT_TRUE(Matches(RunScenario(file.at("scenario")), file.at("expect")));
  }
  EXPECT_GT(files, 0);
}

TEST(Scenario, StartsAsTheWindowStarts) {
  // With no events, the output is the window as it starts: no results, no dialogs, and exactly
  // eight tables.
  const json out = RunScenario({{"events", json::array()}});
  EXPECT_EQ(out["results"], json::array());
  EXPECT_EQ(out["tables"]["SG_1"], (json{{"ColCount", 1},
                                         {"RowCount", 1},
                                         {"FixedCols", 0},
                                         {"FixedRows", 0},
                                         {"cells", {{"Номер агрегата"}}}}));
  for (const char* name : {"SG_1", "SG_O", "SG_Nap", "SG_2", "SG_3", "STG_P", "STG_Q", "SG_Z"})
    EXPECT_TRUE(out["tables"].contains(name)) << name;
  EXPECT_EQ(out["tables"].size(), 8u);
  EXPECT_EQ(out["enabled"]["Button1"], true);
  EXPECT_EQ(out["enabled"]["Button12"], false);
  EXPECT_EQ(out["controls"], (json{{"seNA", "0"},
                                   {"seKRV", "0"},
                                   {"seSHVC", "1"},
                                   {"eRM", ""},
                                   {"rbKO", -1},
                                   {"CheckBox", false},
                                   {"ActivePage", "TabSheet1"}}));
  EXPECT_EQ(out["dialogs"], json::array());
  const json emptyAxis = {
      {"minimum", 0.0}, {"maximum", 0.0}, {"automaticMinimum", true}, {"automaticMaximum", true}};
  EXPECT_EQ(out["charts"]["Chart1"], (json{{"title", "Расходные характеристики"},
                                           {"series", json::array()},
                                           {"legend", "series"},
                                           {"bottomAxis", emptyAxis},
                                           {"leftAxis", emptyAxis}}));
  EXPECT_EQ(out["charts"]["FORM3"]["visible"], false);
  EXPECT_EQ(out["charts"]["FORM3"]["chart"]["title"], "Рабочие характеристики");
}

TEST(Scenario, RefusesWhatItCannotRun) {
  // Each entry must throw ScenarioError. When one does not, the dumped scenario names which one
  // ran.
  const json bad[] = {
      json::array(),
      {{"events", {{"press", "Button1"}}}},
      {{"events", {{"text", "seXX", "1"}}}},
      {{"events", {{"text", "seNA", 1}}}},
      {{"events", {{"leave", "eRM"}}}},
      {{"events", {{"choose", "rbKO", 2}}}},
      {{"events", {{"check", "CheckBox", "yes"}}}},
      {{"events", {{"cell", "SG_2", 0, 0, "1"}}}},
      {{"events", {{"cell", "SG_1", -1, 0, "1"}}}},
      {{"events", {{"show", "TabSheet5"}}}},
      {{"events", {{"click", "Button13"}}}},
      {{"events", {{"click"}}}},
      {{"events", json::array()}, {"dialogs", {"maybe"}}},
      {{"events", json::array()}, {"dialogs", {{{"file", 3}}}}},
  };
  for (const json& scenario : bad)
    EXPECT_THROW(RunScenario(scenario), ScenarioError) << scenario.dump();
}

}  // namespace
}  // namespace hydro
