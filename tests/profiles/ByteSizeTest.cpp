/*
 * Tests how byte counts become short texts, from the choice of unit and number of decimals to the
 * decimal separator.
 */
#include "profiles/ByteSize.h"

#include <gtest/gtest.h>

namespace lx {
namespace {

class ByteSizeTest : public ::testing::Test {
 protected:
  // The separator is a setting that outlasts a test, so it is reset here to keep one test from
  // affecting the next.
  void TearDown() override { SetSizeDecimalSeparator(""); }
};

// The unit is chosen from the exact count before rounding: 1048575 is still below 1 MB and rounds
// to "1024.0 KB". Negative counts stay in bytes, and GB is the largest unit.
TEST_F(ByteSizeTest, UnitsChangeAtExactPowersOf1024) {
  SetSizeDecimalSeparator(".");
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0 B"},
      {1023, "1023 B"},
      {-1, "-1 B"},
      {-5000000, "-5000000 B"},
      {1024, "1.0 KB"},
      {1536, "1.5 KB"},
      {1048575, "1024.0 KB"},
      {1048576, "1.0 MB"},
      {1073741823, "1024.0 MB"},
      {1073741824, "1.00 GB"},
      {5368709120, "5.00 GB"},
      {1099511627776, "1024.00 GB"},
      {INT64_MAX, "8589934592.00 GB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(FormatByteSize(bytes), text) << bytes;
}

TEST_F(ByteSizeTest, UsesTheChosenDecimalSeparator) {
  SetSizeDecimalSeparator(",");
  EXPECT_EQ(FormatByteSize(1536), "1,5 KB");
  EXPECT_EQ(FormatByteSize(5368709120), "5,00 GB");
  EXPECT_EQ(FormatByteSize(1000), "1000 B");
  SetSizeDecimalSeparator("");
  // The system's separator: one character, whatever it is here.
  std::string text = FormatByteSize(1536);
  // Checks what stands on both sides of the separator and leaves the separator itself open.
  EXPECT_EQ(text.substr(0, 1), "1");
  EXPECT_EQ(text.substr(text.size() - 4), "5 KB");
}

}  // namespace
}  // namespace lx
