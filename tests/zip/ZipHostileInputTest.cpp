#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "ZipTestSupport.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "zip/WholeDeflate.h"
#include "zip/ZipReader.h"

namespace lx {
namespace {

using test::Le16;
using test::Le32;
using test::PutLe16;
using test::PutLe32;

// Two members: a deflated text and a stored one.
std::string SampleArchive() {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "line " + std::to_string(i) + "\n";
  return test::BuildRawZip({{.name = "a.txt", .data = text, .deflate = true},
                            {.name = "b.bin", .data = "stored bytes"}});
}

// Opens the archive and extracts every member; the outcome is "ok" or the error's text. The sink
// checks that no member delivers more than its declared size.
std::string Outcome(const std::string& bytes) {
  // One folder for the thousands of cases, and a fresh name for each: truncating a file in place
  // makes some file systems flush it on close.
  static const test::TempFolder kDir;
  static int counter = 0;
  const std::string path = kDir / ("case" + std::to_string(counter++) + ".zip");
  test::WriteFile(path, bytes);
  struct Remove {
    std::string path;
    ~Remove() { platform::RemoveFile(path); }
  } remove{path};
  try {
    TlxZipReader reader(path);
    for (std::size_t i = 0; i < reader.Count(); ++i) {
      std::uint64_t delivered = 0;
      reader.Extract(i, [&](const void*, std::size_t size) {
        delivered += size;
        EXPECT_LE(delivered, reader.Entry(i).uncompressedSize);
      });
    }
  } catch (const Error& e) {
    return e.what();
  }
  return "ok";
}

struct Offsets {
  std::size_t local1 = 0;
  std::size_t local2 = 0;
  std::size_t central1 = 0;
  std::size_t central2 = 0;
  std::size_t end = 0;
};

Offsets Locate(const std::string& bytes) {
  Offsets o;
  o.end = test::FindEndRecord(bytes);
  o.central1 = Le32(bytes, o.end + 16);
  o.central2 = o.central1 + 46 + Le16(bytes, o.central1 + 28);
  o.local2 = Le32(bytes, o.central2 + 42);
  return o;
}

struct Case {
  const char* what;
  std::function<void(std::string&, const Offsets&)> damage;
  const char* expected;
};

TEST(ZipReaderHostileInput, DamagedArchivesGiveTheContainerErrors) {
  const std::string good = SampleArchive();
  ASSERT_EQ(Outcome(good), "ok");
  const std::vector<Case> cases = {
      {"empty file", [](std::string& b, const Offsets&) { b.clear(); }, "Stream read error"},
      {"a few bytes", [](std::string& b, const Offsets&) { b = "PK"; }, "Error reading zip file"},
      {"end record cut off", [](std::string& b, const Offsets& o) { b.resize(o.end + 10); },
       "Error reading zip file"},
      {"no end record", [](std::string& b, const Offsets& o) { b[o.end] = 'X'; },
       "Error reading zip file"},
      {"central signature", [](std::string& b, const Offsets& o) { b[o.central2 + 1] = 'Q'; },
       "Invalid Zip Central Header signature"},
      {"local signature", [](std::string& b, const Offsets& o) { b[o.local2 + 2] = 0; },
       "Invalid Zip Local Header signature"},
      {"count larger than the directory",
       [](std::string& b, const Offsets& o) {
         PutLe16(b, o.end + 8, 3);
         PutLe16(b, o.end + 10, 3);
       },
       "Error reading zip file"},
      {"count of 65535", [](std::string& b, const Offsets& o) { PutLe16(b, o.end + 10, 0xFFFF); },
       "Error reading zip file"},
      {"count smaller than the directory",
       [](std::string& b, const Offsets& o) {
         PutLe16(b, o.end + 8, 1);
         PutLe16(b, o.end + 10, 1);
       },
       "Invalid zip file: the central directory holds more members than its end record counts"},
      {"count of 0 before a whole directory",
       [](std::string& b, const Offsets& o) {
         PutLe16(b, o.end + 8, 0);
         PutLe16(b, o.end + 10, 0);
       },
       "Invalid zip file: the central directory holds more members than its end record counts"},
      {"directory size reaching into the end record",
       [](std::string& b, const Offsets& o) { PutLe32(b, o.end + 12, Le32(b, o.end + 12) + 1); },
       "Error reading zip file"},
      {"directory size merely short",
       [](std::string& b, const Offsets& o) { PutLe32(b, o.end + 12, Le32(b, o.end + 12) - 8); },
       "ok"},
      {"directory offset past the end",
       [](std::string& b, const Offsets& o) { PutLe32(b, o.end + 16, 0x7FFFFFF0); },
       "Error reading zip file"},
      {"directory offset saturated without Zip64 records",
       [](std::string& b, const Offsets& o) { PutLe32(b, o.end + 16, 0xFFFFFFFF); },
       "Error reading zip file"},
      {"name length runs past the directory",
       [](std::string& b, const Offsets& o) { PutLe16(b, o.central2 + 28, 0xFFFF); },
       "Error reading zip file"},
      {"local offset past the end",
       [](std::string& b, const Offsets& o) { PutLe32(b, o.central2 + 42, 0x10000000); },
       "Error reading zip file"},
      {"local offset inside the directory",
       [](std::string& b, const Offsets& o) { PutLe32(b, o.central2 + 42, o.central1); },
       "Invalid zip file: the member \"b.bin\" overlaps the central directory"},
      {"compressed size past the directory",
       [](std::string& b, const Offsets& o) { PutLe32(b, o.central1 + 20, 0x00FFFFFF); },
       "Error reading zip file"},
      {"saturated size without a Zip64 value",
       [](std::string& b, const Offsets& o) { PutLe32(b, o.central2 + 20, 0xFFFFFFFF); },
       "Error reading zip file"},
      {"uncompressed size smaller than the data",
       [](std::string& b, const Offsets& o) { PutLe32(b, o.central1 + 24, 100); },
       "The archive member \"a.txt\" is damaged"},
      {"uncompressed size larger than the data",
       [](std::string& b, const Offsets& o) {
         PutLe32(b, o.central1 + 24, Le32(b, o.central1 + 24) + 1);
       },
       "The archive member \"a.txt\" is damaged"},
      {"stored sizes that disagree",
       [](std::string& b, const Offsets& o) { PutLe32(b, o.central2 + 24, 5); },
       "The archive member \"b.bin\" is damaged"},
      {"CRC-32 of a stored member",
       [](std::string& b, const Offsets& o) { b[o.central2 + 16] ^= 1; },
       "CRC-32 mismatch in archive member \"b.bin\""},
      {"CRC-32 of a deflated member",
       [](std::string& b, const Offsets& o) { b[o.central1 + 19] ^= 0x40; },
       "CRC-32 mismatch in archive member \"a.txt\""},
      {"deflate stream cut short",
       [](std::string& b, const Offsets& o) {
         PutLe32(b, o.central1 + 20, Le32(b, o.central1 + 20) - 20);
       },
       "The archive member \"a.txt\" is damaged"},
      {"unsupported method",
       [](std::string& b, const Offsets& o) { PutLe16(b, o.central2 + 10, 12); },
       "Unsupported compression method"},
      {"encrypted member", [](std::string& b, const Offsets& o) { b[o.central2 + 8] |= 1; },
       "Encrypted zip entries are not supported"},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    c.damage(bytes, Locate(good));
    EXPECT_EQ(Outcome(bytes), c.expected) << c.what;
  }
}

// A member small enough is inflated whole, a larger one streamed; a lie about its sizes gives the
// same error either way, also when it moves the member across the bound (a large member that
// declares a small size, a small one that declares a large size), and no buffer is sized from
// the lie (the archive is a few megabytes; a buffer of the size declared would be 4 GiB).
TEST(ZipReaderHostileInput, SizesThatLieGiveTheSameErrorsInflatedWholeOrStreamed) {
  const std::string damaged = "The archive member \"m.txt\" is damaged";
  const std::vector<std::pair<const char*, std::function<void(std::string&, std::size_t)>>> lies = {
      {"uncompressed size one smaller",
       [](std::string& b, std::size_t c) { PutLe32(b, c + 24, Le32(b, c + 24) - 1); }},
      {"uncompressed size one larger",
       [](std::string& b, std::size_t c) { PutLe32(b, c + 24, Le32(b, c + 24) + 1); }},
      {"uncompressed size of 100", [](std::string& b, std::size_t c) { PutLe32(b, c + 24, 100); }},
      {"uncompressed size far past the bound",
       [](std::string& b, std::size_t c) { PutLe32(b, c + 24, 0xFFFFFFF0); }},
      {"deflate stream cut short",
       [](std::string& b, std::size_t c) { PutLe32(b, c + 20, Le32(b, c + 20) - 20); }},
  };
  for (const std::size_t size : {std::size_t{4000}, zip::kWholeMemberSize - 1,
                                 zip::kWholeMemberSize, zip::kWholeMemberSize + 70000}) {
    std::string text;
    for (std::uint64_t i = 0; text.size() < size; ++i)
      text += "line " + std::to_string(i * 7919 % 100003) + "\n";
    text.resize(size);
    const std::string good = test::BuildRawZip({{.name = "m.txt", .data = text, .deflate = true}});
    ASSERT_EQ(Outcome(good), "ok") << size;
    const std::size_t central = Le32(good, test::FindEndRecord(good) + 16);
    for (const auto& [what, damage] : lies) {
      std::string bytes = good;
      damage(bytes, central);
      EXPECT_EQ(Outcome(bytes), damaged) << what << ", " << size << " bytes";
    }
    std::string crc = good;
    crc[central + 16] ^= 1;
    EXPECT_EQ(Outcome(crc), "CRC-32 mismatch in archive member \"m.txt\"") << size;
  }
}

// An end record alone: an empty archive when it claims nothing, a lie when it claims a directory.
TEST(ZipReaderHostileInput, ALoneEndRecordIsEmptyOrRefused) {
  std::string empty(22, '\0');
  PutLe32(empty, 0, 0x06054b50);
  EXPECT_EQ(Outcome(empty), "ok");
  std::string claiming = empty;
  PutLe32(claiming, 12, 46);  // a directory of one header at offset 0
  EXPECT_EQ(Outcome(claiming), "Error reading zip file");
}

// The locator's signature in the last member's comment, just before the end record, is text and
// not a Zip64 locator: a locator counts only for disk 0 of 1 disk.
TEST(ZipReaderHostileInput, ALocatorSignatureInACommentIsNotZip64) {
  std::string bytes = SampleArchive();
  const Offsets o = Locate(bytes);
  const std::string comment = std::string("PK\x06\x07", 4) + "not a locator...";
  PutLe16(bytes, o.central2 + 32, static_cast<std::uint16_t>(comment.size()));
  bytes.insert(o.end, comment);
  const std::size_t end = o.end + comment.size();
  PutLe32(bytes, end + 12, Le32(bytes, end + 12) + static_cast<std::uint32_t>(comment.size()));
  ASSERT_EQ(bytes.compare(end - 20, 4, "PK\x06\x07"), 0);
  EXPECT_EQ(Outcome(bytes), "ok");
}

TEST(ZipReaderHostileInput, LyingZip64RecordsAreRefused) {
  const std::string good = test::BuildRawZip({{.name = "x", .data = "data"}}, true);
  ASSERT_EQ(Outcome(good), "ok");
  const std::size_t end = test::FindEndRecord(good);
  const std::size_t locator = end - 20;
  const std::size_t record = Le32(good, locator + 8);
  std::string pastEnd = good;
  PutLe32(pastEnd, locator + 8, 0x7FFFFFFF);
  EXPECT_EQ(Outcome(pastEnd), "Error reading zip file");
  std::string wrongSignature = good;
  wrongSignature[record] = 'X';
  EXPECT_EQ(Outcome(wrongSignature), "Error reading zip file");
  std::string hugeCount = good;
  PutLe16(hugeCount, end + 10, 0xFFFF);
  PutLe32(hugeCount, record + 36, 0x10);  // an entry count above 2^36
  EXPECT_EQ(Outcome(hugeCount), "Error reading zip file");
}

TEST(ZipReaderHostileInput, EveryTruncationFailsCleanly) {
  const std::string good = SampleArchive();
  for (std::size_t size = 0; size < good.size(); ++size) {
    const std::string outcome = Outcome(good.substr(0, size));
    EXPECT_NE(outcome, "ok") << size;
  }
}

TEST(ZipReaderHostileInput, RandomDamageNeverEscapesAsAnythingButAnError) {
  const std::string good = SampleArchive();
  std::mt19937 gen(20240501);
  for (int round = 0; round < 1500; ++round) {
    std::string bytes = good;
    const int flips = 1 + static_cast<int>(gen() % 4);
    for (int i = 0; i < flips; ++i) {
      bytes[gen() % bytes.size()] = static_cast<char>(gen() & 0xFF);
    }
    // Whatever the damage, the reader answers with a result or lx::Error (Outcome catches only
    // that; anything else fails the test), and ASan sees no read out of bounds.
    Outcome(bytes);
  }
}

// Members that claim the same bytes: the directory's sizes and offsets, patched, and the local
// header lengths, which only extraction reads.
TEST(ZipReaderHostileInput, MembersThatShareBytesAreRefused) {
  std::vector<test::RawMember> members;
  for (int i = 0; i < 4; ++i) {
    std::string text;
    for (int line = 0; line < 300; ++line) text += std::to_string(i * line) + "\n";
    // Stored, so that every offset below lands inside the data it means to.
    members.push_back({.name = "m" + std::to_string(i), .data = text});
  }
  const std::string good = test::BuildRawZip(members);
  ASSERT_EQ(Outcome(good), "ok");
  const std::size_t end = test::FindEndRecord(good);
  std::vector<std::size_t> central{Le32(good, end + 16)};
  for (int i = 1; i < 4; ++i) central.push_back(central.back() + 46 + 2);
  auto local = [&](int i) { return Le32(good, central[i] + 42); };
  struct Overlap {
    const char* what;
    std::function<void(std::string&)> damage;
    const char* expected;
  };
  const std::vector<Overlap> cases = {
      {"every entry names the first member's bytes, a ZIP bomb",
       [&](std::string& b) {
         for (int i = 1; i < 4; ++i) PutLe32(b, central[i] + 42, 0);
       },
       "Invalid zip file: the members \"m0\" and \"m1\" overlap"},
      {"two entries name the same bytes, listed out of order",
       [&](std::string& b) { PutLe32(b, central[1] + 42, local(3)); },
       "Invalid zip file: the members \"m1\" and \"m3\" overlap"},
      {"a header inside another member's data",
       [&](std::string& b) { PutLe32(b, central[2] + 42, local(1) + 40); },
       "Invalid zip file: the members \"m1\" and \"m2\" overlap"},
      {"data running over the next member's header",
       [&](std::string& b) { PutLe32(b, central[0] + 20, Le32(b, central[0] + 20) + 1); },
       "Invalid zip file: the members \"m0\" and \"m1\" overlap"},
      {"a local extra field that moves the data into the next member",
       [&](std::string& b) { PutLe16(b, local(1) + 28, 8); },
       "Invalid zip file: the members \"m1\" and \"m2\" overlap"},
      {"a local name that moves the last member's data into the directory",
       [&](std::string& b) { PutLe16(b, local(3) + 26, 9); },
       "Invalid zip file: the member \"m3\" overlaps the central directory"},
  };
  for (const Overlap& c : cases) {
    std::string bytes = good;
    c.damage(bytes);
    EXPECT_EQ(Outcome(bytes), c.expected) << c.what;
  }
}

// The ranges are checked before anything is inflated: an archive listing one member forty times
// is refused by the constructor, not after forty inflations.
TEST(ZipReaderHostileInput, OverlapsAreFoundWhenTheArchiveIsOpened) {
  std::vector<test::RawMember> members;
  for (int i = 0; i < 40; ++i) members.push_back({.name = "copy" + std::to_string(i), .data = ""});
  members[0].data = std::string(100000, 'a');
  members[0].deflate = true;
  std::string bytes = test::BuildRawZip(members);
  const std::size_t end = test::FindEndRecord(bytes);
  const std::size_t first = Le32(bytes, end + 16);
  std::size_t at = first;
  for (int i = 0; i < 40; ++i) {
    // Every entry a copy of the first: the same sizes, the same CRC-32, the same offset.
    for (int field = 10; field < 28; ++field) bytes[at + field] = bytes[first + field];
    PutLe32(bytes, at + 42, 0);
    at += 46 + Le16(bytes, at + 28);
  }
  const test::TempFolder temp;
  const std::string path = temp / "bomb.zip";
  test::WriteFile(path, bytes);
  try {
    TlxZipReader reader(path);
    ADD_FAILURE() << "opened an archive whose " << reader.Count() << " members share their bytes";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Invalid zip file: the members \"copy0\" and \"copy1\" overlap");
  }
}

}  // namespace
}  // namespace lx
