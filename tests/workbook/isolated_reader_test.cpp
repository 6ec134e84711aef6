// The load parses a workbook in a reader process under limits. A stand-in
// reader (faulty_reader/) crashes, hangs, allocates or answers garbage on
// demand; whatever it does, the load fails with a message naming the file,
// SG_1 keeps what it held and the reader's temporary folder is gone.
#include "workbook/read/isolated_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "tables/errors.h"
#include "tables/text_table.h"
#include "workbook/fixture_files.h"
#include "workbook/read/characteristics_load.h"
#include "workbook/read/reader_reply.h"
#include "workbook/write/workbook_writer.h"

namespace hydro {
namespace {

using testing::ScratchDir;

// TMPDIR points into a scratch folder for the test's time.
class TemporaryFolderSet {
 public:
  // Records whether TMPDIR was set at all, not just its value, so the destructor can tell an unset
  // variable from an empty one.
  explicit TemporaryFolderSet(const std::string& folder) {
    const char* old = std::getenv("TMPDIR");
    if (old) old_ = old;
    hadOld_ = old != nullptr;
    ::setenv("TMPDIR", folder.c_str(), 1);
  }
  // Puts TMPDIR back as it was found, or removes it, when the object leaves scope, so the test's
  // folder does not outlive the block.
  ~TemporaryFolderSet() {
    if (hadOld_) {
      ::setenv("TMPDIR", old_.c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }

 private:
  std::string old_;
  bool hadOld_ = false;
};

// std::filesystem::is_empty throws if the folder itself no longer exists, which then fails the
// test rather than passing it.
bool IsEmptyFolder(const std::string& path) {
  return std::filesystem::is_empty(path);
}

// Fills a 4-column, 3-row table with "old"; SetCell takes the column first, then the row. Tests
// load into it and then call Unchanged.
TextTable OldTable() {
  TextTable SG_1;
  SG_1.SetColCount(4);
  SG_1.SetRowCount(3);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r) SG_1.SetCell(c, r, "old");
  return SG_1;
}

// Checks the same 4 by 3 block OldTable filled, column first, and answers false at the first cell
// that differs.
bool Unchanged(const TextTable& SG_1) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r)
      if (SG_1.Cell(c, r) != "old") return false;
  return true;
}

// Limits that run the program built as HYDRO_FAULTY_READER, with 1 s of processor time and 3 s of
// wall time; other fields keep ReaderLimits' defaults.
ReaderLimits Faulty() {
  ReaderLimits limits;
  limits.program = HYDRO_FAULTY_READER;
  limits.processorSeconds = 1;
  limits.wallSeconds = 3;
  return limits;
}

// One order for that program and the text the load's message must contain.
struct Fault {
  const char* how;      // the stand-in reader's orders
  const char* message;  // a part of the message
  int wallSeconds = 3;  // the processor limit is 1 s, which a busy machine gives slowly
  // Copied into limits.maxReply for every fault; only flood sets it, to 1 << 20 = 1048576 bytes,
  // the 1 МиБ its message names.
  std::size_t maxReply = 0;
};

// Each message must be found verbatim inside the load's message, so wording here has to follow the
// reader's texts. Spin and flood get 60 s of wall time, so only the processor limit or the reply
// cap can end them; hang and exit-late end on the 3 s wall limit their messages name.
const Fault kFaults[] = {
    {"crash", "программа чтения книг аварийно завершилась, сигнал 11 SIGSEGV"},
    {"abort", "аварийно завершилась, сигнал 6 SIGABRT"},
    {"hang", "её чтение не закончилось за 3 с и прервано"},
    {"spin", "её чтение заняло больше 1 с процессорного времени и прервано", 60},
    {"allocate", "для её чтения не хватило 1024 МиБ памяти"},
    {"flood", "программа чтения книг выдала больше 1 МиБ данных", 60, 1 << 20},
    {"garbage", "программа чтения книг вернула неверный ответ (ответ оборван)"},
    {"silent", "вернула неверный ответ (пустой ответ)"},
    {"strange-kind", "повреждена или записана не полностью и не может быть прочитана (oops)"},
    {"exit-late", "её чтение не закончилось за 3 с"},
};

TEST(ReaderProcess, AnyFaultOfTheReaderBecomesAnErrorNamingTheFileAndChangesNothing) {
  for (const Fault& fault : kFaults) {
    // Each fault gets its own scratch directory and temporary folder, so leftovers from one cannot
    // cause or hide another's failure.
    ScratchDir dir;
    const std::string temp = dir.Path("tmp");
    std::filesystem::create_directory(temp);
    // Set before the load because the reader's temporary folder is checked for emptiness
    // afterwards; declared after dir, so it is destroyed first.
    const TemporaryFolderSet tmpdir(temp);
    const std::string path = dir.Path(std::string(fault.how) + ".xlsx");
    // The order goes in both as the file's name and as its whole content.
    testing::WriteFile(path, fault.how);
    TextTable SG_1 = OldTable();
    ReaderLimits limits = Faulty();
    // Both fields are assigned for every fault, so a value from Faulty() or from an earlier fault
    // never carries over.
    limits.wallSeconds = fault.wallSeconds;
    limits.maxReply = fault.maxReply;
    const auto start = std::chrono::steady_clock::now();
    try {
      LoadCharacteristicsFile(path, SG_1, limits);
      // Reached only when the load returns; an exception of another type than EWorkbookError
      // leaves the test and fails it.
      ADD_FAILURE() << fault.how << ": loaded";
    } catch (const EWorkbookError& e) {
      // The path must appear inside «» quotes.
      EXPECT_NE(e.Message().find("«" + path + "»"), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find(fault.message), std::string::npos) << e.Message();
    }
    // The load must end within the wall limit plus 3 s: under 6 s for hang, under 63 s for spin
    // and flood.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(fault.wallSeconds + 3))
        << fault.how;
    // Checked whatever happened above, since a failed load must not have written a single cell.
    EXPECT_TRUE(Unchanged(SG_1)) << fault.how;
    EXPECT_TRUE(IsEmptyFolder(temp)) << fault.how << ": the reader's temporary files stayed";
  }
}

TEST(ReaderProcess, AnXlsWithOneNumberMadeADimensionsRecordFailsCleanly) {
  // Such a file once crashed FreeXL inside the window; however far the
  // reader now gets, the load fails naming the file and leaves nothing.
  ScratchDir dir;
  const std::string temp = dir.Path("tmp");
  std::filesystem::create_directory(temp);
  const TemporaryFolderSet tmpdir(temp);
  const std::string path = dir.Path("damaged.xls");
  // Writes a two-row sheet to .xls with the program's own writer, then patches one record in the
  // stored bytes.
  WorkbookWriter book;
  for (const auto& [row, col, text] :
       {std::tuple{0, 0, "0"}, {0, 1, "10000"}, {1, 0, "9"}, {1, 1, "27,91"}, {1, 2, "43,99"}})
    book.Put(row, col, text);
  ASSERT_TRUE(book.Store(path).ok);
  std::string bytes = testing::ReadFile(path);
  const std::string number("\x03\x02\x0E\x00\x01\x00\x01\x00", 8);  // NUMBER at B2
  // The record is searched for, not taken at a fixed offset; ASSERT stops the test if the writer
  // laid it out otherwise.
  const std::size_t at = bytes.find(number);
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 0x00;  // DIMENSIONS, its bounds made of the number's bytes
  testing::WriteFile(path, bytes);
  TextTable SG_1 = OldTable();
  try {
    // Default limits, the same call TheRealReaderLoadsAWorkbook makes to load successfully.
    LoadCharacteristicsFile(path, SG_1);
    ADD_FAILURE() << "loaded";
  } catch (const EWorkbookError& e) {
    EXPECT_NE(e.Message().find("«" + path + "»"), std::string::npos) << e.Message();
  }
  // Both checks run whether or not the load threw.
  EXPECT_TRUE(Unchanged(SG_1));
  EXPECT_TRUE(IsEmptyFolder(temp));
}

// Calls ReadFirstSheetIsolated directly, and the message must equal the reader's own text exactly,
// with nothing added.
TEST(ReaderProcess, ItsErrorComesBackWithKindAndMessage) {
  ScratchDir dir;
  const std::string path = dir.Path("error.xlsx");
  testing::WriteFile(path, "error");
  try {
    ReadFirstSheetIsolated(path, Faulty());
    ADD_FAILURE() << "read";
  } catch (const EWorkbookError& e) {
    EXPECT_EQ(e.Message(), "own message");
  }
}

// Captures this process's standard output and error around the read; the reader's prints must
// reach neither, while its reply still gives 5 and "пять" in row 0.
TEST(ReaderProcess, WhatTheReaderPrintsNeverReachesTheWindowsOutput) {
  ScratchDir dir;
  const std::string path = dir.Path("noisy.xlsx");
  testing::WriteFile(path, "noisy");
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // Built as 1 by 1 only because it must exist before the try; the read's result replaces it.
  SheetValues values(1, 1);
  try {
    values = ReadFirstSheetIsolated(path, Faulty());
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // At takes row then column, so (0, 1) is the first row's second cell.
  EXPECT_EQ(values.At(0, 0).number, 5);
  EXPECT_EQ(values.At(0, 1).text, "пять");
}

TEST(ReaderProcess, WhatTheParsingLibrariesPrintStaysInTheReader) {
  ScratchDir dir;
  const std::string path = dir.Path("no-content.ods");  // orcus says so on standard output
  // A zip with only a mimetype entry and an empty manifest: it claims to be ODS but has no content
  // to read.
  testing::WriteZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                           {"META-INF/manifest.xml", "<manifest/>"}});
  TextTable SG_1 = OldTable();
  ::testing::internal::CaptureStdout();
  // The load must fail, and what orcus prints must not appear in this process's standard output.
  EXPECT_THROW(LoadCharacteristicsFile(path, SG_1), EWorkbookError);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(Unchanged(SG_1));
}

