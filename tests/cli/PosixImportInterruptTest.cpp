#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ExportTestSupport.h"
#include "RunTool.h"
#include "TempFolder.h"
#include "archive/ProfileManifest.h"
#include "platform/FileSystem.h"
#include "zip/ZipWriter.h"

namespace lx {
namespace {

// Ctrl-C while the archive is unpacked: the tool ends with status 130, its temporary folder is
// gone and no profile was installed.
TEST(PosixImportInterrupt, CtrlCCancelsAndCleansUp) {
  const test::PrivateTemp sandbox;
  const test::TempFolder& root = sandbox.root;
  const std::string& temp = sandbox.temp;
  test::MakeFolder(root / "ProgramData/Corvanta/Lyrimo.v8");
  const std::string archive = root / "big.lyprofile";
  {
    // Most of a gigabyte to unpack from a small file: long enough to be interrupted.
    const std::string zeros(64 << 20, '\0');
    TlxZipWriter writer(archive);
    for (int i = 0; i < 12; ++i) {
      writer.AddBuffer(zeros, "profiles/Big/Big Data/part" + std::to_string(i) + ".bin",
                       TlxZipWriter::Method::Deflate);
    }
    TlxProfileManifest manifest;
    manifest.Profiles.push_back({"Big", 3, true, 1});
    std::string document;
    manifest.SaveToStream(document);
    writer.AddBuffer(document, "manifest.json", TlxZipWriter::Method::Deflate);
    writer.Close();
  }

  pid_t pid = 0;
  ASSERT_EQ(test::SpawnTool({"--programdata", root / "ProgramData", "--public-documents",
                             root / "Docs", "import", archive, "--all"},
                            pid),
            0);
  // Once the profile's new data folder holds its first member, the unpacking is under way.
  const std::string data = root / "Docs/Corvanta/Lyrimo/Big";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool started = false;
  while (!started && std::chrono::steady_clock::now() < deadline) {
    started = platform::DirectoryExists(data) && !test::FolderNames(data).empty();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(started);
  ASSERT_EQ(::kill(pid, SIGINT), 0);

  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_TRUE(test::FolderNames(temp).empty());
  EXPECT_FALSE(platform::PathExistsQuiet(root / "Docs/Corvanta"));
  EXPECT_TRUE(test::FolderNames(root / "ProgramData/Corvanta/Lyrimo.v8").empty());
}

}  // namespace
}  // namespace lx
