#pragma once
// Shared by the colour tests: where the CMYK output profile is, and a reset of
// the process-wide converter state between tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "doc/colour/colour_convert.h"

namespace folvo::test {

// The CMYK profile the build assembles into data/profiles (found above the test
// executable), else the Debian file it is copied from; empty when neither exists.
std::string cmykProfilePath();

using Bytes = std::vector<std::uint8_t>;

// Every colour test starts and ends with no converters, no error and no allocation limit.
class ColourTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    freeColourConverters();
    trvSetAllocationLimit(-1);
    trvClearError();
  }
  // Sets up the converters with the CMYK profile; false when it is not on this machine.
  static bool setUpWithCmykProfile() {
    std::string path = cmykProfilePath();
    return !path.empty() && fpColourSetUp(nullptr, path.c_str()) == 0;
  }
};

}  // namespace folvo::test

// Each byte of `actual` within `tolerance` of `expected`.
#define EXPECT_BYTES_NEAR(actual, expected, tolerance)                                                      \
  do {                                                                                                      \
    const auto& a_ = (actual);                                                                              \
    const auto& e_ = (expected);                                                                            \
    ASSERT_EQ(a_.size(), e_.size());                                                                        \
    for (std::size_t i_ = 0; i_ < a_.size(); ++i_) EXPECT_NEAR(a_[i_], e_[i_], tolerance) << "byte " << i_; \
  } while (0)
