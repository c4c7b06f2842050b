// The one rule for what an export is expected to write: the space checks ask for it and the
// export's progress counts towards it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "profiles/ExportSize.h"
#include "profiles/Profile.h"

namespace lx {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMiB = 1024LL * 1024;

TEST(ExportSize, AddSizeSaturatesAndIgnoresNegatives) {
  const struct {
    std::int64_t sum, size, expected;
  } cases[] = {
      {0, 5, 5},           {5, -3, 5},         {5, kMin, 5},     {kMax - 1, 1, kMax},
      {kMax - 1, 2, kMax}, {kMax, kMax, kMax}, {kMax, -1, kMax}, {1, kMax, kMax},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AddSize(c.sum, c.size), c.expected) << c.sum << " + " << c.size;
  }
}

TEST(ExportSize, FollowsTheMediaChoice) {
  TlxProfile measured(3, "M", "m.lyp", "M");
  measured.SetTotalSizeBytes(3 * kMiB);
  measured.SetResourcesSizeBytes(kMiB);
  TlxProfile unmeasured(3, "U", "u.lyp", "U");
  unmeasured.SetResourcesSizeBytes(kMiB);
  EXPECT_EQ(GetExportSize(measured, true), 3 * kMiB);
  EXPECT_EQ(GetExportSize(measured, false), 2 * kMiB);
  EXPECT_EQ(GetExportSize(unmeasured, true), 0);
  EXPECT_EQ(GetExportSize(unmeasured, false), 0);
  EXPECT_EQ(ExportRequiredBytes({&measured, &unmeasured, &measured}, false), 4 * kMiB);
  EXPECT_EQ(ExportRequiredBytes({}, true), 0);
}

// Sizes measured while files changed, or a sum of huge ones, never make the total smaller than
// its honest part nor wrap it around.
TEST(ExportSize, RequiredBytesSaturateAndSkipWhatCannotBeRight) {
  TlxProfile measured(3, "M", "m.lyp", "M");
  measured.SetTotalSizeBytes(3 * kMiB);
  measured.SetResourcesSizeBytes(kMiB);
  TlxProfile huge(3, "H", "h.lyp", "H");
  huge.SetTotalSizeBytes(kMax / 2 + 1);
  // More media than the whole folder: measured across a change; it adds nothing without media.
  TlxProfile skewed(3, "S", "s.lyp", "S");
  skewed.SetTotalSizeBytes(kMiB);
  skewed.SetResourcesSizeBytes(2 * kMiB);

  EXPECT_EQ(ExportRequiredBytes({&huge, &huge}, true), kMax);
  EXPECT_EQ(ExportRequiredBytes({&huge, &measured, &huge}, false), kMax);
  EXPECT_EQ(ExportRequiredBytes({&skewed, &measured}, false), 2 * kMiB);
  EXPECT_EQ(ExportRequiredBytes({&skewed, &measured}, true), 4 * kMiB);
}

}  // namespace
}  // namespace lx
