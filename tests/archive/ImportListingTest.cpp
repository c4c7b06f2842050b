#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ErrorOf.h"
#include "ImportTestSupport.h"
#include "ListingFault.h"
#include "TempFolder.h"
#include "archive/ProfileArchiver.h"
#include "platform/FileSystem.h"

namespace lx {
namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

// An archive of one profile "P" with a descriptor and `files` (below its data folder).
std::string ArchiveOf(const test::TempFolder& folder, const std::vector<std::string>& files) {
  Members members = {{"profiles/P/P.lyp", test::DescriptorText("C:\\Old\\P")}};
  for (const std::string& file : files) members.emplace_back("profiles/P/P Data/" + file, file);
  members.emplace_back("manifest.json", test::ManifestFor({"P"}));
  const std::string path = folder / "p.lyprofile";
  test::WriteArchive(path, members);
  return path;
}

// Entries before the break: ".", ".." and one file, so that the break comes half-way.
constexpr int kBeforeBreak = 3;

// A data folder whose listing breaks off must not pass for a complete copy. A profile chosen
// twice is copied from the unpacking folder, once for each choice.
TEST(ImportListing, ACopyWhoseListingBreaksOffFailsNamingTheFolder) {
  test::TempFolder files;
  test::ImportHost host;
  const std::string archive = ArchiveOf(files, {"a.db", "b.db", "c.jpg", "d.jpg", "e.jpg"});
  std::string warning;
  std::string error;
  {
    test::ListingFault fault("/profiles/P/P Data", kBeforeBreak);
    error = test::ErrorOf([&] {
      TlxProfileArchiver::ExtractArchive(archive, {0, 0}, 3, nullptr, std::atomic<bool>{}, warning);
    });
    EXPECT_TRUE(fault.Struck());
  }
  EXPECT_EQ(error.rfind("Cannot read folder \"", 0), 0u) << error;
  EXPECT_NE(error.find("profiles/P/P Data"), std::string::npos) << error;
  // No descriptor: the host never lists a profile that arrived in part.
  EXPECT_FALSE(platform::PathExistsQuiet(host.ProfilesRoot() + "P.lyp"));
}

// The search for the databases to patch: a listing that breaks off may hide some of them.
TEST(ImportListing, ADatabaseSearchThatBreaksOffBringsTheWarning) {
  test::TempFolder files;
  test::ImportHost host;
  const std::string archive =
      ArchiveOf(files, {"a.txt", "b.txt", "c.txt", "d.txt", "Resources/x:y.jpg"});
  const std::string target = host.DataRoot() + "P";
  std::string warning;
  {
    test::ListingFault fault(target, kBeforeBreak);
    TlxProfileArchiver::ExtractArchive(archive, {0}, 3, nullptr, std::atomic<bool>{}, warning);
    EXPECT_TRUE(fault.Struck());
  }
  EXPECT_EQ(warning,
            "Some media filenames were changed for Windows compatibility, but the media database "
            "could not be updated. Some media files may need to be re-linked manually in "
            "Lyrimo.\r\nCannot read folder \"" +
                target + "\". " + std::strerror(EIO));
  EXPECT_TRUE(platform::FileExists(host.ProfilesRoot() + "P.lyp"));
}

}  // namespace
}  // namespace lx
