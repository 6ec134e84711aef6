#pragma once

#include <gtest/gtest.h>

#include <string>

namespace hydro::testing {

// The action must throw Error with exactly this message.
template <typename Error, typename Action>
void ExpectError(Action&& action, const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "no error, expected: " << message;
  } catch (const Error& e) {
    EXPECT_EQ(e.what(), message);
  }
}

}  // namespace hydro::testing
