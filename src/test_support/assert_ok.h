// ASSERT_OK(result) and EXPECT_OK(result): the result holds a value (a Result or Status), or the
// play went through (the viewer kit's Played); a failure shows the error. More may be streamed
// after it, as after any assertion.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace docshow::testing {

template <typename Outcome>
std::string FailureOf(const Outcome& outcome) {
  if constexpr (requires { outcome.error().message; }) {
    return outcome.error().message;
  } else {
    return outcome.error;
  }
}

}  // namespace docshow::testing

#define ASSERT_OK(outcome) ASSERT_TRUE((outcome).ok()) << ::docshow::testing::FailureOf(outcome)
#define EXPECT_OK(outcome) EXPECT_TRUE((outcome).ok()) << ::docshow::testing::FailureOf(outcome)
