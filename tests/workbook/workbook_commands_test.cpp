// The three workbook commands of the main window, every way out, with the
// files read back by readers other than ours.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/test_window.h"
#include "tables/owner.h"
#include "workbook/fixture_files.h"
#include "workbook/independent_readers.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {
namespace {

using testing::Num;
using testing::ScratchDir;
using testing::StoredCells;
using testing::Str;
using testing::TestWindow;

// The expected file caption. "\\" is one backslash in the stored text, and the leading space is
// part of the caption.
const char* kCaption = " Расход воды Q(м3/с) в зависимости от мощности агрегатов (ГЭС) P(МВт\\кВт)";

StoredCells ReadBack(const std::string& path) {
  // Every name not ending in ".xls" goes to the xlsx reader; ".xlsx" does not end in ".xls".
  return path.ends_with(".xls") ? testing::ReadBackXls(path) : testing::ReadBackXlsx(path);
}

// A window as after a forward pass of three units: SG_1 of 5 rows, stage
// tables of 4 rows each.
void ThreeUnitsComputed(TForm1& f) {
  // Three units need two stage tables, STG1 and STG2.
  f.SetSpinText(Spin::seNA, "3");
  f.SetSpinText(Spin::seKRV, "2");
  f.SG_1.SetRowCount(5);
  // SG_1.SetCell takes (column, row). In the file, grid cell (c, r) lands at row r + 1, column c,
  // so the text "12,5" at (2,0) is stored as the number 12.5 at {1,2}.
  f.SG_1.SetCell(1, 0, "0");
  f.SG_1.SetCell(2, 0, "12,5");
  for (int u = 1; u <= 3; ++u) {
    f.SG_1.SetCell(1, u, std::to_string(u));
    f.SG_1.SetCell(2, u, std::to_string(10 * u));
  }
  f.SG_1.SetCell(0, 4, "КПД");
  f.SG_1.SetCell(1, 4, "0,000");
  f.SG_1.SetCell(2, 4, "87,250");
  for (int k = 1; k <= 2; ++k) {
    // Each stage table takes its name from SetName. For k = 1 its title in the file reads n=2,
    // since the table for k covers k + 1 units.
    TextTable& t = f.owner.CreateTable();
    f.owner.SetName(t, "STG" + std::to_string(k));
    t.SetRowCount(4);
    t.SetColCount(4);
    t.SetFixedCols(0);
    t.SetFixedRows(2);
    t.SetCell(0, 0, "P" + std::to_string(k + 1) + "э");
    t.SetCell(3, 1, "Н (м)");
    t.SetCell(0, 2, "20");
    t.SetCell(1, 2, "1,5");
    t.SetCell(0, 3, "10");
    t.SetCell(3, 3, "1,019");
  }
  // This enables Button3, the forward save, as after a real forward pass.
  f.buttons.ForwardPassDone();
}

class ForwardSave : public ::testing::TestWithParam<const char*> {};

TEST_P(ForwardSave, WritesSG1AndEachStageTableUnderItsTitle) {
  ScratchDir dir;
  const std::string path = dir.Path(std::string("results") + GetParam());
  TestWindow w;
  ThreeUnitsComputed(w.form);
  w.dialogs.AnswerConfirm(true);
  w.dialogs.ChooseFileName(path, 1);
  // Run returns the handler error if one escaped, so ASSERT_FALSE means the click finished without
  // one.
  ASSERT_FALSE(w.Run([&] { w.form.Click(Button::Button3); }));

  // Layout: caption in row 0, SG_1's five rows in rows 1–5, a blank row 6, the STG1 title in row
  // 7, and its four rows in 8–11. A blank row 12 follows, the STG2 title in row 13, and its rows
  // from 14.
  StoredCells expected = {
      {{0, 1}, Str(kCaption)},
      {{1, 0}, Str("Номер агрегата")},
      {{1, 1}, Num(0)},
      {{1, 2}, Num(12.5)},
      {{5, 0}, Str("КПД")},
      {{5, 1}, Num(0)},
      {{5, 2}, Num(87.25)},
      {{7, 0}, Str("Результаты пошаговых решений для n=2")},
      {{13, 0}, Str("Результаты пошаговых решений для n=3")},
  };
  for (int u = 1; u <= 3; ++u) {
    expected[{1 + u, 0}] = Num(u);  // the unit numbers that seNAChange wrote
    expected[{1 + u, 1}] = Num(u);
    expected[{1 + u, 2}] = Num(10 * u);
  }
  for (int k = 1; k <= 2; ++k) {
    // Worked example: STG1 cell (0,2) "20" goes to {8 + 2, 0} = {10, 0}, and (1,2) "1,5" becomes
    // the number 1.5 at {10, 1}.
    const int top = k == 1 ? 8 : 14;
    expected[{top, 0}] = Str("P" + std::to_string(k + 1) + "э");
    expected[{top + 1, 3}] = Str("Н (м)");
    expected[{top + 2, 0}] = Num(20);
    expected[{top + 2, 1}] = Num(1.5);
    expected[{top + 3, 0}] = Num(10);
    expected[{top + 3, 3}] = Num(1.019);
  }
  EXPECT_EQ(ReadBack(path), expected);
  ASSERT_EQ(w.dialogs.informations.size(), 1u);
  EXPECT_EQ(w.dialogs.informations[0].text, "Ваши результаты успешно сохранены!");
  EXPECT_EQ(
      w.dialogs.questions,
      std::vector<std::string>{"Вы действительно хотите сохранить результаты в таблице EXCEL?"});
  // After a successful save Button3 is no longer enabled.
  EXPECT_EQ(w.Enabled(), (std::set<int>{2, 4}));
}

INSTANTIATE_TEST_SUITE_P(Formats, ForwardSave, ::testing::Values(".xlsx", ".xls"),
                         [](const auto& info) { return std::string(info.param + 1); });

struct WayOut {
  const char* what;
  std::function<void(testing::ScriptedDialogs&, const ScratchDir&)> answer;
  const char* information;  // the message shown, or nullptr
  bool fileWritten;
  bool stillAvailable;  // the command's button afterwards
};

// Each way out scripts the dialogs in the order the command asks: the confirmation first, then the
// file dialog.
const WayOut kWaysOut[] = {
    {"No", [](auto& d, auto&) { d.AnswerConfirm(false); }, nullptr, false, false},
    {"cancel",
     [](auto& d, auto&) {
       d.AnswerConfirm(true);
       d.CancelFileDialog();
     },
     nullptr, false, false},
    {"stored",
     [](auto& d, auto& dir) {
       d.AnswerConfirm(true);
       d.ChooseFileName(dir.Path("out.xlsx"));
     },
     "Ваши результаты успешно сохранены!", true, false},
    {"store failed",
     [](auto& d, auto& dir) {
       d.AnswerConfirm(true);
       // The directory "missing" does not exist, so the store fails, and out.xlsx in the scratch
       // root is never made.
       d.ChooseFileName(dir.Path("missing/out.xlsx"));
     },
     "Ваши результаты не сохранены!", false, true},  // may be tried again
};

TEST(ForwardSave, EveryWayOutButAFailureMakesTheCommandUnavailable) {
  // A fresh directory and window for each way, so no file or button state carries over.
  for (const WayOut& way : kWaysOut) {
    ScratchDir dir;
    TestWindow w;
    ThreeUnitsComputed(w.form);
    way.answer(w.dialogs, dir);
    w.Run([&] { w.form.Click(Button::Button3); });
    EXPECT_EQ(std::filesystem::exists(dir.Path("out.xlsx")), way.fileWritten) << way.what;
    EXPECT_EQ(w.form.buttons.IsEnabled(Button::Button3), way.stillAvailable) << way.what;
    if (way.information) {
      ASSERT_EQ(w.dialogs.informations.size(), 1u) << way.what;
      EXPECT_EQ(w.dialogs.informations[0].text, way.information) << way.what;
    } else {
      EXPECT_TRUE(w.dialogs.informations.empty()) << way.what;
    }
    EXPECT_TRUE(w.dialogs.errorReports.empty()) << way.what;
  }
}

TEST(ForwardSave, AFailedStoreTellsTheReasonAndKeepsTheOldFile) {
  ScratchDir dir;
  const std::string path = dir.Path("kept.xls");
  testing::WriteFile(path, "old contents");
  TestWindow w;
  ThreeUnitsComputed(w.form);
  // More rows than an .xls sheet allows, so the store is refused up front and the existing file is
  // left untouched.
  w.form.SG_1.SetRowCount(70000);  // more rows than an .xls sheet has
  w.dialogs.AnswerConfirm(true);
  w.dialogs.ChooseFileName(path, 2);
  // The second confirmation answers the question about replacing the existing file.
  w.dialogs.AnswerConfirm(true);  // replace the existing file
  w.Run([&] { w.form.Click(Button::Button3); });
  ASSERT_EQ(w.dialogs.informations.size(), 1u);
  EXPECT_EQ(w.dialogs.informations[0].text, "Ваши результаты не сохранены!");
  // Refused before anything is filled, with the figures and what to do.
  EXPECT_NE(w.dialogs.informations[0].detail.find("вмещает не более 65536 строк"),
            std::string::npos)
      << w.dialogs.informations[0].detail;
  EXPECT_EQ(testing::ReadFile(path), "old contents");
  EXPECT_TRUE(w.form.buttons.IsEnabled(Button::Button3));  // may be tried again
}

TEST(ForwardSave, AReadOnlyFileIsRefusedWithItsReasonAndKept) {
  ScratchDir dir;
  const std::string path = dir.Path("read-only.xlsx");
  testing::WriteFile(path, "old contents");
  // Only the owner may read the file, so opening it for writing fails, and the message gives that
  // reason.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  TestWindow w;
  ThreeUnitsComputed(w.form);
  w.dialogs.AnswerConfirm(true);
  w.dialogs.ChooseFileName(path);
  w.dialogs.AnswerConfirm(true);  // replace the existing file
  w.Run([&] { w.form.Click(Button::Button3); });
  ASSERT_EQ(w.dialogs.informations.size(), 1u);
  EXPECT_EQ(w.dialogs.informations[0].text, "Ваши результаты не сохранены!");
  EXPECT_EQ(w.dialogs.informations[0].detail, "Не удалось сохранить файл «" + path +
                                                  "»: файл защищён от записи (только для чтения).");
  EXPECT_EQ(testing::ReadFile(path), "old contents");
}

TEST(ForwardSave, AMissingStageTableStopsBeforeAnythingIsStored) {
  ScratchDir dir;
  TestWindow w;
  ThreeUnitsComputed(w.form);
  // Four units need STG3, which ThreeUnitsComputed never created. The command stops with a handler
  // error, not an information message, and writes no file.
  w.form.SetSpinText(Spin::seNA, "4");  // STG3 was never made
  w.dialogs.AnswerConfirm(true);
  w.dialogs.ChooseFileName(dir.Path("out.xlsx"));
  const auto error = w.Run([&] { w.form.Click(Button::Button3); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, "EStageTableMissing");
  EXPECT_EQ(error->message,
            "Нет таблицы этапа STG3: выполните прямой ход для текущего числа агрегатов");
  EXPECT_FALSE(std::filesystem::exists(dir.Path("out.xlsx")));
  EXPECT_TRUE(w.form.buttons.IsEnabled(Button::Button3));
  EXPECT_TRUE(w.dialogs.informations.empty());
}

// With one unit there are no stage tables. The file holds the caption and SG_1's three rows, with
// unit number 1 written by the spin change.
TEST(ForwardSave, OneUnitWritesTheCaptionAndSG1Only) {
  ScratchDir dir;
  const std::string path = dir.Path("one.xlsx");
  TestWindow w;
  w.form.SetSpinText(Spin::seNA, "1");
  w.form.SG_1.SetCell(0, 2, "КПД");
  w.form.SG_1.SetRowCount(3);
  w.form.buttons.ForwardPassDone();
  w.dialogs.AnswerConfirm(true);
  w.dialogs.ChooseFileName(path);
  w.Run([&] { w.form.Click(Button::Button3); });
  const StoredCells expected = {{{0, 1}, Str(kCaption)},
                                {{1, 0}, Str("Номер агрегата")},
                                {{2, 0}, Num(1)},
                                {{3, 0}, Str("КПД")}};
  EXPECT_EQ(ReadBack(path), expected);
}

// Two units after a backward pass: SG_3 of 4 rows.
void TwoUnitsDistributed(TForm1& f) {
  f.SetSpinText(Spin::seNA, "2");
  f.ShowPage(TabSheet2);
  f.SetPowerText("30");
  // Rows 1–2 of SG_3 hold each unit's power and flow. Row 3 is the sum, with no power and a flow
  // of 33.5.
  const char* rows[3][2] = {{"20", "22,5"}, {"10", "11"}, {"", "33,5"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) f.SG_3.SetCell(c + 1, r + 1, rows[r][c]);
  f.buttons.BackwardPassDone();
}

TEST(DistributionSave, WritesThePowerThenSG3) {
  ScratchDir dir;
  const std::string path = dir.Path("distribution.xlsx");
  TestWindow w;
  TwoUnitsDistributed(w.form);
  w.dialogs.AnswerConfirm(true);
  w.dialogs.ChooseFileName(path);
  ASSERT_FALSE(w.Run([&] { w.form.Click(Button::Button7); }));
  // The empty power cell of the sum row is not stored, so {5,1} is absent from the expected cells.
  const StoredCells expected = {
      {{0, 0}, Str("Распределяемая мощность:")},
      {{0, 1}, Num(30)},
      {{2, 0}, Str("№")},
      {{2, 1}, Str("Мощность N-го агрегата")},
      {{2, 2}, Str("Расход N-го агрегата")},
      {{3, 0}, Num(1)},
      {{3, 1}, Num(20)},
      {{3, 2}, Num(22.5)},
      {{4, 0}, Num(2)},
      {{4, 1}, Num(10)},
      {{4, 2}, Num(11)},
      {{5, 0}, Str("Сумма:")},
      {{5, 2}, Num(33.5)},
  };
  EXPECT_EQ(ReadBack(path), expected);
  // After the save, Button7 is no longer enabled, while 1, 5 and 6 remain available.
  EXPECT_EQ(w.Enabled(), (std::set<int>{1, 5, 6}));
}

TEST(DistributionSave, EveryWayOutButAFailureMakesTheCommandUnavailable) {
  for (const WayOut& way : kWaysOut) {
    ScratchDir dir;
    TestWindow w;
    TwoUnitsDistributed(w.form);
    way.answer(w.dialogs, dir);
    w.Run([&] { w.form.Click(Button::Button7); });
    EXPECT_EQ(std::filesystem::exists(dir.Path("out.xlsx")), way.fileWritten) << way.what;
    EXPECT_EQ(w.form.buttons.IsEnabled(Button::Button7), way.stillAvailable) << way.what;
    // Button6 stays available on every way out, whether or not the distribution was saved.
    EXPECT_TRUE(w.form.buttons.IsEnabled(Button::Button6)) << way.what;
    EXPECT_EQ(w.dialogs.informations.size(), way.information ? 1u : 0u) << way.what;
  }
}

// A window with two units and three points, SG_1 typed, loading from a file.
struct LoadWindow {
  // SG_1 columns 1–4 of rows 0–3 are filled with "old", so each test can see exactly which cells a
  // load overwrote.
  LoadWindow() {
    w.form.SetSpinText(Spin::seNA, "2");
    w.form.SetSpinText(Spin::seKRV, "3");
    for (int c = 1; c <= 4; ++c)
      for (int r = 0; r <= 3; ++r) w.form.SG_1.SetCell(c, r, "old");
    // Ticking the box enables Button8, the load command, as the InputMode test shows.
    w.form.SetCheckBox(true);
    w.form.buttons.ForwardPassDone();  // Button1 unavailable, to see the load make it available
  }
  // Scripts a yes and the file name, then clicks Button8. Returns the handler error, if any.
  std::optional<HandlerError> Load(const std::string& path) {
    w.dialogs.AnswerConfirm(true);
    w.dialogs.ChooseFileName(path);
    return w.Run([&] { w.form.Click(Button::Button8); });
  }
  std::vector<std::string> Row(int row) const {
    std::vector<std::string> texts;
    for (int c = 0; c <= 4; ++c) texts.emplace_back(w.form.SG_1.Cell(c, row));
    return texts;
  }
  TestWindow w;
};

// Writes the given zero-based (row, column) cells with our own writer. EXPECT is used, not ASSERT,
// because an ASSERT cannot be used in a function returning a value.
std::string Book(const ScratchDir& dir, const char* name,
                 const std::vector<std::tuple<int, int, std::string>>& cells) {
  WorkbookWriter book;
  for (const auto& [row, col, text] : cells) book.Put(row, col, text);
  const std::string path = dir.Path(name);
  const StoreResult stored = book.Store(path);
  EXPECT_TRUE(stored.ok) << stored.reason;
  return path;
}

TEST(Load, FillsSG1FromA1ToTheLastUsedCell) {
  for (const char* name : {"a1c3.xlsx", "a1c3.xls"}) {
    ScratchDir dir;
    LoadWindow l;
    // File cell (row r, column c) goes to SG_1 column c + 1, row r; column 0 keeps its labels.
    // A1..C3 fills columns 1–3 of rows 0–2, with cells absent from the file becoming "".
    const std::string path = Book(dir, name,
                                  {{0, 0, "0"},
                                   {0, 1, "12,5"},
                                   {0, 2, "20"},
                                   {1, 0, "5"},
                                   {1, 2, "Текст"},
                                   {2, 1, "7,25"},
                                   {2, 2, "1E-5"}});
    EXPECT_FALSE(l.Load(path)) << name;
    EXPECT_EQ(l.Row(0), (std::vector<std::string>{"Номер агрегата", "0", "12,5", "20", "old"}));
    EXPECT_EQ(l.Row(1), (std::vector<std::string>{"1", "5", "", "Текст", "old"}));
    EXPECT_EQ(l.Row(2), (std::vector<std::string>{"2", "", "7,25", "1E-5", "old"}));
    // Row 3 and column 4 lie outside the used rectangle and keep "old".
    EXPECT_EQ(l.Row(3), (std::vector<std::string>{"", "old", "old", "old", "old"}));
    EXPECT_EQ(l.w.form.SG_1.RowCount(), 3);  // the counts stay
    EXPECT_EQ(l.w.form.SG_1.ColCount(), 4);
    // The busy cursor is switched on and then off, once each.
    EXPECT_EQ(l.w.dialogs.busyCursor, (std::vector<bool>{true, false}));
    EXPECT_TRUE(l.w.form.buttons.IsEnabled(Button::Button1));
    EXPECT_TRUE(l.w.form.buttons.IsEnabled(Button::Button8));  // the user may load again
  }
}

TEST(Load, DataStartingLowerIsStillReadFromA1) {
  ScratchDir dir;
  LoadWindow l;
  l.w.form.SG_1.SetCell(2, 5, "old");
  // Data in C3..D4 is still read from A1, so the rectangle A1..D4 clears everything it covers that
  // the file leaves empty.
  const std::string path = Book(dir, "c3.xlsx", {{2, 2, "1"}, {2, 3, "2"}, {3, 2, "3"}});
  EXPECT_FALSE(l.Load(path));
  EXPECT_EQ(l.Row(0), (std::vector<std::string>{"Номер агрегата", "", "", "", ""}));
  EXPECT_EQ(l.Row(2), (std::vector<std::string>{"2", "", "", "1", "2"}));
  EXPECT_EQ(l.Row(3), (std::vector<std::string>{"", "", "", "3", ""}));
  EXPECT_EQ(l.w.form.SG_1.Cell(2, 5), "old");  // outside the rectangle
}

TEST(Load, ValuesOfOtherKindsGiveTheirTextOrStopAtTheCell) {
  ScratchDir dir;
  LoadWindow l;
  const std::string path = dir.Path("kinds.xlsx");
  testing::WriteRawXlsx(path,
                        "<row r=\"1\"><c r=\"A1\" t=\"b\"><v>1</v></c><c r=\"B1\"><v>2.5</v></c>"
                        "<c r=\"C1\" t=\"e\"><v>#N/A</v></c><c r=\"D1\"><v>4</v></c></row>");
  const auto error = l.Load(path);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, "EVariantTypeCastError");
  EXPECT_EQ(error->message, "Could not convert variant of type (Error) into type (String)");
  EXPECT_EQ(error->detail, "Ячейка C1 книги «" + path + "» содержит значение ошибки #N/A");
  EXPECT_EQ(l.w.dialogs.errorDetails, std::vector<std::string>{error->detail});
  // The boolean gives "True" and 2.5 gives "2,5". The load stops at the error cell C1, so C1 and
  // D1 keep "old" while the cells before them are already written.
  EXPECT_EQ(l.Row(0), (std::vector<std::string>{"Номер агрегата", "True", "2,5", "old", "old"}));
  EXPECT_EQ(l.w.dialogs.busyCursor, (std::vector<bool>{true, false}));
  EXPECT_FALSE(l.w.form.buttons.IsEnabled(Button::Button1));
}

TEST(Load, FilesThatCannotBeLoadedWriteNothing) {
  ScratchDir dir;
  const std::string corrupt = dir.Path("corrupt.xlsx");
  testing::WriteFile(corrupt, "PK\x03\x04 not really a zip");
  const std::string text = dir.Path("values.xlsx");
  testing::WriteFile(text, "1;2;3\n4;5;6\n");
  const std::string single = Book(dir, "single.xlsx", {{0, 0, "5"}});
  const std::string empty = Book(dir, "empty.xlsx", {});
  const std::string pipe = dir.Path("pipe.xlsx");
  // A named pipe, like /dev/zero below, is a path that is not a regular file, and it must be
  // refused like the others.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& path :
       {corrupt, text, single, empty, dir.Path("absent.xlsx"), pipe, std::string("/dev/zero")}) {
    LoadWindow l;
    const auto error = l.Load(path);
    ASSERT_TRUE(error) << path;
    EXPECT_EQ(error->kind, "EWorkbookError") << path;
    // Every refusal names the file by at least its base name.
    EXPECT_NE(error->message.find(std::filesystem::path(path).filename().string()),
              std::string::npos)
        << error->message;
    EXPECT_EQ(l.Row(0), (std::vector<std::string>{"Номер агрегата", "old", "old", "old", "old"}));
    EXPECT_EQ(l.w.dialogs.busyCursor, (std::vector<bool>{true, false})) << path;
    EXPECT_FALSE(l.w.form.buttons.IsEnabled(Button::Button1)) << path;
  }
}

TEST(Load, DecliningMakesOnlyButton1Available) {
  // Three ways to decline: answer no, cancel the file dialog, or choose an empty name. None writes
  // to SG_1 or shows the busy cursor, and each makes Button1 available again.
  for (int way = 0; way < 3; ++way) {
    LoadWindow l;
    if (way == 0) {
      l.w.dialogs.AnswerConfirm(false);
    } else if (way == 1) {
      l.w.dialogs.AnswerConfirm(true);
      l.w.dialogs.CancelFileDialog();
    } else {
      l.w.dialogs.AnswerConfirm(true);
      l.w.dialogs.ChooseFileName("");
    }
    EXPECT_FALSE(l.w.Run([&] { l.w.form.Click(Button::Button8); })) << way;
    EXPECT_TRUE(l.w.form.buttons.IsEnabled(Button::Button1)) << way;
    EXPECT_EQ(l.Row(1), (std::vector<std::string>{"1", "old", "old", "old", "old"})) << way;
    EXPECT_TRUE(l.w.dialogs.busyCursor.empty()) << way;
  }
}

TEST(InputMode, TheCheckBoxSwitchesCaptionEditabilityAndButton8) {
  TestWindow w;
  EXPECT_TRUE(w.form.SG_1.display.Editable);
  // Ticking the box locks SG_1 against typing and enables Button8; unticking reverses both and
  // restores the caption.
  w.form.SetCheckBox(true);
  EXPECT_EQ(w.form.CheckBoxCaption, "Ручной ввод");
  EXPECT_FALSE(w.form.SG_1.display.Editable);
  EXPECT_TRUE(w.form.buttons.IsEnabled(Button::Button8));
  w.form.SetCheckBox(false);
  EXPECT_EQ(w.form.CheckBoxCaption, "Загрузить из файла");
  EXPECT_TRUE(w.form.SG_1.display.Editable);
  EXPECT_FALSE(w.form.buttons.IsEnabled(Button::Button8));
}

}  // namespace
}  // namespace hydro
