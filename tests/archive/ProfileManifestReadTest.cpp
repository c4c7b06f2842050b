/*
 * Builds small zip archives in a temporary folder and reads their manifest back through
 * ReadArchiveManifest. Manifest supplies a one-profile JSON document, and ErrorOf turns a thrown
 * Error into its text, so that success and failure can both be checked by plain comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "ZipTestSupport.h"
#include "archive/ProfileArchiver.h"
#include "platform/Error.h"

namespace lx {
namespace {

std::string Manifest(const std::string& name) {
  return "{\"profiles\": [{\"profileName\": \"" + name +
         "\", \"lyVersionIndex\": 3, \"hasResources\": true, \"dataSizeBytes\": 7}]}";
}

std::string ErrorOf(const std::string& archive) {
  try {
    TlxProfileArchiver::ReadArchiveManifest(archive);
  } catch (const Error& e) {
    return e.what();
  }
  // A call that unexpectedly succeeds yields this text, which matches none of the expected
  // messages.
  return "(no error)";
}

TEST(ReadArchiveManifest, TheFirstManifestMemberCountsWhateverItsCase) {
  test::TempFolder temp;
  const std::string archive = temp / "two.lyprofile";
  test::WriteFile(archive, test::BuildRawZip({{"profiles/x.txt", "x"},
                                              {"MANIFEST.JSON", Manifest("First"), true},
                                              {"manifest.json", Manifest("Second"), true}}));
  auto manifest = TlxProfileArchiver::ReadArchiveManifest(archive);
  ASSERT_EQ(manifest->Profiles.size(), 1u);
  EXPECT_EQ(manifest->Profiles[0].ProfileName, "First");
  EXPECT_EQ(manifest->Profiles[0].DataSizeBytes, 7);
}

TEST(ReadArchiveManifest, Failures) {
  test::TempFolder temp;
  const std::string none = temp / "none.lyprofile";
  test::WriteFile(none, test::BuildRawZip({{"profiles/x.txt", "x"}}));
  EXPECT_EQ(ErrorOf(none), "The specified file was not found");

  const std::string notZip = temp / "text.lyprofile";
  // The text is longer than the 22 bytes of a zip end record, so it is not refused merely for
  // being short.
  test::WriteFile(notZip, "this is no archive at all, just some text of a little length");
  EXPECT_EQ(ErrorOf(notZip), "Error reading zip file");

  // A manifest member of more than 16 MiB is refused before it is read into memory.
  const std::string huge = temp / "huge.lyprofile";
  // The 16,777,216 spaces alone reach 16 MiB and the JSON before them exceeds it. Trailing blanks
  // keep the document valid, so only its size can be the reason.
  test::WriteFile(
      huge,
      test::BuildRawZip({{"manifest.json", Manifest("Big") + std::string(16 << 20, ' '), true}}));
  EXPECT_NE(ErrorOf(huge).find("larger than 16 MB"), std::string::npos) << ErrorOf(huge);

  const std::string empty = temp / "empty.lyprofile";
  // An empty manifest member is no error, unlike a missing one: it gives a manifest without
  // profiles.
  test::WriteFile(empty, test::BuildRawZip({{"manifest.json", ""}}));
  EXPECT_TRUE(TlxProfileArchiver::ReadArchiveManifest(empty)->Profiles.empty());
}

}  // namespace
}  // namespace lx
