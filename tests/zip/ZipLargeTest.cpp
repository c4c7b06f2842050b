// An archive above 4 GiB holding a member above 4 GiB: every Zip64 field and record. The big
// member is stored from a sparse file, so no 4 GiB of deflate is needed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "ZipTestSupport.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "zip/ZipFormat.h"
#include "zip/ZipReader.h"
#include "zip/ZipWriter.h"

namespace lx {
namespace {

using test::Le16;
using test::Le32;
using test::Le64;
using test::ShellQuote;
using Method = TlxZipWriter::Method;

constexpr std::uint64_t kBigSize = (4ull << 30) + (1 << 20) + 3;  // past 4 GiB
const std::string kTail = "the end of the big file";

class ZipLarge : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempFolder;
    const std::string source = *dir_ / "big.bin";
    {
      // Sparse: only the tail is written.
      platform::File big(source, platform::File::Mode::CreateAlways);
      big.Seek(static_cast<std::int64_t>(kBigSize - kTail.size()));
      big.Write(kTail.data(), kTail.size());
    }
    archive_ = *dir_ / "large.lyprofile";
    TlxZipWriter writer(archive_);
    writer.AddFile(source, "profiles/P/P Data/Resources/Videos/big.mp4", Method::Stored);
    platform::RemoveFile(source);
    writer.AddBuffer("after the big one", "profiles/P/P Data/after.txt", Method::Deflate);
    writer.AddBuffer("{}", "manifest.json", Method::Deflate);
    writer.Close();
  }
  static void TearDownTestSuite() {
    delete dir_;  // removes the archive
    dir_ = nullptr;
  }

  // The bytes from `offset` to the end of the archive.
  static std::string Tail(std::uint64_t offset) {
    platform::File f(archive_, platform::File::Mode::Read);
    const auto size = static_cast<std::uint64_t>(f.Size());
    std::string out(static_cast<std::size_t>(size - offset), '\0');
    f.Seek(static_cast<std::int64_t>(offset));
    f.Read(out.data(), out.size());
    return out;
  }

  static test::TempFolder* dir_;
  static std::string archive_;
};

test::TempFolder* ZipLarge::dir_ = nullptr;
std::string ZipLarge::archive_;