// Put takes (row, column), and the load places sheet column c in table column c + 1; column 0
// keeps "old" and the gap at sheet column 1 arrives as an empty string.
TEST(ReaderProcess, TheRealReaderLoadsAWorkbook) {
  ScratchDir dir;
  const std::string path = dir.Path("book.xls");
  WorkbookWriter book;
  book.Put(0, 0, "0");
  book.Put(0, 2, "12,5");
  book.Put(1, 1, "Текст");
  ASSERT_TRUE(book.Store(path).ok);
  TextTable SG_1 = OldTable();
  LoadCharacteristicsFile(path, SG_1);
  // Sheet (0, 0) becomes table column 1, row 0; "12,5" keeps its comma.
  EXPECT_EQ(SG_1.Cell(1, 0), "0");
  EXPECT_EQ(SG_1.Cell(2, 0), "");
  EXPECT_EQ(SG_1.Cell(3, 0), "12,5");
  EXPECT_EQ(SG_1.Cell(2, 1), "Текст");
  EXPECT_EQ(SG_1.Cell(0, 0), "old");
}

// Two separate causes: a reader path that does not exist, then TMPDIR naming a folder never
// created. SG_1 is reused across both loads and must be untouched after both.
TEST(ReaderProcess, AMissingReaderOrTemporaryFolderIsSaidPlainly) {
  ScratchDir dir;
  const std::string path = dir.Path("book.xlsx");
  testing::WriteFile(path, "error");
  ReaderLimits limits = Faulty();
  limits.program = dir.Path("no-such-reader");
  TextTable SG_1 = OldTable();
  try {
    LoadCharacteristicsFile(path, SG_1, limits);
    ADD_FAILURE();
  } catch (const EWorkbookError& e) {
    EXPECT_NE(e.Message().find("не найдена программа чтения книг"), std::string::npos)
        << e.Message();
  }
  {
    // The inner block limits this TMPDIR to the second load.
    const TemporaryFolderSet tmpdir(dir.Path("gone"));
    try {
      LoadCharacteristicsFile(path, SG_1, Faulty());
      ADD_FAILURE();
    } catch (const EWorkbookError& e) {
      EXPECT_NE(e.Message().find("временная папка «" + dir.Path("gone") + "» не существует"),
                std::string::npos)
          << e.Message();
    }
  }
  EXPECT_TRUE(Unchanged(SG_1));
}

