#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hydro {

// The BIFF stream of an .xls file (an OLE2 compound file): its name,
// "Workbook" or "Book" (Excel 5.0/95), and its bytes. Throws EWorkbookError
// naming fileName for a damaged file, an encrypted .xlsx (which is an OLE2
// file too) and any other OLE2 file.
std::pair<std::string, std::vector<std::uint8_t>> ReadBiffStream(const std::string& path,
                                                                 const std::string& fileName);

}  // namespace hydro