TEST_F(ZipLarge, WritesZip64FieldsOnlyWhereNeeded) {
  const std::uint64_t size = static_cast<std::uint64_t>(platform::FileSizeOf(archive_));
  ASSERT_GT(size, kBigSize);
  const std::string bigName = "profiles/P/P Data/Resources/Videos/big.mp4";

  // Local header of the big member: both sizes in the Zip64 field.
  const std::string head = [&] {
    platform::File f(archive_, platform::File::Mode::Read);
    std::string out(200, '\0');
    f.Read(out.data(), out.size());
    return out;
  }();
  EXPECT_EQ(Le16(head, 4), 45);
  EXPECT_EQ(Le32(head, 18), 0xFFFFFFFFu);
  EXPECT_EQ(Le32(head, 22), 0xFFFFFFFFu);
  EXPECT_EQ(Le16(head, 28), 20);
  const std::size_t extra = 30 + bigName.size();
  EXPECT_EQ(Le16(head, extra), 1);
  EXPECT_EQ(Le16(head, extra + 2), 16);
  EXPECT_EQ(Le64(head, extra + 4), kBigSize);
  EXPECT_EQ(Le64(head, extra + 12), kBigSize);

  const std::string tail = Tail(size - 1024);
  const std::size_t end = test::FindEndRecord(tail);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(end + 22, tail.size());
  EXPECT_EQ(Le16(tail, end + 10), 3);
  EXPECT_EQ(Le32(tail, end + 16), 0xFFFFFFFFu);  // the directory starts past 4 GiB
  const std::size_t locator = end - 20;
  EXPECT_EQ(Le32(tail, locator), 0x07064b50u);
  EXPECT_EQ(Le32(tail, locator + 4), 0u);
  EXPECT_EQ(Le32(tail, locator + 16), 1u);
  const std::uint64_t recordAt = Le64(tail, locator + 8);
  const std::size_t record = static_cast<std::size_t>(recordAt - (size - 1024));
  EXPECT_EQ(record, locator - 56);
  EXPECT_EQ(Le32(tail, record), 0x06064b50u);
  EXPECT_EQ(Le64(tail, record + 4), 44u);
  EXPECT_EQ(Le16(tail, record + 12), 20);
  EXPECT_EQ(Le16(tail, record + 14), 20);
  EXPECT_EQ(Le64(tail, record + 24), 3u);
  EXPECT_EQ(Le64(tail, record + 32), 3u);
  const std::uint64_t dirSize = Le64(tail, record + 40);
  const std::uint64_t dirOffset = Le64(tail, record + 48);
  EXPECT_EQ(dirOffset + dirSize, recordAt);

  const std::string dir = tail.substr(static_cast<std::size_t>(dirOffset - (size - 1024)));
  // The big member: both sizes saturated and in the Zip64 field; its offset (0) is not.
  EXPECT_EQ(Le16(dir, 4), 45);
  EXPECT_EQ(Le16(dir, 6), 45);
  EXPECT_EQ(Le32(dir, 20), 0xFFFFFFFFu);
  EXPECT_EQ(Le32(dir, 24), 0xFFFFFFFFu);
  EXPECT_EQ(Le16(dir, 30), 20);
  EXPECT_EQ(Le32(dir, 42), 0u);
  EXPECT_EQ(Le16(dir, 46 + bigName.size()), 1);
  EXPECT_EQ(Le16(dir, 46 + bigName.size() + 2), 16);
  EXPECT_EQ(Le64(dir, 46 + bigName.size() + 4), kBigSize);
  EXPECT_EQ(Le64(dir, 46 + bigName.size() + 12), kBigSize);
  // The member after it: real sizes, only the offset in the Zip64 field.
  const std::size_t second = 46 + bigName.size() + 20;
  EXPECT_EQ(Le16(dir, second + 6), 45);
  EXPECT_NE(Le32(dir, second + 20), 0xFFFFFFFFu);
  EXPECT_EQ(Le32(dir, second + 24), 17u);
  EXPECT_EQ(Le32(dir, second + 42), 0xFFFFFFFFu);
  const std::size_t nameLength = Le16(dir, second + 28);
  EXPECT_EQ(Le16(dir, second + 30), 12);
  EXPECT_EQ(Le16(dir, second + 46 + nameLength + 2), 8);
  EXPECT_GT(Le64(dir, second + 46 + nameLength + 4), kBigSize);
}

TEST_F(ZipLarge, OurReaderReadsEveryMember) {
  TlxZipReader reader(archive_);
  ASSERT_EQ(reader.Count(), 3u);
  EXPECT_EQ(reader.Entry(0).uncompressedSize, kBigSize);
  EXPECT_EQ(reader.Entry(0).compressedSize, kBigSize);
  EXPECT_GT(reader.Entry(2).localHeaderOffset, kBigSize);
  EXPECT_EQ(reader.Read("manifest.json"), "{}");
  EXPECT_EQ(reader.Read("profiles/P/P Data/after.txt"), "after the big one");
  std::uint64_t total = 0;
  std::string last;
  reader.Extract(0, [&](const void* data, std::size_t size) {
    total += size;
    last.append(static_cast<const char*>(data), size);
    if (last.size() > 64) last.erase(0, last.size() - 64);
  });
  EXPECT_EQ(total, kBigSize);
  EXPECT_EQ(last.substr(last.size() - kTail.size()), kTail);
}

TEST_F(ZipLarge, UnzipTestsIt) {
  if (!test::ToolAvailable("unzip")) GTEST_SKIP() << "unzip not found";
  const std::string report = test::RunAndCapture("unzip -t " + ShellQuote(archive_));
  EXPECT_NE(report.find("No errors detected"), std::string::npos) << report;
}

