/*
 * Declares the factories of workbook-reading errors; each returns an EWorkbookError whose message
 * names the file, for the caller to throw, as in throw DamagedWorkbook(fileName, why).
 */
#pragma once

#include <string>

#include "tables/errors.h"

namespace hydro {

// The errors of reading a workbook, each naming the file.
EWorkbookError WorkbookNotFound(const std::string& file);
EWorkbookError WorkbookUnreadable(const std::string& file, int error);
EWorkbookError NotAWorkbook(const std::string& file);
EWorkbookError DamagedWorkbook(const std::string& file, const std::string& detail);
EWorkbookError EncryptedWorkbook(const std::string& file);
EWorkbookError WorkbookWithoutSheets(const std::string& file);
EWorkbookError SheetTooLarge(const std::string& file, int row, int col);
EWorkbookError FormulaWithoutValue(const std::string& file, int row, int col);

}  // namespace hydro
