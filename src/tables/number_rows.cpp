/*
 * Each row of the block is in one of three states, empty, numbers or texts, held in one atomic
 * byte per row. SetNumbers writes a row's kept doubles into one flat array. Readers then either
 * compose texts from them on each call (Text, Texts), or go through KeptText, where MakeTexts
 * turns the row into kept texts under a mutex, stored in 64-row chunks allocated on first use.
 * TryValue and WholeValues skip making text where a General number gives the value directly, and
 * Writable and TextRow move a row to texts for editing.
 */
#include "tables/number_rows.h"

#include <algorithm>
#include <stdexcept>

#include "tables/decimal_digits.h"
#include "tables/large_blocks.h"
#include "tables/number_text.h"

namespace hydro {
namespace {

// Fixed form goes through WriteFixedText and General through WriteNumberText, so a composed text
// equals the one that form writes.
void Compose(NumberForm form, double number, CellText& text) {
  if (form == NumberForm::Fixed)
    WriteFixedText(number, text);
  else
    WriteNumberText(number, text);
}

// Bytes of the flat number array: for example 1,000,000 rows of 4 kept doubles give 32,000,000.
std::size_t NumbersBytes(int rows, std::size_t columns) {
  return static_cast<std::size_t>(rows) * columns * sizeof(double);
}

}  // namespace

// FreeReusable gets the same byte count that AllocateReusable got, kept in the deleter.
void NumberRows::FreeNumbers::operator()(double* numbers) const noexcept {
  FreeReusable(numbers, bytes);
}

NumberRows::NumberRows(int rows, std::vector<NumberForm> forms)
    : NumberRows(rows, forms, static_cast<int>(forms.size()), {}) {}

// numbers_ is sized from kept_, which is already set because it is declared before numbers_;
// state_ starts all zero, that is kEmpty; 130 rows make 3 chunks.
NumberRows::NumberRows(int rows, std::vector<NumberForm> forms, int kept, Maker make)
    : rows_(rows),
      forms_(std::move(forms)),
      kept_(static_cast<std::size_t>(kept)),
      make_(std::move(make)),
      // Not written here: a row's numbers are written when it gets them.
      numbers_(static_cast<double*>(AllocateReusable(NumbersBytes(rows, kept_))),
               FreeNumbers{NumbersBytes(rows, kept_)}),
      state_(new std::atomic<std::uint8_t>[static_cast<std::size_t>(rows)]()),
      chunks_(static_cast<std::size_t>((rows + kChunkRows - 1) / kChunkRows)) {
  // RowNumbers and MakeTexts fill stack arrays of kMostColumns, and without a maker the kept
  // numbers are copied as the columns, one each.
  if (forms_.size() > kMostColumns || (!make_ && kept_ != forms_.size()))
    throw std::invalid_argument("NumberRows: columns and kept numbers do not match");
}

void NumberRows::RowNumbers(int row, double* numbers, int columns) const {
  const double* kept = &numbers_[static_cast<std::size_t>(row) * kept_];
  // The maker never gets more than Columns() columns, so the default request of kMostColumns means
  // every column.
  if (make_) {
    make_(row, kept, numbers, std::min(columns, Columns()));
    return;
  }
  for (std::size_t c = 0; c < kept_; ++c) numbers[c] = kept[c];
}

CellText* NumberRows::KeptRow(int row) const {
  auto& chunk = chunks_[static_cast<std::size_t>(row / kChunkRows)];
  if (!chunk) chunk = std::make_unique<CellText[]>(kChunkRows * forms_.size());
  return &chunk[static_cast<std::size_t>(row % kChunkRows) * forms_.size()];
}

void NumberRows::MakeTexts(int row) const {
  const std::lock_guard lock(making_);
  // Checked again under the lock: a second reader that waited finds kTexts and keeps the texts
  // already made.
  if (state_[row].load(std::memory_order_relaxed) != kNumbers) return;
  CellText* texts = KeptRow(row);
  double numbers[kMostColumns];
  RowNumbers(row, numbers);
  for (std::size_t c = 0; c < forms_.size(); ++c) Compose(forms_[c], numbers[c], texts[c]);
  state_[row].store(kTexts, std::memory_order_release);
}

CellText* NumberRows::TextRow(int row) {
  CellText* texts = KeptRow(row);
  for (std::size_t c = 0; c < forms_.size(); ++c) texts[c].Clear();
  state_[row].store(kTexts, std::memory_order_release);
  return texts;
}

// A numbers row is composed afresh on each call and nothing is kept; only KeptText keeps texts.
CellText NumberRows::Text(int row, int col) const {
  switch (state_[row].load(std::memory_order_acquire)) {
    case kNumbers: {
      double numbers[kMostColumns];
      RowNumbers(row, numbers);
      CellText text;
      Compose(forms_[col], numbers[col], text);
      return text;
    }
    case kTexts:
      return KeptText(row, col);
    default:
      return {};
  }
}

void NumberRows::Texts(int row, int count, CellText* texts) const {
  if (state_[row].load(std::memory_order_acquire) != kNumbers) {
    for (int col = 0; col < count; ++col) texts[col] = Text(row, col);
    return;
  }
  double numbers[kMostColumns];
  RowNumbers(row, numbers);
  for (int col = 0; col < count; ++col) Compose(forms_[col], numbers[col], texts[col]);
}

// A Fixed cell's value is that of its three-decimal text, for example 1.2345 reads as 1.235, so it
// is parsed from the kept text; col + 1 asks the maker for no more columns than needed.
bool NumberRows::TryValue(int row, int col, long double& value) const {
  if (state_[row].load(std::memory_order_acquire) == kNumbers &&
      forms_[col] == NumberForm::General) {
    double numbers[kMostColumns];
    RowNumbers(row, numbers, col + 1);
    return NumberTextValue(numbers[col], value);
  }
  return TryParseNumber(KeptText(row, col).View(), value);
}

void NumberRows::WholeValues(int first, int rows, const int* cols, int count, double* values,
                             bool* whole) const {
  if (count <= 0) return;
  // The highest asked column plus one, so each row's numbers are made once and no further than
  // needed.
  const int columns = *std::max_element(cols, cols + count) + 1;
  double numbers[kMostColumns];
  for (int r = 0; r < rows; ++r) {
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(r) * count;
    const bool held = state_[first + r].load(std::memory_order_acquire) == kNumbers;
    if (held) RowNumbers(first + r, numbers, columns);
    for (int k = 0; k < count; ++k) {
      std::int64_t digits = 0;
      // In this order numbers is read only for rows whose numbers were made; rows without numbers
      // and Fixed cells get false and value 0.
      whole[at + k] = held && forms_[cols[k]] == NumberForm::General &&
                      WholeBelow1e15(numbers[cols[k]], digits);
      values[at + k] = static_cast<double>(digits);  // "0" reads as +0
    }
  }
}

const CellText& NumberRows::KeptText(int row, int col) const {
  static const CellText kEmptyText;
  const std::uint8_t state = state_[row].load(std::memory_order_acquire);
  if (state == kEmpty) return kEmptyText;
  // Turns the row into kept texts once, so the returned reference stays valid for later reads.
  if (state == kNumbers) MakeTexts(row);
  return chunks_[static_cast<std::size_t>(row / kChunkRows)]
                [static_cast<std::size_t>(row % kChunkRows) * forms_.size() + col];
}

CellText& NumberRows::Writable(int row, int col) {
  const std::uint8_t state = state_[row].load(std::memory_order_acquire);
  if (state == kNumbers) MakeTexts(row);
  // state is the value read before MakeTexts; an empty row is cleared and marked texts by TextRow,
  // and any other row already has its chunk.
  CellText* texts = state == kEmpty ? TextRow(row) : KeptRow(row);
  return texts[col];
}

}  // namespace hydro
