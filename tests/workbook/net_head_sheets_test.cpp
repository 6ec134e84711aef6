// The sheets that give a station file's units their net head: written and
// read back as they were in both formats; a file without them reads as
// before; a damaged cell is refused naming its sheet and cell.
#include <gtest/gtest.h>

#include "tables/errors.h"
#include "workbook/fixture_files.h"
#include "workbook/read/station_file.h"
#include "workbook/read/workbook_reader.h"
#include "workbook/write/station_book.h"

namespace hydro {
namespace {

using testing::ScratchDir;

Station TwoUnits() {
  Station s;
  s.powerPoints = {0, 10000, 20000};
  s.step = 1000;
  s.limitsMode = 1;
  s.units.resize(3);
  // The comma operator sets flow, pmax and head of every unit in one statement.
  for (StationUnit& u : s.units) u.flow = {5, 20.5, 38.25}, u.pmax = 20000, u.head = 80;
  return s;
}

// The test compares with EXPECT_EQ, so fractions such as 0.0001234 and 23.125 must come back
// exactly. One penstock has a coefficient and no table, the other k 0 and a three-point loss
// table; "Левый" serves units 1 and 3.
NetHeadInputs Inputs() {
  NetHeadInputs inputs;
  inputs.upstreamLevel = 112.5;
  inputs.tailwater.points = {{0, 20}, {100.5, 21.25}, {400, 23.125}};
  inputs.penstocks.push_back({"Левый", {1, 3}, 0.0001234, {}});
  inputs.penstocks.push_back({"2", {2}, 0, {{{0, 0}, {50, 0.5}, {120, 2.25}}}});
  return inputs;
}

TEST(NetHeadSheets, ReadBackAsWritten) {
  ScratchDir dir;
  // Both formats go through the same checks, and SCOPED_TRACE names the file in any failure.
  for (const char* name : {"s.xlsx", "s.xls"}) {
    SCOPED_TRACE(name);
    const NetHeadInputs inputs = Inputs();
    // Only the net head inputs are given; the two middle arguments are null.
    ASSERT_TRUE(StationBook(TwoUnits(), nullptr, nullptr, &inputs).Store(dir.Path(name)).ok);
    const StationFileContents back = ReadStationFileContents(dir.Path(name));
    ASSERT_TRUE(back.netHead);
    EXPECT_EQ(back.netHead->upstreamLevel, inputs.upstreamLevel);
    EXPECT_EQ(back.netHead->tailwater.points, inputs.tailwater.points);
    ASSERT_EQ(back.netHead->penstocks.size(), 2u);
    for (std::size_t p = 0; p < 2; ++p) {
      EXPECT_EQ(back.netHead->penstocks[p].name, inputs.penstocks[p].name);
      EXPECT_EQ(back.netHead->penstocks[p].units, inputs.penstocks[p].units);
      EXPECT_EQ(back.netHead->penstocks[p].k, inputs.penstocks[p].k);
      EXPECT_EQ(back.netHead->penstocks[p].lossTable.points, inputs.penstocks[p].lossTable.points);
    }
  }
  // A book written without net head inputs must read back with netHead empty.
  ASSERT_TRUE(StationBook(TwoUnits()).Store(dir.Path("plain.xlsx")).ok);
  EXPECT_FALSE(ReadStationFileContents(dir.Path("plain.xlsx")).netHead);
}

TEST(NetHeadSheets, RefuseADamagedCellByItsPlace) {
  ScratchDir dir;
  const NetHeadInputs inputs = Inputs();
  WorkbookWriter book = StationBook(TwoUnits(), nullptr, nullptr, &inputs);
  struct Damage {
    const char* sheet;
    int row, col;
    const char* text;
    const char* said;
  };
  // Each damage puts text where the sheet needs a number or a known name; said is the cell's name
  // for (row, col) from zero, so row 2, col 1 is B3.
  const Damage damages[] = {
      {"Нижний бьеф", 2, 1, "высоко", "B3"},
      {"Водоводы", 1, 1, "первый", "B2"},
      {"Потери водоводов", 1, 0, "Правый", "A2"},
      {"Верхний бьеф", 1, 0, "12a", "A2"},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.sheet);
    // The lambda runs once, right here: the book is stored and read afresh for each damage, so one
    // damage never carries into the next.
    std::vector<NamedSheet> sheets = ReadAllSheets([&] {
      const std::string path = dir.Path("d.xlsx");
      EXPECT_TRUE(book.Store(path).ok);
      return path;
    }());
    for (NamedSheet& sheet : sheets)
      if (sheet.name == damage.sheet)
        sheet.values.SetText(damage.row, damage.col, CellKind::kText, damage.text);
    try {
      // Parses the changed sheets without going back to the file; the name is passed only for
      // messages.
      StationFileFromSheets(sheets, "d.xlsx");
      ADD_FAILURE() << "not refused";
    } catch (const EWorkbookError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(damage.sheet), std::string::npos) << message;
      EXPECT_NE(message.find(damage.said), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace hydro
