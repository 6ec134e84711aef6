#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hydro {

// FreeXL copies a record's text by the length the record gives, past the
// record's end when that length lies. These check that every text of the
// records FreeXL reads (FORMAT, FONT, BOUNDSHEET, LABEL, RSTRING, and SST
// with its CONTINUE records) lies inside its record; each throws
// EWorkbookError naming fileName otherwise.
struct BiffData {
  const std::uint8_t* data;
  std::size_t length;
};
void CheckRecordText(std::uint16_t type, BiffData record, bool biff8, const std::string& fileName);
// The SST record and the CONTINUE records after it.
void CheckSharedStrings(const std::vector<BiffData>& segments, const std::string& fileName);

}  // namespace hydro
