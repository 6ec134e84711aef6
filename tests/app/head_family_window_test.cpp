// A family of characteristics in the window: SG_1 is the family at the heads
// of SG_Nap, derived again when the focus leaves SG_Nap; a head outside the
// family is refused and leaves that unit without flows; typing into SG_1 takes
// the family out of use. The window says which at every step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/test_window.h"
#include "tables/number_text.h"
#include "workbook/write/head_family_book.h"

namespace hydro {
namespace {

using testing::TestWindow;

constexpr std::nullopt_t _ = std::nullopt;

HeadFamily TwoUnits() {
  return HeadFamily({
      {"85", 85, {10, 20, 30}, {{20, 38, 57}, {21, 40, 60}}},
      {"78", 78, {10, 20, 30}, {{22, 42, 63}, {23, 44, _}}},
      {"92,5", 92.5, {10, 20, 30}, {{18.5, 35, 52}, {19, 37, 55}}},
  });
}

class FamilyWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "hydro-family-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    path_ = folder_ + "/семейство.xlsx";
    ASSERT_TRUE(HeadFamilyBook(TwoUnits()).Store(path_).ok);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::optional<HandlerError> Load() {
    w.dialogs.ChooseFileName(path_);
    return w.Run([&] { w.form.btFamilyClick(); });
  }
  std::optional<HandlerError> Heads(const char* first, const char* second) {
    return w.Run([&] {
      w.form.EditCell(InputTable::SG_Nap, 1, 1, first);
      if (second) w.form.EditCell(InputTable::SG_Nap, 1, 2, second);
      w.form.LeaveTable(InputTable::SG_Nap);
    });
  }
  std::vector<std::string> Row(int u) const {
    std::vector<std::string> row;
    for (int j = 1; j <= 3; ++j) row.emplace_back(w.form.SG_1.Cell(j, u));
    return row;
  }

