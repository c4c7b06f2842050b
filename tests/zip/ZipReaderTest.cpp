/*
 * Builds archives in a temporary folder, reads them back through TlxZipReader and compares the
 * result with the member lists they were made from. Two tests write with TlxZipWriter and cover
 * whole reads, streamed extraction and name lookup; the last takes hand-built headers from
 * BuildRawZip. The comparisons go by index, so they also require that members keep the order in
 * which they were added.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ErrorOf.h"
#include "TempFolder.h"
#include "ZipTestSupport.h"
#include "platform/Error.h"
#include "platform/File.h"
#include "zip/ZipReader.h"
#include "zip/ZipWriter.h"

namespace lx {
namespace {

using Method = TlxZipWriter::Method;
using test::RawMember;

// The seed fixes the sequence, so a failing run repeats with the same bytes.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(gen() & 0xFF);
  return out;
}

std::string Text(std::size_t size) {
  std::string out;
  for (int i = 0; out.size() < size; ++i)
    out += "INSERT INTO media VALUES(" + std::to_string(i) + ");\n";
  // The last row is cut to hit the size exactly: for 70000, rows 0 to 2221 fill 69994 bytes and
  // row 2222 adds only "INSERT".
  out.resize(size);
  return out;
}

using test::ErrorOf;

TEST(ZipReader, ReadsBackEveryMemberTheWriterWrote) {
  test::TempFolder dir;
  struct Member {
    std::string name;
    std::string data;
    Method method;
  };
  const std::vector<Member> members = {
      {"profiles/Main/Main.lyp", "[Profile]\r\nAppInstDataDir=C:\\Data\\\r\n", Method::Deflate},
      {"profiles/Main/Main Data/songs.db", Text(5 * 1024 * 1024 + 17), Method::Deflate},
      {"profiles/Main/Main Data/noise.bin", RandomBytes(3 * 1024 * 1024 + 5, 1), Method::Deflate},
      {"profiles/Main/Main Data/Resources/Videos/clip.mp4", RandomBytes(1500000, 2),
       Method::Stored},
      {"profiles/Main/Main Data/empty.txt", "", Method::Deflate},
      {"profiles/Grüße/Grüße Data/Lied – 1.txt", "ä", Method::Deflate},
      {"manifest.json", "{}", Method::Deflate},
  };
  const std::string archive = dir / "round.lyprofile";
  {
    TlxZipWriter writer(archive);
    for (std::size_t i = 0; i < members.size(); ++i) {
      // Even indexes go through a file on disk and odd ones through memory, so one archive holds
      // both; the empty member, index 4, comes from an empty file.
      if (i % 2 == 0) {
        const std::string source = dir / ("src" + std::to_string(i));
        test::WriteFile(source, members[i].data);
        writer.AddFile(source, members[i].name, members[i].method);
      } else {
        writer.AddBuffer(members[i].data, members[i].name, members[i].method);
      }
    }
    writer.Close();
  }
  TlxZipReader reader(archive);
  ASSERT_EQ(reader.Count(), members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    SCOPED_TRACE(members[i].name);
    const TlxZipEntry& e = reader.Entry(i);
    EXPECT_EQ(e.name, members[i].name);
    EXPECT_EQ(e.method, static_cast<std::uint16_t>(members[i].method));
    EXPECT_EQ(e.uncompressedSize, members[i].data.size());
    EXPECT_EQ(reader.Read(i), members[i].data);
  }
  // Streaming to a file gives the same bytes.
  {
    // The inner block closes the output file before it is read back below.
    platform::File out(dir / "songs.db", platform::File::Mode::CreateAlways);
    reader.ExtractTo(1, out);
  }
  EXPECT_EQ(platform::ReadWholeFile(dir / "songs.db"), members[1].data);

  // A sink that lends buffers of an odd, small size gets the same bytes, and every buffer back.
  class SmallBuffers : public TlxZipReader::BufferSink {
   public:
    std::vector<unsigned char> Borrow() override {
      // Counts buffers on loan: up on each Borrow, down on each Return, so anything but zero after
      // an extraction means one was kept or returned twice.
      ++out;
      return std::vector<unsigned char>(1000);
    }
    void Return(std::vector<unsigned char> buffer, std::size_t size) override {
      --out;
      // The buffer must come back at its full 1000 bytes, with the filled part given by size
      // alone; the tail beyond it is not data.
      ASSERT_EQ(buffer.size(), 1000u);
      ASSERT_LE(size, buffer.size());
      data.append(reinterpret_cast<const char*>(buffer.data()), size);
    }
    std::string data;
    int out = 0;
  };
  for (std::size_t i = 0; i < members.size(); ++i) {
    SCOPED_TRACE(members[i].name);
    SmallBuffers sink;
    reader.Extract(i, sink);
    EXPECT_EQ(sink.out, 0);
    EXPECT_EQ(sink.data, members[i].data);
  }
}

TEST(ZipReader, LooksNamesUpIgnoringAsciiCase) {
  test::TempFolder dir;
  const std::string archive = dir / "a.zip";
  {
    // Close is not called here, so the archive has to be completed when the writer is destroyed at
    // the end of the block.
    TlxZipWriter writer(archive);
    writer.AddBuffer("first", "Manifest.JSON", Method::Deflate);
    writer.AddBuffer("second", "manifest.json", Method::Deflate);
    writer.AddBuffer("Ä", "Ä.txt", Method::Deflate);
  }
  TlxZipReader reader(archive);
  // Both names match once case is ignored, and the earlier member wins even though the second is
  // spelled exactly as asked.
  EXPECT_EQ(reader.Read("manifest.json"), "first");
  EXPECT_EQ(reader.IndexOf("MANIFEST.json"), 0u);
  // Only ASCII letters fold.
  EXPECT_FALSE(reader.IndexOf("ä.txt").has_value());
  EXPECT_EQ(ErrorOf([&] { reader.Read("missing.json"); }), "The specified file was not found");
}

TEST(ZipReader, ReadsTheVariantsOtherToolsWrite) {
  test::TempFolder dir;
  const std::string text = Text(70000);
  const std::vector<RawMember> members = {
      {.name = "descriptor.txt", .data = text, .deflate = true, .dataDescriptor = true},
      {.name = "local64.txt", .data = text, .deflate = true, .localZip64 = true},
      {.name = "both.txt", .data = "both", .dataDescriptor = true, .localZip64 = true},
      // Only the compressed size and the offset are saturated: they must be read in that order.
      {.name = "packed-offset.txt",
       .data = text,
       .deflate = true,
       .zip64Packed = true,
       .zip64Offset = true},
      {.name = "all.txt",
       .data = "all three",
       .zip64Raw = true,
       .zip64Packed = true,
       .zip64Offset = true},
      {.name = "G\x81nter \x9A"
               "ber.txt",
       .data = "cp437",
       .flags = 0},
  };
  const std::string archive = dir / "variants.zip";
  test::WriteFile(archive, test::BuildRawZip(members, true));
  TlxZipReader reader(archive);
  ASSERT_EQ(reader.Count(), members.size());
  // Stops before the last member, whose raw name bytes differ from the UTF-8 name the reader
  // reports.
  for (std::size_t i = 0; i + 1 < members.size(); ++i) {
    SCOPED_TRACE(members[i].name);
    EXPECT_EQ(reader.Entry(i).name, members[i].name);
    EXPECT_EQ(reader.Read(i), members[i].data);
  }
  // With flags 0 the UTF-8 bit is clear, so 0x81 and 0x9A are decoded as CP437 into ü and Ü.
  EXPECT_EQ(reader.Entry(5).name, "Günter Über.txt");
  // Lookup works on the decoded name: g and TXT fold, while ü and Ü have to match as they are.
  EXPECT_EQ(reader.Read("günter Über.TXT"), "cp437");
}

}  // namespace
}  // namespace lx
