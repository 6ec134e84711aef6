#include "app/results_freshness.h"

#include <algorithm>

namespace hydro {
namespace {

// FNV-1a, 64 bits.
class Print {
 public:
  void Add(std::string_view bytes) {
    for (const char c : bytes) {
      value_ ^= static_cast<unsigned char>(c);
      value_ *= 1099511628211ULL;
    }
    // A separator that no cell text holds, so that "1","23" and "12","3" differ.
    value_ ^= 0x1FU;
    value_ *= 1099511628211ULL;
  }
  void Add(int n) { Add(std::to_string(n)); }
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 14695981039346656037ULL;
};

void AddCells(Print& print, const TextTable& table, int firstCol, int lastCol, int firstRow,
              int lastRow) {
  for (int r = firstRow; r <= lastRow; ++r)
    for (int c = firstCol; c <= lastCol; ++c) print.Add(table.Cell(c, r));
}

}  // namespace

std::uint64_t InputPrint(const PassInputs& in) {
  Print print;
  for (const int n : {in.N, in.M, in.h, in.mode}) print.Add(n);
  const int N = std::max(in.N, 0);
  AddCells(print, in.SG_1, 1, in.M, 0, N);
  const int limitRows = in.mode == 0 ? std::min(N, 1) : in.mode == 1 ? N : 0;
  AddCells(print, in.SG_O, 1, 2, 1, limitRows);
  AddCells(print, in.SG_Nap, 1, 1, 1, limitRows);
  if (in.SG_Z) AddCells(print, *in.SG_Z, 0, 2, 1, in.SG_Z->RowCount() - 1);
  if (in.repairMarks)
    for (const bool mark : *in.repairMarks) print.Add(mark ? 1 : 0);
  return print.Value();
}

void RefuseUnlessCurrent(ResultsState state) {
  switch (state) {
    case ResultsState::None:
    case ResultsState::Current:
      return;
    case ResultsState::Changed:
      throw EResultsOutOfDate(kInputsChangedText);
    case ResultsState::Unfinished:
      throw EResultsOutOfDate(kPassUnfinishedText);
  }
}

std::string ResultsNote(ResultsState state) {
  switch (state) {
    case ResultsState::Changed:
      return kInputsChangedNote;
    case ResultsState::Unfinished:
      return kPassUnfinishedNote;
    default:
      return {};
  }
}

}  // namespace hydro
