#pragma once

#include <string>

#include "app/results_freshness.h"
#include "tables/errors.h"

namespace hydro {

// Where a pass met an error whose message is fixed in English ("'…' is not a
// valid floating point value", "Floating point division by zero", "Invalid
// floating point operation", "Range check error"), told in Russian: the table,
// its row and column, and what to do. Found again from the inputs as the pass
// reads them; empty when the error is of another kind or cannot be placed.
std::string ForwardPassErrorDetail(const Exception& error, const PassInputs& inputs);
std::string BackwardPassErrorDetail(const Exception& error, const PassInputs& inputs,
                                    const std::string& eRM, ResultsState state);

// Called while `error` is being handled: throws an error of the same kind and
// message with `detail` below it, or the error itself when it already has a
// detail or `detail` is empty.
[[noreturn]] void RethrowWithDetail(const Exception& error, const std::string& detail);

}  // namespace hydro
