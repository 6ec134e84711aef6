#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/pass/forward_arrays.h"
#include "tables/text_table.h"

namespace hydro::testing {

// Rows of expected texts, row 0 first.
using Rows = std::vector<std::vector<std::string>>;

// Compares the cells (col0 .. col0 + width - 1, row0 .. row0 + height - 1) with
// the expected rows; a mismatch names the cell and shows both texts.
::testing::AssertionResult CellsAre(const TextTable& table, int col0, int row0,
                                    const Rows& expected);

// Compares everything a table holds: name, counts, display settings and every
// stored cell, also those outside the counts.
::testing::AssertionResult SameTable(const TextTable& expected, const TextTable& actual);

// Compares every entry of the forward pass's arrays bit for bit (0 and -0
// differ); a mismatch names the array and the entry.
::testing::AssertionResult SameArrays(const ForwardArrays& expected, const ForwardArrays& actual);

// The cells of one column, rows from..to inclusive.
std::vector<std::string> ColumnTexts(const TextTable& table, int col, int from, int to);
// The cells of one row, columns from..to inclusive.
std::vector<std::string> RowTexts(const TextTable& table, int row, int from, int to);

}  // namespace hydro::testing