  TestWindow w;
  std::string folder_;
  std::string path_;
};

using Texts = std::vector<std::string>;

TEST_F(FamilyWindow, LoadSetsTheCountsAndPointsAndWaitsForTheHeads) {
  w.form.ChooseLimitsMode(1);
  ASSERT_FALSE(Load());
  EXPECT_EQ(w.form.seNA.Value(), 2);
  EXPECT_EQ(w.form.seKRV.Value(), 3);
  EXPECT_EQ(Row(0), (Texts{"10", "20", "30"}));
  EXPECT_EQ(Row(1), (Texts{"", "", ""}));
  EXPECT_EQ(w.form.FamilyText,
            "Семейство «семейство.xlsx», напоры 78; 85; 92,5 м. Агрегат 1: напор не указан; "
            "агрегат 2: напор не указан.");
  EXPECT_TRUE(w.form.buttons.IsEnabled(Button::Button1));
}

TEST_F(FamilyWindow, SG_1IsTheFamilyAtTheHeadsOfSG_Nap) {
  w.form.ChooseLimitsMode(1);
  ASSERT_FALSE(Load());
  const struct {
    const char* first;
    const char* second;
    Texts row1, row2;
    std::string says;
  } cases[] = {
      {"85",
       "92,5",
       {"20", "38", "57"},
       {"19", "37", "55"},
       "Агрегат 1: 85 м — лист «85»; агрегат 2: 92,5 м — лист «92,5»."},
      {"81,5",
       "78",
       {"21", "40", "60"},
       {"23", "44", ""},
       "Агрегат 1: 81,5 м — между листами «78» и «85»; агрегат 2: 78 м — лист «78»."},
      {"88,75",
       "81,5",
       {"19,25", "36,5", "54,5"},
       {"22", "42", ""},
       "Агрегат 1: 88,75 м — между листами «85» и «92,5»; агрегат 2: 81,5 м — между листами "
       "«78» и «85»."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
    ASSERT_FALSE(Heads(c.first, c.second));
    EXPECT_EQ(Row(1), c.row1);
    EXPECT_EQ(Row(2), c.row2);
    EXPECT_EQ(w.form.FamilyText, "Семейство «семейство.xlsx», напоры 78; 85; 92,5 м. " + c.says);
  }
}

// The window shows a derived flow as precise as the sheets (one decimal
// here); the cell keeps every digit, which the passes read.
TEST_F(FamilyWindow, DerivedFlowsShowAsPreciseAsTheSheets) {
  w.form.ChooseLimitsMode(1);
  ASSERT_FALSE(Load());
  ASSERT_FALSE(Heads("80", "85"));
  EXPECT_EQ(w.form.SG_1.Cell(1, 1).substr(0, 10), "21,4285714");  // 22 - 2 * 2 / 7
  EXPECT_EQ(w.form.ShownFlowText(1, 1), "21,4");
  EXPECT_EQ(w.form.ShownFlowText(2, 2), "40");
  EXPECT_EQ(w.form.ShownFlowText(1, 0), "10");        // the power points as they are
  w.form.EditCell(InputTable::SG_1, 2, 1, "40,123");  // typed: no family, no rounding
  EXPECT_EQ(w.form.ShownFlowText(2, 1), "40,123");
  EXPECT_EQ(w.form.ShownFlowText(1, 1), w.form.SG_1.Cell(1, 1));
}

TEST_F(FamilyWindow, OneHeadForEveryUnitWithTheSameLimits) {
  w.form.ChooseLimitsMode(0);
  ASSERT_FALSE(Load());
  ASSERT_FALSE(Heads("78", nullptr));
  EXPECT_EQ(Row(1), (Texts{"22", "42", "63"}));
  EXPECT_EQ(Row(2), (Texts{"23", "44", ""}));
  EXPECT_EQ(w.form.FamilyText,
            "Семейство «семейство.xlsx», напоры 78; 85; 92,5 м. Все агрегаты: 78 м — лист «78».");
}

TEST_F(FamilyWindow, AHeadOutsideTheFamilyIsRefusedAndLeavesThatUnitWithoutFlows) {
  w.form.ChooseLimitsMode(1);
  ASSERT_FALSE(Load());
  ASSERT_FALSE(Heads("85", "85"));
  const std::optional<HandlerError> error = Heads("85", "95");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, "ERangeError");
  EXPECT_EQ(error->message,
            "Напор агрегата 2 — 95 м, вне семейства характеристик: от 78 до 92,5 м");
  EXPECT_EQ(Row(1), (Texts{"20", "38", "57"}));
  EXPECT_EQ(Row(2), (Texts{"", "", ""}));  // no flows of 85 m left under 95 m
  EXPECT_NE(w.form.FamilyText.find("агрегат 2: 95 м вне семейства, расходов нет"),
            std::string::npos)
      << w.form.FamilyText;
}

TEST_F(FamilyWindow, TypingIntoSG_1TakesTheFamilyOutOfUse) {
  w.form.ChooseLimitsMode(1);
  ASSERT_FALSE(Load());
  ASSERT_FALSE(Heads("85", "85"));
  w.form.EditCell(InputTable::SG_1, 2, 1, "39");
  EXPECT_FALSE(w.form.family);
  EXPECT_EQ(w.form.FamilyText,
            "Семейство «семейство.xlsx» не используется: расходы изменены вручную.");
  ASSERT_FALSE(Heads("78", "78"));  // no longer derived
  EXPECT_EQ(Row(1), (Texts{"20", "39", "57"}));
}

// The heads the passes read change with the limits mode, and so do the flows;
// a new count of units or points leaves the family's flows behind.
TEST_F(FamilyWindow, AnotherLimitsModeDerivesAgainAndAnotherCountDropsTheFamily) {
  w.form.ChooseLimitsMode(1);
  ASSERT_FALSE(Load());
  ASSERT_FALSE(Heads("85", "78"));
  ASSERT_FALSE(w.Run([&] { w.form.ChooseLimitsMode(0); }));  // unit 1's head for both
  EXPECT_EQ(Row(2), (Texts{"21", "40", "60"}));
  ASSERT_FALSE(w.Run([&] { w.form.SetSpinText(Spin::seNA, "3"); }));
  EXPECT_FALSE(w.form.family);
  EXPECT_EQ(w.form.FamilyText,
            "Семейство «семейство.xlsx» не используется: изменено число агрегатов.");

  ASSERT_FALSE(Load());
  ASSERT_TRUE(w.form.family);
  w.dialogs.AnswerYesNoCancel(Answer::No);  // the changed inputs are not kept
  w.dialogs.ChooseFileName(std::string(HYDRO_SOURCE_DIR) + "/examples/sample_station.xlsx");
  ASSERT_FALSE(w.Click(Button::Button14));
  EXPECT_FALSE(w.form.family);
  EXPECT_EQ(w.form.FamilyText, "Семейство «семейство.xlsx» не используется: открыта станция.");
}

// Saved with the station and opened again, the family is in use as before:
// the same note, the same flows, and a new head derives from it again.
TEST_F(FamilyWindow, TheStationFileKeepsTheFamilyInUse) {
  w.form.ChooseLimitsMode(1);
  ASSERT_FALSE(Load());
  for (int u = 1; u <= 2; ++u) {
    w.form.EditCell(InputTable::SG_O, 1, u, "10");
    w.form.EditCell(InputTable::SG_O, 2, u, "30");
  }
  w.form.LeaveTable(InputTable::SG_O);
  ASSERT_FALSE(Heads("88,75", "81,5"));
  const std::string station = folder_ + "/станция.xlsx";
  w.dialogs.ChooseFileName(station);
  ASSERT_FALSE(w.Click(Button::Button13));

  TestWindow opened;
  opened.dialogs.ChooseFileName(station);
  ASSERT_FALSE(opened.Click(Button::Button14));
  ASSERT_TRUE(opened.form.family);
  EXPECT_EQ(opened.form.FamilyText, w.form.FamilyText);
  EXPECT_FALSE(opened.form.inputsChanged);
  for (int u = 0; u <= 2; ++u)
    for (int j = 1; j <= 3; ++j)
      EXPECT_EQ(opened.form.SG_1.Cell(j, u), w.form.SG_1.Cell(j, u)) << j << "," << u;
  ASSERT_FALSE(opened.Run([&] {
    opened.form.EditCell(InputTable::SG_Nap, 1, 1, "78");
    opened.form.LeaveTable(InputTable::SG_Nap);
  }));
  EXPECT_EQ(opened.form.SG_1.Cell(2, 1), "42");

  // Out of use, the family is not saved: the file is as before families.
  w.form.EditCell(InputTable::SG_1, 2, 1, "39");
  w.dialogs.ChooseFileName(station);
  w.dialogs.AnswerConfirm(true);  // the file saved above is replaced
  ASSERT_FALSE(w.Click(Button::Button13));
  TestWindow plain;
  plain.dialogs.ChooseFileName(station);
  ASSERT_FALSE(plain.Click(Button::Button14));
  EXPECT_FALSE(plain.form.family);
  EXPECT_EQ(plain.form.SG_1.Cell(2, 1), "39");
}

TEST_F(FamilyWindow, AFileThatIsNoFamilyLeavesTheWindowAsItWas) {
  w.form.ChooseLimitsMode(1);
  ASSERT_FALSE(Load());
  ASSERT_FALSE(Heads("85", "85"));
  const std::string other = folder_ + "/один лист.xlsx";
  WorkbookWriter book;
  book.NameFirstSheet("Лист1");
  book.Put(0, 0, "10");
  ASSERT_TRUE(book.Store(other).ok);
  w.dialogs.ChooseFileName(other);
  const std::optional<HandlerError> error = w.Run([&] { w.form.btFamilyClick(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, "EWorkbookError");
  EXPECT_NE(error->message.find("лист «Лист1»: имя листа должно быть напором"), std::string::npos);
  EXPECT_TRUE(w.form.family);
  EXPECT_EQ(Row(1), (Texts{"20", "38", "57"}));
}

}  // namespace
}  // namespace hydro
