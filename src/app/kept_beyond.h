#pragma once

#include <cstddef>
#include <vector>

namespace hydro {

// Resizes `shown` to `count`; the entries that fall off wait in `aside` and
// come back when the count grows again, so that a count typed digit by digit
// ("32" over 4 passes through "3") loses nothing. New entries are defaults.
template <class T>
void ResizeKeeping(std::vector<T>& shown, std::vector<T>& aside, std::size_t count) {
  shown.insert(shown.end(), aside.begin(), aside.end());
  aside.clear();
  if (shown.size() > count)
    aside.assign(shown.begin() + static_cast<std::ptrdiff_t>(count), shown.end());
  shown.resize(count);
}

}  // namespace hydro
