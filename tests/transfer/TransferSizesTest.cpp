/*
 * Tests the byte count that an import needs for the chosen manifest entries, and the texts that
 * rows and totals show for sizes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "profiles/ByteSize.h"
#include "transfer/RowTexts.h"
#include "transfer/TransferSizes.h"

namespace lx {
namespace {

constexpr std::int64_t kMiB = 1024LL * 1024;

TEST(TransferSizes, ImportRequiredCountsTheChosenEntriesOnly) {
  TlxProfileManifest manifest;
  manifest.Profiles = {{"A", 3, true, 100}, {"B", 3, true, 20}, {"C", 2, false, 3}};
  EXPECT_EQ(ImportRequiredBytes(manifest, {0, 2}), 103);
  EXPECT_EQ(ImportRequiredBytes(manifest, {}), 0);
  // Indices 7 and -1 lie outside the three entries and are skipped, which leaves the 20 bytes of
  // B. CheckImport, in contrast, refuses a selection with an index past the end.
  EXPECT_EQ(ImportRequiredBytes(manifest, {1, 7, -1}), 20);
}

TEST(RowTexts, RowsAndTotals) {
  SetSizeDecimalSeparator(".");
  TlxProfile profile(2, "Sunday", "s.lyp", "S");
  EXPECT_EQ(ExportRowText(profile, true), "(Lyrimo 7) Sunday \u2014 Calculating...");
  // A measured size of 0 shows no size at all, unlike a size not yet set, which shows as being
  // calculated.
  profile.SetTotalSizeBytes(0);
  EXPECT_EQ(ExportRowText(profile, true), "(Lyrimo 7) Sunday");
  profile.SetTotalSizeBytes(3 * kMiB);
  profile.SetResourcesSizeBytes(kMiB);
  EXPECT_EQ(ExportRowText(profile, true), "(Lyrimo 7) Sunday \u2014 3.0 MB");
  // Without media the row shows 3 - 1 = 2 MiB.
  EXPECT_EQ(ExportRowText(profile, false), "(Lyrimo 7) Sunday \u2014 2.0 MB");
  // All media and media left out: measured, so the size shows, as 0 B.
  profile.SetResourcesSizeBytes(3 * kMiB);
  // The total is 3 MiB, so a size is shown even though 3 - 3 leaves 0; only a total of 0 hides it.
  EXPECT_EQ(ExportRowText(profile, false), "(Lyrimo 7) Sunday \u2014 0 B");

  EXPECT_EQ(ImportRowText({"Youth", 3, true, 1536}), "(Lyrimo 8) Youth \u2014 1.5 KB");
  EXPECT_EQ(ImportRowText({"Old", 0, false, 0}), "(Lyrimo 2007-2009) Old");
  // A negative size from a manifest is treated like 0 and adds nothing to the row.
  EXPECT_EQ(ImportRowText({"Lie", 1, false, -5}), "(Lyrimo 6) Lie");

  // A narrow row shortens only the head: a dash in the name stays in it, the size is the tail.
  TlxProfile dashed(3, "Choir \u2014 Band", "c.lyp", "C");
  dashed.SetTotalSizeBytes(kMiB);
  const TlxRowText row = ExportRow(dashed, true);
  EXPECT_EQ(row.Head, "(Lyrimo 8) Choir \u2014 Band");
  EXPECT_EQ(row.Tail, " \u2014 1.0 MB");
  EXPECT_EQ(ImportRow({"Old", 0, false, 0}).Tail, "");

  EXPECT_EQ(TotalSelectedText(0), "Total selected: 0 B");
  // 5 * 1024 MiB is 5 GiB.
  EXPECT_EQ(TotalSelectedText(5LL * 1024 * kMiB), "Total selected: 5.00 GB");
  EXPECT_EQ(TotalCalculatingText(), "Total selected: Calculating...");
  SetSizeDecimalSeparator("");
}

}  // namespace
}  // namespace lx
