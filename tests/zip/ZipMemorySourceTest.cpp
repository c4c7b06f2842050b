#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ErrorOf.h"
#include "TempFolder.h"
#include "ZipTestSupport.h"
#include "platform/File.h"
#include "zip/ZipMemorySource.h"
#include "zip/ZipReader.h"
#include "zip/ZipWriter.h"

namespace lx {
namespace {

using test::ErrorOf;
using test::RawMember;

std::unique_ptr<TlxZipReader> FromMemory(const std::string& bytes) {
  return std::make_unique<TlxZipReader>(std::make_unique<TlxZipMemorySource>(bytes));
}

// Every member's directory values and data, or the error that reading them raises.
std::vector<std::string> Describe(TlxZipReader& reader) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < reader.Count(); ++i) {
    const TlxZipEntry& e = reader.Entry(i);
    std::string line = e.name + "|" + std::to_string(e.method) + "|" + std::to_string(e.flags) +
                       "|" + std::to_string(e.crc) + "|" + std::to_string(e.compressedSize) + "|" +
                       std::to_string(e.uncompressedSize) + "|" +
                       std::to_string(e.localHeaderOffset) + "|" + std::to_string(e.dosDateTime) +
                       "|";
    line += ErrorOf([&] { line += reader.Read(i); });
    out.push_back(line);
  }
  return out;
}

// The archives a profile import meets: our writer's, and the variants other tools write.
std::vector<std::pair<std::string, std::string>> SampleArchives(const test::TempFolder& dir) {
  std::vector<std::pair<std::string, std::string>> archives;
  {
    const std::string path = dir / "writer.zip";
    {
      TlxZipWriter writer(path);
      writer.AddBuffer("[Profile]\r\nAppInstDataDir=C:\\D\\\r\n", "profiles/Main/Main.lyp",
                       TlxZipWriter::Method::Deflate);
      writer.AddBuffer(std::string(300000, 'x'), "profiles/Main/Main Data/a.bin",
                       TlxZipWriter::Method::Stored);
      writer.AddBuffer("{}", "manifest.json", TlxZipWriter::Method::Deflate);
      writer.Close();
    }
    archives.emplace_back("writer", platform::ReadWholeFile(path));
  }
  RawMember descriptor{"d.txt", "described", true};
  descriptor.dataDescriptor = true;
  RawMember zip64{"z.txt", std::string(5000, 'z'), true};
  zip64.zip64Raw = zip64.zip64Packed = zip64.zip64Offset = true;
  zip64.localZip64 = true;
  archives.emplace_back("data descriptor", test::BuildRawZip({descriptor, {"s.txt", "stored"}}));
  archives.emplace_back("zip64", test::BuildRawZip({zip64, {"s.txt", "stored"}}, true));
  return archives;
}

TEST(ZipMemorySource, SameEntriesDataAndErrorsAsTheFile) {
  test::TempFolder dir;
  for (const auto& [label, bytes] : SampleArchives(dir)) {
    const std::string path = dir / "copy.zip";
    test::WriteFile(path, bytes);
    TlxZipReader fromFile(path);
    const auto fromMemory = FromMemory(bytes);
    const auto expected = Describe(fromFile);
    ASSERT_FALSE(expected.empty()) << label;
    EXPECT_EQ(Describe(*fromMemory), expected) << label;
    fromFile.Close();

    // Damaged copies (cut short, a flipped byte in the data or in the directory) fail alike,
    // whether at opening or at reading a member.
    std::vector<std::string> damaged = {bytes.substr(0, bytes.size() - 1),
                                        bytes.substr(0, bytes.size() / 2), bytes, bytes};
    damaged[2][40] = static_cast<char>(damaged[2][40] ^ 0x55);
    damaged[3][test::FindEndRecord(bytes) - 10] ^= 0x7F;
    for (std::size_t k = 0; k < damaged.size(); ++k) {
      test::WriteFile(path, damaged[k]);
      auto outcome = [](const std::function<std::unique_ptr<TlxZipReader>()>& open) {
        std::vector<std::string> result;
        const std::string error = ErrorOf([&] { result = Describe(*open()); });
        result.push_back(error);
        return result;
      };
      EXPECT_EQ(outcome([&] { return FromMemory(damaged[k]); }),
                outcome([&] { return std::make_unique<TlxZipReader>(path); }))
          << label << ", damage " << k;
    }
  }
}

TEST(ZipMemorySource, ClosedOrEmptyReadsNothing) {
  const std::string bytes = test::BuildRawZip({{"a.txt", "alpha"}});
  auto reader = FromMemory(bytes);
  EXPECT_EQ(reader->Read("a.txt"), "alpha");
  reader->Close();
  EXPECT_EQ(ErrorOf([&] { reader->Read("a.txt"); }), zip::kErrRead);

  test::TempFolder dir;
  test::WriteFile(dir / "empty.zip", "");
  EXPECT_EQ(ErrorOf([&] { FromMemory(""); }),
            ErrorOf([&] { TlxZipReader file(dir / "empty.zip"); }));
  EXPECT_EQ(ErrorOf([] { TlxZipReader none(std::unique_ptr<TlxZipSource>{}); }), zip::kErrRead);
}

// Counts the reads the reader asks of an archive in memory.
class CountingSource : public TlxZipMemorySource {
 public:
  using TlxZipMemorySource::TlxZipMemorySource;
  void ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override {
    ++reads;
    TlxZipMemorySource::ReadAt(offset, buffer, size);
  }
  int reads = 0;
};

TEST(ZipMemorySource, ALargeMemberAfterASmallOneIsReadInLargeSteps) {
  // A tiny member is inflated whole; the large one after it streams, and must not stream
  // through a buffer the tiny one left behind at its own size.
  std::string large(6 * 1024 * 1024, '\0');
  std::uint32_t state = 1;
  for (char& c : large) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
  const std::string bytes =
      test::BuildRawZip({{"small.txt", "tiny", true}, {"large.bin", large, true}});
  auto source = std::make_unique<CountingSource>(bytes);
  CountingSource& counted = *source;
  TlxZipReader reader(std::move(source));
  EXPECT_EQ(reader.Read("small.txt"), "tiny");
  const int before = counted.reads;
  EXPECT_EQ(reader.Read("large.bin"), large);
  // Six mebibytes in steps of one, with the local header's reads besides.
  EXPECT_LE(counted.reads - before, 16);
}

}  // namespace
}  // namespace lx
