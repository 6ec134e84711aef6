/*
 * Resizes the table arrays, turning a negative length into ERangeError and an allocation failure
 * into EOutOfMemory with the shared messages.
 */
#include "tables/arrays.h"

#include <new>

#include "tables/errors.h"

namespace hydro {

void massiv::SetLength(long long length) {
  if (length < 0) throw ERangeError(std::string(messages::kRangeCheck));
  try {
    values_.resize(static_cast<std::size_t>(length), 0.0);
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory(std::string(messages::kOutOfMemory));
  } catch (const std::length_error&) {
    throw EOutOfMemory(std::string(messages::kOutOfMemory));
  }
}

void matrix::SetLength(long long rows, long long length) {
  if (rows < 0 || length < 0) throw ERangeError(std::string(messages::kRangeCheck));
  try {
    rows_.resize(static_cast<std::size_t>(rows));
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory(std::string(messages::kOutOfMemory));
  } catch (const std::length_error&) {
    throw EOutOfMemory(std::string(messages::kOutOfMemory));
  }
  // Every row, old or new, gets the same length, so existing rows are cut or padded with 0 as
  // well.
  for (massiv& row : rows_) row.SetLength(length);
}

}  // namespace hydro
