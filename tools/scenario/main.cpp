// hydroload-scenario: reads a scenario as JSON on stdin, runs it on the
// headless main window and writes the outcome as JSON on stdout (UTF-8).
#include <iostream>
#include <iterator>
#include <string>

#include "scenario/scenario.h"

int main() {
  const std::string input{std::istreambuf_iterator<char>(std::cin),
                          std::istreambuf_iterator<char>()};
  nlohmann::json scenario;
  try {
    scenario = nlohmann::json::parse(input);
  } catch (const nlohmann::json::parse_error& e) {
    std::cerr << "hydroload-scenario: the input is not JSON: " << e.what() << '\n';
    return 2;
  }
  try {
    const nlohmann::json out = hydro::RunScenario(scenario);
    std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  } catch (const hydro::ScenarioError& e) {
    std::cerr << "hydroload-scenario: " << e.what() << '\n';
    return 2;
  }
  return 0;
}
