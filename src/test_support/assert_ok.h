// Checks that a Result (or Status) holds a value, and says its error where it does not.
#pragma once

#include <gtest/gtest.h>

#define ASSERT_OK(result) ASSERT_TRUE((result).ok()) << (result).error().message
#define EXPECT_OK(result) EXPECT_TRUE((result).ok()) << (result).error().message
