#pragma once

#include <cstddef>
#include <vector>

namespace hydro {

// A resizable array of doubles. Resizing keeps the leading entries and gives
// every added entry 0; a negative length fails with ERangeError.
class massiv {
 public:
  void SetLength(long long length);
  std::size_t Length() const { return values_.size(); }
  double& operator[](std::size_t i) { return values_[i]; }
  double operator[](std::size_t i) const { return values_[i]; }
  const std::vector<double>& Values() const { return values_; }

 private:
  std::vector<double> values_;
};

// A resizable array of massiv rows; every row is resized the same way.
class matrix {
 public:
  void SetLength(long long rows, long long length);
  std::size_t Length() const { return rows_.size(); }
  massiv& operator[](std::size_t i) { return rows_[i]; }
  const massiv& operator[](std::size_t i) const { return rows_[i]; }

 private:
  std::vector<massiv> rows_;
};

}  // namespace hydro
