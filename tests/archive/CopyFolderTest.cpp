#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "SmallStack.h"
#include "TempFolder.h"
#include "archive/CopyFolder.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace lx {
namespace {

using test::TempFolder;

// A file of `size` bytes that takes no room: only its last byte is written.
void MakeSparseFile(const std::string& path, std::int64_t size) {
  platform::File file(path, platform::File::Mode::CreateAlways);
  file.Seek(size - 1);
  file.Write("x", 1);
  file.Close();
}

TEST(CopyFolder, CopiesEveryFileAndFolder) {
  TempFolder dir;
  test::WriteFile(dir / "from/main.db", "db");
  test::WriteFile(dir / "from/Resources/Videos/a.mp4", "video");
  test::MakeFolder(dir / "from/Empty");
  const std::atomic<bool> cancel{false};
  CopyFolder(dir / "from", dir / "to", cancel);
  EXPECT_EQ(platform::ReadWholeFile(dir / "to/main.db"), "db");
  EXPECT_EQ(platform::ReadWholeFile(dir / "to/Resources/Videos/a.mp4"), "video");
  EXPECT_TRUE(platform::DirectoryExists(dir / "to/Empty"));
}

// More files than wait for the copying threads at a time, spread over folders: each arrives
// whole, in its own folder.
TEST(CopyFolder, CopiesManyFilesOverManyFolders) {
  TempFolder dir;
  for (int i = 0; i < 700; ++i) {
    const std::string name = "f" + std::to_string(i / 100) + "/" + std::to_string(i) + ".txt";
    test::WriteFile(dir / ("from/" + name), std::string(static_cast<std::size_t>(i), 'a') + name);
  }
  const std::atomic<bool> cancel{false};
  CopyFolder(dir / "from", dir / "to", cancel);
  for (int i = 0; i < 700; ++i) {
    const std::string name = "f" + std::to_string(i / 100) + "/" + std::to_string(i) + ".txt";
    ASSERT_EQ(platform::ReadWholeFile(dir / ("to/" + name)),
              std::string(static_cast<std::size_t>(i), 'a') + name);
  }
}

// A cancel must not wait until a large video is through; the file cut short is not left behind
// looking like a whole one.
TEST(CopyFolder, ACancelIsSeenInsideALargeFileAndTheCutFileIsRemoved) {
  TempFolder dir;
  test::MakeFolder(dir / "from");
  MakeSparseFile(dir / "from/video.mp4", std::int64_t{256} << 20);
  test::MakeFolder(dir / "to");
  const std::atomic<bool> cancel{true};
  CopyFolder(dir / "from", dir / "to", cancel);
  EXPECT_FALSE(platform::PathExistsQuiet(dir / "to/video.mp4"));
}

// An archive may carry a member hundreds of folders deep. Copying it into place must cost
// neither stack nor an open listing per level: a worker thread's stack is small.
TEST(CopyFolder, ADeepTreeCopiesOnASmallStack) {
  TempFolder dir;
  std::string nested;
  for (int level = 0; level < test::kDeepTreeLevels; ++level)
    nested += std::string("d") + platform::kPathDelim;
  test::WriteFile(dir / "from" + platform::kPathDelim + nested + "deep.txt", "bottom");
  test::WriteFile(dir / "from/top.txt", "top");
  const std::atomic<bool> cancel{false};
  test::RunOnSmallStack(test::kSmallStack, [&] { CopyFolder(dir / "from", dir / "to", cancel); });
  EXPECT_EQ(platform::ReadWholeFile(dir / "to" + platform::kPathDelim + nested + "deep.txt"),
            "bottom");
  EXPECT_EQ(platform::ReadWholeFile(dir / "to/top.txt"), "top");
}

}  // namespace
}  // namespace lx
