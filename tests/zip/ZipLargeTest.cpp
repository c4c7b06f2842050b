// An archive above 4 GiB holding a member above 4 GiB: every Zip64 field and record, stored and
// deflated in blocks. The big member comes from a sparse file with a mark in every block, so it
// costs little disk and deflates fast, yet no two blocks are alike. Each archive's big member is
// read whole by our reader and one other (unzip the stored one, 7-Zip the deflated one); the
// other readers take the members past 4 GiB, which proves that they find them.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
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
// Less than half of the writer's blocks (1 MiB) and no divisor of them: every block holds a mark
// of its own, and some marks straddle two blocks.
constexpr std::uint64_t kMarkStride = (1 << 19) - 4099;

// `size` bytes, zeros but for a mark that names its offset every kMarkStride bytes and kTail at
// the end. Sparse: only the marks take disk space. A block the writer lost, wrote twice or put
// out of order changes the data, so the CRC that every reader checks would not match.
void WriteMarkedFile(const std::string& path, std::uint64_t size) {
  platform::File file(path, platform::File::Mode::CreateAlways);
  for (std::uint64_t at = 0; at + 64 < size - kTail.size(); at += kMarkStride) {
    const std::string mark = "mark at " + std::to_string(at);
    file.Seek(static_cast<std::int64_t>(at));
    file.Write(mark.data(), mark.size());
  }
  file.Seek(static_cast<std::int64_t>(size - kTail.size()));
  file.Write(kTail.data(), kTail.size());
}

// Reads the member whole through our reader (which checks its CRC at the end): its size and how
// it ends.
void ExpectOurReaderReadsTheBigMember(TlxZipReader& reader, std::size_t index) {
  std::uint64_t total = 0;
  std::string last;
  reader.Extract(index, [&](const void* data, std::size_t size) {
    total += size;
    last.append(static_cast<const char*>(data), size);
    if (last.size() > 64) last.erase(0, last.size() - 64);
  });
  EXPECT_EQ(total, kBigSize);
  EXPECT_EQ(last.substr(last.size() - kTail.size()), kTail);
}

// A command whose output must contain `expected`; skipped where the program is missing.
struct ToolCheck {
  const char* program;
  std::string command;
  std::string expected;
};

void ExpectToolsAgree(const std::vector<ToolCheck>& checks) {
  for (const ToolCheck& check : checks) {
    if (!test::ToolAvailable(check.program)) {
      std::cout << check.program << " not found: not checked\n";
      continue;
    }
    const std::string report = test::RunAndCapture(check.command);
    EXPECT_NE(report.find(check.expected), std::string::npos) << check.command << ":\n" << report;
  }
}

class ZipLarge : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_dir = new test::TempFolder;
    const std::string source = *g_dir / "big.bin";
    WriteMarkedFile(source, kBigSize);
    g_archive = *g_dir / "large.lyprofile";
    TlxZipWriter writer(g_archive);
    writer.AddFile(source, "profiles/P/P Data/Resources/Videos/big.mp4", Method::Stored);
    platform::RemoveFile(source);
    writer.AddBuffer("after the big one", "profiles/P/P Data/after.txt", Method::Deflate);
    writer.AddBuffer("{}", "manifest.json", Method::Deflate);
    writer.Close();
  }
  static void TearDownTestSuite() {
    delete g_dir;  // removes the archive
    g_dir = nullptr;
  }

  // The bytes from `offset` to the end of the archive.
  static std::string Tail(std::uint64_t offset) {
    platform::File f(g_archive, platform::File::Mode::Read);
    const auto size = static_cast<std::uint64_t>(f.Size());
    std::string out(static_cast<std::size_t>(size - offset), '\0');
    f.Seek(static_cast<std::int64_t>(offset));
    f.Read(out.data(), out.size());
    return out;
  }

  static test::TempFolder* g_dir;
  static std::string g_archive;
};

test::TempFolder* ZipLarge::g_dir = nullptr;
std::string ZipLarge::g_archive;

TEST_F(ZipLarge, WritesZip64FieldsOnlyWhereNeeded) {
  const std::uint64_t size = static_cast<std::uint64_t>(platform::FileSizeOf(g_archive));
  ASSERT_GT(size, kBigSize);
  const std::string bigName = "profiles/P/P Data/Resources/Videos/big.mp4";

  // Local header of the big member: both sizes in the Zip64 field.
  const std::string head = [&] {
    platform::File f(g_archive, platform::File::Mode::Read);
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
  TlxZipReader reader(g_archive);
  ASSERT_EQ(reader.Count(), 3u);
  EXPECT_EQ(reader.Entry(0).uncompressedSize, kBigSize);
  EXPECT_EQ(reader.Entry(0).compressedSize, kBigSize);
  EXPECT_GT(reader.Entry(2).localHeaderOffset, kBigSize);
  EXPECT_EQ(reader.Read("manifest.json"), "{}");
  EXPECT_EQ(reader.Read("profiles/P/P Data/after.txt"), "after the big one");
  ExpectOurReaderReadsTheBigMember(reader, 0);
}

TEST_F(ZipLarge, UnzipTestsIt) {
  if (!test::ToolAvailable("unzip")) GTEST_SKIP() << "unzip not found";
  const std::string report = test::RunAndCapture("unzip -t " + ShellQuote(g_archive));
  EXPECT_NE(report.find("No errors detected"), std::string::npos) << report;
}

// The other readers find the members past 4 GiB and the big member's Zip64 sizes; reading it
// whole again would prove no more than unzip does above.
TEST_F(ZipLarge, OtherReadersTakeTheMembersPastIt) {
  const std::string quoted = ShellQuote(g_archive);
  const std::string script =
      "import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "big = z.infolist()[0]\n"
      "print(big.file_size, big.compress_size, z.read('profiles/P/P Data/after.txt').decode(),\n"
      "      z.read('manifest.json').decode())\n";
  const std::string size = std::to_string(kBigSize);
  ExpectToolsAgree({
      {"python3", "python3 -c " + ShellQuote(script) + " " + quoted,
       size + " " + size + " after the big one {}"},
      {"7z", "7z l -slt " + quoted, "Size = " + size},
      {"7z", "7z e -so " + quoted + " " + ShellQuote("profiles/P/P Data/after.txt"),
       "after the big one"},
      {"bsdtar", "bsdtar -tvf " + quoted, "manifest.json"},
      {"bsdtar", "bsdtar -xOf " + quoted + " manifest.json", "{}"},
  });
}

// A deflated member above 4 GiB: written in blocks on every core, it must still be one stream
// that the readers take, with the Zip64 sizes right. 7-Zip, whose inflater is its own, reads it
// whole; the others, which share zlib's with our reader, read the archive's directory and the
// member past it.
TEST(ZipLargeDeflated, EveryReaderTakesAMemberAbove4GiBDeflatedInBlocks) {
  test::TempFolder dir;
  const std::string source = dir / "big.db";
  WriteMarkedFile(source, kBigSize);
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
  ExpectOurReaderReadsTheBigMember(reader, 0);

  const std::string quoted = ShellQuote(archive);
  const std::string script =
      "import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "print(z.infolist()[0].file_size, z.read('manifest.json').decode())\n";
  ExpectToolsAgree({
      {"7z", "7z t " + quoted, "Everything is Ok"},
      {"python3", "python3 -c " + ShellQuote(script) + " " + quoted,
       std::to_string(kBigSize) + " {}"},
      {"unzip", "unzip -v " + quoted, std::to_string(kBigSize)},
      {"bsdtar", "bsdtar -xOf " + quoted + " manifest.json", "{}"},
  });
}

}  // namespace
}  // namespace lx