// Opening a named pipe for reading waits until a writer appears, and /dev/zero never ends, so the
// 2 s bound shows the load refuses by file type instead of waiting or reading.
TEST(ReaderProcess, OnlyRegularFilesAreOpenedAndNothingBlocks) {
  ScratchDir dir;
  const std::string pipe = dir.Path("pipe.xlsx");
  // Mode 0600 lets only the owner read and write the pipe.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* message;
  } cases[] = {
      {pipe, "» — именованный канал: книгу можно загрузить только из обычного файла"},
      {"/dev/zero", "«/dev/zero» — устройство: книгу можно загрузить только из обычного файла"},
      {dir.Dir(), "» — папка: книгу можно загрузить только из обычного файла"},
      {dir.Path("absent.xlsx"), "не найден"},
  };
  for (const auto& c : cases) {
    TextTable SG_1 = OldTable();
    const auto start = std::chrono::steady_clock::now();
    try {
      LoadCharacteristicsFile(c.path, SG_1);
      ADD_FAILURE() << c.path;
    } catch (const EWorkbookError& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find("«" + c.path + "»"), std::string::npos) << e.Message();
    }
    // Checked for every case, including the plain missing file.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.path;
    EXPECT_TRUE(Unchanged(SG_1)) << c.path;
  }
}

