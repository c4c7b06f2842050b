#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ErrorOf.h"
#include "TempFolder.h"
#include "archive/UnpackWriter.h"
#include "platform/FileSystem.h"

namespace lx {
namespace {

using test::TempFolder;

// Hands `text` to the writer in borrowed buffers of at most `piece` bytes.
void Put(UnpackWriter& writer, const std::string& text, std::size_t piece) {
  for (std::size_t at = 0; at < text.size(); at += piece) {
    std::vector<unsigned char> buffer = writer.Borrow();
    const std::size_t size = std::min({piece, buffer.size(), text.size() - at});
    std::memcpy(buffer.data(), text.data() + at, size);
    writer.Return(std::move(buffer), size);
  }
}

TEST(UnpackWriter, WritesTheQueuedFoldersAndFilesWithTheirData) {
  TempFolder dir;
  const std::string big(5 * 1024 * 1024 + 3, 'x');  // more than all the buffers together
  {
    UnpackWriter writer;
    writer.MakeFolder(dir / "out/Empty");
    writer.BeginFile(dir / "out/a/b/big.db", 0);
    Put(writer, big, std::size_t{1} << 20);
    writer.EndFile();
    writer.BeginFile(dir / "out/a/b/small.txt", 1);
    writer.Return(writer.Borrow(), 0);  // an empty piece writes nothing
    Put(writer, "small", 2);
    writer.EndFile();
    writer.BeginFile(dir / "out/empty.txt", 2);
    writer.EndFile();
    // Many small files after a large one share the lanes, in folders of their own.
    writer.BeginFile(dir / "out/big2.db", 3);
    Put(writer, big, std::size_t{1} << 20);
    writer.EndFile();
    for (int i = 0; i < 60; ++i) {
      writer.BeginFile(dir / ("out/f" + std::to_string(i % 3) + "/" + std::to_string(i)), 4 + i);
      Put(writer, "file " + std::to_string(i), 3);
      writer.EndFile();
    }
    writer.Finish();
    EXPECT_FALSE(writer.FailedMember().has_value());
  }
  EXPECT_TRUE(platform::DirectoryExists(dir / "out/Empty"));
  EXPECT_EQ(platform::ReadWholeFile(dir / "out/a/b/big.db"), big);
  EXPECT_EQ(platform::ReadWholeFile(dir / "out/a/b/small.txt"), "small");
  EXPECT_EQ(platform::ReadWholeFile(dir / "out/empty.txt"), "");
  EXPECT_EQ(platform::ReadWholeFile(dir / "out/big2.db"), big);
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(
        platform::ReadWholeFile(dir / ("out/f" + std::to_string(i % 3) + "/" + std::to_string(i))),
        "file " + std::to_string(i));
  }
}

// A lane's failure reaches the caller on its next call and names its member; nothing queued after
// it is written (what the other lane had queued may be dropped too: the unpacking is over), and no
// call waits for ever on a buffer the failed lane held.
TEST(UnpackWriter, AFailureOfTheThreadIsRaisedOnTheCallersSideWithItsMember) {
  TempFolder dir;
  test::WriteFile(dir / "blocker", "a file where a folder should be");
  UnpackWriter writer;
  writer.BeginFile(dir / "fine.txt", 3);
  Put(writer, "fine", 4);
  writer.EndFile();
  writer.BeginFile(dir / "blocker/inside.txt", 4);
  const std::string error = test::ErrorOf([&] {
    for (int i = 0; i < 100; ++i) Put(writer, std::string(1 << 20, 'y'), 1 << 20);
    writer.EndFile();
    writer.BeginFile(dir / "after.txt", 5);
    writer.EndFile();
    writer.Finish();
  });
  EXPECT_NE(error, "");
  EXPECT_EQ(writer.FailedMember(), 4u);
  EXPECT_NE(test::ErrorOf([&] { writer.Finish(); }), "");
  EXPECT_NE(test::ErrorOf([&] { writer.MakeFolder(dir / "later"); }), "");
  EXPECT_FALSE(platform::PathExistsQuiet(dir / "after.txt"));
  EXPECT_FALSE(platform::PathExistsQuiet(dir / "later"));
}

// A cancel leaves the writer with work queued: going out of scope must not wait for it.
TEST(UnpackWriter, GoesAwayWithWorkStillQueued) {
  TempFolder dir;
  UnpackWriter writer;
  for (int i = 0; i < 200; ++i) {
    writer.BeginFile(dir / ("f" + std::to_string(i)), i);
    Put(writer, "data", 4);
    writer.EndFile();
  }
}

}  // namespace
}  // namespace lx
