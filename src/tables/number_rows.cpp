#include "tables/number_rows.h"

#include "tables/number_text.h"
#include "tables/zeroed_block.h"

namespace hydro {
namespace {

void Compose(NumberForm form, double number, CellText& text) {
  if (form == NumberForm::Fixed)
    WriteFixedText(number, text);
  else
    WriteNumberText(number, text);
}

std::size_t NumbersBytes(int rows, std::size_t columns) {
  return static_cast<std::size_t>(rows) * columns * sizeof(double);
}

}  // namespace

void NumberRows::FreeNumbers::operator()(double* numbers) const noexcept {
  FreeZeroed(numbers, bytes);
}

NumberRows::NumberRows(int rows, std::vector<NumberForm> forms)
    : rows_(rows),
      forms_(std::move(forms)),
      // Not written here: a row's numbers are written when it gets them.
      numbers_(static_cast<double*>(AllocateZeroed(NumbersBytes(rows, forms_.size()))),
               FreeNumbers{NumbersBytes(rows, forms_.size())}),
      state_(new std::atomic<std::uint8_t>[static_cast<std::size_t>(rows)]()),
      chunks_(static_cast<std::size_t>((rows + kChunkRows - 1) / kChunkRows)) {}

CellText* NumberRows::KeptRow(int row) const {
  auto& chunk = chunks_[static_cast<std::size_t>(row / kChunkRows)];
  if (!chunk) chunk = std::make_unique<CellText[]>(kChunkRows * forms_.size());
  return &chunk[static_cast<std::size_t>(row % kChunkRows) * forms_.size()];
}

void NumberRows::MakeTexts(int row) const {
  const std::lock_guard lock(making_);
  if (state_[row].load(std::memory_order_relaxed) != kNumbers) return;
  CellText* texts = KeptRow(row);
  const double* numbers = &numbers_[static_cast<std::size_t>(row) * forms_.size()];
  for (std::size_t c = 0; c < forms_.size(); ++c) Compose(forms_[c], numbers[c], texts[c]);
  state_[row].store(kTexts, std::memory_order_release);
}

CellText* NumberRows::TextRow(int row) {
  CellText* texts = KeptRow(row);
  for (std::size_t c = 0; c < forms_.size(); ++c) texts[c].Clear();
  state_[row].store(kTexts, std::memory_order_release);
  return texts;
}

CellText NumberRows::Text(int row, int col) const {
  switch (state_[row].load(std::memory_order_acquire)) {
    case kNumbers: {
      CellText text;
      Compose(forms_[col], numbers_[static_cast<std::size_t>(row) * forms_.size() + col], text);
      return text;
    }
    case kTexts:
      return KeptText(row, col);
    default:
      return {};
  }
}

const CellText& NumberRows::KeptText(int row, int col) const {
  static const CellText kEmptyText;
  const std::uint8_t state = state_[row].load(std::memory_order_acquire);
  if (state == kEmpty) return kEmptyText;
  if (state == kNumbers) MakeTexts(row);
  return chunks_[static_cast<std::size_t>(row / kChunkRows)]
                [static_cast<std::size_t>(row % kChunkRows) * forms_.size() + col];
}

CellText& NumberRows::Writable(int row, int col) {
  const std::uint8_t state = state_[row].load(std::memory_order_acquire);
  if (state == kNumbers) MakeTexts(row);
  CellText* texts = state == kEmpty ? TextRow(row) : KeptRow(row);
  return texts[col];
}

}  // namespace hydro