// Covers every kind the reply carries: number, truth value, text, other and error, plus the cells
// left unset.
TEST(ReaderReply, ValuesOfEveryKindComeBackAsTheyWent) {
  SheetValues values(3, 4);
  values.SetNumber(0, 0, -0.1);
  values.SetBoolean(0, 3, true);
  // The length 3 keeps the NUL inside the text, so the encoding must carry lengths rather than
  // stop at a zero byte.
  values.SetText(1, 1, CellKind::kText, std::string("a\0b", 3));
  values.SetText(2, 0, CellKind::kOther, "01.03.2023");
  values.SetText(2, 3, CellKind::kError, "#N/A");
  // EXPECT_EQ on -0.1 below means a double must come back bit for bit.
  const ReaderReply reply = DecodeReaderReply(EncodeSheetReply(values));
  ASSERT_EQ(reply.fault, "");
  ASSERT_FALSE(reply.isError);
  EXPECT_EQ(reply.values.RowCount(), 3);
  EXPECT_EQ(reply.values.ColCount(), 4);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      const CellValue want = values.At(r, c);
      const CellValue got = reply.values.At(r, c);
      EXPECT_EQ(got.kind, want.kind) << r << "," << c;
      EXPECT_EQ(got.number, want.number) << r << "," << c;
      EXPECT_EQ(got.text, want.text) << r << "," << c;
    }
  }
  // Kind, message and detail travel separately; fault stays empty because the reply itself is
  // well-formed.
  const ReaderReply error = DecodeReaderReply(EncodeErrorReply("EConvertError", "m", "d"));
  EXPECT_EQ(error.fault, "");
  EXPECT_TRUE(error.isError);
  EXPECT_EQ(error.errorKind, "EConvertError");
  EXPECT_EQ(error.errorMessage, "m");
  EXPECT_EQ(error.errorDetail, "d");
}

// A reply of one unnamed 2 x 3 sheet with one number at B1, built field by field.
std::string OneNumberReply(std::uint32_t rowCount, std::uint32_t colCount, std::uint32_t count,
                           std::uint32_t row, std::uint32_t col, std::uint8_t kind, double number,
                           const std::string& tail = "END.", std::uint32_t sheetCount = 1,
                           std::uint32_t nameLength = 0) {
  // Values are appended in the host's byte order with no padding, giving offsets 0 to 3 for the
  // magic, 4 to 5 for the 16-bit 3, 6 for the 8-bit 1, 7 for the sheet count, 11 for the name
  // length, then the name bytes.
  std::string s = "HLRD";
  auto put = [&s](const auto& v) { s.append(reinterpret_cast<const char*>(&v), sizeof v); };
  put(std::uint16_t{3});
  put(std::uint8_t{1});
  put(sheetCount);
  put(nameLength);
  // At most 4 name bytes are written whatever nameLength says, so a length of 9 claims 5 bytes
  // that the decoder then takes from the counts after them.
  s.append(std::min<std::uint32_t>(nameLength, 4), 'x');
  put(rowCount);
  put(colCount);
  put(count);
  put(row);
  put(col);
  put(kind);
  put(number);
  return s + tail;
}

