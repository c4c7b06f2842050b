#include <gtest/gtest.h>

#include "platform/PathParts.h"
#include "platform/Paths.h"
#include "platform/VersionInfo.h"
#include "platform/VersionRules.h"

namespace lx::platform {
namespace {

// Executables here carry no resource; every program of the build answers with the compiled-in
// strings, so the window's caption reads the same as on Windows.
TEST(PosixVersionInfoTest, TheProgramsVersionIsCompiledIn) {
  TVersionInfo info = ReadVersionInfo();
  EXPECT_EQ(info.CompanyName, "Corvanta");
  EXPECT_EQ(info.FileVersion, LX_TEST_FILE_VERSION);
  EXPECT_EQ(info.LegalCopyright, "Copyright (C) Corvanta");
  EXPECT_EQ(info.ProductName, "Lyrimo Profile Transfer");
  EXPECT_EQ(info.ProductVersion, LX_TEST_FILE_VERSION);
  EXPECT_EQ(info.ProductBuild, LX_TEST_VERSION_TEXT);
}

TEST(PosixVersionInfoTest, AnExecutableFileHasNoResourceToRead) {
  std::string self = ProgramPath();
  EXPECT_EQ(ParentFolder(self), ProgramFolder());
  TVersionInfo info = ReadVersionInfoOf(self);
  for (const VersionField& field : kVersionFields) EXPECT_EQ(info.*field.member, "") << field.name;
}

}  // namespace
}  // namespace lx::platform
