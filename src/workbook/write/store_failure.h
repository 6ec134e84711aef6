#pragma once

#include <stdexcept>
#include <string>

namespace hydro {

// Why a workbook could not be stored, in the user's words (without the file
// name, which the store adds). Raised inside a store only and turned into its
// result there.
class StoreFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A store stopped by the user; raised inside a store only.
struct StoreCancelled {};

// A system error number in the user's words ("нет прав на запись").
std::string SystemErrorText(int error);

}  // namespace hydro