TEST_F(ZipLarge, PythonZipfileTestsIt) {
  if (!test::ToolAvailable("python3")) GTEST_SKIP() << "python3 not found";
  const std::string script =
      "import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "assert z.testzip() is None\n"
      "print(z.read('manifest.json').decode())\n";
  EXPECT_EQ(test::RunAndCapture("python3 -c " + ShellQuote(script) + " " + ShellQuote(archive_)),
            "{}\n");
}

TEST_F(ZipLarge, SevenZipTestsIt) {
  if (!test::ToolAvailable("7z")) GTEST_SKIP() << "7z not found";
  const std::string report = test::RunAndCapture("7z t " + ShellQuote(archive_));
  EXPECT_NE(report.find("Everything is Ok"), std::string::npos) << report;
}

TEST_F(ZipLarge, BsdtarListsItAndReadsTheLastMember) {
  if (!test::ToolAvailable("bsdtar")) GTEST_SKIP() << "bsdtar not found";
  const std::string listing = test::RunAndCapture("bsdtar -tf " + ShellQuote(archive_));
  EXPECT_NE(listing.find("manifest.json"), std::string::npos) << listing;
  EXPECT_EQ(test::RunAndCapture("bsdtar -xOf " + ShellQuote(archive_) + " manifest.json"), "{}");
}

// A deflated member above 4 GiB: written in blocks on every core, it must still be one stream
// that every reader takes, with the Zip64 sizes right.
TEST(ZipLargeDeflated, EveryReaderTakesAMemberAbove4GiBDeflatedInBlocks) {
  test::TempFolder dir;
  const std::string source = dir / "big.db";
  {
    platform::File big(source, platform::File::Mode::CreateAlways);
    big.Seek(static_cast<std::int64_t>(kBigSize - kTail.size()));
    big.Write(kTail.data(), kTail.size());
  }
  const std::string archive = dir / "deflated.lyprofile";
  const std::string member = "profiles/P/P Data/big.db";
  {
    TlxZipWriter writer(archive);
    writer.AddFile(source, member, Method::Deflate);
    platform::RemoveFile(source);
    writer.AddBuffer("{}", "manifest.json", Method::Deflate);
    writer.Close();
  }

  TlxZipReader reader(archive);
  ASSERT_EQ(reader.Count(), 2u);
  EXPECT_EQ(reader.Entry(0).uncompressedSize, kBigSize);
  EXPECT_LT(reader.Entry(0).compressedSize, kBigSize / 100);
  std::uint64_t total = 0;
  std::string last;
  reader.Extract(0, [&](const void* data, std::size_t size) {  // checks the CRC at the end
    total += size;
    last.append(static_cast<const char*>(data), size);
    if (last.size() > 64) last.erase(0, last.size() - 64);
  });
  EXPECT_EQ(total, kBigSize);
  EXPECT_EQ(last.substr(last.size() - kTail.size()), kTail);

  struct Tool {
    const char* program;
    std::string command;
    std::string expected;  // found in what the command prints
  };
  const std::string quoted = ShellQuote(archive);
  const std::vector<Tool> tools = {
      {"unzip", "unzip -t " + quoted, "No errors detected"},
      {"7z", "7z t " + quoted, "Everything is Ok"},
      {"python3",
       "python3 -c " +
           ShellQuote("import sys, zipfile\nprint(zipfile.ZipFile(sys.argv[1]).testzip())\n") +
           " " + quoted,
       "None"},
      {"bsdtar", "bsdtar -xOf " + quoted + " " + ShellQuote(member) + " | tail -c 64", kTail},
  };
  for (const Tool& tool : tools) {
    if (!test::ToolAvailable(tool.program)) continue;
    const std::string report = test::RunAndCapture(tool.command);
    EXPECT_NE(report.find(tool.expected), std::string::npos) << tool.program << ": " << report;
  }
}

}  // namespace
}  // namespace lx
