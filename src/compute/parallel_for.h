#pragma once

#include <cstdint>
#include <functional>

namespace hydro {

// Runs body(begin, end) over consecutive pieces of [0, count) on the
// machine's cores; the calling thread takes part. With `count` at most
// `grain`, or a single core, it runs in the calling thread alone. The first
// exception a piece throws is thrown again here, after every piece ended.
void ParallelFor(std::int64_t count, std::int64_t grain,
                 const std::function<void(std::int64_t, std::int64_t)>& body);

}  // namespace hydro