TEST(ReaderReply, GarbageIsToldWhereverItIs) {
  // With no name the counts sit at offsets 15, 19 and 23, the cell's row at 27, column at 31, kind
  // at 35 and number at 36 to 43, so this reply is 44 bytes plus "END.", 48 in all.
  const std::string good = OneNumberReply(2, 3, 1, 0, 1, 1, 2.5);
  ASSERT_EQ(DecodeReaderReply(good).fault, "");
  std::string wrongVersion = good;
  wrongVersion[4] = 2;  // the version of one unnamed sheet
  // Each case changes one thing from good: 7 cells exceed the 2 × 3 = 6 a sheet holds, row 2 and
  // column 3 are one past the last, kinds 0 and 9 are refused where 1 loads, a count of 2 with one
  // cell runs out of bytes, and 0 or 17 sheets are out of bounds. The first 20 bytes end inside
  // the column count.
  const struct {
    std::string bytes;
    const char* fault;
  } cases[] = {
      {"", "пустой ответ"},
      {"PK\x03\x04", "не тот формат ответа"},
      {wrongVersion, "не та версия ответа"},
      {good.substr(0, good.size() - 1), "ответ оборван"},
      {good.substr(0, good.size() - 4) + "DNE.", "нет конца ответа"},
      {good.substr(0, 20), "ответ оборван"},
      {good + "x", "лишние байты после ответа"},
      {OneNumberReply(203, 3, 1, 0, 1, 1, 2.5), "размер листа вне границ"},
      {OneNumberReply(2, 20003, 1, 0, 1, 1, 2.5), "размер листа вне границ"},
      {OneNumberReply(0, 3, 1, 0, 1, 1, 2.5), "размер листа вне границ"},
      {OneNumberReply(2, 3, 7, 0, 1, 1, 2.5), "ячеек больше, чем на листе"},
      {OneNumberReply(2, 3, 1, 2, 1, 1, 2.5), "ячейка вне листа"},
      {OneNumberReply(2, 3, 1, 0, 3, 1, 2.5), "ячейка вне листа"},
      {OneNumberReply(2, 3, 1, 0, 1, 9, 2.5), "неизвестный вид значения"},
      {OneNumberReply(2, 3, 1, 0, 1, 0, 2.5), "неизвестный вид значения"},
      {OneNumberReply(2, 3, 1, 0, 1, 1, NAN), "число не конечно"},
      {OneNumberReply(2, 3, 1, 0, 1, 1, INFINITY), "число не конечно"},
      {OneNumberReply(2, 3, 2, 0, 1, 1, 2.5), "ответ оборван"},
      {OneNumberReply(2, 3, 1, 0, 1, 1, 2.5, "END.", 0), "число листов вне границ"},
      {OneNumberReply(2, 3, 1, 0, 1, 1, 2.5, "END.", 17), "число листов вне границ"},
      // A second sheet missing: "END." read as the length of its name.
      {OneNumberReply(2, 3, 1, 0, 1, 1, 2.5, "END.", 2), "слишком длинное имя листа"},
      {OneNumberReply(2, 3, 1, 0, 1, 1, 2.5, "END.", 1, 5000), "слишком длинное имя листа"},
      // A name longer than the bytes given for it eats into the counts.
      {OneNumberReply(2, 3, 1, 0, 1, 1, 2.5, "END.", 1, 9), "размер листа вне границ"},
  };
  for (const auto& c : cases) {
    const ReaderReply reply = DecodeReaderReply(c.bytes);
    EXPECT_EQ(reply.fault, c.fault) << ::testing::PrintToString(c.bytes);
  }
  // Two cells at one place, and a text longer than the reply.
  std::string twice = OneNumberReply(2, 3, 2, 0, 1, 1, 2.5, "");
  // The 17 bytes from offset 27 are row, column, kind and number, so the count of 2 is met by two
  // cells both at (0, 1), which must be refused as out of order.
  twice += twice.substr(27, 17) + "END.";
  EXPECT_EQ(DecodeReaderReply(twice).fault, "ячейки не по порядку");
  // Kind 2 with the last 8 bytes cut off leaves room for a length that is far larger than the 7
  // bytes following it; the decoder must call that truncated.
  std::string text = OneNumberReply(2, 3, 1, 0, 1, 2, 0, "");
  text.resize(text.size() - 8);
  text += std::string("\xFF\xFF\xFF\x7F", 4) + "abcEND.";
  EXPECT_EQ(DecodeReaderReply(text).fault, "ответ оборван");
}

}  // namespace
}  // namespace hydro
