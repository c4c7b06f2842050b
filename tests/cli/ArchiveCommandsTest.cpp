// lyprofile export, inspect and verify on the sample host.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "ExportTestSupport.h"
#include "RunTool.h"
#include "TempFolder.h"
#include "ZipTestSupport.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Mutex.h"
#include "platform/Paths.h"
#include "profiles/ByteSize.h"
#include "zip/ZipWriter.h"

namespace lx {
namespace {

using test::Lines;
using test::Plain;
using test::RunTool;
using Sandbox = test::ToolSandbox;

// Puts the sample host's options before the command and its arguments. Only the export calls need
// them; inspect and verify are given nothing but an archive.
std::vector<std::string> With(std::vector<std::string> args) {
  std::vector<std::string> all = test::SampleHostOptions();
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

// Uses EXPECT, because the ASSERT macros return without a value and so cannot be used in a
// function that returns one. Parse copies the strings into the document, which therefore does not
// depend on result.out after the return.
rapidjson::Document InspectJson(const std::string& archive) {
  auto result = RunTool({"inspect", archive, "--json"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  rapidjson::Document doc;
  doc.Parse(result.out.c_str());
  EXPECT_TRUE(doc.IsObject()) << result.out;
  return doc;
}

TEST(ArchiveCommands, ExportInspectVerify) {
  Sandbox box;
  const std::string archive = box.root / "all.lyprofile";
  auto exported = RunTool(With({"export", "--out", archive, "--all"}));
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_EQ(exported.err, "");  // no progress bar when stderr is no terminal
  // The size line is compared with the finished file as it lies on disk, so it must describe the
  // complete archive.
  EXPECT_EQ(
      Lines(exported.out),
      (std::vector<std::string>{"Profiles exported successfully to:", archive, "",
                                "Archive size: " + FormatByteSize(platform::FileSizeOf(archive))}));
  // Export must leave no folder behind in the temporary directory.
  EXPECT_TRUE(test::FolderNames(box.temp).empty());

  auto inspected = RunTool({"inspect", archive});
  ASSERT_EQ(inspected.exitCode, 0) << inspected.err;
  std::vector<std::string> rows = Lines(inspected.out);
  ASSERT_EQ(rows.size(), 6u);
  // rfind with position 0 matches only at the start of the row, so this is a prefix test. The size
  // after the dash is left open, because it depends on the sample data.
  EXPECT_EQ(rows[0].rfind("(Lyrimo 2007-2009) Classic \u2014 ", 0), 0u) << rows[0];
  EXPECT_EQ(rows[4].rfind("(Lyrimo 8) Gottesdienst \u00c4 \u2014 ", 0), 0u) << rows[4];
  EXPECT_NE(rows[2].find(" KB"), std::string::npos);

  rapidjson::Document doc = InspectJson(archive);
  ASSERT_EQ(doc["profiles"].Size(), 6u);
  EXPECT_STREQ(doc["profiles"][2]["profileName"].GetString(), "Profile 2");
  EXPECT_TRUE(doc["profiles"][2]["hasResources"].GetBool());
  EXPECT_GT(doc["profiles"][2]["dataSizeBytes"].GetInt64(), 0);

  auto verified = RunTool({"verify", archive});
  EXPECT_EQ(verified.exitCode, 0) << verified.err;
  EXPECT_NE(verified.out.find("all intact"), std::string::npos) << verified.out;
}

TEST(ArchiveCommands, ExportChoosesByNameVersionAndMedia) {
  Sandbox box;
  const std::string archive = box.root / "one.lyprofile";
  // The same "Profile 2" has hasResources set in the full export above. Here --no-media must clear
  // it, so the manifest describes what was packed, not what the profile owns.
  auto one = RunTool(With({"export", "--out", archive, "--no-media", "--from", "7", "Profile 2"}));
  ASSERT_EQ(one.exitCode, 0) << one.err;
  rapidjson::Document doc = InspectJson(archive);
  ASSERT_EQ(doc["profiles"].Size(), 1u);
  EXPECT_STREQ(doc["profiles"][0]["profileName"].GetString(), "Profile 2");
  EXPECT_FALSE(doc["profiles"][0]["hasResources"].GetBool());

  // The profile exists under version 7, so asking for it under 8 must find nothing. That is a
  // failed run with exit code 1, whereas the two calls below misuse the command line and give 2.
  auto wrongVersion =
      RunTool(With({"export", "--out", box.root / "x.lyprofile", "--from", "8", "Profile 2"}));
  EXPECT_EQ(wrongVersion.exitCode, 1);
  EXPECT_NE(wrongVersion.err.find("No profile named \"Profile 2\""), std::string::npos)
      << wrongVersion.err;

  auto neither = RunTool(With({"export", "--out", box.root / "x.lyprofile"}));
  EXPECT_EQ(neither.exitCode, 2);
  auto both = RunTool(With({"export", "--out", box.root / "x.lyprofile", "--all", "Classic"}));
  EXPECT_EQ(both.exitCode, 2);
  // Covers all three refused runs, since they share this output path.
  EXPECT_FALSE(platform::PathExistsQuiet(box.root / "x.lyprofile"));
}

TEST(ArchiveCommands, ExportRefusesWhileTheHostRuns) {
  Sandbox box;
  // Export takes the existence of this named mutex as the sign that the host is running. The
  // pointer has to stay alive until RunTool has returned, or the export would go ahead.
  TlxMutex::Ptr host = TlxMutex::Create("LyrimoAppMutex8");
  ASSERT_TRUE(host);
  const std::string archive = box.root / "no.lyprofile";
  auto result = RunTool(With({"export", "--out", archive, "--all"}));
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(Plain(result.err),
            "Lyrimo is currently running.\n\nPlease close Lyrimo before exporting profiles.\n");
  EXPECT_FALSE(platform::PathExistsQuiet(archive));
}

TEST(ArchiveCommands, VerifyFindsADamagedMember) {
  test::TempFolder temp;
  const std::string archive = temp / "damaged.lyprofile";
  {
    // The inner scope ends the writer's life before the file is read and rewritten below.
    TlxZipWriter writer(archive);
    writer.AddBuffer("first member, intact", "a.txt", TlxZipWriter::Method::Stored);
    // Stored without compression, the text stands in the file byte for byte, so the search below
    // can find it.
    writer.AddBuffer("second member, to be damaged", "b.txt", TlxZipWriter::Method::Stored);
    writer.Close();
  }
  std::string bytes = platform::ReadWholeFile(archive);
  const auto at = bytes.find("to be damaged");
  ASSERT_NE(at, std::string::npos);
  // One letter changes and the length does not, so every offset and size in the archive still
  // holds and only the checksum of b.txt can fail.
  bytes[at] = 'T';
  test::WriteFile(archive, bytes);
  auto result = RunTool({"verify", archive});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("b.txt: "), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("a.txt"), std::string::npos) << result.err;
}

// Members this tool cannot unpack are named as such and counted apart from damaged ones: an
// encrypted member may well be intact.
TEST(ArchiveCommands, VerifyTellsUnreadableMembersFromDamagedOnes) {
  test::TempFolder temp;
  const std::string archive = temp / "mixed.zip";
  // In the flags 0x0801, bit 0 marks the member as encrypted and bit 11 marks its name as UTF-8.
  // The third and fourth members are written normally and altered below.
  std::string bytes = test::BuildRawZip({{.name = "intact.txt", .data = "fine"},
                                         {.name = "locked.txt", .data = "secret", .flags = 0x0801},
                                         {.name = "packed.txt", .data = "bzip2, say"},
                                         {.name = "broken.txt", .data = "bit rot"}});
  const std::size_t end = test::FindEndRecord(bytes);
  // The end record holds the offset of the central directory at byte 16. Each header there is 46
  // bytes plus the name, whose length is at byte 28. The names here have 10 letters, so the
  // headers are 56 bytes apart. The step leaves out extra fields and comments, so it works only
  // while BuildRawZip writes none.
  std::size_t central = test::Le32(bytes, end + 16);
  std::vector<std::size_t> headers;
  for (int i = 0; i < 4; ++i) {
    headers.push_back(central);
    central += 46 + test::Le16(bytes, central + 28);
  }
  // Byte 10 of a central header is the compression method, and 12 stands for bzip2. Byte 16 is the
  // CRC-32; flipping its lowest bit guarantees a mismatch while the data stays as it was.
  test::PutLe16(bytes, headers[2] + 10, 12);
  test::PutLe32(bytes, headers[3] + 16, test::Le32(bytes, headers[3] + 16) ^ 1);
  test::WriteFile(archive, bytes);

  auto result = RunTool({"verify", archive});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  // Findings come in archive order, followed by separate totals for damaged and unreadable
  // members. The intact member is not mentioned.
  EXPECT_EQ(Lines(result.err), (std::vector<std::string>{
                                   "locked.txt: cannot be read: encrypted",
                                   "packed.txt: cannot be read: unsupported compression method 12",
                                   "broken.txt: CRC-32 mismatch in archive member \"broken.txt\"",
                                   "1 of 4 members are damaged.",
                                   "2 of 4 members cannot be read.",
                               }));
}

// Entries that name the same bytes are how a few kilobytes inflate to gigabytes: the archive is
// refused as a whole, and nothing is called intact.
TEST(ArchiveCommands, VerifyRefusesMembersThatShareBytes) {
  test::TempFolder temp;
  const std::string archive = temp / "bomb.zip";
  // Equal data gives equal sizes and checksums, so those values still fit once the entries point
  // at the same bytes, and only the overlap is left to object to.
  std::string bytes = test::BuildRawZip({{.name = "a", .data = "same"},
                                         {.name = "b", .data = "same"},
                                         {.name = "c", .data = "same"}});
  const std::size_t end = test::FindEndRecord(bytes);
  const std::size_t first = test::Le32(bytes, end + 16);
  // With one-letter names a central header takes 46 + 1 = 47 bytes, and its byte 42 holds the
  // offset of the local header. Setting it to 0 points "b" and "c" at the member "a". The message
  // names just the first overlapping pair.
  test::PutLe32(bytes, first + 47 + 42, 0);
  test::PutLe32(bytes, first + 2 * 47 + 42, 0);
  test::WriteFile(archive, bytes);

  auto result = RunTool({"verify", archive});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(Plain(result.err),
            "lyprofile: Could not read archive: Invalid zip file: the members \"a\" and \"b\" "
            "overlap\n");
}

TEST(ArchiveCommands, InspectOfWhatIsNoProfileArchive) {
  test::TempFolder temp;
  const std::string text = temp / "text.lyprofile";
  test::WriteFile(text, "no archive, only some words of text, long enough to search");
  auto notZip = RunTool({"inspect", text});
  EXPECT_EQ(notZip.exitCode, 1);
  EXPECT_EQ(Plain(notZip.err), "lyprofile: Could not read archive: Error reading zip file\n");

  const std::string empty = temp / "empty.lyprofile";
  {
    TlxZipWriter writer(empty);
    // A proper zip whose manifest is no JSON reads as a manifest without profiles, not as a read
    // error. Inspect still exits with 1, but with a message of its own instead of "Could not read
    // archive".
    writer.AddBuffer("not json", "manifest.json", TlxZipWriter::Method::Deflate);
    writer.Close();
  }
  auto none = RunTool({"inspect", empty});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(Plain(none.err),
            "No profiles found in the selected archive. The file may be corrupt or unreadable.\n");
}

}  // namespace
}  // namespace lx
