/*
 * Checks the zip writer from several sides: one test compares the archive's raw bytes with the
 * expected layout, others read the result back through TlxZipReader, and the rest look at progress
 * reports, date conversion and creation mode. Tests that touch the disk work in their own
 * TempFolder. Where an archive is read back, the writer lives in an inner block, so it is closed
 * and destroyed before the file is opened again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "ZipTestSupport.h"
#include "platform/Error.h"
#include "platform/File.h"
#include "zip/ZipFormat.h"
#include "zip/ZipReader.h"
#include "zip/ZipWriter.h"

namespace lx {
namespace {

using test::Le16;
using test::Le32;
using Method = TlxZipWriter::Method;

// Builds repetitive text of exactly the requested size. Whole rows are added until the size is
// reached or passed, then the overshoot is cut: for 5000, rows 0 to 567 give 5002 bytes and the
// last two are dropped. The numbers start again after 976.
std::string Compressible(std::size_t size) {
  std::string text;
  for (int i = 0; text.size() < size; ++i) text += "row " + std::to_string(i % 977) + ";\n";
  text.resize(size);
  return text;
}

TEST(ZipWriter, WritesTheProfileLayoutByteForByte) {
  test::TempFolder dir;
  const std::string content = Compressible(5000);
  const std::string source = dir / "Main.lyp";
  test::WriteFile(source, content);
  const std::string manifest = "{\r\n}";
  // DOS times count in steps of two seconds, so the odd 7 cannot be stored exactly.
  const auto stamp = std::chrono::sys_days{std::chrono::year{2023} / 6 / 15} +
                     std::chrono::hours{10} + std::chrono::seconds{7};
  const std::string archive = dir / "out.zip";
  {
    TlxZipWriter writer(archive);
    writer.AddFile(source, "profiles/Main/Main.lyp", Method::Deflate,
                   TlxZipSourceInfo{stamp, 0x20});
    writer.AddBuffer(manifest, "manifest.json", Method::Stored, TlxZipSourceInfo{stamp, 0});
    writer.Close();
  }
  const std::string bytes = platform::ReadWholeFile(archive);
  // The deflate data is the compressor's to choose: it is checked by what it holds, everything
  // around it byte for byte.
  const std::string name1 = "profiles/Main/Main.lyp";
  // A local header has 30 fixed bytes, with the compressed size at offset 18. The name has 22
  // characters, so the packed data starts at byte 52.
  const std::string packed = bytes.substr(30 + name1.size(), Le32(bytes, 18));
  EXPECT_EQ(test::RawInflate(packed), content);
  const std::uint32_t dos = zip::DosDateTimeFromUtc(stamp);

  // First local header, its name, then the raw deflate data with no descriptor after it.
  EXPECT_EQ(Le32(bytes, 0), 0x04034b50u);
  EXPECT_EQ(Le16(bytes, 4), 20);
  // Bit 11 marks the name as UTF-8. Bit 3 is clear, so the CRC and sizes must already be in this
  // header rather than follow the data.
  EXPECT_EQ(Le16(bytes, 6), 0x0800);
  EXPECT_EQ(Le16(bytes, 8), 8);
  // The packed value holds the time in its low half and the date in its high half.
  EXPECT_EQ(Le16(bytes, 10), dos & 0xFFFF);
  EXPECT_EQ(Le16(bytes, 12), dos >> 16);
  EXPECT_EQ(Le32(bytes, 14), test::Crc32Of(content));
  EXPECT_EQ(Le32(bytes, 22), content.size());
  EXPECT_EQ(Le16(bytes, 26), name1.size());
  EXPECT_EQ(Le16(bytes, 28), 0);
  EXPECT_EQ(bytes.substr(30, name1.size()), name1);

  // The second header must start right where the first entry's data ends; a stray descriptor or
  // padding would shift every later offset.
  const std::size_t local2 = 30 + name1.size() + packed.size();
  EXPECT_EQ(Le32(bytes, local2), 0x04034b50u);
  EXPECT_EQ(Le16(bytes, local2 + 8), 0);  // stored
  EXPECT_EQ(Le32(bytes, local2 + 14), test::Crc32Of(manifest));
  EXPECT_EQ(Le32(bytes, local2 + 18), manifest.size());
  EXPECT_EQ(Le32(bytes, local2 + 22), manifest.size());
  // 13 is the length of "manifest.json".
  EXPECT_EQ(bytes.substr(local2 + 30 + 13, manifest.size()), manifest);

  // Central directory.
  const std::size_t central = local2 + 30 + 13 + manifest.size();
  EXPECT_EQ(Le32(bytes, central), 0x02014b50u);
  EXPECT_EQ(Le16(bytes, central + 4), 0x0014);  // made by MS-DOS, 2.0
  EXPECT_EQ(Le16(bytes, central + 6), 20);
  EXPECT_EQ(Le16(bytes, central + 8), 0x0800);
  EXPECT_EQ(Le16(bytes, central + 10), 8);
  EXPECT_EQ(Le32(bytes, central + 12), dos);
  EXPECT_EQ(Le32(bytes, central + 16), test::Crc32Of(content));
  EXPECT_EQ(Le32(bytes, central + 20), packed.size());
  EXPECT_EQ(Le32(bytes, central + 24), content.size());
  EXPECT_EQ(Le16(bytes, central + 28), name1.size());
  EXPECT_EQ(Le16(bytes, central + 30), 0);  // extra
  EXPECT_EQ(Le16(bytes, central + 32), 0);  // comment
  EXPECT_EQ(Le16(bytes, central + 34), 0);  // disk
  EXPECT_EQ(Le16(bytes, central + 36), 0);  // internal attributes
  // The external attributes come from the source info given to AddFile; the second entry passed 0.
  EXPECT_EQ(Le32(bytes, central + 38), 0x20u);
  EXPECT_EQ(Le32(bytes, central + 42), 0u);
  // A central record has 46 fixed bytes before its name.
  const std::size_t central2 = central + 46 + name1.size();
  EXPECT_EQ(Le32(bytes, central2 + 38), 0u);
  // Offset 42 points back to the entry's local header, counted from the start of the archive.
  EXPECT_EQ(Le32(bytes, central2 + 42), local2);

  // The classic end record alone, with the real counts, and nothing after it.
  const std::size_t end = central2 + 46 + 13;
  EXPECT_EQ(Le32(bytes, end), 0x06054b50u);
  EXPECT_EQ(Le16(bytes, end + 4), 0);
  EXPECT_EQ(Le16(bytes, end + 6), 0);
  EXPECT_EQ(Le16(bytes, end + 8), 2);
  EXPECT_EQ(Le16(bytes, end + 10), 2);
  // The directory's size, followed by where it starts.
  EXPECT_EQ(Le32(bytes, end + 12), end - central);
  EXPECT_EQ(Le32(bytes, end + 16), central);
  EXPECT_EQ(Le16(bytes, end + 20), 0);
  EXPECT_EQ(bytes.size(), end + 22);
}

TEST(ZipWriter, ReportsProgressAfterEveryReadOfTheSource) {
  test::TempFolder dir;
  const std::string source = dir / "song.mp3";
  test::WriteFile(source, std::string(2 * 1024 * 1024 + 512, 'x'));
  std::vector<std::int64_t> positions;
  TlxZipWriter writer(dir / "out.zip");
  writer.SetProgress([&](const std::string& path, std::int64_t position) {
    // This also fails if AddBuffer reports, since its entry has another path.
    EXPECT_EQ(path, source);
    positions.push_back(position);
  });
  writer.AddFile(source, "a/Audio/song.mp3", Method::Stored);
  writer.AddBuffer("no reports for buffers", "manifest.json", Method::Deflate);
  writer.Close();
  // More than one report for a file of some megabytes, each further on, the last at its end.
  ASSERT_GE(positions.size(), 2u);
  EXPECT_GT(positions.front(), 0);
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  // Sorted order alone allows repeats. Finding no equal neighbours as well makes the positions
  // strictly increasing.
  EXPECT_EQ(std::adjacent_find(positions.begin(), positions.end()), positions.end());
  EXPECT_EQ(positions.back(), (2 << 20) + 512);
}

// The classic end record keeps its entry count in 16 bits, so 65535 is the highest it can hold.
// The refused entry must leave the writer able to close a readable archive.
TEST(ZipWriter, RefusesTheEntryAfterTheLast65535) {
  test::TempFolder dir;
  const std::string archive = dir / "many.zip";
  {
    TlxZipWriter writer(archive);
    for (int i = 0; i < 65535; ++i) writer.AddBuffer("", std::to_string(i), Method::Stored);
    try {
      writer.AddBuffer("", "one too many", Method::Stored);
      FAIL() << "the 65,536th entry was accepted";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "The number of files has been exceeded");
    }
    writer.Close();
  }
  TlxZipReader reader(archive);
  EXPECT_EQ(reader.Count(), 65535u);
  // Entries keep the order they were added, so the last index carries the last accepted name.
  EXPECT_EQ(reader.Entry(65534).name, "65534");
}

TEST(ZipWriter, SourceThatCannotBeOpenedLeavesTheArchiveUsable) {
  test::TempFolder dir;
  const std::string archive = dir / "out.zip";
  {
    TlxZipWriter writer(archive);
    // The failed call must not leave a partial entry behind, as the count of 1 below shows.
    EXPECT_THROW(writer.AddFile(dir / "missing.db", "missing.db", Method::Deflate), Error);
    writer.AddBuffer("kept", "kept.txt", Method::Deflate);
    // Released without Close: the destructor still finishes the archive.
  }
  TlxZipReader reader(archive);
  ASSERT_EQ(reader.Count(), 1u);
  EXPECT_EQ(reader.Read("kept.txt"), "kept");
}

TEST(ZipWriter, DatesOutsideTheDosRangeAreClamped) {
  using namespace std::chrono;
  // The DOS year counts from 1980, so an earlier date becomes 1 January 1980 at midnight: year 0,
  // month 1 shifted by 5, day 1, all in the upper half.
  EXPECT_EQ(zip::DosDateTimeFromUtc(sys_days{year{1970} / 1 / 2}), (1u << 5 | 1u) << 16);
  const std::uint32_t late = zip::DosDateTimeFromUtc(sys_days{year{2200} / 1 / 1});
  // The year fills the top seven bits, and its limit of 127 means 2107.
  EXPECT_EQ(late >> 25, 127u);
}

TEST(ZipWriter, EmptyFileBecomesAnEntryOfSizeZero) {
  test::TempFolder dir;
  test::WriteFile(dir / "empty.db", "");
  const std::string archive = dir / "out.zip";
  {
    TlxZipWriter writer(archive);
    writer.AddFile(dir / "empty.db", "empty.db", Method::Deflate);
    writer.AddFile(dir / "empty.db", "Videos/empty.mp4", Method::Stored);
    writer.Close();
  }
  TlxZipReader reader(archive);
  ASSERT_EQ(reader.Count(), 2u);
  for (const auto& e : reader.Entries()) {
    EXPECT_EQ(e.uncompressedSize, 0u);
    EXPECT_EQ(e.crc, 0u);
  }
  // Only the stored entry is checked for zero packed bytes, since an empty deflate stream still
  // takes some.
  EXPECT_EQ(reader.Entry(1).compressedSize, 0u);
  EXPECT_EQ(reader.Read(0), "");
}

TEST(ZipWriter, CreateNewRefusesAnExistingFile) {
  test::TempFolder dir;
  test::WriteFile(dir / "taken.lyprofile", "old");
  EXPECT_THROW(TlxZipWriter(dir / "taken.lyprofile", platform::File::Mode::CreateNew), Error);
  // The refusal must come before the existing file is truncated or written to.
  EXPECT_EQ(platform::ReadWholeFile(dir / "taken.lyprofile"), "old");
}

}  // namespace
}  // namespace lx
