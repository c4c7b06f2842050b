#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "RunTool.h"
#include "TempFolder.h"

namespace lx {
namespace {

// A descriptor that cannot be read (here one that reads from a file every read of which fails)
// fails the run once the reader has waited for it: one line on stderr, status 1.
TEST(PosixListCommandTest, UnreadableDescriptorFailsWithOne) {
  test::TempFolder temp;
  std::string profiles = temp / "ProgramData/Corvanta/Lyrimo.v8/Profiles";
  test::MakeFolder(profiles);
  ASSERT_EQ(::symlink("/proc/self/mem", (profiles + "/Broken.lyp").c_str()), 0);
  auto result = test::RunTool({"list", "--programdata", temp / "ProgramData"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err.rfind("lyprofile: ", 0), 0u) << result.err;
  EXPECT_EQ(test::Lines(result.err).size(), 1u) << result.err;
  EXPECT_NE(result.err.find("Broken.lyp"), std::string::npos) << result.err;
}

// A descriptor folder that is there but cannot be listed (here a link that leads round in a
// circle) is no folder without profiles: the run fails naming it, status 1.
TEST(PosixListCommandTest, UnlistableDescriptorFolderFailsWithOne) {
  test::TempFolder temp;
  const std::string profiles = temp / "ProgramData/Corvanta/Lyrimo.v8/Profiles";
  test::MakeFolder(temp / "ProgramData/Corvanta/Lyrimo.v8");
  ASSERT_EQ(::symlink(profiles.c_str(), profiles.c_str()), 0);
  for (const char* command : {"list", "export"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> args{command, "--programdata", temp / "ProgramData"};
    if (std::string(command) == "export") {
      args.insert(args.end(), {"--all", "--out", temp / "all.lyprofile"});
    }
    auto result = test::RunTool(args);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(test::Lines(result.err).size(), 1u) << result.err;
    EXPECT_NE(result.err.find("\"" + profiles), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(std::strerror(ELOOP)), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace lx
