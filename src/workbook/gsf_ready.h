#pragma once

namespace hydro {

// Initialises libgsf once per process before its first use.
void EnsureGsf();

}  // namespace hydro
