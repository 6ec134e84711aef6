#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tables/errors.h"

namespace hydro {

// The errors of reading a workbook, each naming the file; a cell is given by
// its row and column (from 0) and named as the user sees it ("B7").
EWorkbookError WorkbookNotFound(const std::string& file);
EWorkbookError WorkbookUnreadable(const std::string& file, int error);
EWorkbookError NotAWorkbook(const std::string& file);
EWorkbookError DamagedWorkbook(const std::string& file, const std::string& detail);
EWorkbookError EncryptedWorkbook(const std::string& file);
EWorkbookError WorkbookWithoutSheets(const std::string& file);
EWorkbookError SheetTooLarge(const std::string& file, int row, int col);
EWorkbookError FormulaWithoutValue(const std::string& file, int row, int col);
// A package whose part (or, with no part named, whose whole) unpacks to more
// than limit bytes.
EWorkbookError PackageTooLarge(const std::string& file, const std::string& part,
                               std::uint64_t limit);
EWorkbookError UnsupportedCompression(const std::string& file, const std::string& part, int method);
EWorkbookError MissingPart(const std::string& file, const std::string& part);
EWorkbookError PartOutsidePackage(const std::string& file, const std::string& target);
// A first sheet with more cells than the load's rectangle holds.
EWorkbookError TooManyCells(const std::string& file);
// A cell given a value twice.
EWorkbookError CellGivenTwice(const std::string& file, int row, int col);
// A cell marked as a number whose text is no finite number.
EWorkbookError BadNumberCell(const std::string& file, int row, int col, std::string_view text);

}  // namespace hydro
