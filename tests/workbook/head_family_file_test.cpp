// Families of characteristics as workbooks: written and read back through the
// reader process in both formats, sheets in any order; a workbook that is no
// family is refused naming its sheet and cell.
#include "workbook/read/head_family_file.h"

#include <gtest/gtest.h>

#include "tables/errors.h"
#include "workbook/fixture_files.h"
#include "workbook/sheet_grid.h"
#include "workbook/write/head_family_book.h"

namespace hydro {
namespace {

using testing::Rows;
using testing::Sheet;

// Three sheets out of head order, one head written with a comma, an empty last flow for one unit,
// and a value with many digits whose exact round trip is checked.
HeadFamily TwoUnitsAtThreeHeads() {
  return HeadFamily({
      {"92", 92, {0, 10000, 20000.5}, {{9, 20, 31.125}, {8.5, 19, std::nullopt}}},
      {"78,5", 78.5, {0, 10000, 20000.5}, {{11, 24, 37.5}, {10, 23, std::nullopt}}},
      {"85", 85, {0, 10000, 20000.5}, {{10, 22, 34}, {9.25, 21, 33.3333333333333}}},
  });
}

TEST(HeadFamilyFile, WrittenAndReadBackInBothFormats) {
  testing::ScratchDir dir;
  const HeadFamily family = TwoUnitsAtThreeHeads();
  for (const char* name : {"ф.xlsx", "ф.xls"}) {
    SCOPED_TRACE(name);
    // The same family is stored under each name and read back; sheets are compared index by index,
    // so they must come back in the order HeadFamily gives them.
    ASSERT_TRUE(HeadFamilyBook(family).Store(dir.Path(name)).ok);
    const HeadFamily back = ReadHeadFamilyFile(dir.Path(name));
    ASSERT_EQ(back.Sheets().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(back.Sheets()[i].name, family.Sheets()[i].name);
      EXPECT_EQ(back.Sheets()[i].head, family.Sheets()[i].head);
      EXPECT_EQ(back.Sheets()[i].powerPoints, family.Sheets()[i].powerPoints);
      EXPECT_EQ(back.Sheets()[i].flows, family.Sheets()[i].flows);
    }
  }
}

// Three sheets as a user keeps them: any order, heads with a comma or a
// point, numbers typed as text.
struct Family {
  // Row 0 holds the power points; each row after it holds one unit's flows, one per point, with ""
  // for no value.
  Rows at85 = {{"0", "10", "20"}, {"5", "10", "20"}, {"5", "12", ""}};
  Rows at78 = {{"0", "10", "20"}, {"6", "11", "22"}, {"6", "13", ""}};
  Rows at92 = {{"0", "10", "20"}, {"4,5", "9", "18"}, {"4", "11", "15"}};
  std::string name85 = "85";
  // Read as head 78 and 92.5, which ReadsSheetsInAnyOrder checks as the lowest and highest head.
  std::string name78 = "78.0";
  std::string name92 = "92,5";
  std::vector<NamedSheet> Sheets() const {
    return {Sheet(name85, at85), Sheet(name78, at78), Sheet(name92, at92)};
  }
};

// Returns the refusal text, or "" when the sheets are accepted, so an accepted family fails the
// comparison with the expected message.
std::string Refusal(const std::vector<NamedSheet>& sheets) {
  try {
    HeadFamilyFromSheets(sheets, "ф.xlsx");
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

TEST(HeadFamilyFile, ReadsSheetsInAnyOrder) {
  // The sheets come back sorted by head, 78, 85, 92.5: sheet 1 is "85", flows[0][0] of sheet 2 is
  // at92[1][0] "4,5", and flows[1][2] of sheet 0 is the empty at78[2][2].
  const HeadFamily family = HeadFamilyFromSheets(Family().Sheets(), "ф.xlsx");
  ASSERT_EQ(family.Sheets().size(), 3u);
  EXPECT_EQ(family.LowestHead(), 78);
  EXPECT_EQ(family.HighestHead(), 92.5);
  EXPECT_EQ(family.Sheets()[1].name, "85");
  EXPECT_EQ(family.Sheets()[2].flows[0][0], 4.5);
  EXPECT_EQ(family.Sheets()[0].flows[1][2], std::nullopt);
}

TEST(HeadFamilyFile, AWorkbookThatIsNoFamilyIsRefusedNamingTheSheetAndCell) {
  // Refusals about one sheet start with this prefix naming the file; the duplicate-head and
  // single-sheet refusals name no file.
  const std::string file = "Семейство характеристик «ф.xlsx» не подходит: ";
  const struct {
    const char* what;
    void (*change)(Family&);
    std::string message;
  } cases[] = {
      {"a sheet not named by a head", [](Family& f) { f.name92 = "Лист3"; },
       file + "лист «Лист3»: имя листа должно быть напором в метрах, например «85» или «85,5»"},
      {"a negative head", [](Family& f) { f.name78 = "-78"; },
       file + "лист «-78»: имя листа должно быть напором в метрах, например «85» или «85,5»"},
      {"a power point differs", [](Family& f) { f.at78[0][2] = "21"; },
       file + "лист «78.0», ячейка C1: мощность 21, а на листе «85» — 20; точки мощности всех "
              "листов должны совпадать"},
      {"a point more", [](Family& f) { f.at92[0].push_back("30"); },
       file + "лист «92,5», ячейка D1: мощность 30, а на листе «85» — её нет; точки мощности "
              "всех листов должны совпадать"},
      {"a point missing", [](Family& f) { f.at92[0][0] = ""; },
       file + "лист «92,5», ячейка A1: не указано: мощность точки 1"},
      {"a flow that is no number", [](Family& f) { f.at85[2][1] = "двенадцать"; },
       file + "лист «85», ячейка B3: расход агрегата 2 в точке 2 — не число («двенадцать»)"},
      {"a value right of the points", [](Family& f) { f.at85[1].push_back("7"); },
       file + "лист «85», ячейка D2: значение правее последней точки мощности"},
      {"one head twice", [](Family& f) { f.name92 = "78"; },
       "Семейство характеристик: лист «78.0» и лист «78» — один напор 78 м"},
  };
  // Each case changes a fresh Family, so changes never pile up. Cells follow row and column from
  // 0: at85[2][1] is B3, unit 2 at point 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Family family;
    c.change(family);
    EXPECT_EQ(Refusal(family.Sheets()), c.message);
  }
  // A single sheet is refused even though it is valid on its own.
  const std::vector<NamedSheet> one = {Family().Sheets()[0]};
  EXPECT_EQ(Refusal(one),
            "Семейство характеристик: нужно не меньше двух листов с разными "
            "напорами, а лист один (лист «85»)");
}

}  // namespace
}  // namespace hydro
