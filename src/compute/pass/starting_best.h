#pragma once

namespace hydro {

// The best a search for the least flow starts from (the double
// 100000000000000): a split or unit whose flow is above it is never chosen,
// and one at it is.
inline constexpr double kStartingBest = 1e14;

}  // namespace hydro
