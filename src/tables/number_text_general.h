#pragma once

#include <string>

namespace hydro {

// NumberText and FixedText without their integer shortcut, from the 18 digits
// of the general decimal conversion; the shortcut must agree with them.
std::string NumberTextGeneral(long double x);
std::string FixedTextGeneral(long double x);

}  // namespace hydro
