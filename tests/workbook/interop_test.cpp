// Workbooks written by the producers station staff use (openpyxl and pandas,
// LibreOffice Calc, libxlsxwriter) load value for value. The files and the
// script that made them are in interop/.
#include <gtest/gtest.h>

#include "workbook/read/workbook_reader.h"
#include "workbook/sheet_grid.h"

namespace hydro {
namespace {

using testing::Cells;
using testing::Grid;

std::string Corpus(const std::string& name) {
  return std::string(HYDRO_SOURCE_DIR) + "/tests/workbook/interop/" + name;
}

const std::vector<std::string> kNumbers = {"n:0",  "n:10000", "n:20000,5",
                                           "n:-7", "n:1E-5",  "n:123456789012345"};
const std::vector<std::string> kTexts = {"t:Агрегат 1", "t: с пробелом",     "t:два  пробела",
                                         "t:таб\tтут",  "t:строка\nперенос", "t:   "};

struct Produced {
  const char* file;
  std::vector<std::string> lastRow;  // truth values as each producer keeps them
};

class InteropTest : public ::testing::TestWithParam<Produced> {};

TEST_P(InteropTest, EveryCellLoads) {
  const Grid expected = {kNumbers, kTexts, GetParam().lastRow};
  EXPECT_EQ(Cells(ReadFirstSheet(Corpus(GetParam().file))), expected);
}

// LibreOffice keeps a truth value as a number shown as TRUE or FALSE, and in
// .xls as the formula =TRUE() with its result.
INSTANTIATE_TEST_SUITE_P(
    Producers, InteropTest,
    ::testing::Values(Produced{"openpyxl.xlsx", {"b:True", "b:False", "n:0,1", "n:2,5", "", "n:3"}},
                      Produced{"openpyxl_write_only.xlsx",
                               {"b:True", "b:False", "n:0,1", "n:2,5", "", "n:3"}},
                      Produced{"calc.xlsx", {"b:True", "b:False", "n:0,1", "n:2,5", "", "n:3"}},
                      Produced{"calc.xls", {"b:True", "b:False", "n:0,1", "n:2,5", "", "n:3"}},
                      Produced{"calc.ods", {"n:1", "n:0", "n:0,1", "n:2,5", "", "n:3"}}),
    [](const auto& info) {
      std::string name = info.param.file;
      for (char& c : name)
        if (c == '.') c = '_';
      return name;
    });

}  // namespace
}  // namespace hydro
