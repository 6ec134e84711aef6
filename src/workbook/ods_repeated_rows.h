#pragma once

#include <string_view>
#include <vector>

namespace hydro {

// A row element of an OpenDocument table that stands for several equal rows.
struct RepeatedRow {
  int row;    // the first of them, from 0
  int count;  // how many rows it stands for (2 or more)
};

// The repeated rows of the first table of an .ods package. orcus puts the
// cells of such a row only at its first row; the load copies them down.
// Throws std::exception for a package it cannot read.
std::vector<RepeatedRow> OdsRepeatedRows(std::string_view package);

}  // namespace hydro
