#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "workbook/sheet_cells.h"
#include "workbook/write/store_control.h"

namespace hydro {

// The outcome of storing a workbook. A failed store leaves any file that was
// under the name untouched; its reason is a sentence for the user, naming the
// file.
struct StoreResult {
  bool ok = false;
  std::string reason;
  bool cancelled = false;  // stopped by the user; the reason says so
};

// A new workbook, filled cell by cell and stored under a file name. It has
// one worksheet (kSheetName) unless more are added; Put fills the first. A
// text that reads as a number (ParseNumber) becomes a number cell, any other
// text a text cell, an empty text no cell.
class WorkbookWriter {
 public:
  WorkbookWriter();

  // Puts the text at (row, col) of the first sheet, both counted from 0 (A1
  // is (0, 0)); a later text at the same cell replaces it. Throws
  // EWorkbookError for a negative row or column.
  void Put(int row, int col, std::string_view text) { sheets_[0].cells.Put(row, col, text); }
  // The same on the sheet of that index (0 is the first).
  void Put(int sheet, int row, int col, std::string_view text) {
    sheets_.at(static_cast<std::size_t>(sheet)).cells.Put(row, col, text);
  }
  // A number cell: for a number that is what its text would read as, without
  // the text (a large sheet of numbers is put many times faster).
  void PutNumber(int row, int col, double number) { sheets_[0].cells.PutNumber(row, col, number); }
  // Names the first sheet (kSheetName until then).
  void NameFirstSheet(std::string name) { sheets_[0].name = std::move(name); }
  // Adds an empty sheet after the others; gives its index.
  int AddSheet(std::string name);
  int SheetCount() const { return static_cast<int>(sheets_.size()); }

  // Stores the workbook. A name ending in ".xls" (any letter case) gets an
  // Excel 97-2003 workbook, any other name an .xlsx workbook under the name as
  // it is. Cells beyond the format's sheet size fail the store, writing
  // nothing. Never throws. A `control`, when given, is told how far the store
  // is and may stop it: nothing is left under the name or beside it then.
  StoreResult Store(const std::string& fileName, StoreControl* control = nullptr);

  // Fault injection for tests of a failing disk: the content goes to this
  // file (say /dev/full) in place of the temporary file beside the target,
  // which is created, guarded and removed all the same.
  void WriteContentToForTest(std::string path) { contentPathForTest_ = std::move(path); }

 private:
  std::vector<NamedSheetCells> sheets_;
  std::string contentPathForTest_;
};

// What a store stopped by the user says: the file under the name stayed as it
// was, or none was made.
std::string CancelledStoreText(const std::string& fileName);

// Whether a file name asks for an Excel 97-2003 workbook.
bool IsXlsName(std::string_view fileName);

}  // namespace hydro
