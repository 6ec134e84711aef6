// hydroload-batch --report: the report of what the run computed, as a user
// reads it from the PDF file, and a name that is no PDF refused.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace hydro {
namespace {

namespace fs = std::filesystem;

const std::string kDay = std::string(HYDRO_SOURCE_DIR) + "/examples/sample_day.xlsx";

// Runs the command; its exit code and what it printed.
std::pair<int, std::string> Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {-1, out};
  char buffer[65536];
  while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(BatchReport, HoldsTheRunsResultsOnNumberedPages) {
  std::string pattern = (fs::temp_directory_path() / "batch-reportXXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());
  const std::string pdf = (dir / "report.pdf").string();
  const auto [code, out] =
      Shell(std::string("'") + HYDRO_BATCH_TOOL + "' --station '" + kDay +
            "' --distribute 400000 --schedule '" + kDay + "' --report '" + pdf + "'");
  ASSERT_EQ(code, 0) << out;
  const auto [read, text] = Shell("pdftotext -layout '" + pdf + "' -");
  ASSERT_EQ(read, 0) << text;
  for (const char* expected :
       {"Распределяемая мощность: 400000 кВт.", "551,83", "Режимная карта по уровням мощности",
        "Уровней мощности: 54; агрегатов: 4.", "План на сутки", "Итоги плана и сравнение",
        "Стр. 1 из 5", "Стр. 5 из 5"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;

  const auto [refused, message] =
      Shell(std::string("'") + HYDRO_BATCH_TOOL + "' --station '" + kDay + "' --report x.txt");
  EXPECT_EQ(refused, 2);
  EXPECT_NE(message.find("--report: «x.txt» — имя файла должно оканчиваться на .pdf"),
            std::string::npos)
      << message;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hydro
