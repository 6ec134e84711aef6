#pragma once

namespace hydro {

// A load takes at most this many rows and columns of a worksheet: twice what
// the characteristics table can ever use (101 rows, 10,001 columns).
inline constexpr int kMaxSheetRows = 202;
inline constexpr int kMaxSheetCols = 20002;
// Cells a first sheet may hold at most, however often one is written again.
inline constexpr int kMaxSheetCells = kMaxSheetRows * kMaxSheetCols;

// The rows and columns a reading takes at most.
struct SheetShape {
  int rows = kMaxSheetRows;
  int cols = kMaxSheetCols;
};
// A log of the station's operation read from a .csv file: two years of
// 5-minute records, a time and a load and a flow of up to 100 units, and more.
inline constexpr SheetShape kLogShape{262144, 256};

// Sheets a reading of every sheet of a workbook takes at most (a station file
// has a handful).
inline constexpr int kMaxWorkbookSheets = 16;

// The rows and columns a worksheet of each format has: what a writer may fill
// and a reader may meet.
inline constexpr int kXlsxSheetRows = 1048576;
inline constexpr int kXlsxSheetCols = 16384;
inline constexpr int kXlsSheetRows = 65536;
inline constexpr int kXlsSheetCols = 256;

}  // namespace hydro
