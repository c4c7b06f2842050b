#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "profiles/HostFolders.h"

namespace lx::test {

// A host of our own in a temporary folder, in place of the system's folders.
class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHostFolderOverrides(temp_ / "ProgramData", temp_ / "Public Documents");
  }
  void TearDown() override { SetHostFolderOverrides("", ""); }

  // Writes a descriptor of version folder `root` ("Lyrimo.v7", ...) naming `dataFolder`.
  std::string Descriptor(const std::string& root, const std::string& fileName,
                         const std::string& dataFolder) {
    std::string path = temp_ / ("ProgramData/Corvanta/" + root + "/Profiles/" + fileName);
    WriteFile(path, "[Profile]\r\nAppInstDataDir=" + dataFolder + "\r\n");
    return path;
  }

  TempFolder temp_;
};

}  // namespace lx::test
