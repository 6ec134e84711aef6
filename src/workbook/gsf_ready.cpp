/*
 * std::call_once runs gsf_init once, even when several threads arrive together.
 */
#include "workbook/gsf_ready.h"

#include <gsf/gsf.h>

#include <mutex>

namespace hydro {

void EnsureGsf() {
  static std::once_flag once;
  std::call_once(once, [] { gsf_init(); });
}

}  // namespace hydro
